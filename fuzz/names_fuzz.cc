// The file name rules on any name: upper-casing changes only a..z and is
// idempotent, the device and shipped-file tests do not depend on the case
// they are given, and a path splits into its directory and name and joins
// back; a typed picture name is refused with 5 or 64 or lives where its
// rules say: a relative name never leaves the current directory. A rule
// added later is one line in kRules and its include.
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

// A name starting at the root: a separator, after a drive letter or not.
bool FromTheRoot(std::string_view name) {
  if (name.size() >= 2 && name[1] == ':') name.remove_prefix(2);
  return !name.empty() && (name[0] == '/' || name[0] == '\\');
}

void PictureNames(std::string_view name) {
  const storage::PictureName picture = storage::CheckPictureName(name);
  Require(picture.failure == 0 || picture.failure == 5 ||
          picture.failure == 64);
  if (picture.failure != 0) return;
  const std::string& path = picture.path;
  Require(path.ends_with(".BSV"));
  for (char c : path) Require(static_cast<unsigned char>(c) >= 32);
  if (FromTheRoot(name)) return;
  Require(!path.starts_with('/'));
  Require(path != ".." && !path.starts_with("../") &&
          path.find("/../") == std::string::npos);
}

constexpr void (*kRules[])(std::string_view) = {UpperCase, CaseBlind,
                                                SplitAndJoin, PictureNames};

}  // namespace
}  // namespace kelmor::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view name(reinterpret_cast<const char*>(data), size);
  for (auto rule : kelmor::fuzz::kRules) rule(name);
  return 0;
}
