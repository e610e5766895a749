/*
 * Expands an indexed picture through its palette and writes it with libpng from the top down,
 * building one scaled row at a time.
 */
#include "tools/content/preview/png_writer.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace content {

void WritePng(const std::string& path, int width, int height, std::span<const uint8_t> pixels,
              const DacPalette& palette, int scale) {
  if (pixels.size() != static_cast<size_t>(width) * height || scale < 1) {
    throw std::invalid_argument("WritePng: pixel count does not match the size");
  }
  // Closes the file on return and when an exception leaves the function.
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file) throw std::runtime_error(path + ": cannot write");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here with a nonzero result, which is then turned into an
  // exception.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error(path + ": PNG write failed");
  }
  png_init_io(png, file.get());
  const int w = width * scale;
  const int h = height * scale;
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<size_t>(w) * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int index = pixels[static_cast<size_t>(y / scale) * width + x / scale];
      for (int c = 0; c < 3; ++c) {
        int v = palette[3 * index + c] & 63;
        // Widens 6 bits to 8, where adding 31 rounds to nearest: 63 gives 255 and 32 gives 8191 /
        // 63 = 130.
        row[3 * x + c] = static_cast<png_byte>((v * 255 + 31) / 63);
      }
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
}

}  // namespace content
