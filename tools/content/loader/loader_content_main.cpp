// kv_loader_content <data dir> <font dir> <output dir> [--preview <dir>]
//
// Writes title_picture.gif, title_palette.bin and loader_voices.bin.
#include "tools/content/app/generator_main.h"
#include "tools/content/loader/loader_content.h"

int main(int argc, char** argv) {
  using namespace content;
  return RunGenerator(argc, argv, "<data dir> <font dir> <output dir>", 3, [](const GeneratorArgs& a) {
    LoaderContent c = MakeLoaderContent(a.args[0], a.args[1]);
    PreviewLoaderContent(c, a.preview);  // first, to show what a failed check is about
    CheckLoaderContent(c);
    const std::string& out = a.args[2];
    WriteBinary(out + "/title_picture.gif", c.title_picture.bytes);
    WriteBinary(out + "/title_palette.bin", c.title_palette);
    WriteBinary(out + "/loader_voices.bin", c.voices);
  });
}
