// Finding the shipped pictures' directories.
#include "app/data_dirs.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/auxv.h>
// Works out which directories may hold the pictures from where the running program lies.
// DataDirectories reads the /proc link and, when that fails, passes the start name and PATH to
// ExecutableDirectory, which tries the entries in order. A lookup that fails gives an empty path,
// which ends as an empty list.
#define KELMOR_HAVE_AUXV 1
#endif
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace kelmor::app {
namespace {

namespace fs = std::filesystem;

fs::path Resolved(const fs::path& path) {
  std::error_code error;
  fs::path real = fs::canonical(path, error);
  // An empty path has an empty parent, so callers may chain parent_path() without testing for
  // failure.
  return error ? fs::path() : real;
}

bool IsExecutableFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

fs::path ExecutableDirectory(std::string_view name,
                             std::string_view search_path) {
  if (name.empty()) return {};
  if (name.find('/') != std::string_view::npos) {
    return Resolved(fs::path(name)).parent_path();
  }
  while (true) {
    const std::size_t colon = search_path.find(':');
    std::string_view entry = search_path.substr(0, colon);
    // An empty entry stands for the current directory: "/bin::/opt" tries ./name second.
    const fs::path candidate =
        (entry.empty() ? fs::path(".") : fs::path(entry)) / fs::path(name);
    if (IsExecutableFile(candidate)) return Resolved(candidate).parent_path();
    if (colon == std::string_view::npos) return {};
    search_path.remove_prefix(colon + 1);
  }
}

std::vector<fs::path> DataDirectories(const char* argv0) {
  std::error_code error;
  fs::path dir = fs::read_symlink("/proc/self/exe", error).parent_path();
  if (error) {
    const char* started_as = nullptr;
#ifdef KELMOR_HAVE_AUXV
    started_as = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
#endif
    const char* path = std::getenv("PATH");
    dir = ExecutableDirectory(started_as ? started_as
                              : argv0    ? argv0
                                         : "",
                              path ? path : "/usr/local/bin:/usr/bin:/bin");
  }
  if (dir.empty()) return {};
  // From /opt/k/bin this gives /opt/k/bin, then /opt/k/share/kelmor.
  return {dir, dir.parent_path() / "share" / "kelmor"};
}

}  // namespace kelmor::app
