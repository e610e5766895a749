// The 320x200 picture drawn at the window's size in one pass, by the CPU:
// each picture pixel converted once to the window's pixel format, widened
// to whole screen pixels, and rows and columns that fall on the edge
// between two picture pixels blended from those two. The look is that of a
// whole-number enlargement with nearest sampling followed by linear
// filtering to the final size (as the GPU path draws it), so pixels stay
// sharp and even at any size; the blend weights are worked out once per
// window size.
#pragma once

#include <cstdint>
#include <vector>

namespace host {

struct PictureRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The largest 4:3 rectangle centred in a width x height output: the shape
// of the VGA monitor, whose 320x200 pixels are 1.2 times as tall as wide.
PictureRect MonitorRect(int width, int height);

// Where the 8-bit channels of a 32-bit output pixel go.
struct PixelLayout {
  int red_shift = 16, green_shift = 8, blue_shift = 0;
  uint32_t opaque = 0;  // the alpha bits, set in every pixel
};

class PictureScaler {
 public:
  static constexpr int kWidth = 320, kHeight = 200;

  // The output's size; the tables are rebuilt only when it changes.
  void SetOutput(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  PictureRect rect() const { return rect_; }

  // Draws the whole output: the picture (320x200 RGB, 3 bytes a pixel) in
  // its rectangle and black around it, or all black when rgb is null.
  // `pixels` holds height rows of `pitch` bytes.
  void Draw(const uint8_t* rgb, uint8_t* pixels, int pitch, const PixelLayout& layout);
  // Draws again only the output rows made from the picture rows flagged in
  // `changed` (kHeight flags), where the output shows the previous picture
  // at this size already, and appends the output rows drawn to `drawn` as
  // bands (full-width rectangles of the picture's columns).
  void DrawChanged(const uint8_t* rgb, const bool* changed, uint8_t* pixels, int pitch, const PixelLayout& layout,
                   std::vector<PictureRect>& drawn);

  // One output position along an axis: picture pixel `first`, blended
  // with `second` by weight/256 (weight 0: first alone).
  struct Tap {
    uint16_t first = 0, second = 0;
    uint16_t weight = 0;
  };
  const std::vector<Tap>& columns() const { return columns_; }
  const std::vector<Tap>& rows() const { return rows_; }

 private:
  // Picture row `source_row` in the output's format (the last two are kept).
  const uint32_t* Converted(const uint8_t* rgb, int source_row);
  // A converted row at the rectangle's width.
  void Widen(const uint32_t* in, uint32_t* out);
  // Picture row `source_row` converted and widened (the last two are kept).
  const uint32_t* Widened(const uint8_t* rgb, int source_row);
  // The channel tables for `layout`, and the widened rows forgotten.
  void Begin(const PixelLayout& layout);
  // Output row `y` of the picture's rectangle (0 <= y - rect_.y < rect_.h).
  void DrawPictureRow(const uint8_t* rgb, uint32_t* row, int y);

  int width_ = 0, height_ = 0;
  PictureRect rect_;
  std::vector<Tap> columns_, rows_;
  int whole_columns_ = 0;              // screen pixels a picture pixel, when whole
  uint32_t channel_[3][256] = {};      // R, G, B values in the output's format
  bool red_high_ = false;              // the format is 0xAARRGGBB
  uint32_t opaque_ = 0;
  std::vector<uint32_t> converted_[2];  // two picture rows in the output's format
  int converted_row_[2] = {-1, -1};
  int next_converted_ = 0;
  std::vector<uint32_t> widened_[2];   // two picture rows at the output's width
  int widened_row_[2] = {-1, -1};
  int next_slot_ = 0;
  std::vector<uint32_t> blended_, blended_wide_;  // a blend of two rows, at the picture's and the output's width
};

}  // namespace host
