// A program file opened for one run: the shared object and its
// description. Closing it unloads the object, so its globals start fresh at
// the next Exec.
#pragma once

#include <string>

#include "pc/api/machine_interface.h"

namespace pc {

class ProgramFile {
 public:
  // DOS error: 0 on success; 5 when the file is not a regular file or
  // cannot be read; 11 (bad format) when its bytes are not a program of
  // this machine (no code of such a file is run); 8 when no memory is
  // left for a private copy.
  // A file that is running already (a program that runs itself) is loaded
  // from a private copy in memory, so that each run has globals of its own.
  int Open(const std::string& path);
  ~ProgramFile();
  const ProgramDesc* desc() const { return desc_; }

  // Whether `bytes` (a whole file) are an ELF shared object carrying the
  // program note.
  static bool IsProgramImage(const std::string& bytes);

 private:
  void* handle_ = nullptr;
  std::string path_;
  int copy_fd_ = -1;
  const ProgramDesc* desc_ = nullptr;
};

}  // namespace pc
