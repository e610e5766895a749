// Test support for the final part: a caller that leaves the machine as the
// loader and the logo preparer do (wide layout, strip palette in the DAC
// and in a palette buffer, a logo in rows 100 to 199, the mailbox), a voice
// driver that answers calls and keeps a status word as a real one would,
// and a front end that records every frame and presses keys at frames.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "pc/core/frontend.h"
#include "pc/core/machine.h"

namespace finaltest {

struct DriverCall {
  uint16_t fn;
  pc::FarPtr es_di;
  uint64_t frame;
};

struct FrameRecord {
  uint64_t number;
  uint16_t start;             // the start address latched for this frame
  std::array<uint8_t, 768> dac;
};

// Records frames and sends scan codes at the frames given (counted from
// boot), and plays the fake driver's status word.
class Recorder final : public pc::Frontend {
 public:
  // Frames counted from the end of SetUpCaller -> scan codes sent then.
  std::map<uint64_t, std::vector<uint8_t>> keys;
  std::vector<FrameRecord> frames;
  bool record = true;

  void Attach(pc::Machine* m) { machine_ = m; }
  bool WantsFrames() const override { return record; }
  void OnFrame(const pc::DisplayFrame& frame) override;
  bool WantsAudio() const override { return false; }
  void OnAudio(const int16_t*, size_t) override {}
  // Every wait of the program: the driver's status and the keys are kept
  // up to date here, whether frames are recorded or not.
  pc::Nanos Idle(pc::Nanos, pc::Nanos target) override;

 private:
  void Tick();
  pc::Machine* machine_ = nullptr;
  uint64_t ticked_ = ~0ull;
};

// The fake driver's record and behaviour.
struct FakeDriver {
  std::vector<DriverCall> calls;
  // Frames the caller's loop still plays after the break.
  int break_frames = 20;
  bool silent = false;  // no card: the status stays 0
};
FakeDriver& Driver();

// Called every frame by the recorder: ends the voice whose time is over.
void TickDriver(pc::Machine& m);

// The caller's set-up, run inside a program: BIOS mode 13h, the wide
// layout, the strip palette (the same in the DAC and the palette buffer),
// the test logo in rows 100 to 199 of every plane, the mailbox, a looped
// voice playing.
void SetUpCaller();

// Sends scan codes at an absolute frame (from a running test body).
void PressAt(uint64_t frame, std::vector<uint8_t> codes);

// The frame at which SetUpCaller ended.
uint64_t PartStartFrame();

// The test logo's pixel (x, y): 1 to 167.
uint8_t LogoPixel(int x, int y);
// The caller's palette buffer as it starts.
uint8_t StripPaletteByte(int i);

// Runs `body` as a program on a fresh machine with the recorder; returns
// the exit code.
struct Run {
  int code = 0;
  std::vector<FrameRecord> frames;
  std::vector<DriverCall> calls;
};
Run RunOnMachine(const std::function<void(pc::Machine&)>& body,
                 std::map<uint64_t, std::vector<uint8_t>> keys = {}, bool record = true);

// The machine of the running test body.
pc::Machine& CurrentMachine();

// Writes `text` into the scroll text (index 0 first) and the end mark.
void SetScrollText(const std::string& text);

}  // namespace finaltest
