// kv_water_content <data dir> <font dir> <output dir> [--preview <dir>]
//
// Writes scene_block.bin, window_font.bin, glyph_start_table.bin,
// window_text.bin, colour_bar_frames.bin and one .bin a voice block.
#include "tools/content/app/generator_main.h"
#include "tools/content/part-water/water_content.h"

int main(int argc, char** argv) {
  using namespace content;
  return RunGenerator(argc, argv, "<data dir> <font dir> <output dir>", 3, [](const GeneratorArgs& a) {
    WaterContent c = MakeWaterContent(a.args[0], a.args[1]);
    PreviewWaterContent(c, a.preview);  // first, to show what a failed check is about
    CheckWaterContent(c);
    const std::string& out = a.args[2];
    WriteBinary(out + "/scene_block.bin", c.scene_block);
    WriteBinary(out + "/window_font.bin", c.window_font);
    WriteBinary(out + "/glyph_start_table.bin", c.glyph_start_table);
    WriteBinary(out + "/window_text.bin", c.window_text);
    WriteBinary(out + "/colour_bar_frames.bin", c.colour_bar_frames);
    for (int i = 0; i < kWaterVoices; ++i)
      WriteBinary(out + "/" + kWaterVoiceSpecs[i].name + ".bin", c.voice_blocks[i]);
  });
}
