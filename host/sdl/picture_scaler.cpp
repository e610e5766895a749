#include "host/sdl/picture_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace host {
namespace {

// The taps of `out` output positions over `n` picture pixels: a
// whole-number enlargement by k (nearest), then linear filtering from n*k
// to out, sampled at the centre of each output pixel.
std::vector<PictureScaler::Tap> Taps(int n, int out) {
  std::vector<PictureScaler::Tap> taps(size_t(std::max(out, 0)));
  const int k = std::max(1, out / n);
  const int enlarged = n * k;
  for (int i = 0; i < out; ++i) {
    double u = (i + 0.5) * enlarged / out - 0.5;
    u = std::clamp(u, 0.0, double(enlarged - 1));
    const int e0 = int(u);
    const int e1 = std::min(e0 + 1, enlarged - 1);
    const int weight = int(std::lround((u - e0) * 256));
    const auto s0 = uint16_t(e0 / k), s1 = uint16_t(e1 / k);
    PictureScaler::Tap& t = taps[size_t(i)];
    if (s0 == s1 || weight == 0) {
      t = {s0, s0, 0};
    } else if (weight == 256) {
      t = {s1, s1, 0};
    } else {
      t = {s0, s1, uint16_t(weight)};
    }
  }
  return taps;
}

// Each 8-bit channel of a and b in the proportion (256 - w) : w.
inline uint32_t BlendPixel(uint32_t a, uint32_t b, uint32_t w) {
  const uint32_t v = 256 - w;
  const uint32_t even = (((a & 0x00FF00FFu) * v + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
  const uint32_t odd = (((a >> 8) & 0x00FF00FFu) * v + ((b >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
  return even | odd;
}

// Rows a and b blended byte by byte in the proportion (256 - w) : w into
// dst (w = 0: a as it is). Where SSE2 is there (every x86-64), 16 bytes at
// a time; kStream: with streaming stores, for the window's pixels, which the
// window system reads next, not this core, so they need not pass through
// its cache.
template <bool kStream>
void BlendRows(uint32_t* dst, const uint32_t* a, const uint32_t* b, uint32_t w, int n) {
  int i = 0;
#if defined(__SSE2__)
  auto store = [](uint32_t* to, __m128i v) {
    if constexpr (kStream) {
      _mm_stream_si128(reinterpret_cast<__m128i*>(to), v);
    } else {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to), v);
    }
  };
  if constexpr (kStream) {
    for (; i < n && (reinterpret_cast<uintptr_t>(dst + i) & 15); ++i) dst[i] = w ? BlendPixel(a[i], b[i], w) : a[i];
  }
  if (w == 0) {
    for (; i + 4 <= n; i += 4) store(dst + i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i)));
  } else {
    // 255 * (256 - w) + 255 * w fits 16 bits.
    const __m128i va = _mm_set1_epi16(short(256 - w)), vb = _mm_set1_epi16(short(w)), zero = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
      const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
      const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(x, zero), va),
                                       _mm_mullo_epi16(_mm_unpacklo_epi8(y, zero), vb));
      const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(x, zero), va),
                                       _mm_mullo_epi16(_mm_unpackhi_epi8(y, zero), vb));
      store(dst + i, _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8)));
    }
  }
#endif
  for (; i < n; ++i) dst[i] = w ? BlendPixel(a[i], b[i], w) : a[i];
}

// Each of the n pixels of `in` k times in a row.
template <int k>
void Repeat(const uint32_t* in, uint32_t* out, int n) {
  int x = 0;
#if defined(__SSE2__)
  if constexpr (k == 2 || k == 3) {
    for (; x + 4 <= n; x += 4, out += 4 * k) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
      auto* o = reinterpret_cast<__m128i*>(out);
      if constexpr (k == 2) {
        _mm_storeu_si128(o, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 1, 0, 0)));
        _mm_storeu_si128(o + 1, _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 3, 2, 2)));
      } else {
        _mm_storeu_si128(o, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 0, 0)));
        _mm_storeu_si128(o + 1, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 2, 1, 1)));
        _mm_storeu_si128(o + 2, _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 3, 3, 2)));
      }
    }
  }
#endif
  for (; x < n; ++x, out += k)
    for (int j = 0; j < k; ++j) out[j] = in[x];
}

}  // namespace

PictureRect MonitorRect(int width, int height) {
  int w = width, h = (width * 3 + 2) / 4;
  if (h > height) {
    h = height;
    w = std::min(width, (height * 4 + 1) / 3);
  }
  return PictureRect{(width - w) / 2, (height - h) / 2, w, h};
}

void PictureScaler::SetOutput(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  rect_ = MonitorRect(width, height);
  columns_ = Taps(kWidth, rect_.w);
  rows_ = Taps(kHeight, rect_.h);
  // A width of whole multiples needs no column taps.
  whole_columns_ = rect_.w % kWidth == 0 ? rect_.w / kWidth : 0;
  for (auto& row : converted_) row.resize(kWidth);
  for (auto& row : widened_) row.resize(size_t(rect_.w));
  blended_.resize(kWidth);
  blended_wide_.resize(size_t(rect_.w));
}

const uint32_t* PictureScaler::Converted(const uint8_t* rgb, int source_row) {
  for (int slot = 0; slot < 2; ++slot) {
    if (converted_row_[slot] != source_row) continue;
    next_converted_ = slot ^ 1;
    return converted_[slot].data();
  }
  const int slot = next_converted_;
  next_converted_ ^= 1;
  converted_row_[slot] = source_row;
  const uint8_t* src = rgb + size_t(source_row) * kWidth * 3;
  uint32_t* out = converted_[slot].data();
  int x = 0;
  if (red_high_) {
    // R, G, B in memory order is the pixel's top three bytes read big-endian:
    // one load a pixel (the row's last pixel below, not to read past it).
    for (; x < kWidth - 1; ++x, src += 3) {
      uint32_t v;
      std::memcpy(&v, src, 4);
      out[x] = __builtin_bswap32(v) >> 8 | opaque_;
    }
  }
  for (; x < kWidth; ++x, src += 3) out[x] = channel_[0][src[0]] | channel_[1][src[1]] | channel_[2][src[2]];
  return out;
}

void PictureScaler::Widen(const uint32_t* in, uint32_t* out) {
  switch (whole_columns_) {
    case 1: std::memcpy(out, in, kWidth * sizeof(uint32_t)); return;
    case 2: Repeat<2>(in, out, kWidth); return;
    case 3: Repeat<3>(in, out, kWidth); return;
    case 4: Repeat<4>(in, out, kWidth); return;
    case 0: break;
    default:
      for (int x = 0; x < kWidth; ++x, out += whole_columns_) std::fill(out, out + whole_columns_, in[x]);
      return;
  }
  const Tap* taps = columns_.data();
  const size_t n = columns_.size();
  for (size_t i = 0; i < n; ++i) {
    const Tap c = taps[i];
    out[i] = c.weight ? BlendPixel(in[c.first], in[c.second], c.weight) : in[c.first];
  }
}

const uint32_t* PictureScaler::Widened(const uint8_t* rgb, int source_row) {
  for (int slot = 0; slot < 2; ++slot) {
    if (widened_row_[slot] != source_row) continue;
    next_slot_ = slot ^ 1;  // the other row is the one to replace
    return widened_[slot].data();
  }
  const int slot = next_slot_;
  next_slot_ ^= 1;
  widened_row_[slot] = source_row;
  Widen(Converted(rgb, source_row), widened_[slot].data());
  return widened_[slot].data();
}

void PictureScaler::Begin(const PixelLayout& layout) {
  widened_row_[0] = widened_row_[1] = -1;  // a new picture
  converted_row_[0] = converted_row_[1] = -1;
  red_high_ = layout.red_shift == 16 && layout.green_shift == 8 && layout.blue_shift == 0;
  opaque_ = layout.opaque;
  for (uint32_t v = 0; v < 256; ++v) {
    channel_[0][v] = v << layout.red_shift | layout.opaque;
    channel_[1][v] = v << layout.green_shift;
    channel_[2][v] = v << layout.blue_shift;
  }
}

void PictureScaler::DrawPictureRow(const uint8_t* rgb, uint32_t* row, int y) {
  const Tap& t = rows_[size_t(y - rect_.y)];
  uint32_t* out = row + rect_.x;
  if (t.weight == 0) {
    BlendRows<true>(out, Widened(rgb, t.first), nullptr, 0, rect_.w);
  } else if (whole_columns_) {
    // Whole columns repeat pixels, so the rows blend at the picture's width,
    // a third of the work at three screen pixels a picture pixel.
    BlendRows<false>(blended_.data(), Converted(rgb, t.first), Converted(rgb, t.second), t.weight, kWidth);
    Widen(blended_.data(), blended_wide_.data());
    BlendRows<true>(out, blended_wide_.data(), nullptr, 0, rect_.w);
  } else {
    BlendRows<true>(out, Widened(rgb, t.first), Widened(rgb, t.second), t.weight, rect_.w);
  }
}

void PictureScaler::Draw(const uint8_t* rgb, uint8_t* pixels, int pitch, const PixelLayout& layout) {
  Begin(layout);
  const uint32_t black = layout.opaque;
  for (int y = 0; y < height_; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(pixels + size_t(y) * size_t(pitch));
    const int py = y - rect_.y;
    if (!rgb || py < 0 || py >= rect_.h) {
      std::fill(row, row + width_, black);
      continue;
    }
    std::fill(row, row + rect_.x, black);
    std::fill(row + rect_.x + rect_.w, row + width_, black);
    DrawPictureRow(rgb, row, y);
  }
#if defined(__SSE2__)
  _mm_sfence();  // the streamed rows are in memory before the window system is told
#endif
}

void PictureScaler::DrawChanged(const uint8_t* rgb, const bool* changed, uint8_t* pixels, int pitch,
                                const PixelLayout& layout, std::vector<PictureRect>& drawn) {
  Begin(layout);
  int band_start = -1;
  auto close_band = [&](int end) {
    if (band_start >= 0) drawn.push_back(PictureRect{rect_.x, band_start, rect_.w, end - band_start});
    band_start = -1;
  };
  for (int py = 0; py < rect_.h; ++py) {
    const Tap& t = rows_[size_t(py)];
    const int y = rect_.y + py;
    if (!changed[t.first] && !changed[t.second]) {
      close_band(y);
      continue;
    }
    if (band_start < 0) band_start = y;
    DrawPictureRow(rgb, reinterpret_cast<uint32_t*>(pixels + size_t(y) * size_t(pitch)), y);
  }
  close_band(rect_.y + rect_.h);
#if defined(__SSE2__)
  _mm_sfence();
#endif
}

}  // namespace host
