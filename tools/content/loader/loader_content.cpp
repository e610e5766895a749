#include "tools/content/loader/loader_content.h"

#include <stdexcept>

#include "tools/content/gif/gif_colour_table.h"
#include "tools/content/picture/palette_design.h"
#include "tools/content/scene/scene_painter.h"
#include "tools/content/synth/sample_format.h"
#include "tools/content/synth/song_reader.h"
#include "tools/content/synth/song_renderer.h"
#include "tools/content/voice/voc_writer.h"
#include "tools/content/voice/voice_rate.h"

namespace content {
namespace {

void Require(bool fact, const std::string& what) {
  if (!fact) throw std::runtime_error("loader content: " + what);
}

std::vector<uint8_t> MakeLoop(const std::string& path, uint8_t time_constant, uint32_t samples) {
  std::vector<double> sound = RenderSong(ReadSong(path), SampleRate(time_constant), samples, Ending::Loop);
  Normalize(sound, 0.92);
  return ToUnsigned8(sound);
}

}  // namespace

void CheckLoaderContent(const LoaderContent& c) {
  const IndexedImage& p = c.title_pixels;
  Require(p.width == kTitleWidth && p.height == kTitleHeight, "the title picture is 320x200");
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      uint8_t v = p.at(x, y);
      Require(v < kTitleColours, "the title picture uses colours 0 to 175 only");
      if (y < kTitleFirstRow || y > kTitleLastRow) {
        Require(v == 0, "the title picture is colour 0 outside rows 126 to 197");
      }
    }
  }
  Require(c.title_picture.table_fills == kTitleTableFills,
          "the title picture's LZW table fills exactly once (it fills " +
              std::to_string(c.title_picture.table_fills) + " times): change its detail");
  Require(c.title_palette[0] == 0 && c.title_palette[1] == 0 && c.title_palette[2] == 0,
          "colour 0 of the title palette is black");
  Require(c.voices.size() == kTitleLoopOffset + LoopedVoiceSize(kTitleLoopSamples),
          "LoaderVoices holds StripLoop and TitleLoop");
}

LoaderContent MakeLoaderContent(const std::string& data_dir, const std::string& font_dir) {
  LoaderContent c;
  PaletteDesign palette = ReadPaletteDesign(data_dir + "/title_palette.txt");
  c.title_palette = palette.dac;

  c.title_pixels = PaintScene(ReadDescription(data_dir + "/title_picture.txt"), palette, font_dir);
  c.title_picture = WriteGif(GifPicture{kTitleWidth, kTitleHeight, c.title_pixels.pixels,
                                        GifColourTableFromDac(c.title_palette), GifSignature::Gif87a});

  c.strip_loop = MakeLoop(data_dir + "/strip_loop.song", kRate8000, kStripLoopSamples);
  c.title_loop = MakeLoop(data_dir + "/title_loop.song", kRate10000, kTitleLoopSamples);
  c.voices = LoopedVoice(kRate8000, c.strip_loop);
  Require(c.voices.size() == kTitleLoopOffset, "StripLoop's chain is 2E02h bytes");
  std::vector<uint8_t> title = LoopedVoice(kRate10000, c.title_loop);
  c.voices.insert(c.voices.end(), title.begin(), title.end());
  return c;
}

void PreviewLoaderContent(const LoaderContent& c, const Preview& preview) {
  preview.Picture("loader_title_picture", kTitleWidth, kTitleHeight, c.title_pixels.pixels, c.title_palette);
  preview.Voice("loader_strip_loop", c.strip_loop, SampleRate(kRate8000), true);
  preview.Voice("loader_title_loop", c.title_loop, SampleRate(kRate10000), true);
}

}  // namespace content
