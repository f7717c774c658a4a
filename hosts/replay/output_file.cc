// Opening replay outputs safely.
#include "hosts/replay/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "hosts/shared/quoting.h"

namespace kelmor::replay {

using shared::Event;
using shared::ParseError;
using shared::Snap;
using shared::TextDump;
namespace {

// The parts of a relative name, "." and empty parts left out.
std::vector<std::string> Parts(std::string_view name) {
  std::vector<std::string> parts;
  while (!name.empty()) {
    const std::size_t slash = name.find('/');
    std::string_view part = name.substr(0, slash);
    if (!part.empty() && part != ".") parts.emplace_back(part);
    name.remove_prefix(slash == std::string_view::npos ? name.size()
                                                       : slash + 1);
  }
  return parts;
}

std::optional<std::string> LexicalProblem(std::string_view name) {
  if (name.starts_with('/')) return "is an absolute path";
  if (name.ends_with('/')) return "names a directory";
  for (const std::string& part : Parts(name)) {
    if (part == "..") return "leaves the current directory";
  }
  if (Parts(name).empty()) return "names a directory";
  return std::nullopt;
}

// Closes a directory descriptor other than the current directory's.
void CloseDirectory(int fd) {
  if (fd != AT_FDCWD) close(fd);
}

[[noreturn]] void Fail(std::string_view name, const std::string& why) {
  throw std::runtime_error("cannot create " + shared::QuotedWord(name) + ": " +
                           why);
}

// Opens the directories on the way to the last part without following
// links; returns the last one's descriptor (AT_FDCWD for none).
int OpenParents(std::string_view name, const std::vector<std::string>& parts) {
  int dir = AT_FDCWD;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    int next = openat(dir, parts[i].c_str(),
                      O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int error = errno;
    CloseDirectory(dir);
    if (next < 0) {
      Fail(name, error == ELOOP
                     ? shared::QuotedWord(parts[i]) + " is a symbolic link"
                     : std::strerror(error));
    }
    dir = next;
  }
  return dir;
}

}  // namespace

std::optional<std::string> OutputProblem(std::string_view name) {
  if (std::optional<std::string> problem = LexicalProblem(name)) {
    return problem;
  }
  std::string path;
  const std::vector<std::string> parts = Parts(name);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    path += (i ? "/" : "") + parts[i];
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return std::nullopt;  // made later
    if (S_ISLNK(st.st_mode))
      return "goes through the symbolic link " + shared::QuotedWord(path);
    if (i + 1 == parts.size() && !S_ISREG(st.st_mode)) {
      return "is not a regular file";
    }
  }
  return std::nullopt;
}

std::optional<shared::ParseError> CheckOutput(const shared::Event& event) {
  const std::string* file = nullptr;
  const char* verb = "";
  if (const auto* snap = std::get_if<Snap>(&event.action)) {
    file = &snap->file, verb = "snap";
  } else if (const auto* text = std::get_if<TextDump>(&event.action)) {
    file = &text->file, verb = "text";
  }
  if (!file) return std::nullopt;
  if (std::optional<std::string> problem = OutputProblem(*file)) {
    return ParseError{event.line, std::string(verb) + " FILE " +
                                      shared::QuotedWord(*file) + " " +
                                      *problem};
  }
  return std::nullopt;
}

std::optional<shared::ParseError> CheckOutputs(
    const std::vector<shared::Event>& events) {
  for (const Event& event : events) {
    if (std::optional<ParseError> refused = CheckOutput(event)) return refused;
  }
  return std::nullopt;
}

OutputFile::OutputFile(const std::string& name) : name_(name) {
  if (std::optional<std::string> problem = LexicalProblem(name)) {
    Fail(name, *problem);
  }
  const std::vector<std::string> parts = Parts(name);
  const int dir = OpenParents(name, parts);
  fd_ = openat(
      dir, parts.back().c_str(),
      O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
      0666);
  const int error = errno;
  CloseDirectory(dir);
  if (fd_ < 0) {
    Fail(name, error == ELOOP   ? "it is a symbolic link"
               : error == ENXIO ? "it is not a regular file"
                                : std::strerror(error));
  }
  struct stat st {};
  std::string problem;
  if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    problem = "it is not a regular file";
  } else if (ftruncate(fd_, 0) != 0) {
    problem = std::strerror(errno);
  }
  if (!problem.empty()) {
    close(Release());
    Fail(name, problem);
  }
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) close(fd_);
}

int OutputFile::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

void OutputFile::WriteAndClose(std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = write(fd_, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      throw std::runtime_error("cannot write " + shared::QuotedWord(name_) +
                               ": " + std::strerror(n < 0 ? errno : ENOSPC));
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  const int fd = Release();
  if (close(fd) != 0) {
    throw std::runtime_error("cannot write " + shared::QuotedWord(name_) +
                             ": " + std::strerror(errno));
  }
}

}  // namespace kelmor::replay
