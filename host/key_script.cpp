/*
 * Parses the script text into key events and puts them on the machine's clock as programs start.
 * KeyScript registers itself as the machine's program observer; OnBoot and OnExec both lead to
 * Schedule, which turns relative frames into absolute ones. at_frame_ runs parallel to events_ and
 * is what Unfired checks at the end.
 */
#include "host/key_script.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "host/key_names.h"
#include "host/strict_number.h"
#include "pc/core/machine.h"

namespace host {
namespace {

constexpr uint64_t kUnscheduled = ~0ull;

std::string Upper(std::string s) {
  for (char& c : s) c = char(std::toupper(uint8_t(c)));
  return s;
}

}  // namespace

bool ParseKeyScript(const std::string& script, std::vector<KeyEvent>& out, std::string& error) {
  std::istringstream in(script);
  std::string item;
  // Events are appended as they parse, so those before a bad one remain in out when this returns
  // false. Empty items, as from a trailing comma, are skipped.
  while (std::getline(in, item, ',')) {
    if (item.empty()) continue;
    KeyEvent k;
    std::string rest = item;
    auto bad = [&](const std::string& what) {
      error = what + ": " + item;
      return false;
    };
    if (rest[0] == '@') {
      auto plus = rest.find('+');
      auto colon = rest.find(':');
      // The first plus ends the file part, so a file name cannot hold one; the press sign comes
      // after the colon.
      if (plus == std::string::npos || colon == std::string::npos || plus > colon)
        return bad("bad key event");
      // For "@A.EXE#2+900:Del+" this takes "A.EXE#2", which is then split into the file A.EXE and
      // its second Exec.
      k.after_exec = rest.substr(1, plus - 1);
      auto hash = k.after_exec.find('#');
      if (hash != std::string::npos) {
        if (!ParseStrict(k.after_exec.substr(hash + 1), 1, 1'000'000, k.exec_ordinal))
          return bad("bad Exec count (1 to 1000000) in key event");
        k.after_exec = k.after_exec.substr(0, hash);
      }
      if (k.after_exec.empty()) return bad("key event names no file");
      rest = rest.substr(plus + 1);
    }
    auto colon = rest.find(':');
    // At least two characters must follow the colon, a key and its action, so the key is not empty
    // once the action is taken off.
    if (colon == std::string::npos || rest.size() < colon + 3) return bad("bad key event");
    if (!ParseStrict(rest.substr(0, colon), 0, kMaxScriptFrame, k.frame))
      return bad("bad frame (0 to " + std::to_string(kMaxScriptFrame) + ") in key event");
    std::string key = rest.substr(colon + 1);
    char action = key.back();
    key.pop_back();
    if (action != '+' && action != '-') return bad("key event needs + (press) or - (release)");
    k.codes = KeyPressCodes(key);
    if (k.codes.empty()) {
      error = "unknown key: " + key;
      return false;
    }
    // A release is the press with bit 7 set in the last byte, leaving the prefix alone: Del is E0h
    // 53h, then E0h D3h.
    if (action == '-') k.codes.back() |= 0x80;
    k.name = item;
    out.push_back(k);
  }
  return true;
}

// events_ must stay declared before at_frame_, which takes its size from it. The machine must
// outlive this object, as the destructor calls it.
KeyScript::KeyScript(pc::Machine& machine, std::vector<KeyEvent> events)
    : machine_(machine), events_(std::move(events)), at_frame_(events_.size(), kUnscheduled) {
  machine_.SetProgramObserver(this);
}

KeyScript::~KeyScript() { machine_.SetProgramObserver(nullptr); }

// Each boot starts the counts afresh; the empty file name with ordinal 1 selects the events
// counted from boot.
void KeyScript::OnBoot() {
  exec_counts_.clear();
  std::fill(at_frame_.begin(), at_frame_.end(), kUnscheduled);
  Schedule(std::string(), 1);
}

void KeyScript::OnExec(const std::string& file) {
  std::string name = Upper(file);
  auto it = std::find_if(exec_counts_.begin(), exec_counts_.end(),
                         [&](const auto& e) { return e.first == name; });
  if (it == exec_counts_.end()) {
    exec_counts_.emplace_back(name, 0);
    it = exec_counts_.end() - 1;
  }
  Schedule(name, ++it->second);
}

void KeyScript::Schedule(const std::string& file, uint64_t ordinal) {
  for (size_t i = 0; i < events_.size(); ++i) {
    const KeyEvent& k = events_[i];
    // An event for the second Exec waits until the count is 2. With frame 900 and an Exec at frame
    // 1200, it is set for frame 2100.
    if (Upper(k.after_exec) != file || k.exec_ordinal != ordinal) continue;
    // Key events fire at the vertical sync start of their frame.
    at_frame_[i] = machine_.Frame() + k.frame;
    machine_.ScheduleKeyEvent(at_frame_[i], k.codes);
  }
}

std::vector<std::string> KeyScript::Unfired() const {
  std::vector<std::string> out;
  // An event due at the current frame counts as fired; only later or unscheduled ones are listed.
  for (size_t i = 0; i < events_.size(); ++i)
    if (at_frame_[i] == kUnscheduled || at_frame_[i] > machine_.Frame()) out.push_back(events_[i].name);
  return out;
}

}  // namespace host
