// An input script read from its file as the replay plays it, a piece at a
// time, so that memory stays the same whatever the script's length. Only a
// regular file of at most kMaxScriptBytes is taken, opened without blocking.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "hosts/shared/script.h"

namespace kelmor::replay {

// The largest script taken: 4 GiB, more than a day of a 1,000 Hz mouse
// moving all the time (about 2.4 GB as the recorder writes it).
inline constexpr std::uint64_t kMaxScriptBytes = std::uint64_t{4} << 30;
// The longest line taken, line end included.
inline constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;

class ScriptFile {
 public:
  // The script at `path`, or why it is not taken (line 0): it cannot be
  // opened, is not a regular file (a directory, a pipe, a device: refused
  // before anything is read from it), or is larger than kMaxScriptBytes.
  static std::variant<ScriptFile, shared::ParseError> Open(
      const std::filesystem::path& path);

  ScriptFile(ScriptFile&& other) noexcept;
  ScriptFile& operator=(ScriptFile&&) = delete;
  ~ScriptFile();

  // The next event; nullopt at the end, and when a line is malformed or too
  // long or the file cannot be read, which error() then says.
  std::optional<shared::Event> Next();
  const std::optional<shared::ParseError>& error() const;
  // Back to the script's first line.
  void Rewind();

 private:
  explicit ScriptFile(int fd) : fd_(fd) {}
  // The next line without its LF, or nullopt at the end of the file.
  std::optional<std::string_view> NextLine();
  bool Fill();

  int fd_ = -1;
  std::string buffer_;
  std::size_t start_ = 0;  // the unread part of buffer_ begins here
  bool at_end_ = false;
  bool first_line_ = true;
  shared::LineParser parser_;
  std::optional<shared::ParseError> read_error_;
};

}  // namespace kelmor::replay
