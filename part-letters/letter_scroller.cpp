// The bobbing-letter scroller: six letters 56 pixels apart move one pixel a
// frame from right to left, each bobbing on a sine wave with its own phase.
// A letter box is drawn opaque over a fresh copy of the picture, so only two
// thin bands above and below each letter need repainting.
#include <cmath>

#include "kit/keyboard.h"
#include "kit/ports.h"
#include "kit/vga_registers.h"
#include "kv_data_part_letters.h"
#include "part-letters/letters.h"
#include "pc/rt/dos.h"

namespace letters {

uint8_t LetterWave[LetterWaveSize];
LetterSlot LetterSlots[SlotCount];

dos::FarBlock LetterFont("LetterFont", kLetterFont, kLetterFontSize);
dos::FarBlock ScrollText("ScrollText", kScrollText, kScrollTextSize);

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double WaveStep = 2.4;  // degrees per entry: one period is 150 entries
constexpr double WaveHeight = 25;
constexpr int WaveMiddle = 180;

constexpr uint8_t MapMaskRegister = 0x02;
constexpr FarPtr VideoMemory{0xA000, 0x0000};
constexpr int BandRows = 2;
constexpr int16_t UpperBandRow = -2;             // rows Y - 2 and Y - 1
constexpr int16_t LowerBandRow = GlyphHeight;    // rows Y + 19 and Y + 20

// Characters with a glyph of their own besides A-Z and 1-9.
struct CharacterGlyph {
  uint8_t code;
  uint8_t glyph;
};
constexpr uint8_t FirstDigitGlyph = 26;  // '1'
constexpr CharacterGlyph OtherCharacters[] = {
    {' ', BlankGlyph},
    {'!', 39},
    {'*', 35},
    {'/', 37},
    {PauseCode, BlankGlyph},
};

// Where a box lies: the byte of its first column in row 0 of the box, the
// plane of that column, and the box's top row, after a box left of column 0
// has been moved into the hidden columns of the row above.
struct Box {
  uint8_t first_plane;
  uint16_t first_byte;
  int16_t top;
};

Box Locate(int16_t x, int16_t y, bool left_of_screen) {
  if (left_of_screen) {
    x = int16_t(x + RowPixels);
    y = int16_t(y - 1);
  }
  return Box{uint8_t(x % 4), uint16_t(x / 4), y};
}

// Column block q of a box lies in plane (p0 + q) mod 4, one byte further on
// when p0 + q passes plane 3.
uint8_t BlockPlane(const Box& box, int q) { return uint8_t((box.first_plane + q) % 4); }
uint16_t BlockByte(const Box& box, int q, int16_t row, int m) {
  return uint16_t(RowBytes * (box.top + row) + box.first_byte + m + (box.first_plane + q >= 4 ? 1 : 0));
}

void SelectPlane(uint8_t plane) { WriteSequencer(MapMaskRegister, uint8_t(1 << plane)); }

void PaintPictureBand(const Box& box, int16_t first_row) {
  for (int q = 0; q < 4; ++q) {
    uint8_t plane = BlockPlane(box, q);
    SelectPlane(plane);
    for (int16_t row = first_row; row < first_row + BandRows; ++row) {
      for (int m = 0; m < 4; ++m) {
        uint16_t at = BlockByte(box, q, row, m);
        dos::pokeb(VideoMemory + uint16_t(PageOffset + at), dos::peekb(PicturePlaneByte(plane, at)));
      }
    }
  }
}

}  // namespace

// Digit 0, comma and full stop have no glyph in the font and show as
// blanks, as do TAB and every other code that the table does not name.
uint8_t GlyphOfCharacter(uint8_t code) {
  if (code >= 'A' && code <= 'Z') return uint8_t(code - 'A');
  if (code >= '1' && code <= '9') return uint8_t(code - '1' + FirstDigitGlyph);
  for (const CharacterGlyph& c : OtherCharacters) {
    if (c.code == code) return c.glyph;
  }
  return BlankGlyph;
}

void BuildLetterWave() {
  double a = 0;
  for (int k = 0; k < LetterWaveSize; ++k) {
    a += WaveStep;
    LetterWave[k] = uint8_t(WaveMiddle + std::round(WaveHeight * std::sin(a * Pi / 180)));
  }
}

void ResetLetterSlots() {
  for (int i = 0; i < ShownSlots; ++i) {
    LetterSlots[i] = LetterSlot{int16_t(SlotSpacing * i), uint16_t(SlotPhaseSpacing * i), BlankGlyph, 0};
  }
  LetterSlots[WaitingSlot] = LetterSlot{WaitingSlotX, 0, BlankGlyph, 0};
}

void ScrollStep() {
  MaskKeyboardIrq();
  if (PauseFrames != 0) {
    --PauseFrames;
  } else {
    if (LetterSlots[0].x < LeftmostX) {
      LetterSlot& waiting = LetterSlots[WaitingSlot];
      waiting.phase = LetterSlots[0].phase;
      for (int i = 0; i < ShownSlots - 1; ++i) {
        LetterSlots[i].x = LetterSlots[i + 1].x;
        LetterSlots[i].phase = LetterSlots[i + 1].phase;
        LetterSlots[i].glyph = LetterSlots[i + 1].glyph;
      }
      LetterSlots[ShownSlots - 1].x = waiting.x;
      LetterSlots[ShownSlots - 1].phase = waiting.phase;
      LetterSlots[ShownSlots - 1].glyph = waiting.glyph;
      waiting.x = WaitingSlotX;
      ++TextIndex;
      uint8_t c = dos::peekb(ScrollText.at(TextIndex));
      if (c == EndMark) {
        TextIndex = 0;
        c = dos::peekb(ScrollText.at(0));
      }
      waiting.glyph = GlyphOfCharacter(c);
      if (c == PauseCode) PauseFrames = PauseLength;
    }
    for (int i = 0; i < ShownSlots; ++i) --LetterSlots[i].x;
  }
  for (int i = 0; i < ShownSlots; ++i) {
    LetterSlot& s = LetterSlots[i];
    ++s.phase;
    if (s.phase > LastPhase) s.phase = 0;
    s.y = LetterWave[s.phase];
  }
}

void EraseBands(int16_t x, int16_t y) {
  Box box = Locate(x, y, x <= 0);
  PaintPictureBand(box, UpperBandRow);
  PaintPictureBand(box, LowerBandRow);
}

// Block q of the glyph holds its columns q, q + 4, q + 8, q + 12 as 19 rows
// of 4 bytes; a 0 shows the picture's byte at that place.
void DrawLetter(uint8_t glyph, int16_t x, int16_t y) {
  Box box = Locate(x, y, x < 0);
  FarPtr font = LetterFont.at(uint16_t(glyph * GlyphBytes));
  for (int q = 0; q < 4; ++q) {
    uint8_t plane = BlockPlane(box, q);
    SelectPlane(plane);
    FarPtr block = font + uint16_t(q * GlyphBlockBytes);
    for (int16_t row = 0; row < int16_t(GlyphHeight); ++row) {
      for (int m = 0; m < 4; ++m) {
        uint8_t v = dos::peekb(block + uint16_t(row * 4 + m));
        uint16_t at = BlockByte(box, q, row, m);
        if (v == 0) v = dos::peekb(PicturePlaneByte(plane, at));
        dos::pokeb(VideoMemory + uint16_t(PageOffset + at), v);
      }
    }
  }
}

void EraseSlotBands() {
  for (int i = 0; i < ShownSlots; ++i) {
    EraseBands(LetterSlots[i].x, int16_t(LetterSlots[i].y - LetterRowBias));
  }
}

void DrawSlotLetters() {
  for (int i = 0; i < ShownSlots; ++i) {
    const LetterSlot& s = LetterSlots[i];
    if (s.glyph != BlankGlyph) DrawLetter(s.glyph, s.x, int16_t(s.y - LetterRowBias));
  }
}

}  // namespace letters
