// The file name rules on any name: upper-casing changes only a..z and is
// idempotent, the device and shipped-file tests do not depend on the case
// they are given, and a path splits into its directory and name and joins
// back. A rule added later (the typed save and load names, say) is one line
// in kRules and its include.
#include <cstdint>
#include <string>
#include <string_view>

#include "storage/file_names.h"

namespace kelmor::fuzz {
namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

void UpperCase(std::string_view name) {
  const std::string upper = storage::UpperCaseName(name);
  Require(upper.size() == name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    Require(upper[i] == (c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
  }
  Require(storage::UpperCaseName(upper) == upper);
}

void CaseBlind(std::string_view name) {
  const std::string upper = storage::UpperCaseName(name);
  Require(storage::IsDeviceName(name) == storage::IsDeviceName(upper));
  if (storage::IsShippedFile(name)) Require(name == upper);
}

void SplitAndJoin(std::string_view name) {
  const std::string path(name);
  const std::string directory = storage::ParentDirectory(path);
  Require(!directory.empty());
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return;
  const std::string joined =
      storage::JoinPath(directory, path.substr(slash + 1));
  // "a//b" has the directory "a/", which joins back as "a/b".
  if (!directory.ends_with('/')) Require(joined == path);
  Require(joined.starts_with(directory) &&
          joined.ends_with(path.substr(slash)));
}

constexpr void (*kRules[])(std::string_view) = {UpperCase, CaseBlind,
                                                SplitAndJoin};

}  // namespace
}  // namespace kelmor::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view name(reinterpret_cast<const char*>(data), size);
  for (auto rule : kelmor::fuzz::kRules) rule(name);
  return 0;
}
