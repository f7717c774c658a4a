// Where the program looks for its shipped pictures after the current
// directory.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace kelmor::app {

// Beside the executable (the build tree), then share/kelmor of the
// installation. The executable is /proc/self/exe or, without /proc, the
// name it was started by: the kernel's record of it (AT_EXECFN), else
// `argv0`.
std::vector<std::filesystem::path> DataDirectories(const char* argv0);

// The directory of the executable started as `name`: a name with a slash is
// taken from the current directory, one without is looked for on
// `search_path` (PATH's colon-separated list). Symbolic links are resolved,
// as /proc/self/exe resolves them. Empty when it is not found.
std::filesystem::path ExecutableDirectory(std::string_view name,
                                          std::string_view search_path);

}  // namespace kelmor::app
