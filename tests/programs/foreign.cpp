// FOREIGN.EXE: a shared object that is not a program file of this machine,
// though it exports the entry point's name. Loading it would run its
// constructor, which leaves a mark file (named by KV_FOREIGN_MARK).
#include <cstdio>
#include <cstdlib>

namespace {

__attribute__((constructor)) void LeaveMark() {
  if (const char* path = std::getenv("KV_FOREIGN_MARK")) {
    if (FILE* f = std::fopen(path, "w")) std::fclose(f);
  }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const void* kv_program() { return nullptr; }
