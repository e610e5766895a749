// DOS: INT 21h services (vectors, files, memory, Exec and termination,
// console output) over the machine, with program files in the current DOS
// directory (a host directory; names match without regard to case; only
// regular files are files).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/api/machine_interface.h"
#include "pc/dos/memory_arena.h"

namespace pc {

class Machine;

class Dos {
 public:
  // The longest command tail: PSP:81h..FFh less the closing 0Dh.
  static constexpr size_t kMaxCommandTail = 126;

  explicit Dos(Machine& machine);
  ~Dos();

  void Boot();
  void Service(Regs& r);
  // Runs the first program (as the DOS prompt would) and returns its exit
  // code; a program that cannot be run stops the machine with a message.
  int RunTop(const std::string& name, const std::string& tail);
  void set_described(const ProgramDesc* desc) { described_ = desc; }

  // The host path of a DOS file name in the current directory, or "".
  std::string Resolve(const std::string& dos_name) const;
  uint16_t CurrentPsp() const { return psp_; }
  // The running program's name as its parent gave it ("DOS" at the prompt).
  std::string RunningName() const { return running_.empty() ? "DOS" : running_.back(); }
  MemoryArena& arena() { return arena_; }

 private:
  struct OpenFile {
    int fd = -1;
    int mode = 0;             // DOS access: 0 read, 1 write, 2 read/write
    bool host_writable = false;  // the host let this user open it for writing
  };

  // Exec: 0 and the child's exit code in `code`, or a DOS error.
  int Exec(const std::string& name, FarPtr param_block, uint8_t& code);
  int RaiseLoadFaults();
  int RunProgram(const ProgramDesc& desc, const std::string& display_name,
                 const std::vector<uint8_t>& tail, uint8_t& code);
  std::string ReadString(FarPtr p, size_t max = 128) const;
  void Open(Regs& r);
  void Close(Regs& r);
  void ReadFile(Regs& r);
  void WriteFile(Regs& r);
  void Seek(Regs& r);
  void FindFirst(Regs& r);
  void FindNext(Regs& r);
  void ExecService(Regs& r);
  static void Fail(Regs& r, uint16_t error);

  Machine& m_;
  MemoryArena arena_;
  uint16_t psp_ = 0;          // the running program's PSP
  FarPtr dta_{};
  uint16_t last_return_ = 0;  // AH termination type, AL exit code
  int faults_left_ = 0;
  std::vector<OpenFile> files_;
  std::vector<std::string> search_;  // pending find-next names
  size_t search_pos_ = 0;
  uint16_t search_attr_ = 0;
  const ProgramDesc* described_ = nullptr;
  std::vector<std::string> running_;  // names of the programs running, innermost last
};

}  // namespace pc
