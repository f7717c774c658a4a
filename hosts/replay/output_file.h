// Where a replay may write its snapshots and text dumps: a plain relative
// name below the directory the replay runs in, never through a symbolic
// link, only ever a regular file, opened without blocking. A script passed
// round with a bug report therefore cannot write elsewhere, nor hang on a
// pipe.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/shared/script.h"

namespace kelmor::replay {

// What is wrong with `name` as an output, checked before the run: an
// absolute name, a `..` part, a name ending in `/`, a symbolic link on the
// way, or something other than a regular file at the name. nullopt when
// the name may be written.
std::optional<std::string> OutputProblem(std::string_view name);

// The refusal of `event`'s line when it is a `snap` or `text` whose file may
// not be written.
std::optional<shared::ParseError> CheckOutput(const shared::Event& event);

// The first `snap` or `text` of `events` whose file may not be written, as a
// refusal of its line.
std::optional<shared::ParseError> CheckOutputs(
    const std::vector<shared::Event>& events);

// A file opened for writing by the rules above, checked again as it is
// opened, and emptied; closed when it goes out of scope. Throws
// std::runtime_error naming the file when it may not or cannot be opened.
class OutputFile {
 public:
  explicit OutputFile(const std::string& name);
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  int fd() const { return fd_; }
  // Gives up the descriptor, still open, to the caller.
  int Release();
  // Writes all of `data` and closes the file; throws when either fails.
  void WriteAndClose(std::string_view data);

 private:
  std::string name_;
  int fd_ = -1;
};

}  // namespace kelmor::replay
