#include "pc/dos/program_file.h"

#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace pc {
namespace {

std::vector<std::string>& Running() {
  static std::vector<std::string> running;
  return running;
}

}  // namespace

int ProgramFile::Open(const std::string& path) {
  std::string load = path;
  auto& running = Running();
  if (std::find(running.begin(), running.end(), path) != running.end()) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kv-program-XXXXXX").string();
    int fd = mkstemp(tmpl.data());
    if (fd < 0) return 8;
    ::close(fd);
    std::error_code ec;
    std::filesystem::copy_file(path, tmpl, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) return 8;
    copy_ = load = tmpl;
  }
  handle_ = dlopen(load.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) return 11;
  auto entry = reinterpret_cast<ProgramEntryFn>(dlsym(handle_, kProgramEntrySymbol));
  const ProgramDesc* desc = entry ? entry() : nullptr;
  if (!desc || desc->abi != kProgramAbi || !desc->main) {
    dlclose(handle_);
    handle_ = nullptr;
    return 11;
  }
  desc_ = desc;
  path_ = path;
  running.push_back(path);
  return 0;
}

ProgramFile::~ProgramFile() {
  if (handle_) {
    dlclose(handle_);
    auto& running = Running();
    running.erase(std::find(running.begin(), running.end(), path_));
  }
  if (!copy_.empty()) ::unlink(copy_.c_str());
}

}  // namespace pc
