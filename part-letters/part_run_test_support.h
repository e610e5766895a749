// Runs !kv.{1} as the show runs it, for the tests: the loader, a hand-over
// program in the place of the intro program (it writes the Mailbox in plane
// 3 of the four-page layout, starts an endless loop and runs the part, then
// ends with QuitExitCode), and the part itself; collects the part's frames,
// driver calls and exit code from the trace.
#pragma once

#include <cstdint>
#include <string>
#include <vector>


namespace letterstest {

struct PartFrame {
  uint64_t frame = 0;   // counted from the part's Exec
  uint16_t start = 0;   // the CRTC start address the frame was shown from
  uint32_t screen = 0;  // CRC-32 of the displayed picture
  uint32_t dac = 0;     // CRC-32 of the DAC
};

struct VoiceCall {
  uint16_t fn = 0, ax = 0, es = 0, di = 0;
  size_t after_frames = 0;  // part frames traced before the call
};

struct PartRun {
  int part_exit = -1;  // !kv.{1}'s exit code, -1 if it never ended
  bool ran = false;    // !kv.{1} was run
  std::string out;     // DOS standard output of the whole run
  std::vector<PartFrame> frames;
  std::vector<VoiceCall> voice;
};

// `keys` as for the runner's --keys ("@!kv.{1}+1200:Space+,...").
PartRun RunPart(const std::string& keys, uint64_t max_frames = 40000);

// The start address of row r of the two-page layout.
constexpr uint16_t StartOfRow(int r) { return uint16_t(r * 86); }

}  // namespace letterstest
