/*
 * Turns a terminal's input bytes into key chords, one byte at a time. In the ground state
 * CharChord maps a character to its key and modifiers; ESC leads through kEsc into the sequence
 * states, and the byte that ends a known sequence appends its chord. State and parameters last
 * between Feed calls, so a sequence may arrive in pieces. A lone ESC stays pending until the
 * caller uses Flush.
 */
#include "host/terminal/terminal_keys.h"

#include <optional>
#include <string_view>

#include "pc/bios/key_characters.h"

namespace host {
namespace {

constexpr ScanKey kLShift{0x2A}, kCtrl{0x1D}, kAlt{0x38};
constexpr ScanKey kEsc{0x01}, kTab{0x0F};
constexpr ScanKey kUp{0x48, true}, kDown{0x50, true}, kLeft{0x4B, true}, kRight{0x4D, true};
constexpr ScanKey kHome{0x47, true}, kEnd{0x4F, true}, kIns{0x52, true}, kDel{0x53, true};
constexpr ScanKey kPgUp{0x49, true}, kPgDn{0x51, true}, kKpEnter{0x1C, true};

// The US layout's characters typed with Shift, each with the key's own.
constexpr std::string_view kShifted = "!1@2#3$4%5^6&7*8(9)0_-+={[}]:;\"'~`|\\<,>.?/";

// The key whose character without Shift is c, as the machine's keyboard
// tables have it.
std::optional<ScanKey> PlainKey(char c) {
  // Searched upwards, so the lowest code wins where two keys give the same character.
  for (uint8_t code = 0x01; code <= 0x39; ++code)
    if (pc::KeyAscii(code) == uint8_t(c)) return ScanKey{code};
  return std::nullopt;
}

ScanKey FunctionKey(int n) {  // F1-F12
  // F1 to F10 are 3Bh to 44h; F11 and F12 stand apart at 57h and 58h.
  return ScanKey{uint8_t(n <= 10 ? 0x3A + n : 0x56 + (n - 10))};
}

std::optional<KeyChord> CharChord(uint8_t c) {
  // Enter may arrive as CR or LF. Both become the Enter key, so Ctrl+J can't be told from it.
  if (c == '\n') c = '\r';
  if (c == 0x7F) c = '\b';
  if (c >= 0x01 && c <= 0x1A && c != '\b' && c != '\t' && c != '\r') {  // Ctrl with a letter
    // 01h + 60h is 'a', so byte 01h becomes Ctrl with A.
    auto letter = PlainKey(char(c + 0x60));
    return KeyChord{{kCtrl, *letter}};
  }
  // Bytes from 80h up have no key, so a UTF-8 character such as C3 A9 yields nothing.
  if (c == 0 || c == 0x1B || c >= 0x80) return std::nullopt;  // ESC begins sequences
  if (c >= 'A' && c <= 'Z') return KeyChord{{kLShift, *PlainKey(char(c + 0x20))}};
  if (auto key = PlainKey(char(c))) return KeyChord{{*key}};
  // Steps over pairs: '?' is followed by '/', so it becomes Shift with the '/' key.
  for (size_t i = 0; i < kShifted.size(); i += 2)
    if (kShifted[i] == char(c)) return KeyChord{{kLShift, *PlainKey(kShifted[i + 1])}};
  return std::nullopt;
}

// The modifier parameter of xterm's sequences (ESC [ 1 ; m X): m - 1 holds
// Shift (1), Alt (2) and Ctrl (4).
KeyChord WithModifiers(ScanKey key, int m) {
  KeyChord chord;
  if (m > 1) {
    // m = 6 gives bits 5, Ctrl and Shift. Modifiers go in before the key, as the chord is pressed
    // in list order.
    int bits = m - 1;
    if (bits & 4) chord.keys.push_back(kCtrl);
    if (bits & 2) chord.keys.push_back(kAlt);
    if (bits & 1) chord.keys.push_back(kLShift);
  }
  chord.keys.push_back(key);
  return chord;
}

}  // namespace

std::vector<uint8_t> KeyChord::PressCodes() const {
  std::vector<uint8_t> out;
  for (ScanKey k : keys) AppendPress(k, out);
  return out;
}

std::vector<uint8_t> KeyChord::ReleaseCodes() const {
  std::vector<uint8_t> out;
  // Backwards, so the modifiers are let go last: Ctrl with right arrow releases as E0 CD 9D.
  for (auto k = keys.rbegin(); k != keys.rend(); ++k) AppendRelease(*k, out);
  return out;
}

void TerminalKeyParser::Feed(uint8_t byte, std::vector<KeyChord>& out) {
  switch (state_) {
    case State::kGround:
      if (byte == 0x1B) {
        state_ = State::kEsc;
      } else if (auto chord = CharChord(byte)) {
        out.push_back(*chord);
      }
      return;

    case State::kEsc:
      if (byte == '[') {
        state_ = State::kCsi;
        params_.clear();
        param_started_ = false;
        csi_first_ = true;
      } else if (byte == 'O') {
        state_ = State::kSs3;
      } else if (byte == 0x1B) {
        out.push_back(KeyChord{{kEsc}});  // the first ESC was the key; the second may begin a sequence
      } else {
        state_ = State::kGround;
        if (auto chord = CharChord(byte)) {
          // Alt goes in front of any Shift or Ctrl, so ESC then 'A' is Alt, Shift, A.
          chord->keys.insert(chord->keys.begin(), kAlt);
          out.push_back(*chord);
        }
      }
      return;

    case State::kCsi:
      // Only a '[' right after ESC [ starts the console form; a later one counts as a final byte.
      if (csi_first_ && byte == '[') {
        state_ = State::kLinuxFn;
        return;
      }
      csi_first_ = false;
      if (byte >= '0' && byte <= '9') {
        // A parameter is added at its first digit, or as 0 when ';' comes without one: "1;5" gives
        // {1, 5} and ";5" gives {0, 5}.
        if (!param_started_) params_.push_back(0);
        param_started_ = true;
        params_.back() = params_.back() * 10 + (byte - '0');
      } else if (byte == ';') {
        if (!param_started_) params_.push_back(0);
        param_started_ = false;
      } else if (byte >= 0x40 && byte <= 0x7E) {
        state_ = State::kGround;
        FinishCsi(byte, out);
      } else if (byte < 0x20 || byte > 0x7E) {
        // Other bytes from 20h to 3Fh, such as '?', match no branch: they are skipped and the
        // sequence goes on.
        state_ = State::kGround;  // not a sequence after all: dropped
      }
      return;

    case State::kSs3:
      // These sequences have one byte after ESC O, so the state ends here whether or not the byte
      // is known.
      state_ = State::kGround;
      switch (byte) {
        case 'A': out.push_back(KeyChord{{kUp}}); break;
        case 'B': out.push_back(KeyChord{{kDown}}); break;
        case 'C': out.push_back(KeyChord{{kRight}}); break;
        case 'D': out.push_back(KeyChord{{kLeft}}); break;
        case 'H': out.push_back(KeyChord{{kHome}}); break;
        case 'F': out.push_back(KeyChord{{kEnd}}); break;
        case 'M': out.push_back(KeyChord{{kKpEnter}}); break;
        case 'P': case 'Q': case 'R': case 'S':
          out.push_back(KeyChord{{FunctionKey(byte - 'P' + 1)}});
          break;
        default: break;
      }
      return;

    case State::kLinuxFn:  // ESC [ [ A-E: F1-F5 on the Linux console
      state_ = State::kGround;
      if (byte >= 'A' && byte <= 'E') out.push_back(KeyChord{{FunctionKey(byte - 'A' + 1)}});
      return;
  }
}

void TerminalKeyParser::FinishCsi(uint8_t final, std::vector<KeyChord>& out) {
  // Without parameters, as in ESC [ A, both default to 1, and a modifier value of 1 means none.
  int first = params_.empty() ? 1 : params_[0];
  int mods = params_.size() > 1 ? params_[1] : 1;
  std::optional<ScanKey> key;
  switch (final) {
    case 'A': key = kUp; break;
    case 'B': key = kDown; break;
    case 'C': key = kRight; break;
    case 'D': key = kLeft; break;
    case 'H': key = kHome; break;
    case 'F': key = kEnd; break;
    case 'P': case 'Q': case 'R': case 'S': key = FunctionKey(final - 'P' + 1); break;
    // Back tab has its Shift built in, so its parameters aren't read.
    case 'Z': out.push_back(KeyChord{{kLShift, kTab}}); return;
    case '~':
      switch (first) {
        case 1: case 7: key = kHome; break;
        case 2: key = kIns; break;
        case 3: key = kDel; break;
        case 4: case 8: key = kEnd; break;
        case 5: key = kPgUp; break;
        case 6: key = kPgDn; break;
        // The numbers skip 16 and 22, hence three offsets: 15 - 10 is F5, 17 - 11 is F6 and 23 -
        // 12 is F11.
        case 11: case 12: case 13: case 14: case 15: key = FunctionKey(first - 10); break;
        case 17: case 18: case 19: case 20: case 21: key = FunctionKey(first - 11); break;
        case 23: case 24: key = FunctionKey(first - 12); break;
        default: break;
      }
      break;
    default:
      break;
  }
  // An unknown final byte or number leaves key empty, and the whole sequence is dropped.
  if (key) out.push_back(WithModifiers(*key, mods));
}

void TerminalKeyParser::Flush(std::vector<KeyChord>& out) {
  // Only a lone ESC becomes a key; a longer sequence left unfinished is discarded.
  if (state_ == State::kEsc) out.push_back(KeyChord{{kEsc}});
  state_ = State::kGround;
}

}  // namespace host
