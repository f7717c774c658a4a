// Whole files read and written at once, in the program's file system.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace kelmor::web {

// The file's bytes; empty when it cannot be read.
std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path);

// False when the file cannot be created or written whole (the browser's
// storage is full, for a file of the stored working directory).
bool WriteWholeFile(const std::filesystem::path& path,
                    const std::vector<std::uint8_t>& bytes);

}  // namespace kelmor::web
