// Each program file of the show is a program of this machine and leaves
// nothing behind when it is closed: its globals start fresh at every Exec
// (the intro program runs twice in a show).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "pc/api/machine_interface.h"

namespace fs = std::filesystem;

TEST(ProgramFiles, UnloadOnClose) {
  int programs = 0;
  for (const auto& entry : fs::directory_iterator(KV_SHOW_DIR)) {
    std::string name = entry.path().filename().string();
    if (name == "kalvorendium" || !entry.is_regular_file()) continue;
    std::string path = entry.path().string();
    for (int run = 0; run < 2; ++run) {
      void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
      ASSERT_NE(h, nullptr) << name << ": " << dlerror();
      auto entry_fn = reinterpret_cast<pc::ProgramEntryFn>(dlsym(h, pc::kProgramEntrySymbol));
      ASSERT_NE(entry_fn, nullptr) << name;
      EXPECT_EQ(entry_fn()->abi, pc::kProgramAbi) << name;
      dlclose(h);
      EXPECT_EQ(dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << name << " stayed loaded";
    }
    ++programs;
  }
  if (programs == 0) GTEST_SKIP() << "no program files built yet";
}
