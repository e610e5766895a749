// The streams WriteGif makes, read by the decoder the programs carry, run as
// a program on the machine.
#include <gtest/gtest.h>

#include <functional>

#include "kit/gif_decoder.h"
#include "pc/core/machine.h"
#include "pc/rt/dos.h"
#include "pc/rt/far_block.h"
#include "pc/rt/program.h"
#include "tools/content/gif/gif_writer.h"
#include "tools/content/loader/loader_content.h"

const uint8_t GifSignature[6] = {'G', 'I', 'F', '8', '7', 'a'};

namespace content {
namespace {

dos::FarBlock Source("GifSource", 0x10000);
dos::FarBlock Dest("GifDest", 0x10000);

const std::function<void()>* g_body = nullptr;
void Main() { (*g_body)(); }

// Decodes each stream in one program run; returns the first `size` pixels.
std::vector<std::vector<uint8_t>> DecodeOnMachine(const std::vector<GifStream>& streams, size_t size) {
  std::vector<std::vector<uint8_t>> out;
  std::function<void()> body = [&] {
    for (const GifStream& s : streams) {
      dos::FillFar(Source.ptr(), 0, 0x10000);
      dos::WriteFar(Source.ptr(), s.bytes.data(), static_cast<uint32_t>(s.bytes.size()));
      dos::FillFar(Dest.ptr(), 0xEE, 0x10000);
      DecodeGif(Source.ptr(), Dest.ptr());
      std::vector<uint8_t> pixels(size);
      dos::ReadFar(Dest.ptr(), pixels.data(), static_cast<uint32_t>(size));
      out.push_back(pixels);
    }
  };
  g_body = &body;
  pc::Machine machine(pc::MachineOptions{});
  machine.RunDescribed(dos::rt::Describe("GIFTEST", 64 * 1024, 8 * 1024, &Main), "");
  return out;
}

// Rows of colour 0, then runs broken by noise (`noise` of every 4 runs).
std::vector<uint8_t> Pixels(int w, int h, uint32_t seed, int blank_rows, int noise) {
  std::vector<uint8_t> p(static_cast<size_t>(w) * h, 0);
  for (size_t i = static_cast<size_t>(blank_rows) * w; i < p.size(); ++i) {
    seed = seed * 1103515245u + 12345u;
    p[i] = static_cast<int>((i / 23) % 4) < noise ? static_cast<uint8_t>(seed >> 16) : static_cast<uint8_t>(i / 320);
  }
  return p;
}

TEST(KitDecoder, ReadsWriterStreamsAndTheTitlePicture) {
  struct Picture {
    int w, h;
    std::vector<uint8_t> pixels;
  };
  std::vector<Picture> pictures = {
      {320, 200, std::vector<uint8_t>(64000, 0)},  // one long run
      {320, 57, Pixels(320, 57, 5, 0, 4)},         // several full tables
      {320, 200, Pixels(320, 200, 9, 150, 1)},     // blank, then detail
  };
  std::vector<GifStream> streams;
  for (const Picture& p : pictures) {
    streams.push_back(WriteGif(GifPicture{p.w, p.h, p.pixels, {}, GifSignature::Gif87a}));
    ASSERT_LE(streams.back().bytes.size(), 0x10000u);
  }
  EXPECT_GE(streams[1].table_fills, 2);
  LoaderContent loader = MakeLoaderContent(KV_LOADER_DATA_DIR, KV_FONT_DIR);
  streams.push_back(loader.title_picture);
  pictures.push_back({320, 200, loader.title_pixels.pixels});

  std::vector<std::vector<uint8_t>> decoded = DecodeOnMachine(streams, 64000);
  ASSERT_EQ(decoded.size(), pictures.size());
  for (size_t i = 0; i < pictures.size(); ++i) {
    std::vector<uint8_t> want = pictures[i].pixels;
    want.resize(64000, 0xEE);  // nothing written past the picture
    EXPECT_EQ(decoded[i], want) << "picture " << i;
  }
}

}  // namespace
}  // namespace content
