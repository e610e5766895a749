/*
 * Builds, checks and previews the intro's palettes, pictures and voices. MakeIntroContent reads
 * the palettes first because the colour tables and some drawings depend on them, then makes a GIF
 * stream of each picture, and samples and a VOC block chain of each song or spoken line.
 * CheckIntroContent is a separate pass that the caller has to run: it looks items up by name and
 * throws at the first broken rule. PreviewIntroContent passes the same pixels and samples to a
 * Preview.
 */
#include "tools/content/intro/intro_content.h"

#include <algorithm>
#include <stdexcept>

#include "tools/content/gif/gif_colour_table.h"
#include "tools/content/picture/palette_design.h"
#include "tools/content/scene/scene_painter.h"
#include "tools/content/speech/speech.h"
#include "tools/content/synth/sample_format.h"
#include "tools/content/synth/song_reader.h"
#include "tools/content/synth/song_renderer.h"
#include "tools/content/voice/voc_writer.h"
#include "tools/content/voice/voice_rate.h"

namespace content {
namespace {

// what states the fact that should hold, so a thrown message names the broken rule.
void Require(bool fact, const std::string& what) {
  if (!fact) throw std::runtime_error("intro content: " + what);
}

// Six zero bytes or "GIF87a", as the opening and the shows need.
GifSignature SignatureOf(const std::string& picture) {
  return picture == "BoltPicture2" ? GifSignature::Gif87a : GifSignature::ZeroBytes;
}

// The stream's colour table is never used, but the intro program's decoder
// reads BoltPicture2's last seven table bytes as blocks and skips them:
// they must hold neither 2Ch nor 3Bh. Every stream ends its table the same
// way: entry 253's blue 0, entry 254 black, entry 255 white.
GifColourTable ColourTable(const DacPalette& palette) {
  GifColourTable table = GifColourTableFromDac(palette);
  // Three bytes an entry: 3 * 253 + 2 = 761 is entry 253's blue, and the loops below fill entries
  // 254 and 255. Only the stream's table changes, not the DAC palette.
  table[761] = 0;
  for (int i = 762; i < 765; ++i) table[size_t(i)] = 0x00;
  for (int i = 765; i < 768; ++i) table[size_t(i)] = 0xFF;
  return table;
}

IntroPicture MakePicture(const std::string& name, IndexedImage pixels, const DacPalette& palette) {
  IntroPicture p{name, std::move(pixels), {}};
  // The stream is made from p.pixels because the parameter has already been moved from.
  p.stream = WriteGif(GifPicture{kIntroWidth, kIntroHeight, p.pixels.pixels, ColourTable(palette), SignatureOf(name)});
  return p;
}

IntroVoice SongVoice(const std::string& name, const std::string& path, uint8_t tc, uint32_t samples, bool looped) {
  // tc sets the rate the song is rendered at and is also written into the chain, so the two stay
  // in step.
  std::vector<double> sound = RenderSong(ReadSong(path), SampleRate(tc), samples, looped ? Ending::Loop : Ending::Once);
  Normalize(sound, 0.9);
  IntroVoice v{name, tc, looped, ToUnsigned8(sound), {}};
  // The chain is built from v.samples, so the samples must be in place first.
  v.chain = looped ? LoopedVoice(tc, v.samples) : OnceVoice(tc, v.samples);
  return v;
}

IntroVoice SpeechVoiceOf(const Statement& s, uint8_t tc, uint32_t samples) {
  SpeechVoice voice;
  // The defaults of SpeechVoice are passed as fallbacks for settings the statement leaves out.
  voice.name = s.Text("voice", voice.name);
  voice.speed = s.Integer("speed", voice.speed);
  voice.pitch = s.Integer("pitch", voice.pitch);
  voice.range = s.Integer("range", voice.range);
  // Word 1 is the text to speak; word 0 is the voice's name, by which Say found the statement.
  std::vector<double> sound = Speak(s.Word(1), voice, SampleRate(tc), samples, s.Number("lead", 0.03));
  // Speech is peaky: bent up so that it stands beside the music.
  SoftClip(sound, s.Number("drive", 2.0));
  // Scaled after the bend, which changes the level.
  Normalize(sound, 0.9);
  IntroVoice v{s.Word(0), tc, false, ToUnsigned8(sound), {}};
  v.chain = OnceVoice(tc, v.samples);
  return v;
}

// The result refers into speech, so that vector must outlive its use. The first match wins.
const Statement& Say(const std::vector<Statement>& speech, const std::string& name) {
  for (const Statement& s : speech)
    if (s.keyword == "say" && s.Word(0) == name) return s;
  throw std::runtime_error("intro content: speech.txt says nothing for " + name);
}

// An entry is three DAC components, each 0..63, so level 63 is white and 0 is black.
bool Grey(const DacPalette& p, int i, int level) {
  return p[size_t(3 * i)] == level && p[size_t(3 * i + 1)] == level && p[size_t(3 * i + 2)] == level;
}

bool Black(const DacPalette& p, int i) { return Grey(p, i, 0); }

// Both row bounds are inclusive, and a range with blank_from above blank_to turns the row test
// off. Colour 0 passes whatever first and last are.
void CheckPixels(const IntroPicture& p, int first, int last, int blank_from, int blank_to,
                 const std::string& what) {
  for (int y = 0; y < kIntroHeight; ++y) {
    for (int x = 0; x < kIntroWidth; ++x) {
      int v = p.pixels.at(x, y);
      Require(v == 0 || (v >= first && v <= last), p.name + " uses " + what);
      if (y >= blank_from && y <= blank_to) Require(v == 0, p.name + " is colour 0 in rows " +
                                                              std::to_string(blank_from) + ".." +
                                                              std::to_string(blank_to));
    }
  }
}

}  // namespace

// The reference points into pictures and holds only while that vector is left unchanged.
const IntroPicture& IntroContent::Picture(const std::string& name) const {
  for (const IntroPicture& p : pictures)
    if (p.name == name) return p;
  throw std::runtime_error("no picture " + name);
}

const IntroVoice& IntroContent::Voice(const std::string& name) const {
  for (const IntroVoice& v : voices)
    if (v.name == name) return v;
  throw std::runtime_error("no voice " + name);
}

std::vector<uint8_t> IntroContent::OpeningPaletteBytes() const {
  // Cuts the palette to its first kOpeningColours entries, three bytes each.
  return std::vector<uint8_t>(opening_palette.begin(), opening_palette.begin() + 3 * kOpeningColours);
}

IntroContent MakeIntroContent(const std::string& data_dir, const std::string& font_dir) {
  IntroContent c;
  PaletteDesign opening = ReadPaletteDesign(data_dir + "/opening_palette.txt");
  PaletteDesign cycling = ReadPaletteDesign(data_dir + "/cycling_palette.txt");
  c.opening_palette = opening.dac;
  c.cycling_palette = cycling.dac;

  // The hand is drawn against the palette itself, so opening_palette must be filled by now.
  c.pictures.push_back(MakePicture("HandPicture", DrawHandPicture(c.opening_palette), c.opening_palette));
  c.pictures.push_back(MakePicture("BoltPicture1", DrawBoltPicture(1), c.opening_palette));
  c.pictures.push_back(MakePicture("BoltPicture2", DrawBoltPicture(2), c.opening_palette));
  c.pictures.push_back(MakePicture(
      "WordmarkPicture", PaintScene(ReadDescription(data_dir + "/wordmark.txt"), opening, font_dir), c.opening_palette));
  c.pictures.push_back(MakePicture("CyclingPicture1", DrawCyclingPicture1(), c.cycling_palette));
  c.pictures.push_back(MakePicture("CyclingPicture2", DrawCyclingPicture2(), c.cycling_palette));
  c.pictures.push_back(MakePicture("ClosingPicture", DrawClosingPicture(data_dir, font_dir), c.cycling_palette));

  std::vector<Statement> speech = ReadDescription(data_dir + "/speech.txt");
  // The one looped voice; it gets the repeat blocks that the others lack.
  c.voices.push_back(SongVoice("IntroLoop", data_dir + "/intro_loop.song", kRate10000, kIntroLoopSamples, true));
  c.voices.push_back(
      SongVoice("CyclingSample1", data_dir + "/cycling_sample1.song", kRate9524, kCyclingSample1Samples, false));
  c.voices.push_back(
      SongVoice("CyclingSample2", data_dir + "/cycling_sample2.song", kRate10000, kCyclingSample2Samples, false));
  // A missing say statement for either name throws from Say and stops the build.
  c.voices.push_back(SpeechVoiceOf(Say(speech, "OpeningSample1"), kRate9009, kOpeningSample1Samples));
  c.voices.push_back(SpeechVoiceOf(Say(speech, "OpeningSample2"), kRate10000, kOpeningSample2Samples));
  return c;
}

void CheckIntroContent(const IntroContent& c) {
  // The opening's pictures keep to their colours and rows.
  CheckPixels(c.Picture("HandPicture"), kHandFirst, kHandLast, kHandLastRow + 1, kIntroHeight - 1,
              "colours 0 and 69..105 only");
  // Rows 1..0 are an empty range, so a bolt may reach any row.
  CheckPixels(c.Picture("BoltPicture1"), kBoltFirst, kBoltLast, 1, 0, "colours 0 and 48..68 only");
  CheckPixels(c.Picture("BoltPicture2"), kBoltFirst, kBoltLast, 1, 0, "colours 0 and 48..68 only");
  // Here the blank rows lie above the drawing, where the hand's lie below it.
  CheckPixels(c.Picture("WordmarkPicture"), kWordmarkFirst, kWordmarkLast, 0, kWordmarkFirstRow - 1,
              "colours 0 and 1..47 only");
  CheckPixels(c.Picture("CyclingPicture1"), 1, kShowColoursLast, 0, kShowBlankRows - 1, "colours 0..47 only");
  CheckPixels(c.Picture("CyclingPicture2"), 1, kShowColoursLast, 0, kShowBlankRows - 1, "colours 0..47 only");
  // Its black, 101, lies apart from colours 0..47, so the single range of CheckPixels does not fit
  // and the picture gets its own loop.
  const IntroPicture& closing = c.Picture("ClosingPicture");
  for (int y = 0; y < kIntroHeight; ++y)
    for (int x = 0; x < kIntroWidth; ++x) {
      int v = closing.pixels.at(x, y);
      Require(v <= kShowColoursLast || v == kClosingBlack, "ClosingPicture uses colours 0..47 and 101 only");
      if (y < kShowBlankRows) Require(v == 0, "ClosingPicture is colour 0 in rows 0..9");
    }

  // Every stream: 320x200, 256 colours, the program's signature but for
  // BoltPicture2, whose last seven table bytes the decoder skips as blocks.
  for (const IntroPicture& p : c.pictures) {
    const std::vector<uint8_t>& b = p.stream.bytes;
    Require(p.pixels.width == kIntroWidth && p.pixels.height == kIntroHeight, p.name + " is 320x200");
    bool gif87a = std::equal(b.begin(), b.begin() + 6, "GIF87a");
    bool zeros = std::all_of(b.begin(), b.begin() + 6, [](uint8_t v) { return v == 0; });
    Require(p.name == "BoltPicture2" ? gif87a : zeros,
            p.name + (p.name == "BoltPicture2" ? " begins with GIF87a" : " begins with six zero bytes"));
    // The flags byte follows the 6 signature and 4 size bytes. In 97h the top bit announces a
    // colour table, and the low three bits, 7, give 2^8 entries.
    Require(b[10] == 0x97, p.name + " has 8 bits a pixel and a 256-entry table");
    const uint8_t tail[7] = {0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF};
    // The table starts after 13 header bytes, so its last seven bytes are at 774..780 of the
    // stream.
    Require(std::equal(tail, tail + 7, b.begin() + 13 + 761), p.name + "'s colour table ends 00 00 00 00 FF FF FF");
  }
  // A fill takes entries 258 to 4095, 3838 of them, so the count hangs on how much detail the
  // picture has, and redrawing it can change the result.
  Require(c.Picture("ClosingPicture").stream.table_fills == 2,
          "ClosingPicture's LZW table fills exactly twice (it fills " +
              std::to_string(c.Picture("ClosingPicture").stream.table_fills) + " times): change its detail");

  // OpeningPalette: colour 0 black; the wordmark's two ramps and the
  // lightning's ramp end in white.
  const DacPalette& o = c.opening_palette;
  Require(Black(o, 0), "OpeningPalette's colour 0 is black");
  for (int i : {kWordBlueLast, kWordmarkLast, kBoltLast})
    Require(Grey(o, i, 63), "OpeningPalette's entry " + std::to_string(i) + " is white");
  // Covers colours 1..105 in one sweep. Only the first entries of the lightning and hand ramps, 48
  // and 69, may be black.
  for (int i = kWordmarkFirst; i <= kHandLast; ++i)
    Require(!Black(o, i) || i == kBoltFirst || i == kHandFirst, "OpeningPalette's pictures colours are lit");

  // CyclingPalette: black 0 and 101, near-black 21, and the cycle ramp
  // 22..99 of greys 63 down to 8, up to 63 and down again, which repeats
  // every 52 entries: the window wraps without a seam.
  const DacPalette& p = c.cycling_palette;
  Require(Black(p, 0) && Black(p, kClosingBlack), "CyclingPalette's colours 0 and 101 are black");
  Require(p[3 * 21] == 4 && p[3 * 21 + 1] == 3 && p[3 * 21 + 2] == 0, "CyclingPalette's colour 21 is (4, 3, 0)");
  // Three legs of 26 entries: 22..47 falls, 48..73 rises, 74..99 falls. Equal levels where legs
  // meet let two of them form the 52-entry period. Only the ends are tested here.
  Require(Grey(p, 22, 63) && Grey(p, 47, 8) && Grey(p, 48, 8) && Grey(p, 73, 63) && Grey(p, 74, 63) &&
              Grey(p, 99, 8),
          "CyclingPalette's ramp runs 63, 8, 63, 8");
  // Compares each entry's green and blue with its own red, so no grey level is prescribed.
  for (int i = 22; i <= 99; ++i) Require(Grey(p, i, p[size_t(3 * i)]), "CyclingPalette's ramp is grey");
  // Entries 22..47 are compared with 74..99, the only ones that have a partner 52 further on
  // inside the ramp.
  for (int i = 22; i < 48; ++i)
    Require(std::equal(&p[size_t(3 * i)], &p[size_t(3 * i + 3)], &p[size_t(3 * (i + kCyclePositions))]),
            "CyclingPalette's ramp repeats after 52 entries");
  // Colour 1 alone may be black.
  for (int i = 1; i <= kFixedLast; ++i) Require(!Black(p, i) || i == 1, "CyclingPalette's fixed colours are lit");

  // The voices: lengths, rates and blocks.
  struct Expect {
    const char* name;
    uint8_t tc;
    uint32_t samples, bytes;
    bool looped;
  };
  // A spoken voice takes 7 bytes more than its samples: a 4-byte block header, the time constant,
  // the codec byte and the terminator.
  const Expect expect[] = {
      {"IntroLoop", kRate10000, kIntroLoopSamples, kIntroLoopBytes, true},
      {"CyclingSample1", kRate9524, kCyclingSample1Samples, kCyclingSample1Bytes, false},
      {"CyclingSample2", kRate10000, kCyclingSample2Samples, kCyclingSample2Bytes, false},
      {"OpeningSample1", kRate9009, kOpeningSample1Samples, kOpeningSample1Samples + 7, false},
      {"OpeningSample2", kRate10000, kOpeningSample2Samples, kOpeningSample2Samples + 7, false},
  };
  for (const Expect& e : expect) {
    const IntroVoice& v = c.Voice(e.name);
    // The sizes are checked before the fixed offsets below are read.
    Require(v.samples.size() == e.samples && v.chain.size() == e.bytes && v.time_constant == e.tc &&
                v.looped == e.looped,
            std::string(e.name) + " has its samples, rate and bytes");
    size_t sound = e.looped ? 6 : 0;  // after the VocRepeat block
    // Block type 1 is followed by a three-byte length, which puts the time constant at 4 and the
    // codec at 5; codec 0 is unsigned 8-bit PCM.
    Require(v.chain[sound] == 1 && v.chain[sound + 4] == e.tc && v.chain[sound + 5] == 0,
            std::string(e.name) + " is one block of 8-bit sound data");
    Require(v.chain.back() == 0, std::string(e.name) + " ends with the terminator");
    // Block 6 with count FFFFh repeats endlessly. The closing block 7 is 4 bytes long and the
    // terminator 1, so it starts 5 bytes before the end.
    if (e.looped)
      Require(v.chain[0] == 6 && v.chain[4] == 0xFF && v.chain[5] == 0xFF && v.chain[v.chain.size() - 5] == 7,
              std::string(e.name) + " repeats without end");
  }
}

void PreviewIntroContent(const IntroContent& c, const Preview& preview) {
  for (const IntroPicture& p : c.pictures) {
    // Chosen by name: a new picture is shown in the opening palette unless its name contains
    // "Cycling" or is ClosingPicture.
    bool opening = p.name.find("Cycling") == std::string::npos && p.name != "ClosingPicture";
    preview.Picture("intro_" + p.name, kIntroWidth, kIntroHeight, p.pixels.pixels,
                    opening ? c.opening_palette : c.cycling_palette);
  }
  // The rate comes from the stored time constant, so the preview plays at the speed the chain asks
  // for.
  for (const IntroVoice& v : c.voices) preview.Voice("intro_" + v.name, v.samples, SampleRate(v.time_constant), v.looped);
}

}  // namespace content
