// Descriptors closed on a thread of their own: the last close of a file that
// has lost its name frees its blocks, which on some file systems waits for
// the disk, and nobody needs to wait for that.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace kelmor::storage {

class LateCloser {
 public:
  LateCloser() = default;
  // Closes what is still waiting, before it returns.
  ~LateCloser();
  LateCloser(const LateCloser&) = delete;
  LateCloser& operator=(const LateCloser&) = delete;

  // Takes `fd` and closes it soon; where no thread can be had, at once.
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
  bool ending_ = false;
  std::thread thread_;
};

}  // namespace kelmor::storage
