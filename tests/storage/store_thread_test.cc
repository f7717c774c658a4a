// The store's thread: descriptors it closes (the first one wakes it, those
// that come while it looks for more by itself are closed without a wake;
// Finish and the thread's end leave none open), and the unnamed files it
// keeps ready for one directory and mode at a time.
#include "storage/store_thread.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace kelmor::storage {
namespace {

mode_t GetUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

bool IsOpen(int fd) { return fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

std::vector<int> OpenSome(int count) {
  std::vector<int> fds;
  for (int i = 0; i < count; ++i) fds.push_back(open("/dev/null", O_RDONLY));
  return fds;
}

TEST(StoreThread, ClosesWhatComesWhileItLooksForMore) {
  const std::vector<int> fds = OpenSome(4);
  StoreThread closer;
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

TEST(StoreThread, FinishAndTheEndLeaveNothingOpen) {
  std::vector<int> fds = OpenSome(6);
  {
    StoreThread closer;
    for (std::size_t i = 0; i < 3; ++i) closer.Close(fds[i]);
    closer.Finish();
    for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(IsOpen(fds[i])) << i;
    for (std::size_t i = 3; i < fds.size(); ++i) closer.Close(fds[i]);
  }
  for (std::size_t i = 3; i < fds.size(); ++i)
    EXPECT_FALSE(IsOpen(fds[i])) << i;
}

int OpenDescriptors() {
  namespace fs = std::filesystem;
  return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"),
                                        fs::directory_iterator()));
}

struct TempDir {
  TempDir() {
    char name[] = "/tmp/kelmor-spares-XXXXXX";
    path = mkdtemp(name) ? name : "";
  }
  ~TempDir() {
    if (!path.empty()) std::filesystem::remove_all(path);
  }
  bool Empty() const { return std::filesystem::is_empty(path); }
  std::string path;
};

// Every file kept ready is one without a name, of the mode asked, with the
// blocks asked for set aside where the file system can; they are handed out
// only for their directory and mode, and dropped for another.
TEST(StoreThread, KeepsUnnamedFilesReadyForOneDirectoryAndMode) {
  TempDir dir;
  TempDir other;
  ASSERT_FALSE(dir.path.empty() || other.path.empty());
  const int descriptors = OpenDescriptors();
  {
    StoreThread thread;
    thread.KeepSpares(dir.path, 0600, 58891);
    thread.Finish();
    EXPECT_EQ(thread.TakeSpare(other.path, 0600).fd, -1);
    EXPECT_EQ(thread.TakeSpare(dir.path, 0644).fd, -1);
    std::vector<SpareFile> taken;
    for (std::size_t i = 0; i < StoreThread::kSpares; ++i) {
      const SpareFile spare = thread.TakeSpare(dir.path, 0600);
      if (spare.fd < 0 && i == 0) GTEST_SKIP() << "no unnamed files here";
      ASSERT_GE(spare.fd, 0) << i;
      struct stat st {};
      ASSERT_EQ(fstat(spare.fd, &st), 0);
      EXPECT_EQ(st.st_size, 0);
      EXPECT_EQ(st.st_mode & 0777, 0600u & ~GetUmask());
      EXPECT_EQ(st.st_nlink, 0u);
      if (spare.reserved != 0) {
        EXPECT_EQ(spare.reserved, 58891);
        EXPECT_GE(st.st_blocks * 512, 58891);
      }
      taken.push_back(spare);
    }
    EXPECT_EQ(thread.TakeSpare(dir.path, 0600).fd, -1);
    EXPECT_TRUE(dir.Empty());
    for (const SpareFile& spare : taken) close(spare.fd);
    // Made again at the thread's next look, then dropped for another
    // directory.
    thread.Finish();
    thread.KeepSpares(other.path, 0600, 0);
    EXPECT_EQ(thread.TakeSpare(dir.path, 0600).fd, -1);
    thread.Finish();
    const SpareFile spare = thread.TakeSpare(other.path, 0600);
    EXPECT_GE(spare.fd, 0);
    EXPECT_EQ(spare.reserved, 0);
    close(spare.fd);
    EXPECT_TRUE(other.Empty());
  }
  // The thread's end closes the files it kept.
  EXPECT_EQ(OpenDescriptors(), descriptors);
}

// Where no unnamed file can be made the thread stops trying, and Finish
// still returns.
TEST(StoreThread, GivesUpWhereNoFileCanBeMade) {
  StoreThread thread;
  thread.KeepSpares("/nonexistent/kelmor", 0600, 4096);
  thread.Finish();
  EXPECT_EQ(thread.TakeSpare("/nonexistent/kelmor", 0600).fd, -1);
}

// A write-back closes its descriptor as a close does.
TEST(StoreThread, ClosesWhatItWritesBack) {
  TempDir dir;
  const std::string path = dir.path + "/F";
  const int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "data", 4), 4);
  StoreThread thread;
  thread.WriteBackAndClose(fd);
  thread.Finish();
  EXPECT_FALSE(IsOpen(fd));
}

}  // namespace
}  // namespace kelmor::storage
