// The Mailbox as each part finds it: the fields its run gets, segment first
// and high byte first, zeros elsewhere, the run marker, the layout and the
// plane settings at the hand-over.
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "kit/mailbox.h"
#include "pc/api/voice_driver_image.h"
#include "tests/loader/show_drive.h"

namespace loadertest {
namespace {

using Block = std::array<uint8_t, 32>;
using Ptr = std::optional<pc::FarPtr>;

void Put(Block& b, uint16_t field, Ptr p) {
  if (!p) return;
  size_t at = field - 0xFFE0;
  b[at] = uint8_t(p->seg >> 8);
  b[at + 1] = uint8_t(p->seg);
  b[at + 2] = uint8_t(p->off >> 8);
  b[at + 3] = uint8_t(p->off);
}

Block Mailbox(Ptr palette, Ptr driver, Ptr status, Ptr sample, uint8_t marker) {
  Block b{};
  Put(b, 0xFFE0, palette);
  Put(b, 0xFFF0, driver);
  Put(b, 0xFFF4, status);
  Put(b, 0xFFF8, sample);
  b[31] = marker;
  return b;
}

pc::FarPtr PtrAt(const Block& b, uint16_t field) {
  size_t at = field - 0xFFE0;
  return pc::FarPtr{uint16_t(b[at] << 8 | b[at + 1]), uint16_t(b[at + 2] << 8 | b[at + 3])};
}

TEST(Mailbox, BeforeEachRun) {
  ShowDrive drive;
  ChildWatcher watcher;
  std::array<uint8_t, 16> driver_bytes{};
  watcher.on_child = [&](int n) {
    if (n != 1) return;
    pc::Machine& m = *watcher.machine();
    pc::FarPtr d{uint16_t(m.Peek(0xAFFF0) << 8 | m.Peek(0xAFFF1)),
                 uint16_t(m.Peek(0xAFFF2) << 8 | m.Peek(0xAFFF3))};
    for (uint32_t i = 0; i < 16; ++i) driver_bytes[i] = m.Peek(d.Linear() + i);
  };
  ShowRun run = drive.Run("", {}, {}, &watcher);
  ASSERT_EQ(run.reports.size(), 5u);
  const PartReport& first = run.reports[0];
  const PartReport& water = run.reports[1];
  const PartReport& logo = run.reports[2];
  const PartReport& final = run.reports[3];
  const PartReport& closing = run.reports[4];
  EXPECT_EQ(first.digit, 0);
  EXPECT_EQ(water.digit, 2);
  EXPECT_EQ(logo.digit, 4);
  EXPECT_EQ(final.digit, 3);
  EXPECT_EQ(closing.digit, 0);

  // The objects the pointers name: the driver's entry (offset 0 of the
  // DriverArea, the built-in image), the status word the driver was given,
  // TitleLoop as started, the loader's palette buffer.
  auto calls = run.VoiceCalls();
  ASSERT_GE(calls.size(), 5u);
  ASSERT_EQ(calls[3].fn, 5);
  ASSERT_EQ(calls[4].fn, 6);
  pc::FarPtr driver = PtrAt(water.cpu, 0xFFF0);
  pc::FarPtr status{calls[3].es, calls[3].di};
  pc::FarPtr title_loop{calls[4].es, calls[4].di};
  pc::FarPtr palette = PtrAt(water.cpu, 0xFFE0);
  EXPECT_EQ(driver.off, 0);
  EXPECT_TRUE(std::equal(driver_bytes.begin(), driver_bytes.end(), pc::kDriverHeader));
  EXPECT_EQ(palette.off, 0);
  EXPECT_NE(palette.seg, 0);
  EXPECT_NE(palette.seg, driver.seg);

  // First run of the intro: driver and status only, in the chained layout
  // the BIOS set.
  EXPECT_EQ(first.cpu, Mailbox({}, driver, status, {}, NormalRunMarker));
  EXPECT_EQ(first.mode, 0x13);
  EXPECT_EQ(first.memory_mode & 0x08, 0x08);
  EXPECT_FALSE(first.planes);

  // !kv.{2}: all four fields, after the title picture.
  EXPECT_EQ(water.cpu, Mailbox(palette, driver, status, title_loop, NormalRunMarker));
  EXPECT_EQ(water.memory_mode & 0x08, 0x08);

  // !kv.{4}: the run marker alone, in every plane of the wide layout; read
  // from plane 0.
  ASSERT_TRUE(logo.planes);
  for (const Block& plane : *logo.planes) EXPECT_EQ(plane, Mailbox({}, {}, {}, {}, NormalRunMarker));
  EXPECT_EQ(logo.cpu, Mailbox({}, {}, {}, {}, NormalRunMarker));
  EXPECT_EQ(logo.memory_mode, 0x06);
  EXPECT_EQ(logo.map_mask, 0xFF);
  EXPECT_EQ(logo.read_map, 0x00);

  // !kv.{3}: palette, driver and status in every plane.
  ASSERT_TRUE(final.planes);
  for (const Block& plane : *final.planes)
    EXPECT_EQ(plane, Mailbox(palette, driver, status, {}, NormalRunMarker));
  EXPECT_EQ(final.map_mask, 0xFF);
  EXPECT_EQ(final.memory_mode, 0x06);

  // Closing run: palette and driver, the closing marker, chained again.
  EXPECT_EQ(closing.cpu, Mailbox(palette, driver, {}, {}, ClosingRunMarker));
  EXPECT_EQ(closing.mode, 0x13);
  EXPECT_EQ(closing.memory_mode & 0x08, 0x08);
  EXPECT_EQ(closing.map_mask, 0xFF);
}

}  // namespace
}  // namespace loadertest
