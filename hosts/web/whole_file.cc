// Whole files through stdio.
#include "hosts/web/whole_file.h"

#include <cstdio>
#include <memory>

namespace kelmor::web {
namespace {

// Reads and writes whole files through stdio; the reader's handle closes itself through this
// deleter, the writer's is closed by hand.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path) {
  std::vector<std::uint8_t> bytes;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return bytes;
  std::uint8_t chunk[4096];
  // A file of 5000 bytes arrives as 4096, then 904; a count of 0 ends the loop.
  while (std::size_t n = std::fread(chunk, 1, sizeof chunk, file.get())) {
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  return bytes;
}

bool WriteWholeFile(const std::filesystem::path& path,
                    const std::vector<std::uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written =
      std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Closing flushes buffered bytes and can fail itself; it comes first so that a short write still
  // closes the file.
  return std::fclose(file) == 0 && written;
}

}  // namespace kelmor::web
