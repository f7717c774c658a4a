// What the program makes of a picture file: its header, its first image
// block, and whether a load draws it at the canvas corner (51, 1) or which
// failure stops it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "convert/indexed_image.h"
#include "storage/picture_file.h"

namespace kelmor::convert {

// Where the load command draws a picture; the whole screen is the clip.
inline constexpr int kLoadX = 51;
inline constexpr int kLoadY = 1;
// The largest picture drawn there whole.
inline constexpr int kMaxLoadWidth = 320 - kLoadX;   // 269
inline constexpr int kMaxLoadHeight = 200 - kLoadY;  // 199

struct PictureVerdict {
  std::size_t file_size = 0;
  std::optional<storage::PictureHeader> header;  // absent under 7 bytes
  // The block's width and height words as the draw reads them (width in
  // pixels); absent when no data byte holds them.
  std::optional<int> width;
  std::optional<int> height;
  int failure = 0;     // the program's failure number; 0 when it draws
  std::string reason;  // the failure in words
  // Of a picture that draws: said when its block reaches past the file's
  // data, so that the program draws what it held before for the rest.
  std::string note;
  // Of a file whose first byte is not the picture tag FDh: what it looks
  // like instead ("a PNG image", "text"), or empty when nothing is known.
  std::optional<std::string> foreign;
};

// Judges the file's first bytes (at least its 7 + N bytes, when it has them)
// by the program's own header and block rules, from a zeroed work buffer:
// data too short to hold the block's two size words (N of 0 to 3) leaves
// the rest of them zero, and the verdict is the draw's, as in a fresh
// program.
PictureVerdict JudgePicture(std::span<const std::uint8_t> file);

// One line (no newline) for `name`: header fields, block size, verdict; of
// a file without the picture tag, first that it is not a KELMOR picture.
std::string DescribeVerdict(const std::string& name,
                            const PictureVerdict& verdict);

// The pixels of the first block of a file the program loads, whatever its
// position. Throws Refusal when the file does not load or its block has no
// size or claims more pixels than the buffer holds. Bytes of the block beyond
// the file's data are zero, as in a fresh program.
IndexedImage ExtractBlock(std::span<const std::uint8_t> file);

}  // namespace kelmor::convert
