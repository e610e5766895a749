// kv_intro_content <data dir> <font dir> <output dir> [--preview <dir>]
//
// Writes the intro program's pictures (<name>.gif), opening_palette.bin
// (318 bytes), cycling_palette.bin (768 bytes) and its voices (<name>.voc,
// the block chains the program carries).
#include "tools/content/app/generator_main.h"
#include "tools/content/intro/intro_content.h"

int main(int argc, char** argv) {
  using namespace content;
  return RunGenerator(argc, argv, "<data dir> <font dir> <output dir>", 3, [](const GeneratorArgs& a) {
    IntroContent c = MakeIntroContent(a.args[0], a.args[1]);
    PreviewIntroContent(c, a.preview);  // first, to show what a failed check is about
    CheckIntroContent(c);
    const std::string& out = a.args[2];
    for (const IntroPicture& p : c.pictures) WriteBinary(out + "/" + p.name + ".gif", p.stream.bytes);
    for (const IntroVoice& v : c.voices) WriteBinary(out + "/" + v.name + ".voc", v.chain);
    WriteBinary(out + "/opening_palette.bin", c.OpeningPaletteBytes());
    WriteBinary(out + "/cycling_palette.bin", c.cycling_palette);
  });
}
