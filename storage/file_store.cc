// The file-system seam over POSIX calls.
#include "storage/file_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <string>

namespace kelmor::storage {
namespace {

// Runs a call until it is not interrupted; returns its result and errno.
template <typename Call>
auto Retry(Call call) {
  auto result = call();
  while (result < 0 && errno == EINTR) result = call();
  return result;
}

Result<int> Descriptor(int fd) {
  if (fd < 0) return {-1, errno};
  return {fd, 0};
}

int Status(int result) { return result < 0 ? errno : 0; }

// How long a temporary file must have been left unchanged before it counts
// as stale.
constexpr std::time_t kStaleAfterSeconds = 60;

FileKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::kRegular;
  if (S_ISDIR(mode)) return FileKind::kDirectory;
  if (S_ISLNK(mode)) return FileKind::kSymlink;
  return FileKind::kOther;
}

Result<FileInfo> Info(int result, const struct stat& st) {
  if (result < 0) return {{}, errno};
  return {{KindOf(st.st_mode), st.st_mode & 07777, st.st_uid, st.st_gid,
           st.st_nlink},
          0};
}

}  // namespace

Result<int> PosixFileStore::OpenRead(const std::string& path) {
  return Descriptor(Retry([&] {
    return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  }));
}

Result<int> PosixFileStore::CreateExclusive(const std::string& path,
                                            mode_t mode) {
  return Descriptor(Retry([&] {
    return open(path.c_str(),
                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  }));
}

// A file kept ready is taken when there is one for this directory and mode;
// its reserved blocks are remembered until it is closed.
Result<int> PosixFileStore::CreateUnnamed(const std::string& directory,
                                          mode_t mode) {
  if (StoreThread::kCanKeepSpares && keep_ready_) {
    const SpareFile spare = thread_->TakeSpare(directory, mode);
    thread_->KeepSpares(directory, mode, last_linked_size_);
    if (spare.fd >= 0) {
      if (spare.reserved > 0) reserved_.push_back(spare);
      return {spare.fd, 0};
    }
  }
  return Descriptor(Retry([&] {
    return open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
  }));
}

int PosixFileStore::LinkUnnamed(int fd, const std::string& path) {
  if (StoreThread::kCanKeepSpares && keep_ready_) NoteLinkedSize(fd);
  // The descriptor itself (AT_EMPTY_PATH) links it where the kernel lets us:
  // for a privileged user, and since Linux 6.10 for the one who opened it,
  // without the path walk through /proc. Elsewhere the descriptor's entry in
  // /proc links it for any user; once the kernel has refused the first way
  // (ENOENT), the store goes the second way at once.
  if (links_by_descriptor_) {
    const int error =
        Status(linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH));
    if (error == 0 || error == EEXIST || access("/proc/self/fd", F_OK) != 0) {
      return error;
    }
    if (error == ENOENT) links_by_descriptor_ = false;
  }
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return Status(linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(),
                       AT_SYMLINK_FOLLOW));
}

// The size of a complete unnamed file, for the files kept ready next; one
// written short of the blocks reserved in it gives the rest back.
void PosixFileStore::NoteLinkedSize(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return;
  last_linked_size_ = st.st_size;
  SpareFile* spare = Reserved(fd);
  if (spare && st.st_size < spare->reserved) {
    Retry([&] { return ftruncate(fd, st.st_size); });
    spare->reserved = 0;
  }
}

Result<int> PosixFileStore::OpenDirectory(const std::string& path) {
  return Descriptor(Retry(
      [&] { return open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
}

Result<std::size_t> PosixFileStore::Read(int fd, void* data, std::size_t size) {
  ssize_t n = Retry([&] { return read(fd, data, size); });
  if (n < 0) return {0, errno};
  return {static_cast<std::size_t>(n), 0};
}

Result<std::size_t> PosixFileStore::Write(int fd, const void* data,
                                          std::size_t size) {
  ssize_t n = Retry([&] { return write(fd, data, size); });
  if (n < 0) return {0, errno};
  return {static_cast<std::size_t>(n), 0};
}

Result<std::size_t> PosixFileStore::ReadAt(int fd, void* data, std::size_t size,
                                           off_t offset) {
  ssize_t n = Retry([&] { return pread(fd, data, size, offset); });
  if (n < 0) return {0, errno};
  return {static_cast<std::size_t>(n), 0};
}

SpareFile* PosixFileStore::Reserved(int fd) {
  for (SpareFile& spare : reserved_) {
    if (spare.fd == fd) return &spare;
  }
  return nullptr;
}

// A file written into reserved blocks has its writeback started on the
// store's thread (a rename would not start it), through a second descriptor,
// so that this close still says what the file system says.
int PosixFileStore::Close(int fd) {
  if (SpareFile* spare = StoreThread::kCanKeepSpares ? Reserved(fd) : nullptr) {
    *spare = reserved_.back();
    reserved_.pop_back();
    const int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy >= 0) thread_->WriteBackAndClose(copy);
  }
  // An interrupted close has still released the descriptor on Linux.
  if (close(fd) < 0 && errno != EINTR) return errno;
  return 0;
}

int PosixFileStore::Sync(int fd) {
  return Status(Retry([&] { return fsync(fd); }));
}

int PosixFileStore::SetMode(int fd, mode_t mode) {
  return Status(Retry([&] { return fchmod(fd, mode); }));
}

// The file replaced is held open over the rename and closed by the store's
// thread: freeing its blocks (on ext4 mounted with discard, a wait for the
// disk) happens at that close, not in the rename.
int PosixFileStore::Rename(const std::string& from, const std::string& to) {
#if defined(O_PATH)
  const int replaced = open(to.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
#else
  const int replaced = -1;
#endif
  const int error = Status(rename(from.c_str(), to.c_str()));
  if (replaced >= 0) thread_->Close(replaced);
  return error;
}

int PosixFileStore::Remove(const std::string& path) {
  return Status(unlink(path.c_str()));
}

int PosixFileStore::RenameNoReplace(const std::string& from,
                                    const std::string& to) {
#if defined(RENAME_NOREPLACE) && !defined(__EMSCRIPTEN__)
  const int error = Status(renameat2(AT_FDCWD, from.c_str(), AT_FDCWD,
                                     to.c_str(), RENAME_NOREPLACE));
  if (error != EINVAL && error != ENOSYS) return error;
#endif
  // Where the file system cannot refuse for us: a new link, which never
  // replaces, then the old name removed.
  if (int error = Status(link(from.c_str(), to.c_str()))) {
    if (error == EEXIST) return error;
    struct stat st {};
    if (lstat(to.c_str(), &st) == 0) return EEXIST;
    return Status(rename(from.c_str(), to.c_str()));
  }
  unlink(from.c_str());
  return 0;
}

Result<int> PosixFileStore::HoldLock(int fd) {
  if (Retry([&] { return flock(fd, LOCK_EX | LOCK_NB); }) < 0) {
    return {-1, errno};
  }
  return Descriptor(fcntl(fd, F_DUPFD_CLOEXEC, 0));
}

Result<std::vector<std::string>> PosixFileStore::ListDirectory(
    const std::string& path) {
  DIR* dir = opendir(path.c_str());
  if (!dir) return {{}, errno};
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  return {names, 0};
}

int PosixFileStore::RemoveStale(const std::string& path) {
  const int fd = Retry([&] {
    return open(path.c_str(),
                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  });
  if (fd < 0) return errno;
  struct stat open_st {};
  struct stat named_st {};
  int error = EBUSY;
  if (fstat(fd, &open_st) == 0 && S_ISREG(open_st.st_mode) &&
      open_st.st_uid == geteuid() &&
      std::time(nullptr) - open_st.st_mtime >= kStaleAfterSeconds &&
      flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      lstat(path.c_str(), &named_st) == 0 &&
      named_st.st_ino == open_st.st_ino && named_st.st_dev == open_st.st_dev) {
    error = Status(unlink(path.c_str()));
  }
  close(fd);
  return error;
}

Result<FileInfo> PosixFileStore::Stat(const std::string& path) {
  struct stat st {};
  int result = stat(path.c_str(), &st);
  return Info(result, st);
}

Result<FileInfo> PosixFileStore::LinkStat(const std::string& path) {
  struct stat st {};
  int result = lstat(path.c_str(), &st);
  return Info(result, st);
}

Result<FileInfo> PosixFileStore::StatOpen(int fd) {
  struct stat st {};
  int result = fstat(fd, &st);
  return Info(result, st);
}

Result<std::string> PosixFileStore::ReadLink(const std::string& path) {
  std::string target(PATH_MAX, '\0');
  ssize_t n = readlink(path.c_str(), target.data(), target.size());
  if (n < 0) return {{}, errno};
  if (static_cast<std::size_t>(n) >= target.size()) return {{}, ENAMETOOLONG};
  target.resize(static_cast<std::size_t>(n));
  return {target, 0};
}

Caller PosixFileStore::CurrentCaller() {
  Caller caller{geteuid(), {getegid()}};
  int count = getgroups(0, nullptr);
  if (count > 0) {
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    count = getgroups(count, groups.data());
    if (count > 0) {
      groups.resize(static_cast<std::size_t>(count));
      caller.groups.insert(caller.groups.end(), groups.begin(), groups.end());
    }
  }
  return caller;
}

void PosixFileStore::Report(const std::string& line) {
  std::fprintf(stderr, "%s: %s\n", program_.c_str(), line.c_str());
}

}  // namespace kelmor::storage
