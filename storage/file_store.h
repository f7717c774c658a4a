// The file-system seam: the few calls picture files make, each reporting a
// platform error number instead of raising, so that the failure table is
// applied in one place and tests can inject faults.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/quoting.h"
#include "storage/store_thread.h"

namespace kelmor::storage {

enum class FileKind { kRegular, kDirectory, kSymlink, kOther };

struct FileInfo {
  FileKind kind = FileKind::kRegular;
  mode_t mode = 0;  // permission bits (07777)
  uid_t owner = 0;
  gid_t group = 0;
  nlink_t links = 1;  // 0 for a directory that has been removed
};

// The user and groups whose permission bits apply to us.
struct Caller {
  uid_t user = 0;
  std::vector<gid_t> groups;
};

// A value, or the platform error number that prevented it (error != 0).
template <typename T>
struct Result {
  T value{};
  int error = 0;
  bool ok() const { return error == 0; }
};

class FileStore {
 public:
  virtual ~FileStore() = default;

  // Opens for reading without blocking on a pipe or taking a terminal.
  virtual Result<int> OpenRead(const std::string& path) = 0;
  // Creates a new file for writing; fails with EEXIST if the name is taken.
  // The mode is masked by the process's umask.
  virtual Result<int> CreateExclusive(const std::string& path, mode_t mode) = 0;
  // Creates a file without a name in `directory`, for reading and writing
  // (so that its bytes can be copied when it cannot be linked); EOPNOTSUPP
  // (or EISDIR, EINVAL on older systems) where the file system cannot.
  virtual Result<int> CreateUnnamed(const std::string& directory,
                                    mode_t mode) = 0;
  // Gives the unnamed file open at `fd` the name `path`; EEXIST if taken.
  virtual int LinkUnnamed(int fd, const std::string& path) = 0;
  virtual Result<int> OpenDirectory(const std::string& path) = 0;
  // At most `size` bytes; 0 at the end of the file.
  virtual Result<std::size_t> Read(int fd, void* data, std::size_t size) = 0;
  // At most `size` bytes from `offset` on, leaving the file offset alone.
  virtual Result<std::size_t> ReadAt(int fd, void* data, std::size_t size,
                                     off_t offset) = 0;
  // At most `size` bytes; may write fewer.
  virtual Result<std::size_t> Write(int fd, const void* data,
                                    std::size_t size) = 0;
  // The calls below return 0 or an error number.
  virtual int Close(int fd) = 0;
  virtual int Sync(int fd) = 0;
  virtual int SetMode(int fd, mode_t mode) = 0;
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  // Renames `from` to `to` unless `to` exists (EEXIST).
  virtual int RenameNoReplace(const std::string& from,
                              const std::string& to) = 0;
  virtual int Remove(const std::string& path) = 0;
  // A second descriptor of the file open at `fd` that holds an exclusive
  // lock on it (flock) until it is closed: the mark of a temporary file
  // still being written.
  virtual Result<int> HoldLock(int fd) = 0;
  // The names in a directory, without "." and "..".
  virtual Result<std::vector<std::string>> ListDirectory(
      const std::string& path) = 0;
  // Removes `path` when it is a regular file of ours, unwritten for a minute,
  // that no descriptor holds a lock on (EBUSY otherwise): a temporary file
  // left by a program that was killed. The minute covers the instant between
  // creating a named temporary file and locking it.
  virtual int RemoveStale(const std::string& path) = 0;

  // Follows symbolic links.
  virtual Result<FileInfo> Stat(const std::string& path) = 0;
  // Describes a symbolic link itself.
  virtual Result<FileInfo> LinkStat(const std::string& path) = 0;
  virtual Result<FileInfo> StatOpen(int fd) = 0;
  virtual Result<std::string> ReadLink(const std::string& path) = 0;
  virtual Caller CurrentCaller() = 0;
  // Tells the user, beside the program's own message, what went wrong with a
  // file: one line such as "OOPS.BSV: cannot write: Read-only file system".
  virtual void Report(const std::string& line) { (void)line; }
  // Report() of "NAME: cannot OPERATION: DETAIL", NAME and OPERATION being
  // `path` and `operation` or, while a ReportingAs is alive, what it gives
  // (the file a temporary one will replace, and what is done to it). A name
  // that is not plain printable text is shown quoted and escaped.
  void ReportFailure(const std::string& path, const std::string& operation,
                     const std::string& detail) {
    Say(platform::ShownName(reporting_as_.empty() ? path : reporting_as_) +
        ": cannot " +
        (reporting_as_.empty() ? operation : reporting_operation_) + ": " +
        detail);
  }
  // Report() of "NAME: DETAIL".
  void ReportProblem(const std::string& name, const std::string& detail) {
    Say(platform::ShownName(name) + ": " + detail);
  }
  // The last line reported, emptied: for a caller that says it itself.
  std::string TakeReport() { return std::exchange(last_report_, {}); }
  // True the first time it is asked for `directory`: the writer clears a
  // directory of stale temporary files once a run.
  bool FirstVisit(const std::string& directory) {
    return visited_.insert(directory).second;
  }
  // A random number for a temporary file's name. The source is set up once
  // a store (tens of microseconds, asking the processor what it offers).
  std::uint32_t RandomNumber() {
    if (!random_) random_ = std::make_shared<std::random_device>();
    return static_cast<std::uint32_t>((*random_)());
  }

 private:
  friend class ReportingAs;
  std::string reporting_as_;
  std::string reporting_operation_;
  void Say(std::string line) {
    Report(line);
    last_report_ = std::move(line);
  }

  std::set<std::string> visited_;
  std::string last_report_;
  std::shared_ptr<std::random_device> random_;  // shared by copies
};

// While alive, failures on `files` are reported as failures to do
// `operation` to `name`; an enclosing one (the caller's) takes precedence.
class ReportingAs {
 public:
  ReportingAs(FileStore& files, std::string name, std::string operation)
      : files_(files), outer_(!files.reporting_as_.empty()) {
    if (outer_) return;
    files_.reporting_as_ = std::move(name);
    files_.reporting_operation_ = std::move(operation);
  }
  ~ReportingAs() {
    if (!outer_) files_.reporting_as_.clear();
  }
  ReportingAs(const ReportingAs&) = delete;
  ReportingAs& operator=(const ReportingAs&) = delete;

 private:
  FileStore& files_;
  bool outer_;
};

// The real file system through POSIX calls; interrupted calls are retried.
class PosixFileStore : public FileStore {
 public:
  // Reports are said under the running program's name.
  explicit PosixFileStore(std::string program = "kelmor")
      : program_(std::move(program)) {}

  Result<int> OpenRead(const std::string& path) override;
  Result<int> CreateExclusive(const std::string& path, mode_t mode) override;
  Result<int> CreateUnnamed(const std::string& directory, mode_t mode) override;
  int LinkUnnamed(int fd, const std::string& path) override;
  Result<int> OpenDirectory(const std::string& path) override;
  Result<std::size_t> Read(int fd, void* data, std::size_t size) override;
  Result<std::size_t> Write(int fd, const void* data,
                            std::size_t size) override;
  int Close(int fd) override;
  int Sync(int fd) override;
  int SetMode(int fd, mode_t mode) override;
  int Rename(const std::string& from, const std::string& to) override;
  int Remove(const std::string& path) override;
  Result<std::size_t> ReadAt(int fd, void* data, std::size_t size,
                             off_t offset) override;
  int RenameNoReplace(const std::string& from, const std::string& to) override;
  Result<int> HoldLock(int fd) override;
  Result<std::vector<std::string>> ListDirectory(
      const std::string& path) override;
  int RemoveStale(const std::string& path) override;
  Result<FileInfo> Stat(const std::string& path) override;
  Result<FileInfo> LinkStat(const std::string& path) override;
  Result<FileInfo> StatOpen(int fd) override;
  Result<std::string> ReadLink(const std::string& path) override;
  Caller CurrentCaller() override;
  // On standard error, after the program's name and ": ".
  void Report(const std::string& line) override;
  // Returns once every file Rename replaced is closed (and the files kept
  // ready are made).
  void FinishCloses() { thread_->Finish(); }
  // From now on the store keeps unnamed files ready in the directory it
  // last made one in (see StoreThread), for a program that writes the same
  // files again and again: its undo and scratch pictures.
  void KeepUnnamedFilesReady() { keep_ready_ = StoreThread::kCanKeepSpares; }

 private:
  void NoteLinkedSize(int fd);

  std::string program_;
  bool links_by_descriptor_ = true;  // until the kernel refuses it
  bool keep_ready_ = false;
  off_t last_linked_size_ = 0;  // of the unnamed file linked last
  // The files kept ready that have been handed out with blocks reserved in
  // them (a few at a time), with the bytes reserved.
  std::vector<SpareFile> reserved_;
  SpareFile* Reserved(int fd);
  // Takes the files that Rename replaced (see there) and keeps files ready.
  std::unique_ptr<StoreThread> thread_ = std::make_unique<StoreThread>();
};

// The real file system, saying nothing itself: the caller says the last
// report (TakeReport) in a line of its own.
class QuietFileStore : public PosixFileStore {
 public:
  void Report(const std::string&) override {}
};

}  // namespace kelmor::storage
