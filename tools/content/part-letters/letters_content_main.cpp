// kv_letters_content <data dir> <font dir> <output dir> [--preview <dir>]
//
// Writes picture_planes.bin, picture_palette.bin, letter_palette.bin,
// letter_font.bin, scroll_text.bin and music_block1.voc to music_block7.voc.
#include "tools/content/app/generator_main.h"
#include "tools/content/part-letters/letters_content.h"

int main(int argc, char** argv) {
  using namespace content;
  return RunGenerator(argc, argv, "<data dir> <font dir> <output dir>", 3, [](const GeneratorArgs& a) {
    LettersContent c = MakeLettersContent(a.args[0], a.args[1]);
    PreviewLettersContent(c, a.preview);  // first, to show what a failed check is about
    CheckLettersContent(c);
    const std::string& out = a.args[2];
    WriteBinary(out + "/picture_planes.bin", c.picture_planes);
    WriteBinary(out + "/picture_palette.bin", c.picture_palette);
    WriteBinary(out + "/letter_palette.bin", c.letter_palette);
    WriteBinary(out + "/letter_font.bin", c.font.bytes);
    WriteBinary(out + "/scroll_text.bin", c.scroll_text);
    for (int b = 0; b < kMusicBlocks; ++b) {
      WriteBinary(out + "/music_block" + std::to_string(b + 1) + ".voc", c.music.voices[size_t(b)]);
    }
  });
}
