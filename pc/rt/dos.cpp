// Far memory, vectors, the command line and standard output over the machine.
#include <algorithm>
#include <vector>

#include "pc/rt/dos.h"
#include "pc/rt/far_block.h"

namespace dos {

// Where text for DOS output is staged: DOS reads it from machine memory.
static FarBlock OutputBuffer("OutputBuffer", 128);

uint16_t peekw(FarPtr p) { return uint16_t(peekb(p) | (peekb(p + 1) << 8)); }

void pokew(FarPtr p, uint16_t v) {
  pokeb(p, uint8_t(v));
  pokeb(p + 1, uint8_t(v >> 8));
}

// Splits [p, p + n) at the end of p's segment, where the offset wraps.
template <typename Fn>
static void ForEachRun(FarPtr p, uint32_t n, Fn fn) {
  // With offset 0xFFF0 and n 0x20, the first run is 0x10 bytes and the second starts at offset 0
  // of the same segment. A run is at least one byte, so the loop ends.
  uint32_t done = 0;
  while (done < n) {
    FarPtr at = p + done;
    uint32_t run = std::min<uint32_t>(n - done, 0x10000u - at.off);
    fn(at.Linear(), done, run);
    done += run;
  }
}

void ReadFar(FarPtr src, void* dst, uint32_t n) {
  auto* out = static_cast<uint8_t*>(dst);
  ForEachRun(src, n, [&](uint32_t lin, uint32_t at, uint32_t run) {
    Machine().ReadBlock(lin, out + at, run);
  });
}

void WriteFar(FarPtr dst, const void* src, uint32_t n) {
  auto* in = static_cast<const uint8_t*>(src);
  ForEachRun(dst, n, [&](uint32_t lin, uint32_t at, uint32_t run) {
    Machine().WriteBlock(lin, in + at, run);
  });
}

void FillFar(FarPtr dst, uint8_t value, uint32_t n) {
  ForEachRun(dst, n, [&](uint32_t lin, uint32_t, uint32_t run) {
    Machine().FillBlock(lin, value, run);
  });
}

FarPtr GetIntVec(uint8_t n) {
  Regs r;
  r.ax = uint16_t(0x3500 | n);
  intr(0x21, r);
  return FarPtr{r.es, r.bx};
}

void SetIntVec(uint8_t n, FarPtr vector) {
  Regs r;
  r.ax = uint16_t(0x2500 | n);
  r.ds = vector.seg;
  r.dx = vector.off;
  intr(0x21, r);
}

// Parses the tail afresh at each call. The bytes from 80h are also the default DTA, so arguments
// must be fetched before DOS writes a search result there. Blanks split words even inside quotes.
static std::vector<std::string> Params() {
  std::vector<std::string> out;
  FarPtr tail{PrefixSeg(), 0x80};
  uint8_t len = peekb(tail);
  std::string cur;
  for (uint8_t i = 0; i < len && i < 127; ++i) {
    char c = char(peekb(tail + 1 + i));
    if (c == '\r') break;
    if (c == ' ' || c == '\t') {
      if (!cur.empty()) out.push_back(cur), cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

int ParamCount() { return int(Params().size()); }

std::string ParamStr(int i) {
  auto p = Params();
  // Counting starts at 1; index 0 yields an empty string, not the program's name.
  return (i >= 1 && i <= int(p.size())) ? p[size_t(i - 1)] : std::string();
}

uint16_t WriteStdout(std::string_view text) {
  FarPtr buf = OutputBuffer.ptr();
  size_t pos = 0;
  while (pos < text.size()) {
    // At most the size of OutputBuffer goes out per call: 300 bytes become 128, 128 and 44. Empty
    // text makes no call at all.
    uint16_t n = uint16_t(std::min<size_t>(128, text.size() - pos));
    WriteFar(buf, text.data() + pos, n);
    Regs r;
    r.ax = 0x4000;
    r.bx = 1;
    r.cx = n;
    r.ds = buf.seg;
    r.dx = buf.off;
    intr(0x21, r);
    // Chunks already written stay written on failure; the result is the DOS error in AX, or 101
    // when DOS took fewer bytes than asked.
    if (r.carry()) return r.ax;
    if (r.ax < n) return 101;
    pos += n;
  }
  return 0;
}

}  // namespace dos
