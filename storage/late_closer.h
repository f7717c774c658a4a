// Descriptors closed on a thread of their own: the last close of a file that
// has lost its name frees its blocks, which on some file systems waits for
// the disk, and nobody needs to wait for that. Files are written in runs (a
// stroke after a stroke): for a while after it has closed something the
// thread looks for more by itself every kLookEvery, so that handing it a
// descriptor then costs no wake of a sleeping thread (tens of microseconds,
// and more on a busy machine, in the writer's path).
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace kelmor::storage {

class LateCloser {
 public:
  // How often the thread looks for descriptors while it keeps looking, and
  // how long it keeps looking after its last close.
  static constexpr std::chrono::milliseconds kLookEvery{100};
  static constexpr std::chrono::milliseconds kLookFor{2000};

  LateCloser() = default;
  // Closes what is still waiting, before it returns.
  ~LateCloser();
  LateCloser(const LateCloser&) = delete;
  LateCloser& operator=(const LateCloser&) = delete;

  // Takes `fd` and closes it soon (within kLookEvery); where no thread can be
  // had, at once.
  void Close(int fd);
  // Returns once every descriptor taken so far is closed.
  void Finish();

 private:
  void Start();
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable finished_;
  std::vector<int> waiting_;
  bool closing_ = false;  // the thread is closing what it took
  bool looking_ = false;  // the thread looks for descriptors by itself
  bool ending_ = false;
  std::thread thread_;
};

}  // namespace kelmor::storage
