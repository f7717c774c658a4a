// A file store over the real file system that can fail a chosen call with a
// chosen error number, or write short, and logs every call it receives.
#pragma once

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "storage/file_store.h"

namespace kelmor::storage {

// Passes file operations on to a real PosixFileStore after giving a test the chance to make one of
// them fail. Each operation named in Call first goes through Begin, which logs it, counts it by
// kind and looks up a planned error; if there is one, the operation returns it and, except for
// Close, leaves the real store untouched. Plans are keyed by call number and are not used up, so
// they must be set before the call they name is made.
enum class Call {
  kOpenRead,
  kCreateExclusive,
  kCreateUnnamed,
  kLinkUnnamed,
  kOpenDirectory,
  kRead,
  kWrite,
  kClose,
  kSync,
  kSetMode,
  kRename,
  kRemove,
  kStat,
  kLinkStat,
  kStatOpen,
  kReadLink,
  kReadAt,
  kRenameNoReplace,
  kHoldLock,
  kListDirectory,
  kRemoveStale,
};

// Counts and log start at construction and are never reset, so every k is counted from there.
// Planning the same key twice keeps the later value.
class FaultFileStore : public FileStore {
 public:
  // The k-th call (from 1) of `call` fails with `error` and does nothing
  // (a failing close still releases the descriptor).
  void Fail(Call call, int k, int error) { faults_[{call, k}] = error; }
  // The k-th call of any kind (from 1) fails with `error`.
  void FailNth(int k, int error) { nth_faults_[k] = error; }
  // The k-th write writes at most `bytes` bytes.
  void WriteShort(int k, std::size_t bytes) { short_writes_[k] = bytes; }
  // Failed calls are in the log too. The call that FailNth numbers k is entry k - 1 here.
  const std::vector<Call>& log() const { return log_; }
  // Returns once the files replaced so far are closed.
  void FinishCloses() { real_.FinishCloses(); }
  // Includes calls that were made to fail. A kind not called yet has no entry and counts as 0.
  int count(Call call) const {
    auto it = counts_.find(call);
    return it == counts_.end() ? 0 : it->second;
  }
  // Replaces the real caller in CurrentCaller, unless its user is kNoUser.
  void set_caller(Caller caller) { caller_ = std::move(caller); }

  // Begin gives 0 for "go ahead", so the if both keeps and tests the error. A failure carries -1
  // in place of a descriptor, and the pattern repeats in the operations below.
  Result<int> OpenRead(const std::string& path) override {
    if (int e = Begin(Call::kOpenRead)) return {-1, e};
    return real_.OpenRead(path);
  }
  Result<int> CreateExclusive(const std::string& path, mode_t mode) override {
    if (int e = Begin(Call::kCreateExclusive)) return {-1, e};
    return real_.CreateExclusive(path, mode);
  }
  Result<int> CreateUnnamed(const std::string& directory,
                            mode_t mode) override {
    if (int e = Begin(Call::kCreateUnnamed)) return {-1, e};
    return real_.CreateUnnamed(directory, mode);
  }
  int LinkUnnamed(int fd, const std::string& path) override {
    if (int e = Begin(Call::kLinkUnnamed)) return e;
    return real_.LinkUnnamed(fd, path);
  }
  Result<int> OpenDirectory(const std::string& path) override {
    if (int e = Begin(Call::kOpenDirectory)) return {-1, e};
    return real_.OpenDirectory(path);
  }
  Result<std::size_t> Read(int fd, void* data, std::size_t size) override {
    if (int e = Begin(Call::kRead)) return {0, e};
    return real_.Read(fd, data, size);
  }
  Result<std::size_t> Write(int fd, const void* data,
                            std::size_t size) override {
    if (int e = Begin(Call::kWrite)) return {0, e};
    // Begin has already counted this write, so count gives its own number, from 1. After
    // WriteShort(2, 1000) a second write of 5000 bytes is cut to 1000, while one of 600 stays
    // whole. The caller sees success with fewer bytes than it asked for.
    auto it = short_writes_.find(count(Call::kWrite));
    if (it != short_writes_.end()) size = std::min(size, it->second);
    return real_.Write(fd, data, size);
  }
  int Close(int fd) override {
    // The error is held back until the real close has run; returning early as the other operations
    // do would leak the descriptor.
    int e = Begin(Call::kClose);
    int real = real_.Close(fd);
    return e ? e : real;
  }
  int Sync(int fd) override {
    if (int e = Begin(Call::kSync)) return e;
    return real_.Sync(fd);
  }
  int SetMode(int fd, mode_t mode) override {
    if (int e = Begin(Call::kSetMode)) return e;
    return real_.SetMode(fd, mode);
  }
  int Rename(const std::string& from, const std::string& to) override {
    if (int e = Begin(Call::kRename)) return e;
    return real_.Rename(from, to);
  }
  int Remove(const std::string& path) override {
    if (int e = Begin(Call::kRemove)) return e;
    return real_.Remove(path);
  }
  Result<std::size_t> ReadAt(int fd, void* data, std::size_t size,
                             off_t offset) override {
    if (int e = Begin(Call::kReadAt)) return {0, e};
    return real_.ReadAt(fd, data, size, offset);
  }
  int RenameNoReplace(const std::string& from, const std::string& to) override {
    if (int e = Begin(Call::kRenameNoReplace)) return e;
    return real_.RenameNoReplace(from, to);
  }
  Result<int> HoldLock(int fd) override {
    if (int e = Begin(Call::kHoldLock)) return {-1, e};
    return real_.HoldLock(fd);
  }
  Result<std::vector<std::string>> ListDirectory(
      const std::string& path) override {
    if (int e = Begin(Call::kListDirectory)) return {{}, e};
    return real_.ListDirectory(path);
  }
  int RemoveStale(const std::string& path) override {
    if (int e = Begin(Call::kRemoveStale)) return e;
    return real_.RemoveStale(path);
  }
  Result<FileInfo> Stat(const std::string& path) override {
    if (int e = Begin(Call::kStat)) return {{}, e};
    return real_.Stat(path);
  }
  Result<FileInfo> LinkStat(const std::string& path) override {
    if (int e = Begin(Call::kLinkStat)) return {{}, e};
    return real_.LinkStat(path);
  }
  Result<FileInfo> StatOpen(int fd) override {
    if (int e = Begin(Call::kStatOpen)) return {{}, e};
    return real_.StatOpen(fd);
  }
  Result<std::string> ReadLink(const std::string& path) override {
    if (int e = Begin(Call::kReadLink)) return {{}, e};
    return real_.ReadLink(path);
  }
  // Neither this nor Report goes through Begin, so they do not shift the numbers that FailNth
  // counts.
  Caller CurrentCaller() override {
    return caller_.user != kNoUser ? caller_ : real_.CurrentCaller();
  }
  void Report(const std::string& line) override { reports_.push_back(line); }
  // The lines reported for the user, in order.
  const std::vector<std::string>& reports() const { return reports_; }

 private:
  std::vector<std::string> reports_;
  // The value chown takes as "leave the owner unchanged", so it can stand for "no caller set".
  static constexpr uid_t kNoUser = static_cast<uid_t>(-1);

  // Logs the call; returns the error to fail it with, or 0.
  int Begin(Call call) {
    // Logging comes first, so that the log's size is this call's number, counted from 1.
    log_.push_back(call);
    int k = ++counts_[call];
    // A plan by overall number is looked up first and wins over one by kind.
    if (auto it = nth_faults_.find(static_cast<int>(log_.size()));
        it != nth_faults_.end()) {
      return it->second;
    }
    auto it = faults_.find({call, k});
    return it == faults_.end() ? 0 : it->second;
  }

  PosixFileStore real_;
  std::map<std::pair<Call, int>, int> faults_;
  std::map<int, int> nth_faults_;
  std::map<int, std::size_t> short_writes_;
  std::map<Call, int> counts_;
  std::vector<Call> log_;
  Caller caller_{kNoUser, {}};
};

}  // namespace kelmor::storage
