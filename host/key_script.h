// The key script (--keys): key events at frames counted from the boot or
// from the k-th Exec of a file, scheduled on the machine's keyboard as the
// programs start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/core/program_observer.h"

namespace pc {
class Machine;
}

namespace host {

// The largest frame a script may name (about 45 years of machine time).
inline constexpr uint64_t kMaxScriptFrame = 100'000'000'000ull;

struct KeyEvent {
  std::string after_exec;  // empty: frames from boot; else frames from the Exec of this file
  uint64_t exec_ordinal = 1;  // which Exec of that file (1 = the first)
  uint64_t frame = 0;
  std::vector<uint8_t> codes;  // scan codes sent in order (E0h prefix included)
  std::string name;            // as written, for messages
};

// "600:Space+,610:Space-,@!kv.{2}+900:Del+": every number strict, in its
// range. On a bad event returns false and sets `error`.
bool ParseKeyScript(const std::string& script, std::vector<KeyEvent>& out, std::string& error);

class KeyScript final : public pc::ProgramObserver {
 public:
  KeyScript(pc::Machine& machine, std::vector<KeyEvent> events);
  ~KeyScript() override;

  void OnBoot() override;
  // Matches the file name without regard to case, as DOS does.
  void OnExec(const std::string& file) override;

  // The events that never reached the keyboard (their Exec never came, or
  // the machine ended before their frame), as written.
  std::vector<std::string> Unfired() const;

 private:
  void Schedule(const std::string& file, uint64_t ordinal);

  pc::Machine& machine_;
  std::vector<KeyEvent> events_;
  std::vector<uint64_t> at_frame_;  // per event: the frame it fires at, or ~0 if never scheduled
  std::vector<std::pair<std::string, uint64_t>> exec_counts_;  // upper-case name, Execs so far
};

}  // namespace host
