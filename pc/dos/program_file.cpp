/*
 * Turns a program file into a callable description, in stages that must keep their order: read the
 * file whole, check the ELF headers and the program note in those bytes, and only then hand it to
 * the dynamic loader. The loaded object lives as long as its ProgramFile, whose destructor unloads
 * it. A process-wide list of running paths tells Open when the same path is in use and a private
 * copy has to be loaded.
 */
#include "pc/dos/program_file.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace pc {
namespace {

constexpr size_t kLargestProgramFile = 64u << 20;

std::vector<std::string>& Running() {
  static std::vector<std::string> running;
  return running;
}

template <typename T>
bool ReadAt(const std::string& bytes, uint64_t at, T& out) {
  // Comparing by subtraction keeps a huge offset from wrapping past the check.
  if (at > bytes.size() || bytes.size() - at < sizeof(T)) return false;
  std::memcpy(&out, bytes.data() + at, sizeof(T));
  return true;
}

// The notes of one PT_NOTE segment: is ours among them?
bool HasProgramNote(const std::string& bytes, uint64_t offset, uint64_t size) {
  if (offset > bytes.size() || size > bytes.size() - offset) return false;
  const ProgramNote want;
  uint64_t at = offset, end = offset + size;
  while (end - at >= 12) {
    uint32_t name_size = 0, desc_size = 0, type = 0;
    ReadAt(bytes, at, name_size);
    ReadAt(bytes, at + 4, desc_size);
    ReadAt(bytes, at + 8, type);
    uint64_t name_at = at + 12;
    uint64_t desc_at = name_at + ((uint64_t(name_size) + 3) & ~3ull);
    uint64_t next = desc_at + ((uint64_t(desc_size) + 3) & ~3ull);
    // The sizes come from the file, so the note must fit before its name and description are read.
    // This also keeps at <= end for the loop's subtraction.
    if (next > end) return false;
    if (type == want.type && name_size == want.name_size && desc_size == want.desc_size &&
        std::memcmp(bytes.data() + name_at, want.name, want.name_size) == 0) {
      uint32_t abi = 0;
      ReadAt(bytes, desc_at, abi);
      // The first note with our type, sizes and name decides; a different abi ends the search.
      return abi == want.abi;
    }
    at = next;
  }
  return false;
}

// The whole file behind `fd`, if it is a regular file of a sane size.
bool ReadWhole(int fd, std::string& bytes) {
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_size) > kLargestProgramFile)
    return false;
  bytes.resize(size_t(st.st_size));
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, off_t(done));
    // Zero means the file has become shorter since fstat, which fails like a read error.
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

}  // namespace

bool ProgramFile::IsProgramImage(const std::string& bytes) {
  Elf64_Ehdr eh;
  if (!ReadAt(bytes, 0, eh)) return false;
  if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64 ||
      eh.e_ident[EI_DATA] != ELFDATA2LSB || eh.e_type != ET_DYN || eh.e_phentsize != sizeof(Elf64_Phdr))
    return false;
  for (uint32_t i = 0; i < eh.e_phnum; ++i) {
    Elf64_Phdr ph;
    if (!ReadAt(bytes, eh.e_phoff + uint64_t(i) * sizeof ph, ph)) return false;
    if (ph.p_type == PT_NOTE && HasProgramNote(bytes, ph.p_offset, ph.p_filesz)) return true;
  }
  return false;
}

int ProgramFile::Open(const std::string& path) {
  // Non-blocking: a FIFO named like a program file must not hang the open.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return 5;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return 5;
  }
  std::string bytes;
  bool read = ReadWhole(fd, bytes);
  ::close(fd);
  if (!read) return 5;
  // This has to come before dlopen, which already runs the object's constructors.
  if (!IsProgramImage(bytes)) return 11;

  std::string load = path;
  auto& running = Running();
  if (std::find(running.begin(), running.end(), path) != running.end()) {
    // The loaded object is found by its file: a second run of the same file
    // needs a file of its own, here an anonymous one in memory.
    copy_fd_ = ::memfd_create("kv-program", MFD_CLOEXEC);
    if (copy_fd_ < 0) return 8;
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::write(copy_fd_, bytes.data() + done, bytes.size() - done);
      if (n <= 0) return 8;
      done += size_t(n);
    }
    // The descriptor stays open until the object is unloaded, so no later copy can get the same
    // /proc/self/fd name meanwhile.
    load = "/proc/self/fd/" + std::to_string(copy_fd_);
  }
  handle_ = dlopen(load.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) return 11;
  auto entry = reinterpret_cast<ProgramEntryFn>(dlsym(handle_, kProgramEntrySymbol));
  const ProgramDesc* desc = entry ? entry() : nullptr;
  if (!desc || desc->abi != kProgramAbi || !desc->main) {
    dlclose(handle_);
    // A null handle tells the destructor that there is nothing to unload and no path to take off
    // the list.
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
    // Equal entries are interchangeable: when a program that runs itself ends its inner run, one
    // of two entries goes and the outer run stays listed.
    running.erase(std::find(running.begin(), running.end(), path_));
  }
  if (copy_fd_ >= 0) ::close(copy_fd_);
}

}  // namespace pc
