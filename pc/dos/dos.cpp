/*
 * Carries out DOS calls on top of one host directory. Service picks the call by AH, takes
 * arguments from the registers and machine memory, and answers there, with the carry flag marking
 * failure. Open puts a host descriptor into a slot of `files_`, which the read, write, seek and
 * close calls find again from the handle. FindFirst gathers the matching names and FindNext hands
 * them out one at a time through the DTA. Boot must run first: it sets up the arena, the current
 * PSP and the DTA these calls rely on.
 */
#include "pc/dos/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "pc/core/exit_events.h"
#include "pc/core/machine.h"

namespace pc {
namespace {

// Handles 0 to 4 are DOS's standard devices, so slot 0 of `files_` is handle 5.
constexpr int kFirstFileHandle = 5;

bool IEquals(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  // The uint8_t casts keep bytes above 7Fh from reaching toupper as negative values, which is
  // undefined.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(uint8_t(a[i])) != std::toupper(uint8_t(b[i]))) return false;
  return true;
}

// DOS wildcard match of a whole name: '?' one character, '*' the rest of
// the name or extension part.
bool WildMatch(const char* pat, const char* name) {
  for (; *pat; ++pat) {
    if (*pat == '*') {
      if (!pat[1]) return true;
      // Tries the rest of the pattern at each later position: "*.DAT" on "A.DAT" fails at "A.DAT",
      // then matches at ".DAT". The empty tail is tried last.
      for (const char* n = name; *n; ++n)
        if (WildMatch(pat + 1, n)) return true;
      return WildMatch(pat + 1, "");
    }
    if (!*name) return false;
    if (*pat != '?' && std::toupper(uint8_t(*pat)) != std::toupper(uint8_t(*name))) return false;
    ++name;
  }
  return *name == '\0';
}

std::string Upper(std::string s) {
  for (char& c : s) c = char(std::toupper(uint8_t(c)));
  return s;
}

// A host file's DOS attributes: read-only when its owner may not write it.
uint8_t Attributes(const struct stat& st) {
  // 20h is the archive bit, 01h read-only. A directory's 10h replaces both.
  uint8_t a = (st.st_mode & S_IWUSR) ? 0x20 : 0x21;
  if (S_ISDIR(st.st_mode)) a = 0x10;
  return a;
}

}  // namespace

Dos::Dos(Machine& machine) : m_(machine), arena_(machine) {}

Dos::~Dos() {
  for (OpenFile& f : files_)
    if (f.fd >= 0) ::close(f.fd);
}

void Dos::Boot() {
  // Kilobytes to 16-byte paragraphs: 640 KB gives 40960, A000h.
  arena_.Reset(m_.options().memory_kb * 64);
  faults_left_ = m_.options().fault_drive_not_ready;
  // The command interpreter: a PSP that owns nothing but itself.
  uint16_t largest;
  // 16 paragraphs are the 256 bytes of a PSP. Its segment is known only after the allocation, so
  // the owner is set afterwards.
  psp_ = arena_.Allocate(16, 0, largest);
  arena_.SetOwner(psp_, psp_);
  // Offset 80h in the PSP is DOS's default DTA.
  dta_ = FarPtr{psp_, 0x80};
}

std::string Dos::ReadString(FarPtr p, size_t max) const {
  std::string s;
  for (size_t i = 0; i < max; ++i) {
    uint8_t c = m_.Peek((p + uint32_t(i)).Linear());
    if (!c) break;
    s += char(c);
  }
  return s;
}

// Maps a DOS name to a host path, or to an empty string if there is none. Drive letter and leading
// slashes are dropped and case is ignored, so "C:\GAME.DAT" finds "game.dat" in the drive
// directory. A name that still holds a slash is refused: there are no subdirectories.
std::string Dos::Resolve(const std::string& dos_name) const {
  std::string name = dos_name;
  std::replace(name.begin(), name.end(), '\\', '/');
  if (name.size() >= 2 && name[1] == ':') name = name.substr(2);
  while (!name.empty() && name[0] == '/') name = name.substr(1);
  if (name.empty() || name.find('/') != std::string::npos) return {};
  const std::string& dir = m_.options().drive;
  DIR* d = opendir(dir.c_str());
  if (!d) return {};
  std::string found;
  while (dirent* e = readdir(d)) {
    if (IEquals(e->d_name, name)) {
      found = dir + "/" + e->d_name;
      break;
    }
  }
  closedir(d);
  return found;
}

void Dos::Fail(Regs& r, uint16_t error) {
  r.ax = error;
  r.set_carry(true);
}

void Dos::Service(Regs& r) {
  // Success is the default; a service reports an error only through Fail, which sets carry again.
  r.set_carry(false);
  switch (r.ah()) {
    case 0x02: {
      char c = char(r.dl());
      m_.ConsoleWrite(&c, 1);
      break;
    }
    case 0x09: {
      std::string s;
      // The bound ends the scan when the string has no '$'.
      for (uint32_t i = 0; i < 65535; ++i) {
        char c = char(m_.Peek((FarPtr{r.ds, r.dx} + i).Linear()));
        if (c == '$') break;
        s += c;
      }
      m_.ConsoleWrite(s.data(), s.size());
      break;
    }
    case 0x19:
      r.set_al(2);  // C:
      break;
    case 0x1A:
      dta_ = FarPtr{r.ds, r.dx};
      break;
    case 0x25: {
      // A vector is four bytes at the number times 4, offset before segment, low byte first:
      // vector 21h lies at 84h. Service 35h reads the same layout.
      uint32_t a = uint32_t(r.al()) * 4;
      m_.Poke(a, uint8_t(r.dx));
      m_.Poke(a + 1, uint8_t(r.dx >> 8));
      m_.Poke(a + 2, uint8_t(r.ds));
      m_.Poke(a + 3, uint8_t(r.ds >> 8));
      break;
    }
    case 0x2F:
      r.es = dta_.seg;
      r.bx = dta_.off;
      break;
    case 0x30:
      r.ax = 0x0005;  // DOS 5.0
      r.bx = 0;
      break;
    case 0x35: {
      uint32_t a = uint32_t(r.al()) * 4;
      r.bx = uint16_t(m_.Peek(a) | (m_.Peek(a + 1) << 8));
      r.es = uint16_t(m_.Peek(a + 2) | (m_.Peek(a + 3) << 8));
      break;
    }
    case 0x3D: Open(r); break;
    case 0x3E: Close(r); break;
    case 0x3F: ReadFile(r); break;
    case 0x40: WriteFile(r); break;
    case 0x42: Seek(r); break;
    case 0x47:
      // An empty path means the root, which is the only directory Resolve knows.
      m_.Poke(FarPtr{r.ds, r.si}.Linear(), 0);
      break;
    case 0x48: {
      uint16_t largest;
      uint16_t seg = arena_.Allocate(r.bx, psp_, largest);
      if (seg) {
        r.ax = seg;
      } else {
        // The largest free block goes back in BX with error 8, so a program can ask for FFFFh
        // paragraphs just to learn the size.
        r.bx = largest;
        Fail(r, 8);
      }
      break;
    }
    case 0x49:
      if (!arena_.Free(r.es)) Fail(r, 9);
      break;
    case 0x4A: {
      uint16_t largest;
      if (!arena_.Resize(r.es, r.bx, largest)) {
        r.bx = largest;
        Fail(r, 8);
      }
      break;
    }
    case 0x4B: ExecService(r); break;
    // Leaves by exception, with AL as the exit code, so control does not return to Service's
    // caller.
    case 0x4C: throw ProgramExit{r.al()};
    case 0x4D:
      r.ax = last_return_;
      break;
    case 0x4E: FindFirst(r); break;
    case 0x4F: FindNext(r); break;
    case 0x51:
    case 0x62:
      r.bx = psp_;
      break;
    default:
      Fail(r, 1);
      break;
  }
}

// --- Files ------------------------------------------------------------------

// The DOS view of a file (read-only from the owner's write bit) does not
// depend on what this user may do with the host file: a file DOS may write
// that the host will not let this user write is opened for reading, and a
// write to it fails with access denied at the write.
void Dos::Open(Regs& r) {
  std::string path = Resolve(ReadString(FarPtr{r.ds, r.dx}));
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return Fail(r, 2);
  if (!S_ISREG(st.st_mode)) return Fail(r, 5);  // a FIFO, socket or device is no DOS file
  // Only the low three bits choose the access: 0 read, 1 write, 2 both. AL=42h is therefore mode
  // 2.
  int mode = r.al() & 7;
  if (mode > 2) return Fail(r, 12);
  if (mode != 0 && !(st.st_mode & S_IWUSR)) return Fail(r, 5);  // read-only file
  if (mode != 1 && !(st.st_mode & S_IRUSR)) return Fail(r, 5);
  // Non-blocking, so that a file replaced by a FIFO since the stat cannot
  // hang the open; checked again on the descriptor itself.
  bool writable = mode != 0;
  int fd = writable ? ::open(path.c_str(), (mode == 1 ? O_WRONLY : O_RDWR) | O_NONBLOCK | O_CLOEXEC) : -1;
  if (fd < 0) {
    writable = false;
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  }
  // An O_PATH descriptor can be neither read nor written, but it keeps the handle valid.
  // `writable` is false by now, so WriteFile answers with error 5.
  if (fd < 0 && mode == 1) fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);  // writes will fail
  if (fd < 0) return Fail(r, 5);
  struct stat opened;
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    ::close(fd);
    return Fail(r, 5);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // The lowest free slot is reused, so handles are given out lowest first, as DOS does.
  size_t slot = 0;
  while (slot < files_.size() && files_[slot].fd >= 0) ++slot;
  if (slot == files_.size()) files_.push_back({});
  files_[slot] = OpenFile{fd, mode, writable};
  r.ax = uint16_t(slot + kFirstFileHandle);
}

void Dos::Close(Regs& r) {
  size_t slot = size_t(r.bx) - kFirstFileHandle;
  if (r.bx < kFirstFileHandle || slot >= files_.size() || files_[slot].fd < 0) {
    // Closing a standard handle succeeds and does nothing.
    if (r.bx < kFirstFileHandle) return;
    return Fail(r, 6);
  }
  ::close(files_[slot].fd);
  // The slot stays in the vector, marked free, because removing it would renumber the handles
  // after it.
  files_[slot].fd = -1;
}

void Dos::ReadFile(Regs& r) {
  size_t slot = size_t(r.bx) - kFirstFileHandle;
  if (r.bx < kFirstFileHandle || slot >= files_.size() || files_[slot].fd < 0) {
    // Standard input is always at its end: zero bytes, no error.
    if (r.bx == 0) {
      r.ax = 0;
      return;
    }
    return Fail(r, 6);
  }
  if (files_[slot].mode == 1) return Fail(r, 5);  // opened for writing only
  std::vector<uint8_t> buf(r.cx);
  ssize_t n = ::read(files_[slot].fd, buf.data(), buf.size());
  if (n < 0) return Fail(r, 30);
  for (ssize_t i = 0; i < n; ++i) m_.Poke((FarPtr{r.ds, r.dx} + uint32_t(i)).Linear(), buf[size_t(i)]);
  // CX limits the count to 65535, so it fits AX. A short count means the file ended, and 0 that it
  // was already at its end.
  r.ax = uint16_t(n);
}

void Dos::WriteFile(Regs& r) {
  std::vector<uint8_t> buf(r.cx);
  for (size_t i = 0; i < buf.size(); ++i) buf[i] = m_.Peek((FarPtr{r.ds, r.dx} + uint32_t(i)).Linear());
  if (r.bx == 1 || r.bx == 2) {  // standard output and error: the console
    r.ax = uint16_t(m_.ConsoleWrite(reinterpret_cast<const char*>(buf.data()), buf.size()));
    return;
  }
  size_t slot = size_t(r.bx) - kFirstFileHandle;
  if (r.bx < kFirstFileHandle || slot >= files_.size() || files_[slot].fd < 0) return Fail(r, 6);
  const OpenFile& file = files_[slot];
  if (file.mode == 0 || !file.host_writable) return Fail(r, 5);
  int fd = file.fd;
  size_t done = 0;
  // The host may take only part of the data in one write, so the rest is offered again.
  while (done < buf.size()) {
    ssize_t n = ::write(fd, buf.data() + done, buf.size() - done);
    if (n <= 0) break;  // a full disk: DOS reports fewer bytes written
    done += size_t(n);
  }
  r.ax = uint16_t(done);
}

void Dos::Seek(Regs& r) {
  size_t slot = size_t(r.bx) - kFirstFileHandle;
  if (r.bx < kFirstFileHandle || slot >= files_.size() || files_[slot].fd < 0) return Fail(r, 6);
  // CX:DX is a signed 32-bit offset; the int32_t cast keeps its sign when off_t is wider.
  // CX=FFFFh, DX=FFFEh moves back 2 bytes.
  off_t offset = off_t(int32_t((uint32_t(r.cx) << 16) | r.dx));
  int whence = r.al() == 0 ? SEEK_SET : r.al() == 1 ? SEEK_CUR : SEEK_END;
  off_t at = ::lseek(files_[slot].fd, offset, whence);
  if (at < 0) return Fail(r, 25);
  // The new position returns in DX:AX: 12345h gives DX=1, AX=2345h.
  r.ax = uint16_t(at);
  r.dx = uint16_t(uint32_t(at) >> 16);
}

void Dos::FindFirst(Regs& r) {
  std::string pattern = ReadString(FarPtr{r.ds, r.dx});
  std::replace(pattern.begin(), pattern.end(), '\\', '/');
  if (pattern.size() >= 2 && pattern[1] == ':') pattern = pattern.substr(2);
  // A new search replaces the list and position of the one before. The position lives here and not
  // in the DTA.
  search_.clear();
  search_pos_ = 0;
  search_attr_ = r.cx;
  if (DIR* d = opendir(m_.options().drive.c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.' && WildMatch(pattern.c_str(), e->d_name)) search_.push_back(e->d_name);
    closedir(d);
  }
  // readdir gives names in no fixed order; sorting makes the results repeatable.
  std::sort(search_.begin(), search_.end());
  FindNext(r);
}

void Dos::FindNext(Regs& r) {
  while (search_pos_ < search_.size()) {
    const std::string& name = search_[search_pos_++];
    struct stat st;
    std::string path = m_.options().drive + "/" + name;
    // A file that has gone since the list was made is passed over.
    if (::stat(path.c_str(), &st) != 0) continue;
    uint8_t attr = Attributes(st);
    // Directories are reported only if the search asked for them with attribute bit 10h.
    if ((attr & 0x10) && !(search_attr_ & 0x10)) continue;
    uint32_t dta = dta_.Linear();
    // The DTA's result fields: attribute at 15h, time and date at 16h (left zero), size at 1Ah,
    // name at 1Eh.
    m_.Poke(dta + 0x15, attr);
    for (int i = 0; i < 4; ++i) m_.Poke(dta + 0x16 + i, 0);
    // Sizes beyond 32 bits are capped to fit the four-byte field.
    uint32_t size = uint32_t(std::min<off_t>(st.st_size, 0xFFFFFFFF));
    for (int i = 0; i < 4; ++i) m_.Poke(dta + 0x1A + i, uint8_t(size >> (8 * i)));
    // Twelve characters hold an 8.3 name with its dot; the thirteenth byte is then always the
    // ending zero.
    std::string up = Upper(name).substr(0, 12);
    for (size_t i = 0; i < 13; ++i) m_.Poke(dta + 0x1E + uint32_t(i), i < up.size() ? uint8_t(up[i]) : 0);
    r.ax = 0;
    return;
  }
  // Error 2 when no name matched the pattern, 18 when the list is used up, even if every match was
  // passed over.
  Fail(r, search_.empty() ? 2 : 18);
}

}  // namespace pc
