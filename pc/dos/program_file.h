// A program file opened for one run: the shared object and its
// description. Closing it unloads the object, so its globals start fresh at
// the next Exec.
#pragma once

#include <string>

#include "pc/api/machine_interface.h"

namespace pc {

class ProgramFile {
 public:
  // DOS error: 0 on success, 11 (bad format) when the file is not a
  // program of this machine.
  // A file that is running already (a program that runs itself) is
  // loaded from a private copy, so that each run has globals of its own.
  int Open(const std::string& path);
  ~ProgramFile();
  const ProgramDesc* desc() const { return desc_; }

 private:
  void* handle_ = nullptr;
  std::string path_;
  std::string copy_;
  const ProgramDesc* desc_ = nullptr;
};

}  // namespace pc
