// Descriptors closed on the closer's thread: the first one wakes it, those
// that come while it looks for more by itself are closed without a wake, and
// Finish and the closer's end leave none open.
#include "storage/late_closer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

namespace kelmor::storage {
namespace {

bool IsOpen(int fd) { return fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

std::vector<int> OpenSome(int count) {
  std::vector<int> fds;
  for (int i = 0; i < count; ++i) fds.push_back(open("/dev/null", O_RDONLY));
  return fds;
}

TEST(LateCloser, ClosesWhatComesWhileItLooksForMore) {
  const std::vector<int> fds = OpenSome(4);
  LateCloser closer;
  closer.Close(fds[0]);
  closer.Finish();
  EXPECT_FALSE(IsOpen(fds[0]));
  // Given between its looks, with no Finish: each is closed by the thread
  // looking by itself.
  for (std::size_t i = 1; i < fds.size(); ++i) {
    closer.Close(fds[i]);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (IsOpen(fds[i]) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(IsOpen(fds[i])) << i;
  }
}

TEST(LateCloser, FinishAndTheEndLeaveNothingOpen) {
  std::vector<int> fds = OpenSome(6);
  {
    LateCloser closer;
    for (std::size_t i = 0; i < 3; ++i) closer.Close(fds[i]);
    closer.Finish();
    for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(IsOpen(fds[i])) << i;
    for (std::size_t i = 3; i < fds.size(); ++i) closer.Close(fds[i]);
  }
  for (std::size_t i = 3; i < fds.size(); ++i)
    EXPECT_FALSE(IsOpen(fds[i])) << i;
}

}  // namespace
}  // namespace kelmor::storage
