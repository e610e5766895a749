// The Mailbox the loader writes before each of its five runs: the fields
// each run's reader needs, in increasing address order, the RunMarker last.
// Fields not written read 0 (a BIOS mode set, EnterWideLayout or the
// previous part's RestoreMode13 cleared them).
#include "kit/mailbox.h"
#include "loader/loader.h"

namespace loader {
namespace {

struct MailboxFields {
  bool palette;
  bool driver;
  bool status;
  bool sample;
  uint8_t marker;
};

// Indexed by MailboxRun.
constexpr MailboxFields RunFields[] = {
    {false, true, true, false, NormalRunMarker},  // first run of !kv.{0}
    {true, true, true, true, NormalRunMarker},    // !kv.{2}
    {false, false, false, false, NormalRunMarker},  // !kv.{4}
    {true, true, true, false, NormalRunMarker},   // !kv.{3}
    {true, true, false, false, ClosingRunMarker},  // closing run of !kv.{0}
};

}  // namespace

void WriteMailbox(MailboxRun run) {
  const MailboxFields& f = RunFields[int(run)];
  if (f.palette) WriteMailboxPtr(Mailbox::PalettePtr, PaletteBuffer.ptr());
  if (f.driver) WriteMailboxPtr(Mailbox::VoiceDriverPtr, VoiceDriverPtr);
  if (f.status) WriteMailboxPtr(Mailbox::VoiceStatusPtr, VoiceStatus.ptr());
  if (f.sample) WriteMailboxPtr(Mailbox::SamplePtr, TitleLoop());
  WriteRunMarker(f.marker);
}

}  // namespace loader
