// Saving a file by atomic replacement: the new contents go to a temporary
// file in the same directory, unnamed while it is written where the file
// system allows, named and renamed over the target only when it is whole, so
// a failed or interrupted save leaves the earlier file as it was and no
// partial file behind.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

#include "storage/file_store.h"

namespace kelmor::storage {

// Writes `parts` one after the other as the new contents of `path`. A
// symbolic link is followed and its target replaced, up to 40 links, and only
// where the kernel would follow it for us: a link in a sticky world-writable
// directory that belongs neither to us nor to the directory's owner is
// refused (75) and left alone. An existing target keeps
// its permission bits, a new one gets 0666 less the umask. A target that is
// not a regular file, or whose bits allow us no writing, is refused (75) and
// left alone. With `flush` the file and its directory reach the disk before
// the call returns. Failures are raised by number; on any failure the
// temporary file is removed.
void ReplaceFile(FileStore& files, const std::string& path,
                 std::initializer_list<std::span<const std::uint8_t>> parts,
                 bool flush);

}  // namespace kelmor::storage
