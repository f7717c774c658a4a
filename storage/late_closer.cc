// Closing descriptors off the caller's thread.
#include "storage/late_closer.h"

#include <signal.h>
#include <unistd.h>

namespace kelmor::storage {

LateCloser::~LateCloser() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void LateCloser::Close(int fd) {
#if defined(__EMSCRIPTEN__)
  close(fd);
#else
  if (!thread_.joinable()) Start();
  bool wake = false;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    waiting_.push_back(fd);
    wake = !looking_;
  }
  if (wake) wake_.notify_one();
#endif
}

void LateCloser::Finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  wake_.notify_one();
  finished_.wait(lock, [this] { return waiting_.empty() && !closing_; });
}

// The thread takes no signals: they stay with the threads that wait for
// them.
void LateCloser::Start() {
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  thread_ = std::thread([this] { Run(); });
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void LateCloser::Run() {
  using Clock = std::chrono::steady_clock;
  std::unique_lock<std::mutex> lock(mutex_);
  Clock::time_point look_until;
  for (;;) {
    auto given = [this] { return ending_ || !waiting_.empty(); };
    if (!looking_) {
      wake_.wait(lock, given);
    } else if (!wake_.wait_for(lock, kLookEvery, given)) {
      // Nothing came: looking on, or asleep until woken once its time is up.
      if (Clock::now() >= look_until) looking_ = false;
      continue;
    }
    std::vector<int> fds;
    fds.swap(waiting_);
    closing_ = true;
    lock.unlock();
    for (int fd : fds) close(fd);
    lock.lock();
    closing_ = false;
    looking_ = true;
    look_until = Clock::now() + kLookFor;
    finished_.notify_all();
    if (ending_ && waiting_.empty()) return;
  }
}

}  // namespace kelmor::storage
