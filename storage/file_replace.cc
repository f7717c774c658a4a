// The one file writer: atomic replacement through a temporary file.
#include "storage/file_replace.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/failure.h"
#include "storage/file_failures.h"
#include "storage/file_names.h"

namespace kelmor::storage {
namespace {

constexpr int kMaxLinkHops = 40;  // as many as the kernel follows
constexpr int kMaxTempAttempts = 100;
constexpr mode_t kNewFileMode = 0666;  // less the umask, as any new file
constexpr mode_t kPrivateMode = 0600;  // until the old file's bits are set
constexpr std::string_view kTempPrefix = ".kelmor-";
constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::size_t kTempRandomDigits = 8;
constexpr std::size_t kCopyChunk = 64 << 10;

// Says why the file may not be written and raises 75.
[[noreturn]] void Refuse(FileStore& files, const std::string& path,
                         const std::string& why) {
  files.ReportFailure(path, "write", why);
  throw platform::Failure(platform::kPathFileAccess);
}

// The caller's user and groups, asked of the store at most once a write.
class CallerOnce {
 public:
  explicit CallerOnce(FileStore& files) : files_(files) {}
  const Caller& get() {
    if (!caller_) caller_ = files_.CurrentCaller();
    return *caller_;
  }

 private:
  FileStore& files_;
  std::optional<Caller> caller_;
};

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
    Refuse(files, path,
           std::string(std::strerror(EACCES)) +
               " (a link of another user in a shared directory)");
  }
}

// The path a chain of symbolic links at `path` ends in.
std::string FollowLinks(FileStore& files, std::string path,
                        CallerOnce& caller) {
  const uid_t user = caller.get().user;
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
std::optional<mode_t> ExistingMode(FileStore& files, const std::string& path,
                                   const WriteRules& rules,
                                   CallerOnce& caller) {
  Result<FileInfo> info = rules.links == LinkRule::kRefuse
                              ? files.LinkStat(path)
                              : files.Stat(path);
  if (!info.ok()) {
    if (info.error == ENOENT) return std::nullopt;
    RaiseFileFailure(files, path, info.error, FileStep::kAccess);
  }
  if (!rules.replace) RaiseFileFailure(files, path, EEXIST, FileStep::kAccess);
  switch (info.value.kind) {
    case FileKind::kRegular:
      break;
    case FileKind::kSymlink:
      Refuse(files, path, "a symbolic link");
    case FileKind::kDirectory:
      Refuse(files, path, std::strerror(EISDIR));
    case FileKind::kOther:
      Refuse(files, path, "not a regular file");
  }
  if (!BitsAllowWriting(info.value, caller.get())) {
    Refuse(files, path, std::strerror(EACCES));
  }
  return info.value.mode;
}

// The errors by which a file system says it cannot make unnamed files.
bool NoUnnamedFiles(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// The errors by which linking says that an unnamed file cannot be given a
// name here (no /proc, a file system without such links), as opposed to a
// directory that takes no new name.
bool CannotLinkUnnamed(int error) {
  return error == ENOENT || error == EPERM || error == EOPNOTSUPP ||
         error == EXDEV || error == EINVAL || error == ENOSYS;
}

bool IsTempName(std::string_view name) {
  if (!name.starts_with(kTempPrefix) || !name.ends_with(kTempSuffix)) {
    return false;
  }
  name.remove_prefix(kTempPrefix.size());
  name.remove_suffix(kTempSuffix.size());
  return name.size() == kTempRandomDigits &&
         name.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// Removes what killed runs left in `directory`; whatever fails is left.
void RemoveStaleTemps(FileStore& files, const std::string& directory) {
  if (!files.FirstVisit(directory)) return;
  Result<std::vector<std::string>> names = files.ListDirectory(directory);
  if (!names.ok()) return;
  for (const std::string& name : names.value) {
    if (IsTempName(name)) files.RemoveStale(JoinPath(directory, name));
  }
}

}  // namespace

// A temporary file beside the target, locked while it is ours (so that no
// other run takes it for stale). It has no name while it is written where
// the file system allows, so that a crash leaves nothing behind; elsewhere,
// or where the unnamed file cannot be linked, it has a temporary name.
// Removed unless committed.
class FileWriter::Temp {
 public:
  Temp(FileStore& files, const std::string& directory, mode_t mode)
      : files_(files), directory_(directory), mode_(mode) {
    Result<int> fd = files_.CreateUnnamed(directory_, mode);
    if (fd.ok()) {
      Adopt(fd.value, {});
    } else if (NoUnnamedFiles(fd.error)) {
      CreateNamed();
    } else {
      Check(fd.error, FileStep::kAccess);
    }
  }
  Temp(const Temp&) = delete;
  Temp& operator=(const Temp&) = delete;
  ~Temp() {
    if (!committed_) {
      if (fd_ >= 0) files_.Close(fd_);
      if (!path_.empty()) files_.Remove(path_);
    }
    if (lock_fd_ >= 0) files_.Close(lock_fd_);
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
      size_ += n.value;
    }
  }
  // Gives the complete file a temporary name, when it has none yet; where
  // the unnamed file cannot be linked, its bytes go to a named one.
  void Name() {
    for (int attempt = 0; path_.empty() && attempt < kMaxTempAttempts;
         ++attempt) {
      std::string name = RandomName();
      int error = files_.LinkUnnamed(fd_, name);
      if (error == 0) path_ = name;
      if (CannotLinkUnnamed(error)) return CopyToNamed();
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
    std::snprintf(suffix, sizeof suffix, "%08x",
                  static_cast<unsigned>(files_.RandomNumber()));
    return JoinPath(directory_, std::string(kTempPrefix) + suffix +
                                    std::string(kTempSuffix));
  }
  void Adopt(int fd, std::string path) {
    fd_ = fd;
    path_ = std::move(path);
    if (lock_fd_ >= 0) files_.Close(lock_fd_);
    // Without a lock the file is still ours; only its age then keeps a
    // cleaning run away from it.
    Result<int> lock = files_.HoldLock(fd_);
    lock_fd_ = lock.ok() ? lock.value : -1;
  }
  void CreateNamed() {
    std::string name = RandomName();
    for (int attempt = 0; attempt < kMaxTempAttempts; ++attempt) {
      Result<int> fd = files_.CreateExclusive(name, mode_);
      if (fd.ok()) return Adopt(fd.value, name);
      if (fd.error != EEXIST) {
        RaiseFileFailure(files_, name, fd.error, FileStep::kAccess);
      }
      name = RandomName();
    }
    RaiseFileFailure(files_, name, EEXIST, FileStep::kAccess);
  }
  // Copies the unnamed file into a named one, which takes its place.
  void CopyToNamed() {
    const int unnamed = fd_;
    struct Closer {
      FileStore& files;
      int fd;
      ~Closer() { files.Close(fd); }
    } closer{files_, unnamed};
    fd_ = -1;
    CreateNamed();
    std::vector<std::uint8_t> chunk(kCopyChunk);
    const std::size_t size = size_;
    for (std::size_t done = 0; done < size;) {
      Result<std::size_t> n = files_.ReadAt(unnamed, chunk.data(), chunk.size(),
                                            static_cast<off_t>(done));
      Check(n.ok() && n.value == 0 ? EIO : n.error, FileStep::kWrite);
      WriteAll({chunk.data(), n.value});
      done += n.value;
    }
    size_ = size;
  }

  FileStore& files_;
  std::string directory_;
  mode_t mode_;
  std::string path_;  // empty while the file has no name
  int fd_ = -1;
  int lock_fd_ = -1;
  std::size_t size_ = 0;
  bool committed_ = false;
};

namespace {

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

FileWriter::FileWriter(FileStore& files, std::string path, WriteRules rules)
    : files_(files), asked_(std::move(path)), rules_(rules) {
  const ReportingAs reporting(files_, asked_, "write");
  CallerOnce caller(files_);
  target_ = rules_.links == LinkRule::kFollowAsKernel
                ? FollowLinks(files_, asked_, caller)
                : asked_;
  std::optional<mode_t> old_mode =
      ExistingMode(files_, target_, rules_, caller);
  const std::string directory = ParentDirectory(target_);
  RemoveStaleTemps(files_, directory);
  temp_ = std::make_unique<Temp>(files_, directory,
                                 old_mode ? kPrivateMode : kNewFileMode);
  if (old_mode) {
    temp_->Check(files_.SetMode(temp_->fd(), *old_mode), FileStep::kAccess);
  }
}

FileWriter::~FileWriter() = default;

void FileWriter::Write(std::span<const std::uint8_t> bytes) {
  const ReportingAs reporting(files_, asked_, "write");
  temp_->WriteAll(bytes);
}

void FileWriter::Write(std::string_view text) {
  Write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

void FileWriter::Commit() {
  const ReportingAs reporting(files_, asked_, "write");
  if (rules_.flush) temp_->Check(files_.Sync(temp_->fd()), FileStep::kWrite);
  temp_->Name();
  temp_->Close();
  temp_->Check(rules_.replace ? files_.Rename(temp_->path(), target_)
                              : files_.RenameNoReplace(temp_->path(), target_),
               FileStep::kAccess);
  temp_->Commit();
  temp_.reset();
  if (rules_.flush) FlushDirectory(files_, ParentDirectory(target_));
}

void ReplaceFile(FileStore& files, const std::string& path,
                 std::initializer_list<std::span<const std::uint8_t>> parts,
                 bool flush) {
  FileWriter writer(files, path, {LinkRule::kFollowAsKernel, true, flush});
  for (std::span<const std::uint8_t> part : parts) writer.Write(part);
  writer.Commit();
}

}  // namespace kelmor::storage
