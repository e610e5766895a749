/*
 * Merges two sources of scan codes by machine time: codes waiting in queue_ and the repeats of
 * keys in held_. Deliver keeps held_ up to date as presses and releases pass through it.
 */
#include "pc/core/keyboard.h"

namespace pc {

void Keyboard::Schedule(Nanos t, const uint8_t* codes, int count) {
  for (int i = 0; i < count; ++i) queue_.emplace(t + Nanos(i) * 1'000'000, codes[i]);
}

Nanos Keyboard::NextEvent() const {
  Nanos next = queue_.empty() ? kNever : queue_.begin()->first;
  for (const auto& [key, at] : held_) next = std::min(next, at);
  return next;
}

void Keyboard::Deliver(Nanos t, uint8_t code, const std::function<void(uint8_t)>& deliver) {
  if (code == 0xE0) {
    prefix_ = true;
  } else {
    Held key{prefix_, uint8_t(code & 0x7F)};
    if (code & 0x80) {
      held_.erase(key);
    } else if (!held_.count(key)) {
      // A press of a key that is already held leaves its repeat time alone.
      held_[key] = t + kTypematicDelay;
    }
    prefix_ = false;
  }
  port60_ = code;
  deliver(code);
}

void Keyboard::AdvanceTo(Nanos t, const std::function<void(uint8_t)>& deliver) {
  for (;;) {
    Nanos next = NextEvent();
    if (next > t) return;
    auto q = queue_.begin();
    // On a tie the queued code goes first, so a release due together with a repeat cancels the
    // repeat.
    if (q != queue_.end() && q->first == next) {
      uint8_t code = q->second;
      queue_.erase(q);
      Deliver(next, code, deliver);
      continue;
    }
    for (auto& [key, at] : held_) {
      if (at != next) continue;
      at = next + kTypematicPeriod;
      if (key.extended) {
        port60_ = 0xE0;
        deliver(0xE0);
      }
      port60_ = key.code;
      deliver(key.code);
      break;
    }
  }
}

void Keyboard::ReleaseAll(Nanos t) {
  // Keys leave held_ only when the release codes queued here are delivered.
  auto held = held_;
  for (const auto& [key, at] : held) {
    uint8_t codes[2] = {0xE0, uint8_t(key.code | 0x80)};
    if (key.extended)
      Schedule(t, codes, 2);
    else
      Schedule(t, codes + 1, 1);
  }
}

}  // namespace pc
