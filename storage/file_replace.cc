// Atomic replacement of a file.
#include "storage/file_replace.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <random>

#include "platform/failure.h"
#include "storage/file_failures.h"
#include "storage/file_names.h"

namespace kelmor::storage {
namespace {

constexpr int kMaxLinkHops = 40;  // as many as the kernel follows
constexpr int kMaxTempAttempts = 100;
constexpr mode_t kNewFileMode = 0666;  // less the umask, as any new file
constexpr mode_t kPrivateMode = 0600;  // until the old file's bits are set

// Refuses (75) a link that the kernel's protected-symlink rule would not
// follow for `user`: one in a sticky, world-writable directory, owned neither
// by the user nor by the directory's owner.
void RequireTrustedLink(FileStore& files, const std::string& path,
                        const FileInfo& link, uid_t user) {
  if (link.owner == user) return;
  const std::string directory = ParentDirectory(path);
  Result<FileInfo> info = files.Stat(directory);
  if (!info.ok()) {
    RaiseFileFailure(files, directory, info.error, FileStep::kAccess);
  }
  const bool shared =
      (info.value.mode & S_ISVTX) && (info.value.mode & S_IWOTH);
  if (shared && info.value.owner != link.owner) {
    throw platform::Failure(platform::kPathFileAccess);
  }
}

// The path a chain of symbolic links at `path` ends in.
std::string FollowLinks(FileStore& files, std::string path) {
  const uid_t user = files.CurrentCaller().user;
  for (int hop = 0;; ++hop) {
    Result<FileInfo> link = files.LinkStat(path);
    if (!link.ok()) {
      if (link.error == ENOENT) return path;
      RaiseFileFailure(files, path, link.error, FileStep::kAccess);
    }
    if (link.value.kind != FileKind::kSymlink) return path;
    if (hop == kMaxLinkHops) {
      RaiseFileFailure(files, path, ELOOP, FileStep::kAccess);
    }
    RequireTrustedLink(files, path, link.value, user);
    Result<std::string> target = files.ReadLink(path);
    if (!target.ok()) {
      RaiseFileFailure(files, path, target.error, FileStep::kAccess);
    }
    path = JoinPath(ParentDirectory(path), target.value);
  }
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

// The errors by which a file system says it cannot make unnamed files.
bool NoUnnamedFiles(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// A temporary file beside the target. It has no name while it is written
// where the file system allows, so that a crash leaves nothing behind;
// elsewhere it is created under a temporary name. Removed unless committed.
class TempFile {
 public:
  TempFile(FileStore& files, const std::string& directory, mode_t mode)
      : files_(files), directory_(directory) {
    std::string name = RandomName();
    Result<int> fd = files_.CreateUnnamed(directory_, mode);
    if (fd.ok()) {
      fd_ = fd.value;
      return;
    }
    if (!NoUnnamedFiles(fd.error)) {
      RaiseFileFailure(files_, name, fd.error, FileStep::kAccess);
    }
    for (int attempt = 0; attempt < kMaxTempAttempts; ++attempt) {
      fd = files_.CreateExclusive(name, mode);
      if (fd.ok()) {
        fd_ = fd.value;
        path_ = name;
        return;
      }
      if (fd.error != EEXIST) {
        RaiseFileFailure(files_, name, fd.error, FileStep::kAccess);
      }
      name = RandomName();
    }
    RaiseFileFailure(files_, name, EEXIST, FileStep::kAccess);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (committed_) return;
    if (fd_ >= 0) files_.Close(fd_);
    if (!path_.empty()) files_.Remove(path_);
  }

  void Check(int error, FileStep step) {
    if (error != 0) {
      // An unnamed file's failures are looked up in its directory.
      RaiseFileFailure(files_,
                       path_.empty() ? JoinPath(directory_, ".") : path_, error,
                       step);
    }
  }
  void WriteAll(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
      Result<std::size_t> n = files_.Write(fd_, bytes.data(), bytes.size());
      Check(n.ok() && n.value == 0 ? ENOSPC : n.error, FileStep::kWrite);
      bytes = bytes.subspan(n.value);
    }
  }
  // Gives the complete file a temporary name, when it has none yet.
  void Name() {
    for (int attempt = 0; path_.empty() && attempt < kMaxTempAttempts;
         ++attempt) {
      std::string name = RandomName();
      int error = files_.LinkUnnamed(fd_, name);
      if (error == 0) path_ = name;
      if (error != 0 && error != EEXIST) Check(error, FileStep::kAccess);
    }
    if (path_.empty()) Check(EEXIST, FileStep::kAccess);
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
  std::string RandomName() {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", random_());
    return JoinPath(directory_, std::string(".kelmor-") + suffix + ".tmp");
  }

  FileStore& files_;
  std::string directory_;
  std::random_device random_;
  std::string path_;  // empty while the file has no name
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
  temp.Name();
  temp.Close();
  temp.Check(files.Rename(temp.path(), target), FileStep::kAccess);
  temp.Commit();
  if (flush) FlushDirectory(files, directory);
}

}  // namespace kelmor::storage
