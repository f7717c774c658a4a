// File name rules.
#include "storage/file_names.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "platform/cp437.h"
#include "platform/failure.h"

namespace kelmor::storage {
namespace {

// Turns a typed picture name into a platform path and decides where files are looked up.
// CheckPictureName drives most of the helpers: the name is upper-cased with its extension, tested
// as a device, checked character by character, stripped of its drive, split at separators, and
// rebuilt with "/" once its directories are resolved. The split parts are views into that one
// upper-cased string, so it must outlive them. The lookup and path functions at the end work
// separately, and only LocatePicture touches the file system, through FileStore::Stat.
constexpr std::array<std::string_view, 9> kDeviceNames = {
    "KYBD", "SCRN", "CONS", "COM1", "COM2", "LPT1", "LPT2", "LPT3", "PIPE"};

// Refused anywhere in a picture name, with the characters below 32.
constexpr std::string_view kForbiddenCharacters = "\"+,;<=>[]|*?";
constexpr std::string_view kPictureExtension = ".BSV";
constexpr std::size_t kMaxLastPart = 8;

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Matches capitals only, so the name must already be upper-cased; "1:X" has no drive and its colon
// is then refused.
bool HasDrive(std::string_view name) {
  return name.size() >= 2 && name[0] >= 'A' && name[0] <= 'Z' && name[1] == ':';
}

bool CharactersAllowed(std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    // Unsigned, so that bytes from 128 up don't turn negative and fail the test for control
    // characters.
    auto code = static_cast<unsigned char>(name[i]);
    if (code < 32 || kForbiddenCharacters.find(name[i]) != name.npos) {
      return false;
    }
    if (name[i] == ':' && !(i == 1 && HasDrive(name))) return false;
  }
  return true;
}

// "." and "..", or a name that neither starts with a dot nor holds two.
bool IsDirectoryPart(std::string_view part) {
  // Tested first, since the leading-dot rule below would refuse both.
  if (part == "." || part == "..") return true;
  return !part.starts_with('.') &&
         std::count(part.begin(), part.end(), '.') < 2;
}

// The parts between separators; an empty part where two meet or at the start.
std::vector<std::string_view> SplitParts(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // Runs one step past the end to push the final part, so the result always holds at least one
  // part, even for an empty path.
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || IsSeparator(path[i])) {
      parts.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// The last part, ".BSV" included: one to eight characters and no dot before
// the ".BSV".
bool LastPartAllowed(std::string_view last) {
  // The subtraction can't wrap: the extension was appended to the whole name and holds no
  // separator, so the last part always ends with it.
  std::string_view stem =
      last.substr(0, last.size() - kPictureExtension.size());
  return !stem.empty() && stem.size() <= kMaxLastPart &&
         stem.find('.') == stem.npos;
}

// The directories that the parts lead through, "." and ".." taken within the
// name; nothing when a part is refused or ".." leads above the start.
std::optional<std::vector<std::string_view>> ResolveDirectories(
    const std::vector<std::string_view>& parts) {
  std::vector<std::string_view> directories;
  for (std::string_view part : parts) {
    if (part.empty() || part == ".") continue;
    // A bad part is refused even if a later ".." would have removed it.
    if (!IsDirectoryPart(part)) return std::nullopt;
    if (part != "..") {
      directories.push_back(part);
    } else if (directories.empty()) {
      // Holds after a leading separator too: "\..\X" is refused, while "A\..\X" pushes A, pops it
      // and leaves no directories.
      return std::nullopt;
    } else {
      directories.pop_back();
    }
  }
  return directories;
}

// A part as this platform's file names spell it: code page 437 in UTF-8.
std::string PlatformSpelling(std::string_view part) {
  std::string spelled;
  for (char c : part) {
    auto code = static_cast<std::uint8_t>(c);
    spelled += code < 128
                   ? std::string(1, c)
                   : platform::EncodeUtf8(platform::Cp437ToUnicode(code));
  }
  return spelled;
}

}  // namespace

std::string UpperCaseName(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

bool IsDeviceName(std::string_view name) {
  if (name.size() < 5 || name[4] != ':') return false;
  std::string device = UpperCaseName(name.substr(0, 4));
  return std::find(kDeviceNames.begin(), kDeviceNames.end(), device) !=
         kDeviceNames.end();
}

PictureName CheckPictureName(std::string_view file_name) {
  std::string name = UpperCaseName(std::string(file_name) + ".bsv");
  // Must precede the character check, which would refuse the colon in "COM1:.BSV" with the other
  // failure number. Plain "COM1" has no colon and passes as an ordinary file.
  if (IsDeviceName(name)) return {platform::kIllegalCall, ""};
  const PictureName refused{platform::kBadFileName, ""};
  if (!CharactersAllowed(name)) return refused;
  std::string_view rest = std::string_view(name).substr(HasDrive(name) ? 2 : 0);
  std::vector<std::string_view> parts = SplitParts(rest);
  std::string_view last = parts.back();
  parts.pop_back();
  std::optional<std::vector<std::string_view>> directories =
      ResolveDirectories(parts);
  if (!LastPartAllowed(last) || !directories) return refused;
  // Restores the root that ResolveDirectories dropped as an empty part; `rest` holds at least
  // ".BSV", so index 0 exists. "A:\DIR\..\PIC" ends as "/PIC.BSV".
  std::string path = IsSeparator(rest[0]) ? "/" : "";
  for (std::string_view part : *directories) {
    path += PlatformSpelling(part) + "/";
  }
  return {0, path + PlatformSpelling(last)};
}

bool IsShippedFile(std::string_view name) {
  if (name == "TOOL.ICO") return true;
  // Twelve is 7 for DEFAULT, 1 for the digit and 4 for ".PAL"; testing it first keeps name[7] in
  // range.
  return name.size() == 12 && name.starts_with("DEFAULT") &&
         IsHexDigit(name[7]) && name.ends_with(".PAL");
}

std::string LocatePicture(FileStore& files, const std::string& name,
                          const std::vector<std::string>& data_dirs) {
  // Names that aren't shipped return without a Stat.
  if (!IsShippedFile(name) || files.Stat(name).ok()) return name;
  for (const std::string& directory : data_dirs) {
    std::string path = JoinPath(directory, name);
    if (files.Stat(path).ok()) return path;
  }
  return name;
}

std::string ParentDirectory(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  // Without this case, "/X" would give an empty string instead of the root.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string JoinPath(const std::string& directory, const std::string& name) {
  // An empty directory must not gain a "/", which would move the name to the root.
  if (name.starts_with('/') || directory.empty()) return name;
  if (directory.ends_with('/')) return directory + name;
  return directory + "/" + name;
}

}  // namespace kelmor::storage
