/*
 * Writes frames through a bounded queue served by worker threads. Add gathers equal frames into
 * one open job; a different frame, or Finish, submits it, and a worker encodes the first path and
 * copies that file to the others. The open job belongs to the calling thread and has no lock,
 * while the mutex guards the queue and the finishing flag. Read the failure text after Finish,
 * since failure() takes no lock.
 */
#include "host/png_workers.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "host/frame_png_writer.h"

namespace host {
namespace {
constexpr size_t kFrameBytes = 320 * 200 * 3;
constexpr size_t kMaxQueued = 32;  // frames waiting: about 6 MB
}  // namespace

PngWorkers::PngWorkers(unsigned threads) {
  // At least one worker starts even for a count of 0; without it nothing would drain the queue.
  for (unsigned i = 0; i < std::max(1u, threads); ++i) threads_.emplace_back([this] { Work(); });
}

PngWorkers::~PngWorkers() { Finish(); }

void PngWorkers::Add(const std::string& path, const uint8_t* rgb) {
  if (failed_) return;
  if (open_ && std::equal(rgb, rgb + kFrameBytes, open_->rgb.begin())) {
    open_->paths.push_back(path);
    return;
  }
  Submit();
  open_ = std::make_unique<Job>();
  open_->rgb.assign(rgb, rgb + kFrameBytes);
  open_->paths.push_back(path);
}

void PngWorkers::Submit() {
  if (!open_) return;
  std::unique_lock<std::mutex> lock(mutex_);
  room_.wait(lock, [this] { return queue_.size() < kMaxQueued; });
  queue_.push_back(std::move(open_));
  ready_.notify_one();
}

void PngWorkers::Finish() {
  // A repeated call, such as the destructor's after an explicit Finish, ends here.
  if (threads_.empty()) return;
  Submit();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    finishing_ = true;
  }
  ready_.notify_all();
  for (std::thread& t : threads_) t.join();
  threads_.clear();
}

std::string PngWorkers::failure() const { return failure_; }

void PngWorkers::Work() {
  for (;;) {
    std::unique_ptr<Job> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      ready_.wait(lock, [this] { return finishing_ || !queue_.empty(); });
      // Empty here means finishing, so queued jobs are drained before a worker ends.
      if (queue_.empty()) return;
      job = std::move(queue_.front());
      queue_.pop_front();
      room_.notify_one();
    }
    // Jobs are still popped after a failure, so a blocked Submit gets its room.
    if (failed_) continue;
    std::string why;
    errno = 0;
    if (!WritePng(job->paths[0], job->rgb.data(), 320, 200)) {
      why = "cannot write " + job->paths[0] + ": " +
            (errno ? std::strerror(errno) : "the PNG could not be written");
    } else {
      for (size_t i = 1; i < job->paths.size() && why.empty(); ++i) {
        std::error_code error;
        if (!std::filesystem::copy_file(job->paths[0], job->paths[i],
                                        std::filesystem::copy_options::overwrite_existing, error))
          why = "cannot write " + job->paths[i] + ": " + error.message();
      }
    }
    if (!why.empty()) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!failed_.exchange(true)) failure_ = why;
    }
  }
}

}  // namespace host
