// Writing replay outputs safely.
#include "hosts/replay/output_file.h"

#include <sys/stat.h>

#include <stdexcept>

#include "platform/failure.h"
#include "platform/quoting.h"
#include "storage/file_replace.h"

namespace kelmor::replay {

using platform::Quoted;
using shared::Event;
using shared::ParseError;
using shared::Snap;
using shared::TextDump;
namespace {

// The parts of a relative name, "." and empty parts left out.
std::vector<std::string> Parts(std::string_view name) {
  // For a//./b the loop cuts off a, an empty part, . and b, and keeps a and b.
  std::vector<std::string> parts;
  while (!name.empty()) {
    const std::size_t slash = name.find('/');
    std::string_view part = name.substr(0, slash);
    if (!part.empty() && part != ".") parts.emplace_back(part);
    // The last part has no slash after it. There slash + 1 would wrap round to 0 and the loop
    // would never end, so the whole rest is dropped.
    name.remove_prefix(slash == std::string_view::npos ? name.size()
                                                       : slash + 1);
  }
  return parts;
}

// Judges the name by its text alone, without touching the disk. Each answer is worded to follow
// the quoted name in a message, as CheckOutput and WriteOutput use it.
std::optional<std::string> LexicalProblem(std::string_view name) {
  if (name.starts_with('/')) return "is an absolute path";
  if (name.ends_with('/')) return "names a directory";
  if (platform::HasUnsafeCharacters(name)) {
    return "holds a control character or a bidirectional control";
  }
  for (const std::string& part : Parts(name)) {
    if (part == "..") return "leaves the current directory";
  }
  // Reached by an empty name and by names such as . that have no part left.
  if (Parts(name).empty()) return "names a directory";
  return std::nullopt;
}

}  // namespace

// The text is checked first, so the walk meets only relative names without a .. part. It then
// looks at each leading path in turn: out/a.png is tested as out and then as out/a.png.
std::optional<std::string> OutputProblem(std::string_view name) {
  if (std::optional<std::string> problem = LexicalProblem(name)) {
    return problem;
  }
  std::string path;
  const std::vector<std::string> parts = Parts(name);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    path += (i ? "/" : "") + parts[i];
    struct stat st {};
    // lstat looks at a link itself, where stat would report its target and hide the link.
    if (lstat(path.c_str(), &st) != 0) return std::nullopt;  // made later
    if (S_ISLNK(st.st_mode))
      return "goes through the symbolic link " + Quoted(path);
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
    return ParseError{event.line, std::string(verb) + " FILE " + Quoted(*file) +
                                      " " + *problem};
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

void WriteOutput(storage::FileStore& files, const std::string& name,
                 std::span<const std::uint8_t> bytes) {
  // The disk may have changed since the check before the run, for instance by a link put at the
  // name.
  if (std::optional<std::string> problem = OutputProblem(name)) {
    throw std::runtime_error(Quoted(name) + " " + *problem);
  }
  try {
    storage::FileWriter writer(files, name,
                               {storage::LinkRule::kRefuse, true, false});
    writer.Write(bytes);
    writer.Commit();
  } catch (const platform::Failure& failure) {
    // The store's own report is preferred, and the failure number serves only when there is none.
    // Either way the caller gets a std::runtime_error, which ScriptHost::Apply catches to add the
    // script's line number.
    std::string report = files.TakeReport();
    throw std::runtime_error(!report.empty()
                                 ? report
                                 : Quoted(name) + ": cannot write (failure " +
                                       std::to_string(failure.number()) + ")");
  }
}

}  // namespace kelmor::replay
