// The bytes a terminal sends for its keys, as the keys of a US PC keyboard:
// a character becomes its key with the Shift or Ctrl it needs, ESC then a
// character is Alt with it, and the usual escape sequences (xterm, VT220,
// Linux console) become the grey keys and function keys.
#pragma once

#include <cstdint>
#include <vector>

#include "host/terminal/scan_key.h"

namespace host {

// A key with the modifiers held for it: pressed in order, released in
// reverse order.
struct KeyChord {
  std::vector<ScanKey> keys;

  std::vector<uint8_t> PressCodes() const;
  std::vector<uint8_t> ReleaseCodes() const;
  bool operator==(const KeyChord&) const = default;
};

class TerminalKeyParser {
 public:
  // Takes one byte; appends the keys it completes.
  void Feed(uint8_t byte, std::vector<KeyChord>& out);
  // An ESC waits for what follows; if nothing comes soon, Flush makes it
  // the Esc key.
  bool Pending() const { return state_ != State::kGround; }
  void Flush(std::vector<KeyChord>& out);

 private:
  enum class State { kGround, kEsc, kCsi, kSs3, kLinuxFn };
  void FinishCsi(uint8_t final, std::vector<KeyChord>& out);

  State state_ = State::kGround;
  std::vector<int> params_;
  bool param_started_ = false;
  bool csi_first_ = false;
};

}  // namespace host
