// Picture files from indexed pictures, through the program's own block copy.
#include "convert/picture_build.h"

#include <algorithm>
#include <memory>
#include <string>

#include "convert/picture_verdict.h"
#include "convert/refusal.h"
#include "storage/image_block.h"
#include "storage/picture_file.h"

namespace kelmor::convert {

// A picture is checked against the load limits, laid on a blank screen at its top left corner,
// copied into a work buffer as an image block, and encoded as a file. The size check has to come
// before the copying, because the rows are written into a fixed-size screen. The product is taken
// in 64 bits so that huge sizes can't overflow before they are refused.
void RequireLoadable(int width, int height) {
  if (width > kMaxLoadWidth || height > kMaxLoadHeight ||
      std::int64_t{width} * height > storage::kMaxBlockPixels) {
    throw Refusal("too large (" + std::to_string(width) + " \u00d7 " +
                  std::to_string(height) +
                  " pixels; the largest picture "
                  "drawn at (51, 1) is " +
                  std::to_string(kMaxLoadWidth) + " \u00d7 " +
                  std::to_string(kMaxLoadHeight) + ")");
  }
}

std::vector<std::uint8_t> BuildPictureFile(const IndexedImage& image) {
  RequireLoadable(image.width, image.height);
  // The picture on an otherwise black screen, copied as the save copies it.
  auto screen = std::make_unique<storage::GraphicsPixels>();
  for (int y = 0; y < image.height; ++y) {
    // Source rows are image.width apart but screen rows are kScreenWidth apart, so each is copied
    // separately.
    std::copy_n(image.pixels.begin() + std::size_t(y) * image.width,
                image.width, screen->begin() + y * platform::kScreenWidth);
  }
  auto buffer = std::make_unique<storage::WorkBuffer>();
  // The corners are inclusive: a width of 269 covers columns 0 to 268.
  storage::CopyImageBlock(*screen, *buffer, 0, 0, image.width - 1,
                          image.height - 1);
  return storage::EncodePictureFile(*buffer);
}

}  // namespace kelmor::convert
