// A file store in memory, for fuzzing the picture files without touching the
// disk: regular files by name in one directory, nothing else.
#pragma once

#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "storage/file_store.h"

namespace kelmor::fuzz {

// Serves the file store calls from two maps: files holds contents by name, open_ holds the
// descriptors. A descriptor with a path looks the bytes up in files on each call, so it sees what
// others wrote there; an unnamed one carries its own data until LinkUnnamed copies that into files
// and gives it the path. Failures are returned as errno numbers, alone or beside a value, with 0
// for success. Modes passed in and directory arguments are ignored.
class MemoryFileStore : public storage::FileStore {
 public:
  using Bytes = std::vector<std::uint8_t>;

  std::map<std::string, Bytes> files;

  storage::Result<int> OpenRead(const std::string& path) override {
    // Tested with count because files[path] would create the missing file.
    if (!files.count(path)) return {-1, ENOENT};
    return Open(path, true);
  }
  storage::Result<int> CreateExclusive(const std::string& path,
                                       mode_t) override {
    if (files.count(path)) return {-1, EEXIST};
    // The subscript alone creates the entry, so the empty file exists before the first write.
    files[path];
    return Open(path, false);
  }
  storage::Result<int> CreateUnnamed(const std::string&, mode_t) override {
    return Open("", false);
  }
  int LinkUnnamed(int fd, const std::string& path) override {
    if (files.count(path)) return EEXIST;
    files[path] = open_[fd].data;
    // From here on, writes through fd go to the named file and no longer to data.
    open_[fd].path = path;
    return 0;
  }
  storage::Result<int> OpenDirectory(const std::string&) override {
    return Open("", true);
  }
  storage::Result<std::size_t> Read(int fd, void* data,
                                    std::size_t size) override {
    OpenFile& file = open_[fd];
    const Bytes& bytes = files[file.path];
    // A 10-byte file read 8 bytes at a time gives 8, then 2, then 0 for the end.
    const std::size_t n = std::min(size, bytes.size() - file.at);
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (n) std::memcpy(data, bytes.data() + file.at, n);
    file.at += n;
    return {n, 0};
  }
  storage::Result<std::size_t> Write(int fd, const void* data,
                                     std::size_t size) override {
    OpenFile& file = open_[fd];
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    Bytes& target = file.path.empty() ? file.data : files[file.path];
    // Writes append whatever the read position is; at belongs to Read alone.
    target.insert(target.end(), bytes, bytes + size);
    return {size, 0};
  }
  // erase returns how many entries went, so closing the same fd twice gives EBADF the second time.
  int Close(int fd) override { return open_.erase(fd) ? 0 : EBADF; }
  int Sync(int) override { return 0; }
  int SetMode(int, mode_t) override { return 0; }
  int Rename(const std::string& from, const std::string& to) override {
    if (!files.count(from)) return ENOENT;
    files[to] = std::move(files[from]);
    files.erase(from);
    return 0;
  }
  int Remove(const std::string& path) override {
    return files.erase(path) ? 0 : ENOENT;
  }
  storage::Result<std::size_t> ReadAt(int fd, void* data, std::size_t size,
                                      off_t offset) override {
    OpenFile& file = open_[fd];
    const Bytes& bytes = file.path.empty() ? file.data : files[file.path];
    // An offset past the end is cut to the size, so nothing is read: with 10 bytes, offset 8 and
    // size 4 give 2 bytes, offset 12 gives none. The position in at does not move.
    const auto at = std::min(bytes.size(), static_cast<std::size_t>(offset));
    const std::size_t n = std::min(size, bytes.size() - at);
    if (n) std::memcpy(data, bytes.data() + at, n);
    return {n, 0};
  }
  int RenameNoReplace(const std::string& from, const std::string& to) override {
    return files.count(to) ? EEXIST : Rename(from, to);
  }
  // The lock is granted each time as a new descriptor, which counts in open_count until it is
  // closed.
  storage::Result<int> HoldLock(int) override { return Open("", true); }
  storage::Result<std::vector<std::string>> ListDirectory(
      const std::string&) override {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files) names.push_back(name);
    return {names, 0};
  }
  int RemoveStale(const std::string&) override { return EBUSY; }
  storage::Result<storage::FileInfo> Stat(const std::string& path) override {
    if (path == ".") return {{storage::FileKind::kDirectory, 0755, 0, 0, 2}, 0};
    if (!files.count(path)) return {{}, ENOENT};
    return {{storage::FileKind::kRegular, 0644, 0, 0, 1}, 0};
  }
  storage::Result<storage::FileInfo> LinkStat(
      const std::string& path) override {
    return Stat(path);
  }
  storage::Result<storage::FileInfo> StatOpen(int fd) override {
    // A descriptor without a path reports as the directory, which is what OpenDirectory hands out.
    return Stat(open_[fd].path.empty() ? "." : open_[fd].path);
  }
  storage::Result<std::string> ReadLink(const std::string&) override {
    return {{}, EINVAL};
  }
  storage::Caller CurrentCaller() override { return {}; }

  // Descriptors still open: a save or load must leave none.
  std::size_t open_count() const { return open_.size(); }

 private:
  struct OpenFile {
    std::string path;  // empty while unnamed
    Bytes data;        // the contents of an unnamed file
    std::size_t at = 0;
  };
  storage::Result<int> Open(const std::string& path, bool) {
    // Numbers only go up, so a closed descriptor's number is not handed out again.
    const int fd = next_fd_++;
    open_[fd] = OpenFile{path, {}, 0};
    return {fd, 0};
  }

  std::map<int, OpenFile> open_;
  int next_fd_ = 3;
};

}  // namespace kelmor::fuzz
