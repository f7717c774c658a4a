// The one writer of every file the programs make: the new contents go to a
// temporary file in the target's directory, unnamed while it is written where
// the file system allows, and are renamed over the target only when whole and
// checked, so a failed or interrupted write leaves the earlier file as it was
// and no partial file behind. A failure is said in one line naming the file
// asked for (through FileStore::Report) and raised by number.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "storage/file_store.h"

namespace kelmor::storage {

// What the writer does with a symbolic link at the target's name.
enum class LinkRule {
  // Followed and its target replaced, up to 40 links, and only where the
  // kernel would follow it for us: a link in a sticky world-writable
  // directory that belongs neither to us nor to the directory's owner is
  // refused (75) and left alone. The pictures' rule.
  kFollowAsKernel,
  // Refused (75): the name itself must be a regular file or free.
  kRefuse,
};

struct WriteRules {
  LinkRule links = LinkRule::kFollowAsKernel;
  // False: the name must be free, and a file that appears there meanwhile
  // is never replaced (EEXIST).
  bool replace = true;
  // The file and its directory reach the disk before Commit returns.
  bool flush = false;
};

// A file being written. An existing target keeps its permission bits, a new
// one gets 0666 less the umask. A target that is not a regular file, or whose
// bits allow us no writing, is refused (75) and left alone; so is one with
// more than one hard link only in that it is replaced, never written
// through. Failures are raised by number; until Commit the temporary file is
// removed on any failure and when the writer is dropped.
class FileWriter {
 public:
  // Checks the target and creates the temporary file; first clears the
  // directory of our stale temporary files (see FileStore::RemoveStale),
  // once a run.
  FileWriter(FileStore& files, std::string path, WriteRules rules = {});
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // Appends all of `bytes`.
  void Write(std::span<const std::uint8_t> bytes);
  void Write(std::string_view text);
  // Puts the file in the target's place.
  void Commit();

 private:
  class Temp;
  FileStore& files_;
  std::string asked_;  // the name the user gave, for messages
  std::string target_;
  WriteRules rules_;
  std::unique_ptr<Temp> temp_;
};

// Writes `parts` one after the other as the new contents of `path`, by the
// rules above; with `flush` they reach the disk first.
void ReplaceFile(FileStore& files, const std::string& path,
                 std::initializer_list<std::span<const std::uint8_t>> parts,
                 bool flush);

}  // namespace kelmor::storage
