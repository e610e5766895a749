// kv_final_content <data dir> <font dir> <output dir> [--preview <dir>]
//
// Writes final_palette.bin, letter_animations.bin, blank_box.bin,
// text_font.bin, text_pages.bin, scroll_text.bin and final_block1.bin to
// final_block9.bin.
#include <string>

#include "tools/content/app/generator_main.h"
#include "tools/content/part-final/final_content.h"

int main(int argc, char** argv) {
  using namespace content;
  return RunGenerator(argc, argv, "<data dir> <font dir> <output dir>", 3, [](const GeneratorArgs& a) {
    FinalContent c = MakeFinalContent(a.args[0], a.args[1]);
    PreviewFinalContent(c, a.preview);  // first, to show what a failed check is about
    CheckFinalContent(c);
    const std::string& out = a.args[2];
    WriteBinary(out + "/final_palette.bin", c.palette);
    WriteBinary(out + "/letter_animations.bin", c.letter_animations);
    WriteBinary(out + "/blank_box.bin", c.blank_box);
    WriteBinary(out + "/text_font.bin", c.text_font);
    WriteBinary(out + "/text_pages.bin", c.text_pages);
    WriteBinary(out + "/scroll_text.bin", c.scroll_text);
    for (int b = 0; b < kMusicBlockCount; ++b) {
      WriteBinary(out + "/final_block" + std::to_string(b + 1) + ".bin", c.blocks[b]);
    }
  });
}
