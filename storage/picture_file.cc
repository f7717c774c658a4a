// Picture file header and whole-file encoding.
#include "storage/picture_file.h"

#include <algorithm>

namespace kelmor::storage {

// Converts the picture header to and from its seven bytes, and builds a complete file in memory
// from a default header and the work buffer. Words sit at odd positions 1, 3 and 5, so they are
// moved bytewise: length 58,884 (E604h) becomes 04h, E6h.
std::array<std::uint8_t, kPictureHeaderSize> EncodePictureHeader(
    const PictureHeader& header) {
  std::array<std::uint8_t, kPictureHeaderSize> bytes{};
  bytes[0] = header.tag;
  WriteWord(&bytes[1], header.segment);
  WriteWord(&bytes[3], header.offset);
  WriteWord(&bytes[5], header.length);
  return bytes;
}

PictureHeader DecodePictureHeader(
    std::span<const std::uint8_t, kPictureHeaderSize> bytes) {
  return PictureHeader{bytes[0], ReadWord(&bytes[1]), ReadWord(&bytes[3]),
                       ReadWord(&bytes[5])};
}

std::vector<std::uint8_t> EncodePictureFile(const WorkBuffer& buffer) {
  // Sized in full first, since both copies write into existing elements.
  std::vector<std::uint8_t> file(kPictureFileSize);
  auto header = EncodePictureHeader(PictureHeader{});
  std::copy(header.begin(), header.end(), file.begin());
  std::copy(buffer.begin(), buffer.end(), file.begin() + kPictureHeaderSize);
  return file;
}

}  // namespace kelmor::storage
