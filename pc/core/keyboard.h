// The keyboard and its controller's data port 60h: scan codes (set 1)
// arrive at their machine times; the port holds the last one. Held keys
// repeat their press code (typematic: 500 ms delay, then 10.9 a second).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>

#include "pc/core/time.h"

namespace pc {

class Keyboard {
 public:
  static constexpr Nanos kTypematicDelay = 500'000'000;
  static constexpr Nanos kTypematicPeriod = 91'743'119;  // 10.9 a second

  // A key event: its codes in order (E0h first for a grey key), 1 ms apart.
  void Schedule(Nanos t, const uint8_t* codes, int count);
  Nanos NextEvent() const;
  // Delivers every code due at or before t, in order.
  void AdvanceTo(Nanos t, const std::function<void(uint8_t)>& deliver);
  uint8_t Port60() const { return port60_; }
  bool Pending() const { return !queue_.empty(); }
  // Releases every held key now (focus lost).
  void ReleaseAll(Nanos t);

 private:
  struct Held {
    bool extended;
    uint8_t code;
    bool operator<(const Held& o) const {
      return extended != o.extended ? extended < o.extended : code < o.code;
    }
  };
  void Deliver(Nanos t, uint8_t code, const std::function<void(uint8_t)>& deliver);

  std::multimap<Nanos, uint8_t> queue_;
  std::map<Held, Nanos> held_;  // next repeat time of each held key
  bool prefix_ = false;         // the last code was E0h
  uint8_t port60_ = 0;
};

}  // namespace pc
