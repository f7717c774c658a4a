// Judging picture files by the program's own load and draw rules.
#include "convert/picture_verdict.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "convert/refusal.h"
#include "platform/display.h"
#include "platform/failure.h"
#include "platform/quoting.h"
#include "storage/image_block.h"

namespace kelmor::convert {
namespace {

using storage::kMaxBlockPixels;
using storage::kPictureHeaderSize;
using storage::kWorkBufferSize;

// A file is loaded into a work buffer by the header's rules, its block size is read, and a trial
// draw on a scratch screen decides whether it shows. What is learnt gathers in a PictureVerdict,
// which DescribeVerdict turns into one line of text. ExtractBlock shares the loading but throws a
// Refusal instead of reporting, and returns the pixels. Load signals failure with a null buffer,
// after writing number and reason into the verdict.
std::string Size(int width, int height) {
  return std::to_string(width) + " \u00d7 " + std::to_string(height);
}

// 58884 as "58,884".
std::string Thousands(std::size_t value) {
  std::string digits = std::to_string(value);
  // Commas go in from the right, so positions further left stay valid: 1234567 becomes 1234,567
  // and then 1,234,567.
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) {
    digits.insert(static_cast<std::size_t>(i), ",");
  }
  return digits;
}

// What a file that is no picture file looks like, from its first bytes.
std::string Kind(std::span<const std::uint8_t> file) {
  static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n'};
  if (file.size() >= 6 && std::equal(kPng, kPng + 6, file.begin())) {
    return "a PNG image";
  }
  const std::span<const std::uint8_t> start =
      file.first(std::min<std::size_t>(file.size(), 512));
  const bool text = std::all_of(start.begin(), start.end(), [](std::uint8_t c) {
    // Bytes from 0x80 up count as text, so UTF-8 and other 8-bit encodings pass. Control
    // characters other than line ends and tabs don't.
    return c >= 0x20 ? c != 0x7F : c == '\n' || c == '\r' || c == '\t';
  });
  // An empty answer means the kind is unknown. The caller still stores it, which marks the file as
  // foreign.
  return text ? "text" : "";
}

// The work buffer of a fresh program after loading `file`, or the failure
// (54) and its reason written into `verdict`.
std::unique_ptr<storage::WorkBuffer> Load(std::span<const std::uint8_t> file,
                                          PictureVerdict& verdict) {
  verdict.file_size = file.size();
  if (file.size() < kPictureHeaderSize) {
    verdict.failure = platform::kBadFileMode;
    verdict.reason = "too short for its header (" +
                     std::to_string(file.size()) + " of 7 bytes)";
    return nullptr;
  }
  // The header is stored before the length checks, so its fields can be shown even when loading
  // fails below.
  verdict.header =
      storage::DecodePictureHeader(file.first<kPictureHeaderSize>());
  // A wrong tag is only noted and doesn't stop the load; the length checks alone decide that.
  if (verdict.header->tag != storage::kPictureTag) verdict.foreign = Kind(file);
  const std::size_t length = verdict.header->length;
  const std::size_t held = file.size() - kPictureHeaderSize;
  // This comes before the check on the bytes held, so a file that breaks both rules is reported as
  // too large for the buffer.
  if (length > kWorkBufferSize) {
    verdict.failure = platform::kBadFileMode;
    verdict.reason = "block larger than the buffer (its header announces " +
                     Thousands(length) + " data bytes, the buffer holds " +
                     Thousands(kWorkBufferSize) + ")";
    return nullptr;
  }
  if (held < length) {
    verdict.failure = platform::kBadFileMode;
    verdict.reason = "too short for its header (it announces " +
                     Thousands(length) + " data bytes, " + Thousands(held) +
                     " follow)";
    return nullptr;
  }
  auto buffer = std::make_unique<storage::WorkBuffer>();
  // Just the announced length is copied, and bytes after it in the file are ignored. The two
  // checks above keep the copy inside both file and buffer.
  std::copy_n(file.begin() + kPictureHeaderSize, length, buffer->begin());
  return buffer;
}

// The block's width (in pixels) and height as the draw reads them.
struct BlockSize {
  int width;
  int height;
};
// The first word holds the width in bits, eight to a pixel, so 2152 means 269. Both words are
// signed: 0x8000 and above turn negative, and a width word below 8 gives 0.
BlockSize ReadBlockSize(const storage::WorkBuffer& buffer) {
  return {static_cast<std::int16_t>(storage::ReadWord(&buffer[0])) / 8,
          static_cast<std::int16_t>(storage::ReadWord(&buffer[2]))};
}

// What stops the draw of a block of this size at (51, 1), in words.
std::string DrawRefusal(int width, int height) {
  // The tests run from the most basic fault to the mildest, and the last answer is given without a
  // test of its own. It is right only for a block whose draw has already been refused.
  if (width <= 0 || height <= 0) {
    return "not a picture file (its block has no width or height)";
  }
  if (std::int64_t{width} * height > kMaxBlockPixels) {
    return "block larger than the buffer (" + Size(width, height) +
           " pixels, at most " + Thousands(kMaxBlockPixels) + " fit)";
  }
  return "does not fit at (51, 1) (" + Size(width, height) +
         " pixels, at most " + Size(kMaxLoadWidth, kMaxLoadHeight) + " fit)";
}

// The buffer has room for seven digits and the terminator; the callers here ask for 2 or 4.
std::string Hex(unsigned value, int digits) {
  char text[8];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

}  // namespace

PictureVerdict JudgePicture(std::span<const std::uint8_t> file) {
  PictureVerdict verdict;
  std::unique_ptr<storage::WorkBuffer> buffer = Load(file, verdict);
  if (!buffer) return verdict;
  // Data shorter than the block's two size words leaves the rest of them to
  // what the buffer held, as the program's load does.
  const std::size_t length = verdict.header->length;
  const BlockSize size = ReadBlockSize(*buffer);
  // The size is recorded before the draw is tried, because the handler below reads it for the
  // reason and the report shows it for refused blocks too.
  verdict.width = size.width;
  verdict.height = size.height;
  auto screen = std::make_unique<storage::GraphicsPixels>();
  try {
    storage::DrawImageBlock(*buffer, *screen, platform::ClipRect{}, kLoadX,
                            kLoadY);
  } catch (const platform::Failure& failure) {
    verdict.failure = failure.number();
    verdict.reason = DrawRefusal(*verdict.width, *verdict.height);
    return verdict;
  }
  // A block needs 4 bytes for its size words and one for each pixel. A 10 × 10 block takes 104, so
  // a length of 100 adds the note but leaves the verdict a success.
  if (4 + std::size_t(size.width) * size.height > length) {
    verdict.note =
        "its block runs past the file's " + Thousands(length) + " data bytes";
  }
  return verdict;
}

std::string DescribeVerdict(const std::string& name,
                            const PictureVerdict& verdict) {
  std::string line = platform::ShownName(name) + ": ";
  // Load sets this only after the header, so the header is present here. The file may have loaded
  // or failed, hence the two endings.
  if (verdict.foreign) {
    line += "not a KELMOR picture (" +
            (verdict.foreign->empty() ? "" : *verdict.foreign + ": ") +
            "its first byte is " + Hex(verdict.header->tag, 2) +
            "h, a picture file's is FDh)";
    return verdict.failure == 0
               ? line + "; the program would still draw it at (51, 1)"
               : line + "; failure " + std::to_string(verdict.failure) + ": " +
                     verdict.reason;
  }
  if (verdict.header) {
    const storage::PictureHeader& h = *verdict.header;
    line += "type " + Hex(h.tag, 2) + "h, segment " + Hex(h.segment, 4) +
            "h, offset " + Hex(h.offset, 4) + "h, length " +
            std::to_string(h.length);
  } else {
    line += std::to_string(verdict.file_size) + " bytes, no header";
  }
  // The size is missing when loading failed, as nothing was read from a block then.
  if (verdict.width) line += "; block " + Size(*verdict.width, *verdict.height);
  if (verdict.failure == 0) {
    line += "; loads and draws at (51, 1)";
    return verdict.note.empty() ? line : line + ", but " + verdict.note;
  }
  return line + "; failure " + std::to_string(verdict.failure) + ": " +
         verdict.reason;
}

// Takes the pixels straight from the block without drawing it, so the limits for a picture at (51,
// 1) aren't applied. A wrong tag isn't refused either. Where the block runs past the file's data,
// the missing pixels come from the rest of the work buffer.
IndexedImage ExtractBlock(std::span<const std::uint8_t> file) {
  PictureVerdict verdict;
  std::unique_ptr<storage::WorkBuffer> buffer = Load(file, verdict);
  if (!buffer) {
    throw Refusal("not a picture the program loads: " + verdict.reason);
  }
  const auto [width, height] = ReadBlockSize(*buffer);
  if (width <= 0 || height <= 0 ||
      std::int64_t{width} * height > kMaxBlockPixels) {
    throw Refusal("not a picture the program draws: " +
                  DrawRefusal(width, height));
  }
  // The pixels begin after the two size words, one byte each and row by row, which is the layout
  // IndexedImage uses.
  const auto* pixels = buffer->data() + 4;
  return IndexedImage{
      width, height, {pixels, pixels + std::size_t(width) * height}};
}

}  // namespace kelmor::convert
