// Frames written as PNG files on worker threads, so that encoding keeps up
// with a headless run. A run of identical frames is encoded once and the
// file copied for the rest. Failures are collected; after the first one no
// more files are written.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace host {

class PngWorkers {
 public:
  explicit PngWorkers(unsigned threads);
  ~PngWorkers();
  PngWorkers(const PngWorkers&) = delete;
  PngWorkers& operator=(const PngWorkers&) = delete;

  // A 320x200 RGB frame for the file `path`.
  void Add(const std::string& path, const uint8_t* rgb);
  // Writes what is left and waits for every worker.
  void Finish();
  bool failed() const { return failed_; }
  // One line for the first file that could not be written.
  std::string failure() const;

 private:
  struct Job {
    std::vector<uint8_t> rgb;
    std::vector<std::string> paths;  // the first is encoded, the others copied from it
  };
  void Submit();
  void Work();

  std::unique_ptr<Job> open_;  // the run of identical frames still growing
  std::mutex mutex_;
  std::condition_variable ready_, room_;
  std::deque<std::unique_ptr<Job>> queue_;
  bool finishing_ = false;
  std::atomic<bool> failed_{false};
  std::string failure_;
  std::vector<std::thread> threads_;
};

}  // namespace host
