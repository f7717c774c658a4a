// The file-system seam over POSIX calls: a call that a signal interrupts is
// made again.
#include "storage/file_store.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

namespace kelmor::storage {
namespace {

std::atomic<int> signals_caught{0};
void CountSignal(int) { ++signals_caught; }

// A read waiting on an empty pipe is interrupted by a signal whose handler
// does not restart calls; the data written after it still arrives.
TEST(PosixFileStore, ACallInterruptedByASignalIsMadeAgain) {
  struct sigaction action {};
  action.sa_handler = CountSignal;  // no SA_RESTART
  sigemptyset(&action.sa_mask);
  struct sigaction old {};
  ASSERT_EQ(sigaction(SIGUSR1, &action, &old), 0);
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  signals_caught = 0;
  const pthread_t reader = pthread_self();
  std::thread writer([&] {
    // Waits until the read is surely waiting; a signal that came earlier
    // would only make the test weaker, never fail it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pthread_kill(reader, SIGUSR1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(write(pipe_ends[1], "k", 1), 1);
  });
  PosixFileStore files;
  char byte = 0;
  const Result<std::size_t> read = files.Read(pipe_ends[0], &byte, 1);
  writer.join();
  EXPECT_EQ(read.error, 0);
  EXPECT_EQ(read.value, 1u);
  EXPECT_EQ(byte, 'k');
  EXPECT_EQ(signals_caught, 1);
  close(pipe_ends[0]);
  close(pipe_ends[1]);
  sigaction(SIGUSR1, &old, nullptr);
}

}  // namespace
}  // namespace kelmor::storage
