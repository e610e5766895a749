// The intro program's carried data: the four opening pictures with their
// palette, the two cycling pictures and the closing picture with theirs,
// and its five voices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/gif/gif_writer.h"
#include "tools/content/picture/dac_palette.h"
#include "tools/content/picture/image.h"
#include "tools/content/preview/preview.h"

namespace content {

constexpr int kIntroWidth = 320;
constexpr int kIntroHeight = 200;

// The opening's colour windows.
constexpr int kWordmarkFirst = 1, kWordmarkLast = 47;
constexpr int kWordBlueLast = 24;  // blue 1..24, red 25..47
constexpr int kBoltFirst = 48, kBoltLast = 68;
constexpr int kHandFirst = 69, kHandLast = 105;
constexpr int kOpeningColours = 106;  // OpeningPalette holds entries 0..105
constexpr int kHandLastRow = 99;      // the hand's rows 100..199 are 0
constexpr int kWordmarkFirstRow = 100;  // the wordmark's rows 0..99 are 0

// The picture shows.
constexpr int kShowColoursLast = 47;      // the cycling pictures use 0..47
constexpr int kClosingBlack = 101;        // and the closing picture also 101
constexpr int kShowBlankRows = 10;        // rows 0..9 are colour 0
constexpr int kNearBlack = 21;            // (4, 3, 0)
constexpr int kCycleWindowFirst = 22, kCycleWindowLast = 47;
constexpr int kRampFirst = 21, kRampLast = 97;  // what the window runs over
constexpr int kCyclePositions = 52;
constexpr int kFixedLast = 20;            // colours 1..20 stay put

// Voices: samples and time constants.
constexpr uint32_t kIntroLoopSamples = 20653;     // 156: 10,000 Hz, looped
constexpr uint32_t kIntroLoopBytes = 20670;
constexpr uint32_t kCyclingSample1Samples = 5732;   // 151
constexpr uint32_t kCyclingSample1Bytes = 5739;
constexpr uint32_t kCyclingSample2Samples = 7849;   // 156
constexpr uint32_t kCyclingSample2Bytes = 7856;
constexpr uint32_t kOpeningSample1Samples = 29481;  // 145
constexpr uint32_t kOpeningSample2Samples = 5745;   // 156

struct IntroPicture {
  std::string name;
  IndexedImage pixels;
  GifStream stream;
};

struct IntroVoice {
  std::string name;
  uint8_t time_constant = 0;
  bool looped = false;
  std::vector<uint8_t> samples;
  std::vector<uint8_t> chain;  // the voice blocks the program carries
};

struct IntroContent {
  DacPalette opening_palette{};  // only entries 0..105 are carried
  DacPalette cycling_palette{};
  // HandPicture, BoltPicture1, BoltPicture2, WordmarkPicture,
  // CyclingPicture1, CyclingPicture2, ClosingPicture.
  std::vector<IntroPicture> pictures;
  // IntroLoop, CyclingSample1, CyclingSample2, OpeningSample1, OpeningSample2.
  std::vector<IntroVoice> voices;

  const IntroPicture& Picture(const std::string& name) const;
  const IntroVoice& Voice(const std::string& name) const;
  // The 318 bytes of OpeningPalette: entries 0..105.
  std::vector<uint8_t> OpeningPaletteBytes() const;
};

// Reads the descriptions in `data_dir` and makes the data.
IntroContent MakeIntroContent(const std::string& data_dir, const std::string& font_dir);

// Throws when a fact the intro program relies on does not hold: each
// picture's size, signature, pixel values and blank rows; the palettes'
// windows, black entries and the seamless cycle ramp; every voice's length,
// rate and block structure.
void CheckIntroContent(const IntroContent& content);

void PreviewIntroContent(const IntroContent& content, const Preview& preview);

// The drawings (opening_pictures.cpp, show_pictures.cpp).
IndexedImage DrawHandPicture(const DacPalette& palette);
IndexedImage DrawBoltPicture(int form);  // 1 or 2
IndexedImage DrawCyclingPicture1();
IndexedImage DrawCyclingPicture2();
IndexedImage DrawClosingPicture(const std::string& data_dir, const std::string& font_dir);

}  // namespace content
