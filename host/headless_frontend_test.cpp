#include "host/headless_frontend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace host {
namespace {

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every frame asked for is a file; a frame identical to the last one
// encoded is the same bytes, one that differs is encoded anew, and text
// frames make no file.
TEST(HeadlessFrontend, EveryFrameIsAFileAndARepeatIsTheSameBytes) {
  const std::string dir = testing::TempDir() + "kv_headless_png";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::vector<uint8_t> a(320 * 200 * 3, 40), b = a;
  b[12345] = 41;
  std::vector<uint8_t> cells(80 * 25 * 2, 7);
  {
    HeadlessFrontend frontend(dir, {}, true, "");
    auto show = [&](uint64_t number, const std::vector<uint8_t>* rgb) {
      pc::DisplayFrame f;
      f.number = number;
      f.graphics = rgb != nullptr;
      f.rgb = rgb ? rgb->data() : nullptr;
      f.text = cells.data();
      frontend.OnFrame(f);
    };
    show(1, &a);
    show(2, &a);
    show(3, &b);
    show(4, nullptr);
    show(5, &a);
    frontend.OnMachineEnd();
  }
  auto file = [&](int n) { return dir + "/frame-00000" + std::to_string(n) + ".png"; };
  const std::string first = Bytes(file(1));
  ASSERT_GT(first.size(), 8u);
  EXPECT_EQ(first.substr(1, 3), "PNG");
  EXPECT_EQ(Bytes(file(2)), first);
  EXPECT_NE(Bytes(file(3)), first);
  EXPECT_FALSE(std::filesystem::exists(file(4)));
  EXPECT_EQ(Bytes(file(5)), first) << "encoded again, the same bytes";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace host
