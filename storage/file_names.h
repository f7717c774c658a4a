// File name rules: upper case, the reserved device names, where the shipped
// pictures are looked up, and the directory part of a path.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "storage/file_store.h"

namespace kelmor::storage {

// Letters a..z become A..Z; every other byte is kept.
std::string UpperCaseName(std::string_view name);

// Five or more characters, the fifth ':', the first four one of KYBD, SCRN,
// CONS, COM1, COM2, LPT1, LPT2, LPT3, PIPE in any case.
bool IsDeviceName(std::string_view name);

// TOOL.ICO and DEFAULT0.PAL .. DEFAULTF.PAL (an upper-cased name).
bool IsShippedFile(std::string_view name);

// The path to read the upper-cased `name` from: the current directory's file
// when it is there; for a shipped file otherwise the first data directory
// holding it; when none has it, the current directory's name again.
std::string LocatePicture(FileStore& files, const std::string& name,
                          const std::vector<std::string>& data_dirs);

// The directory holding `path`: "." for a bare name.
std::string ParentDirectory(const std::string& path);

// `name` inside `directory`, or `name` itself when it is absolute.
std::string JoinPath(const std::string& directory, const std::string& name);

}  // namespace kelmor::storage
