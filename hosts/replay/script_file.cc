// Reading an input script from its file while it plays.
#include "hosts/replay/script_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace kelmor::replay {
namespace {

// Turns a script file into events one at a time, with only a buffer of it in memory. Next takes a
// line from NextLine and hands it to the parser, and NextLine calls Fill when the buffer holds no
// complete line. The first read, length or parse error stops the reading until Rewind clears it. A
// line is a view into buffer_, so it has to be used before the next one is asked for.
constexpr std::size_t kChunk = 64 * 1024;

shared::ParseError Refusal(const std::string& message) {
  return shared::ParseError{0, message};
}

shared::ParseError SystemRefusal(const char* what) {
  return Refusal(std::string(what) + ": " + std::strerror(errno));
}

// What is wrong with a file of this kind and size as a script, if anything.
std::optional<shared::ParseError> KindProblem(const struct stat& info) {
  if (!S_ISREG(info.st_mode)) {
    return Refusal("not a regular file (a script is read from a file)");
  }
  if (static_cast<std::uint64_t>(info.st_size) > kMaxScriptBytes) {
    return Refusal("larger than 4 GiB, the most a script may be");
  }
  return std::nullopt;
}

}  // namespace

std::variant<ScriptFile, shared::ParseError> ScriptFile::Open(
    const std::filesystem::path& path) {
  struct stat info {};
  // Looks at the name before opening it, as opening a device can itself have effects.
  if (stat(path.c_str(), &info) != 0) return SystemRefusal("cannot open");
  if (std::optional<shared::ParseError> problem = KindProblem(info)) {
    return *problem;
  }
  // Checked again on what was opened: the name may have changed meanwhile.
  const int fd =
      open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return SystemRefusal("cannot open");
  // From here on the descriptor belongs to file, whose destructor closes it on the refusals below.
  ScriptFile file(fd);
  if (fstat(fd, &info) != 0) return SystemRefusal("cannot read");
  if (std::optional<shared::ParseError> problem = KindProblem(info)) {
    return *problem;
  }
  return file;
}

// The source is left with descriptor -1, so only the new object closes the file.
ScriptFile::ScriptFile(ScriptFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      buffer_(std::move(other.buffer_)),
      start_(other.start_),
      at_end_(other.at_end_),
      first_line_(other.first_line_),
      parser_(std::move(other.parser_)),
      read_error_(std::move(other.read_error_)) {}

ScriptFile::~ScriptFile() {
  if (fd_ >= 0) close(fd_);
}

const std::optional<shared::ParseError>& ScriptFile::error() const {
  return read_error_ ? read_error_ : parser_.error();
}

void ScriptFile::Rewind() {
  lseek(fd_, 0, SEEK_SET);
  buffer_.clear();
  start_ = 0;
  at_end_ = false;
  first_line_ = true;
  parser_ = shared::LineParser();
  read_error_.reset();
}

std::optional<shared::Event> ScriptFile::Next() {
  while (!error()) {
    std::optional<std::string_view> line = NextLine();
    if (!line) return std::nullopt;
    // The exchange clears the flag at the first line whether or not a mark is there, so the same
    // bytes on a later line reach the parser.
    if (std::exchange(first_line_, false) &&
        line->starts_with("\xEF\xBB\xBF")) {
      line->remove_prefix(3);  // UTF-8 mark
    }
    if (std::optional<shared::Event> event = parser_.Parse(*line)) {
      return event;
    }
  }
  return std::nullopt;
}

std::optional<std::string_view> ScriptFile::NextLine() {
  std::size_t searched = start_;
  for (;;) {
    const std::size_t end = buffer_.find('\n', searched);
    const std::size_t length =
        (end == std::string::npos ? buffer_.size() : end + 1) - start_;
    // Unread bytes count even before an LF is found, so a file without line ends is refused once
    // more than 1 MiB is held instead of filling memory.
    if (length > kMaxLineBytes) {
      read_error_ =
          shared::ParseError{parser_.lines() + 1, "line longer than 1 MiB"};
      return std::nullopt;
    }
    if (end != std::string::npos) {
      std::string_view line(buffer_.data() + start_, end - start_);
      start_ = end + 1;
      return line;
    }
    // Fill moves the unread bytes to the front, so this is where the new ones will begin: with 100
    // bytes held and start_ at 60, the search resumes at 40 and does not go over the old bytes
    // again.
    searched = buffer_.size() - start_;
    if (!Fill()) break;
  }
  // A last line without an LF is still returned, but not after a failed read, which may have cut
  // it short.
  if (read_error_ || start_ == buffer_.size()) return std::nullopt;
  std::string_view line(buffer_.data() + start_, buffer_.size() - start_);
  start_ = buffer_.size();
  return line;
}

// Moves the unread part to the front and reads the next piece after it;
// false at the end of the file or on a failed read.
bool ScriptFile::Fill() {
  if (at_end_) return false;
  buffer_.erase(0, start_);
  start_ = 0;
  const std::size_t kept = buffer_.size();
  buffer_.resize(kept + kChunk);
  ssize_t count = 0;
  do {
    count = read(fd_, buffer_.data() + kept, kChunk);
  } while (count < 0 && errno == EINTR);
  if (count < 0) read_error_ = SystemRefusal("cannot read");
  buffer_.resize(kept + (count > 0 ? static_cast<std::size_t>(count) : 0));
  if (count <= 0) {
    at_end_ = true;
    return false;
  }
  return true;
}

}  // namespace kelmor::replay
