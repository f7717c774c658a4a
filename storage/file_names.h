// File name rules: upper case, the reserved device names, the rules for the
// names typed at the save and load prompts and where such a name lives on this
// platform, where the shipped pictures are looked up, and the directory part
// of a path.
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

// The verdict on a name typed at the save or load prompt.
struct PictureName {
  int failure = 0;   // 0 when acceptable, 5 for a device name, 64 otherwise
  std::string path;  // when acceptable: where the picture lives here
};

// Judges `file_name` + ".bsv", upper-cased, by the picture name rules: a
// device name first (5); then (64) a character below 32, one of "+,;<=>[]|*?
// or a ':' other than the second character after a drive letter; a last part
// (after the last "\" or "/", or the drive) empty, longer than 8 before the
// ".BSV" or holding a dot of its own; a directory part other than "." or ".."
// that starts with a dot or holds two; a ".." above where the name starts.
// An acceptable name maps onto a path: both separators separate, the drive is
// dropped (the rest is taken from the current directory), a leading separator
// starts at the root, "." and ".." are resolved within the name, and
// characters beyond ASCII become their UTF-8 form.
PictureName CheckPictureName(std::string_view file_name);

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
