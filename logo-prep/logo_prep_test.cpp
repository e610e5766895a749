// The logo preparer's program file run as the loader runs it: from a test
// program that has set up the strip screen's layout, video memory, DAC and
// run marker. Checks the planes it draws against the carried pictures as
// decoded, the registers it leaves, the screen that does not change, its
// Del case and its refusals.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "kit/exec_part.h"
#include "kit/mailbox.h"
#include "kit/ports.h"
#include "kit/test_program.h"
#include "kit/vga_registers.h"
#include "host/key_script.h"
#include "kv_data_logo_prep.h"
#include "pc/core/machine.h"
#include "pc/rt/dos.h"
#include "pc/vga/vga.h"
#include "tools/content/gif/reference_gif_decoder.h"

namespace {

const char kLogoPrep[] = "!kv.{4}";
dos::FarBlock LogoPrepFileName("LogoPrepFileName", reinterpret_cast<const uint8_t*>(kLogoPrep), sizeof kLogoPrep);

constexpr uint32_t kLogoFrom = 18000;  // video row 100
constexpr uint32_t kLogoEnd = 36240;   // 18,240 bytes a plane
constexpr uint32_t kPlaneSize = 0x10000;

const std::string kNotLoaded =
    "\r\n\r\n"
    "Sorry Dude!\r\n"
    "this file must be loaded by the original loader: !KV.EXE\r\n"
    "it seems you tried to call this file directly, but as a matter of fact\r\n"
    "this won't work! If this error occurs altough you used the loader then\r\n"
    "please get in touch with ZELKO (address available by /? in the loader!)\r\n"
    "\r\n";

using Planes = std::array<std::vector<uint8_t>, 4>;

// The carried pictures as the programs' decoder reads them.
Planes DecodedLogoPlanes() {
  const uint8_t* data[] = {kWideLogoPlane0, kWideLogoPlane1, kWideLogoPlane2, kWideLogoPlane3};
  const uint32_t size[] = {kWideLogoPlane0Size, kWideLogoPlane1Size, kWideLogoPlane2Size, kWideLogoPlane3Size};
  auto decoder = content::testing::ReferenceGifDecoder::Gif87a();
  Planes planes;
  for (int p = 0; p < 4; ++p) planes[p] = decoder.Decode({data[p], size[p]}).pixels;
  return planes;
}

// What video memory holds before the run.
enum class Memory {
  kPattern,  // a non-zero pattern in every byte outside the logo's rows
  kStrip,    // as the strip screen leaves it: a pattern in the strip, zeros elsewhere
};

uint8_t Pattern(int plane, uint32_t offset) { return uint8_t(1 + (offset * 7 + plane * 61) % 250); }

struct Start {
  bool mode13 = true;
  Memory memory = Memory::kPattern;
  uint8_t marker = NormalRunMarker;
  uint8_t marker_planes = 0x0F;  // the planes whose byte FFFFh holds the marker
};

struct Snapshot {
  Planes planes;
  std::array<uint8_t, 8> sequencer{};
  std::array<uint8_t, 16> graphics{};
  std::array<uint8_t, 32> crtc{};
  std::array<uint8_t, 768> dac{};
  std::vector<uint8_t> text;  // B800:0000, 4,000 bytes
  std::vector<uint8_t> screen;

  static Snapshot Of(pc::Machine& m) {
    Snapshot s;
    pc::Vga& v = m.vga();
    for (int p = 0; p < 4; ++p) {
      s.planes[p].resize(kPlaneSize);
      for (uint32_t i = 0; i < kPlaneSize; ++i) s.planes[p][i] = v.Plane(p, uint16_t(i));
    }
    for (int i = 0; i < 8; ++i) s.sequencer[i] = v.Sequencer(uint8_t(i));
    for (int i = 0; i < 16; ++i) s.graphics[i] = v.GraphicsController(uint8_t(i));
    for (int i = 0; i < 32; ++i) s.crtc[i] = v.Crtc(uint8_t(i));
    s.dac = v.Dac();
    const pc::TextScreen text = m.ReadTextScreen();
    s.text.assign(text.cells.begin(), text.cells.end());
    v.LatchStartAddress();  // the screen as the next frame shows it
    s.screen.resize(320 * 200 * 3);
    v.ScanOut(s.screen.data());
    return s;
  }
};

// The strip screen's layout, as the loader leaves it for the logo preparer.
void EnterStripScreen(pc::Machine& m, const Start& start) {
  dos::Regs r;
  r.ax = 0x0013;
  dos::intr(0x10, r);
  WriteSequencer(0x04, 0x06);
  WriteGraphicsController(0x06, 0x05);
  WriteCrtc(0x14, 0x00);
  WriteCrtc(0x17, 0xE3);
  WriteCrtc(0x13, 0x5A);
  WriteCrtc(0x18, 0xFF);
  WriteCrtc(0x07, 0x0F);
  WriteCrtc(0x09, 0x01);
  SetStartAddress(0x8D00);
  WriteSequencer(0x02, 0xFF);
  dos::outportb(GraphicsIndexPort, 0x04);
  dos::outportb(GraphicsDataPort, 0x00);
  for (int p = 0; p < 4; ++p) {
    for (uint32_t i = 0; i < kPlaneSize; ++i) {
      uint8_t v = 0;
      if (start.memory == Memory::kPattern) v = (i >= kLogoFrom && i < kLogoEnd) ? 0 : Pattern(p, i);
      else if (i < 180 * 74 && i % 180 < 80) v = Pattern(p, i);
      m.vga().SetPlane(p, uint16_t(i), v);
    }
    m.vga().SetPlane(p, 0xFFFF, (start.marker_planes >> p & 1) ? start.marker : 0);
  }
  dos::outportb(DacWriteIndexPort, 0);
  for (int i = 0; i < 768; ++i) dos::outportb(DacDataPort, uint8_t(1 + i % 63));
}

struct PrepRun {
  ExecOutcome exec{};
  std::string out;
  Snapshot before, after;
};

enum class Stdout { kCaptured, kFullDisk };

PrepRun RunLogoPrep(const Start& start, std::vector<host::KeyEvent> keys = {},
                    Stdout stdout_to = Stdout::kCaptured) {
  pc::MachineOptions o;
  o.drive = KV_SHOW_DIR;
  pc::Machine m(o);
  host::KeyScript script(m, std::move(keys));
  PrepRun run;
  auto body = [&] {
    if (start.mode13) EnterStripScreen(m, start);
    run.before = Snapshot::Of(m);
    PrepareExecParamBlock();
    run.exec = ExecPart(LogoPrepFileName.ptr());
    run.after = Snapshot::Of(m);
  };
  // A console that takes nothing stands for a full disk.
  struct FullConsole final : pc::ConsoleOutput {
    size_t Write(const char*, size_t) override { return 0; }
  } full;
  pc::StringConsole captured;
  if (stdout_to == Stdout::kCaptured)
    m.SetConsoleOutput(&captured);
  else
    m.SetConsoleOutput(&full);
  RunProgram(m, body);
  run.out = captured.text;
  return run;
}

host::KeyEvent DelReleasedAtStart() {
  host::KeyEvent k;
  k.after_exec = kLogoPrep;
  k.frame = 0;
  k.codes = {0xD3};
  k.name = "Del-";
  return k;
}

void ExpectPlaneAsBefore(const PrepRun& run, int p) {
  EXPECT_TRUE(run.after.planes[p] == run.before.planes[p]) << "plane " << p << " changed";
}

void ExpectLogoInPlane(const PrepRun& run, const Planes& logo, int p) {
  const std::vector<uint8_t>& after = run.after.planes[p];
  for (uint32_t i = 0; i < kPlaneSize; ++i) {
    uint8_t want = (i >= kLogoFrom && i < kLogoEnd) ? logo[p][i - kLogoFrom] : run.before.planes[p][i];
    ASSERT_EQ(after[i], want) << "plane " << p << " byte " << i;
  }
}

TEST(LogoPrep, DrawsTheLogoIntoRows100To201OfEveryPlaneAndEnds77) {
  const Planes logo = DecodedLogoPlanes();
  PrepRun run = RunLogoPrep(Start{});
  EXPECT_EQ(run.exec.dos_error, 0);
  EXPECT_EQ(run.exec.child_exit_code, 77);
  EXPECT_EQ(run.out, "");
  for (int p = 0; p < 4; ++p) {
    ExpectLogoInPlane(run, logo, p);
    const std::vector<uint8_t>& plane = run.after.planes[p];
    // Logo pixel (x, y) at byte 180 (100 + y) + x div 4 of plane x mod 4.
    EXPECT_EQ(plane[18000], logo[p][0]) << "pixel (" << p << ", 0)";
    EXPECT_EQ(plane[35999], logo[p][180 * 99 + 179]) << "pixel (" << 716 + p << ", 99)";
    for (uint32_t i = 36000; i < 36240; ++i) ASSERT_EQ(plane[i], 0) << "plane " << p << " byte " << i;
  }
  // The drawing itself: something in every quarter of the 720 columns.
  for (int quarter = 0; quarter < 4; ++quarter) {
    int lit = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 180 * quarter; x < 180 * (quarter + 1); ++x) lit += logo[x % 4][180 * y + x / 4] != 0;
    EXPECT_GT(lit, 180 * 100 / 4) << "quarter " << quarter;
  }
}

TEST(LogoPrep, LeavesTheLayoutButStartAddressAndMapMask) {
  PrepRun run = RunLogoPrep(Start{});
  ASSERT_EQ(run.exec.child_exit_code, 77);
  Snapshot want = run.before;
  want.sequencer[0x02] = 0x08;  // plane 3 only
  want.crtc[0x0C] = 36000 >> 8;
  want.crtc[0x0D] = 36000 & 0xFF;
  EXPECT_EQ(run.after.sequencer, want.sequencer);
  EXPECT_EQ(run.after.graphics, want.graphics);  // Read Map Select still plane 0
  EXPECT_EQ(run.after.crtc, want.crtc);
  EXPECT_EQ(run.after.dac, run.before.dac);
}

TEST(LogoPrep, TheScreenDoesNotChange) {
  PrepRun run = RunLogoPrep(Start{.memory = Memory::kStrip});
  ASSERT_EQ(run.exec.child_exit_code, 77);
  EXPECT_TRUE(run.after.screen == run.before.screen);
  // The strip shows in the split area, the top is colour 0.
  const std::array<uint8_t, 768>& dac = run.after.dac;
  auto shown = [&](int x, int y, uint8_t colour) {
    const uint8_t* px = &run.after.screen[size_t(3 * (320 * y + x))];
    const uint8_t* c = &dac[size_t(3 * colour)];
    for (int i = 0; i < 3; ++i)
      if (px[i] != uint8_t(c[i] * 255 / 63) && px[i] != uint8_t(c[i] << 2 | c[i] >> 4)) return false;
    return true;
  };
  EXPECT_TRUE(shown(0, 0, 0));
  EXPECT_TRUE(shown(319, 127, 0));
  EXPECT_TRUE(shown(5, 128, Pattern(1, 1)));  // strip row 0, pixel 5: plane 1, byte 1
}

TEST(LogoPrep, DelAlreadyReleasedStopsAfterPlane0With211) {
  const Planes logo = DecodedLogoPlanes();
  PrepRun run = RunLogoPrep(Start{}, {DelReleasedAtStart()});
  EXPECT_EQ(run.exec.child_exit_code, 211);
  ExpectLogoInPlane(run, logo, 0);
  for (int p = 1; p < 4; ++p) ExpectPlaneAsBefore(run, p);
  EXPECT_EQ(run.after.sequencer[0x02], 0x01);
  EXPECT_EQ(run.after.crtc[0x0C] << 8 | run.after.crtc[0x0D], 36000);
}

TEST(LogoPrep, RefusesToRunUnlessTheLoaderStartedIt) {
  struct Case {
    const char* what;
    Start start;
  } cases[] = {
      {"from the DOS prompt (text mode)", Start{.mode13 = false}},
      {"mode 13h, marker 0", Start{.marker = 0}},
      {"mode 13h, the closing run's marker", Start{.marker = ClosingRunMarker}},
      {"the marker in plane 1 only, reads from plane 0", Start{.marker_planes = 0x02}},
  };
  for (const Case& c : cases) {
    PrepRun run = RunLogoPrep(c.start);
    EXPECT_EQ(run.exec.dos_error, 0) << c.what;
    EXPECT_EQ(run.exec.child_exit_code, 0) << c.what;
    EXPECT_EQ(run.out, kNotLoaded) << c.what;
    for (int p = 0; p < 4; ++p) ExpectPlaneAsBefore(run, p);
    EXPECT_EQ(run.after.text, run.before.text) << c.what;
    EXPECT_EQ(run.after.sequencer, run.before.sequencer) << c.what;
    EXPECT_EQ(run.after.crtc, run.before.crtc) << c.what;
  }
  // The marker is read from the plane Read Map Select names: plane 0 alone
  // holding it is enough.
  EXPECT_EQ(RunLogoPrep(Start{.marker_planes = 0x01}).exec.child_exit_code, 77);
  // A refusal that cannot be written ends with the write error's code.
  EXPECT_EQ(RunLogoPrep(Start{.mode13 = false}, {}, Stdout::kFullDisk).exec.child_exit_code, 101);
}

}  // namespace
