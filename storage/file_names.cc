// File name rules.
#include "storage/file_names.h"

#include <algorithm>
#include <array>

namespace kelmor::storage {
namespace {

constexpr std::array<std::string_view, 9> kDeviceNames = {
    "KYBD", "SCRN", "CONS", "COM1", "COM2", "LPT1", "LPT2", "LPT3", "PIPE"};

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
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

bool IsShippedFile(std::string_view name) {
  if (name == "TOOL.ICO") return true;
  return name.size() == 12 && name.starts_with("DEFAULT") &&
         IsHexDigit(name[7]) && name.ends_with(".PAL");
}

std::string LocatePicture(FileStore& files, const std::string& name,
                          const std::vector<std::string>& data_dirs) {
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
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string JoinPath(const std::string& directory, const std::string& name) {
  if (name.starts_with('/') || directory.empty()) return name;
  if (directory.ends_with('/')) return directory + name;
  return directory + "/" + name;
}

}  // namespace kelmor::storage
