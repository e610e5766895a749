// kv_logo_prep_content <data dir> <font dir> <output dir> [--preview <dir>]
//
// Writes wide_logo_plane0.gif to wide_logo_plane3.gif.
#include "tools/content/app/generator_main.h"
#include "tools/content/logo-prep/wide_logo.h"

int main(int argc, char** argv) {
  using namespace content;
  return RunGenerator(argc, argv, "<data dir> <font dir> <output dir>", 3, [](const GeneratorArgs& a) {
    WideLogoContent c = MakeWideLogo(a.args[0], a.args[1]);
    PreviewWideLogo(c, a.preview);  // first, to show what a failed check is about
    CheckWideLogo(c);
    for (int p = 0; p < kLogoPlanes; ++p)
      WriteBinary(a.args[2] + "/wide_logo_plane" + std::to_string(p) + ".gif", c.streams[p].bytes);
  });
}
