// Exec (INT 21h AX=4B00h): a program file loaded into a memory block of
// its own, run to its end, its memory and vectors taken back.
#include <sys/stat.h>

#include <algorithm>

#include "pc/core/exit_events.h"
#include "pc/core/machine.h"
#include "pc/dos/dos.h"
#include "pc/dos/program_file.h"

namespace pc {
namespace {

constexpr uint16_t kParagraph = 16;
constexpr uint16_t kPspParagraphs = 16;
constexpr uint16_t kErrorFailOnInt24 = 83;

uint32_t Paragraphs(uint32_t bytes) { return (bytes + kParagraph - 1) / kParagraph; }

// Why the first program's name found no file in the DOS directory.
std::string NotFoundReason(const std::string& drive, const std::string& name) {
  struct stat st;
  if (::stat(drive.c_str(), &st) != 0) return "the DOS directory " + drive + " does not exist";
  if (!S_ISDIR(st.st_mode)) return "the DOS directory " + drive + " is not a directory";
  if (name.find('/') != std::string::npos)
    return "a DOS file name has no host path; give the directory with --drive";
  return "file not found in " + drive;
}

FarPtr ReadFar(Machine& m, uint32_t a) {
  return FarPtr{uint16_t(m.Peek(a + 2) | (m.Peek(a + 3) << 8)),
                uint16_t(m.Peek(a) | (m.Peek(a + 1) << 8))};
}

void WriteFar(Machine& m, uint32_t a, FarPtr p) {
  m.Poke(a, uint8_t(p.off));
  m.Poke(a + 1, uint8_t(p.off >> 8));
  m.Poke(a + 2, uint8_t(p.seg));
  m.Poke(a + 3, uint8_t(p.seg >> 8));
}

}  // namespace

void Dos::ExecService(Regs& r) {
  if (r.al() != 0x00) return Fail(r, 1);
  uint8_t code = 0;
  int error = Exec(ReadString(FarPtr{r.ds, r.dx}), FarPtr{r.es, r.bx}, code);
  if (error) return Fail(r, uint16_t(error));
  r.set_carry(false);
}

// A drive that is not ready: each load while faults are injected raises
// INT 24h; Retry tries the load again, Ignore goes on, Fail fails the Exec.
int Dos::RaiseLoadFaults() {
  while (faults_left_ > 0) {
    --faults_left_;
    Regs r;
    r.ax = 0x0002;  // read of drive C:
    r.di = 0x0002;  // drive not ready
    m_.Interrupt(0x24, r);
    switch (r.al()) {
      case 1:
        continue;
      case 0:
        return 0;
      case 2:
        throw ProgramExit{0};
      default:
        return kErrorFailOnInt24;
    }
  }
  return 0;
}

int Dos::Exec(const std::string& name, FarPtr param_block, uint8_t& code) {
  std::string path = Resolve(name);
  if (path.empty()) return 2;
  if (int error = RaiseLoadFaults()) return error;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return 2;
  if (!(st.st_mode & S_IRUSR) || !S_ISREG(st.st_mode)) return 5;  // only regular files run
  ProgramFile file;
  if (int error = file.Open(path)) return error;

  // The command tail the parent passes: a count byte, the text, 0Dh.
  FarPtr tail_ptr = ReadFar(m_, (param_block + 2).Linear());
  uint8_t len = std::min<uint8_t>(m_.Peek(tail_ptr.Linear()), 126);
  std::vector<uint8_t> tail(len);
  for (uint8_t i = 0; i < len; ++i) tail[i] = m_.Peek((tail_ptr + 1u + i).Linear());
  std::string shown = name;
  return RunProgram(*file.desc(), shown, tail, code);
}

int Dos::RunTop(const std::string& name, const std::string& tail_text) {
  if (tail_text.size() > kMaxCommandTail)
    throw MachineStop{2, "the command line is longer than DOS takes (" +
                             std::to_string(kMaxCommandTail) + " characters)"};
  std::vector<uint8_t> tail(tail_text.begin(), tail_text.end());
  uint8_t code = 0;
  int error;
  if (described_) {
    error = RunProgram(*described_, described_->name, tail, code);
  } else {
    std::string path = Resolve(name);
    if (path.empty())
      throw MachineStop{1, "cannot run " + name + ": " + NotFoundReason(m_.options().drive, name)};
    ProgramFile file;
    if (int open_error = file.Open(path)) {
      throw MachineStop{1, "cannot run " + name + ": " +
                               (open_error == 11 ? "not a program file of this machine"
                                                 : "DOS error " + std::to_string(open_error))};
    }
    error = RunProgram(*file.desc(), name, tail, code);
  }
  if (error == 8) throw MachineStop{1, "cannot run " + name + ": not enough memory"};
  if (error) throw MachineStop{1, "cannot run " + name + ": DOS error " + std::to_string(error)};
  return code;
}

int Dos::RunProgram(const ProgramDesc& desc, const std::string& display_name,
                    const std::vector<uint8_t>& tail, uint8_t& code) {
  uint32_t paragraphs = kPspParagraphs + Paragraphs(desc.code_bytes) + Paragraphs(desc.stack_bytes);
  for (uint32_t i = 0; i < desc.block_count; ++i) paragraphs += Paragraphs(desc.blocks[i].size);
  if (paragraphs > 0xFFFF) return 8;
  uint16_t largest;
  uint16_t psp = arena_.Allocate(uint16_t(paragraphs), 0, largest);
  if (!psp) return 8;
  arena_.SetOwner(psp, psp);

  // The PSP: INT 20h, the top of memory, the parent, the vectors DOS puts
  // back at termination, the command tail.
  uint32_t base = uint32_t(psp) << 4;
  for (uint32_t i = 0; i < 256; ++i) m_.Poke(base + i, 0);
  m_.Poke(base + 0x00, 0xCD);
  m_.Poke(base + 0x01, 0x20);
  uint16_t top = uint16_t(psp + paragraphs);
  m_.Poke(base + 0x02, uint8_t(top));
  m_.Poke(base + 0x03, uint8_t(top >> 8));
  WriteFar(m_, base + 0x0A, ReadFar(m_, 0x22 * 4));
  WriteFar(m_, base + 0x0E, ReadFar(m_, 0x23 * 4));
  WriteFar(m_, base + 0x12, ReadFar(m_, 0x24 * 4));
  m_.Poke(base + 0x16, uint8_t(psp_));
  m_.Poke(base + 0x17, uint8_t(psp_ >> 8));
  m_.Poke(base + 0x80, uint8_t(tail.size()));
  for (size_t i = 0; i < tail.size(); ++i) m_.Poke(base + 0x81 + uint32_t(i), tail[i]);
  m_.Poke(base + 0x81 + uint32_t(tail.size()), 0x0D);

  // The program's blocks, each at offset 0 of its own segment.
  std::vector<uint16_t> segments(desc.block_count);
  uint32_t seg = psp + kPspParagraphs + Paragraphs(desc.code_bytes);
  for (uint32_t i = 0; i < desc.block_count; ++i) {
    const ProgramBlock& b = desc.blocks[i];
    segments[i] = uint16_t(seg);
    uint32_t at = seg << 4;
    for (uint32_t k = 0; k < b.size; ++k) m_.Poke(at + k, (b.init && k < b.init_size) ? b.init[k] : 0);
    seg += Paragraphs(b.size);
  }

  uint16_t parent_psp = psp_;
  FarPtr parent_dta = dta_;
  psp_ = psp;
  dta_ = FarPtr{psp, 0x80};
  int depth = m_.depth() + 1;
  m_.set_depth(depth);
  running_.push_back(display_name);
  m_.OnExec(display_name);

  auto finish = [&] {
    WriteFar(m_, 0x22 * 4, ReadFar(m_, base + 0x0A));
    WriteFar(m_, 0x23 * 4, ReadFar(m_, base + 0x0E));
    WriteFar(m_, 0x24 * 4, ReadFar(m_, base + 0x12));
    arena_.FreeOwnedBy(psp);
    m_.EndHandlersOf(depth);
    m_.set_depth(depth - 1);
    running_.pop_back();
    psp_ = parent_psp;
    dta_ = parent_dta;
  };

  ProgramLoad load{psp, segments.data(), uint32_t(segments.size())};
  code = 0;
  try {
    desc.main(&m_, &load);
  } catch (const ProgramExit& e) {
    code = e.code;
  } catch (...) {
    finish();
    throw;
  }
  finish();
  last_return_ = code;  // normal termination: AH = 0
  m_.trace().Exit(display_name, code);
  return 0;
}

}  // namespace pc
