// The file-system seam over POSIX calls: a call that a signal interrupts is
// made again.
#include "storage/file_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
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

int OpenDescriptors() {
  namespace fs = std::filesystem;
  return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"),
                                        fs::directory_iterator()));
}

void WriteText(const std::string& path, const std::string& text) {
  const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, text.data(), text.size()),
            static_cast<ssize_t>(text.size()));
  close(fd);
}

// A rename over a file puts the new one in its place at once; the replaced
// file, held over the rename, is closed by the time FinishCloses returns,
// and by the time the store is dropped.
TEST(PosixFileStore, TheFileARenameReplacesIsClosedLater) {
  char dir[] = "/tmp/kelmor-rename-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string target = std::string(dir) + "/T";
  const std::string temp = std::string(dir) + "/N";
  const int descriptors = OpenDescriptors();
  {
    PosixFileStore files;
    for (const char* text : {"first", "second", "third"}) {
      WriteText(temp, text);
      ASSERT_EQ(files.Rename(temp, target), 0);
      struct stat st {};
      ASSERT_EQ(stat(target.c_str(), &st), 0);
      EXPECT_EQ(st.st_size, static_cast<off_t>(std::string(text).size()));
    }
    files.FinishCloses();
    EXPECT_EQ(OpenDescriptors(), descriptors);
    WriteText(temp, "last");
    ASSERT_EQ(files.Rename(temp, target), 0);
    // A failed rename has nothing to close late either.
    EXPECT_EQ(files.Rename(temp, target), ENOENT);
  }
  EXPECT_EQ(OpenDescriptors(), descriptors);
  std::filesystem::remove_all(dir);
}

std::string ReadText(const std::string& path) {
  std::string text(64, '\0');
  const int fd = open(path.c_str(), O_RDONLY);
  const ssize_t n = fd < 0 ? 0 : read(fd, text.data(), text.size());
  if (fd >= 0) close(fd);
  text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return text;
}

// An unnamed file gets its name whole, and a name already taken is left as
// it is (EEXIST) while the unnamed file can still be given another.
TEST(PosixFileStore, AnUnnamedFileIsLinkedOnlyWhereTheNameIsFree) {
  char dir[] = "/tmp/kelmor-link-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  PosixFileStore files;
  const Result<int> fd = files.CreateUnnamed(dir, 0600);
  if (!fd.ok()) {
    std::filesystem::remove_all(dir);
    GTEST_SKIP() << "no unnamed files here: " << fd.error;
  }
  ASSERT_EQ(write(fd.value, "new", 3), 3);
  const std::string taken = std::string(dir) + "/taken";
  WriteText(taken, "old");
  EXPECT_EQ(files.LinkUnnamed(fd.value, taken), EEXIST);
  EXPECT_EQ(ReadText(taken), "old");
  const std::string free_name = std::string(dir) + "/free";
  EXPECT_EQ(files.LinkUnnamed(fd.value, free_name), 0);
  EXPECT_EQ(ReadText(free_name), "new");
  EXPECT_EQ(files.Close(fd.value), 0);
  std::filesystem::remove_all(dir);
}

// A store that keeps unnamed files ready hands one out for the directory
// and mode it made its last in, with blocks set aside for the size it linked
// last; a file written shorter gives the rest back when it is linked.
TEST(PosixFileStore, AFileKeptReadyIsSizedLikeTheLastAndGivesBackTheRest) {
  char dir[] = "/tmp/kelmor-ready-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const int descriptors = OpenDescriptors();
  {
    PosixFileStore files;
    files.KeepUnnamedFilesReady();
    const std::string bytes(58891, 'k');
    // The first file is made then, and the first kept ready ones before the
    // size is known: a few writes, as a program's undo pictures.
    for (int round = 0; round < 3; ++round) {
      const Result<int> fd = files.CreateUnnamed(dir, 0600);
      if (!fd.ok()) {
        std::filesystem::remove_all(dir);
        GTEST_SKIP() << "no unnamed files here: " << fd.error;
      }
      ASSERT_EQ(write(fd.value, bytes.data(), bytes.size()),
                static_cast<ssize_t>(bytes.size()));
      const std::string name = std::string(dir) + "/A" + std::to_string(round);
      ASSERT_EQ(files.LinkUnnamed(fd.value, name), 0);
      ASSERT_EQ(files.Close(fd.value), 0);
      EXPECT_EQ(ReadText(name), bytes.substr(0, 64));
      files.FinishCloses();
    }
    const Result<int> ready = files.CreateUnnamed(dir, 0600);
    ASSERT_TRUE(ready.ok());
    struct stat st {};
    ASSERT_EQ(fstat(ready.value, &st), 0);
    EXPECT_EQ(st.st_size, 0);
    const bool reserved = st.st_blocks * 512 >= 58891;
    ASSERT_EQ(write(ready.value, "short", 5), 5);
    const std::string b = std::string(dir) + "/B";
    ASSERT_EQ(files.LinkUnnamed(ready.value, b), 0);
    ASSERT_EQ(files.Close(ready.value), 0);
    files.FinishCloses();
    ASSERT_EQ(stat(b.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 5);
    if (reserved) {
      EXPECT_LT(st.st_blocks * 512, 58891);
    }
    EXPECT_EQ(ReadText(b), "short");
  }
  EXPECT_EQ(OpenDescriptors(), descriptors);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kelmor::storage
