// Atomic replacement of a file.
#include "storage/file_replace.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <random>

#include "platform/failure.h"
#include "storage/file_failures.h"
#include "storage/file_names.h"

namespace kelmor::storage {
namespace {

constexpr int kMaxLinkHops = 40;
constexpr int kMaxTempAttempts = 100;
constexpr mode_t kNewFileMode = 0666;  // less the umask, as any new file
constexpr mode_t kPrivateMode = 0600;  // until the old file's bits are set

// The path a chain of symbolic links at `path` ends in.
std::string FollowLinks(FileStore& files, std::string path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    Result<FileInfo> link = files.LinkStat(path);
    if (!link.ok()) {
      if (link.error == ENOENT) return path;
      RaiseFileFailure(files, path, link.error, FileStep::kAccess);
    }
    if (link.value.kind != FileKind::kSymlink) return path;
    Result<std::string> target = files.ReadLink(path);
    if (!target.ok()) {
      RaiseFileFailure(files, path, target.error, FileStep::kAccess);
    }
    path = JoinPath(ParentDirectory(path), target.value);
  }
  RaiseFileFailure(files, path, ELOOP, FileStep::kAccess);
}

// The target's permission bits when it exists and may be replaced.
std::optional<mode_t> ExistingMode(FileStore& files, const std::string& path) {
  Result<FileInfo> info = files.Stat(path);
  if (!info.ok()) {
    if (info.error == ENOENT) return std::nullopt;
    RaiseFileFailure(files, path, info.error, FileStep::kAccess);
  }
  if (info.value.kind != FileKind::kRegular ||
      !BitsAllowWriting(info.value, files.CurrentCaller())) {
    throw platform::Failure(platform::kPathFileAccess);
  }
  return info.value.mode;
}

// A temporary file beside the target, removed unless committed.
class TempFile {
 public:
  TempFile(FileStore& files, const std::string& directory, mode_t mode)
      : files_(files) {
    std::random_device random;
    for (int attempt = 0; attempt < kMaxTempAttempts; ++attempt) {
      char suffix[16];
      std::snprintf(suffix, sizeof suffix, "%08x", random());
      path_ = JoinPath(directory, std::string(".kelmor-") + suffix + ".tmp");
      Result<int> fd = files_.CreateExclusive(path_, mode);
      if (fd.ok()) {
        fd_ = fd.value;
        return;
      }
      if (fd.error != EEXIST) {
        RaiseFileFailure(files_, path_, fd.error, FileStep::kAccess);
      }
    }
    RaiseFileFailure(files_, path_, EEXIST, FileStep::kAccess);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (committed_) return;
    if (fd_ >= 0) files_.Close(fd_);
    files_.Remove(path_);
  }

  void Check(int error, FileStep step) {
    if (error != 0) RaiseFileFailure(files_, path_, error, step);
  }
  void WriteAll(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
      Result<std::size_t> n = files_.Write(fd_, bytes.data(), bytes.size());
      Check(n.ok() && n.value == 0 ? ENOSPC : n.error, FileStep::kWrite);
      bytes = bytes.subspan(n.value);
    }
  }
  void Close() {
    int error = files_.Close(fd_);
    fd_ = -1;
    Check(error, FileStep::kWrite);
  }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  void Commit() { committed_ = true; }

 private:
  FileStore& files_;
  std::string path_;
  int fd_ = -1;
  bool committed_ = false;
};

// Flushes the directory entry of a renamed file. A directory we may not open
// or whose file system cannot flush it is passed over: the file is saved.
void FlushDirectory(FileStore& files, const std::string& directory) {
  Result<int> fd = files.OpenDirectory(directory);
  if (!fd.ok()) return;
  int error = files.Sync(fd.value);
  files.Close(fd.value);
  if (error != 0 && error != EINVAL && error != ENOTSUP) {
    RaiseFileFailure(files, directory, error, FileStep::kWrite);
  }
}

}  // namespace

void ReplaceFile(FileStore& files, const std::string& path,
                 std::initializer_list<std::span<const std::uint8_t>> parts,
                 bool flush) {
  std::string target = FollowLinks(files, path);
  std::optional<mode_t> old_mode = ExistingMode(files, target);
  std::string directory = ParentDirectory(target);
  TempFile temp(files, directory, old_mode ? kPrivateMode : kNewFileMode);
  for (std::span<const std::uint8_t> part : parts) temp.WriteAll(part);
  if (old_mode) {
    temp.Check(files.SetMode(temp.fd(), *old_mode), FileStep::kAccess);
  }
  if (flush) temp.Check(files.Sync(temp.fd()), FileStep::kWrite);
  temp.Close();
  temp.Check(files.Rename(temp.path(), target), FileStep::kAccess);
  temp.Commit();
  if (flush) FlushDirectory(files, directory);
}

}  // namespace kelmor::storage
