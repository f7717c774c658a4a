// The picture file format: a 7-byte header (tag FDh, segment, offset,
// length N, all words little-endian) and N data bytes, a memory image of the
// work buffer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "storage/work_buffer.h"

namespace kelmor::storage {

inline constexpr std::size_t kPictureHeaderSize = 7;
inline constexpr std::size_t kPictureFileSize =
    kPictureHeaderSize + kWorkBufferSize;  // 58,891
inline constexpr std::uint8_t kPictureTag = 0xFD;
inline constexpr std::uint16_t kPictureOffset = 0x0036;
// Our stand-in for the data segment the writer ran in; readers ignore it.
inline constexpr std::uint16_t kPictureSegment = 0x1000;

struct PictureHeader {
  std::uint8_t tag = kPictureTag;
  std::uint16_t segment = kPictureSegment;
  std::uint16_t offset = kPictureOffset;
  std::uint16_t length = static_cast<std::uint16_t>(kWorkBufferSize);
};

std::array<std::uint8_t, kPictureHeaderSize> EncodePictureHeader(
    const PictureHeader& header);
PictureHeader DecodePictureHeader(
    std::span<const std::uint8_t, kPictureHeaderSize> bytes);

// The whole file the program writes for a work buffer: 58,891 bytes.
std::vector<std::uint8_t> EncodePictureFile(const WorkBuffer& buffer);

// Image block header words.
inline std::uint16_t ReadWord(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline void WriteWord(std::uint8_t* p, std::uint16_t value) {
  p[0] = static_cast<std::uint8_t>(value & 0xFF);
  p[1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace kelmor::storage
