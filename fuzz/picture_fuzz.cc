// Picture files from any bytes: the load reads nothing past the work buffer
// and fails only as a short file (54); the block it leaves draws only inside
// the clip rectangle or is refused (5); a block copied from the screen and
// saved loads back byte for byte; no descriptor is left open.
//
// The input is a word N, the file's 7-byte header, then bytes that are
// repeated to make N data bytes: a small input stands for a file of any
// size. The screen and the work buffer are allocations of their own here, so
// that the address sanitizer sees any byte read or written past either.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/pictures_rig.h"
#include "fuzz/screen_check.h"
#include "platform/failure.h"
#include "storage/image_block.h"
#include "storage/picture_file.h"

namespace kelmor::fuzz {
namespace {

int FailureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const platform::Failure& failure) {
    return failure.number();
  }
  return 0;
}

using Rig = PicturesRig;

// Draws the loaded block at (x, y): nothing outside the clip rectangle
// changes, and nothing at all when the draw is refused.
void DrawInside(Rig& rig, double x, double y) {
  const auto before = rig.screen->graphics;
  const int failure = FailureOf([&] { rig.pictures.DrawBlock(x, y); });
  Require(failure == 0 || failure == platform::kIllegalCall);
  Require(SameOutside(rig.screen->graphics, before, rig.display.clip()));
  if (failure != 0) Require(rig.screen->graphics == before);
}

void CopySaveAndLoadBack(Rig& rig, FuzzInput& corners) {
  const double x1 = corners.Real(), y1 = corners.Real();
  const double x2 = corners.Real(), y2 = corners.Real();
  const storage::WorkBuffer before = *rig.buffer;
  const int copy = FailureOf([&] { rig.pictures.CopyBlock(x1, y1, x2, y2); });
  Require(copy == 0 || copy == platform::kIllegalCall);
  if (copy != 0) {
    Require(*rig.buffer == before);
    return;
  }
  rig.pictures.SavePicture("out.bsv", corners.Byte() & 1
                                          ? storage::Durability::kUserPicture
                                          : storage::Durability::kWorkingFile);
  Require(rig.files.files["OUT.BSV"].size() == 7 + storage::kWorkBufferSize);
  const storage::WorkBuffer saved = *rig.buffer;
  rig.buffer->fill(0xA5);
  rig.pictures.LoadPicture("out.bsv");
  Require(*rig.buffer == saved);
}

// The picture file an input stands for.
std::vector<std::uint8_t> FileOf(FuzzInput& in) {
  const std::size_t data_size = in.Word();
  std::vector<std::uint8_t> file;
  for (std::size_t i = 0; i < storage::kPictureHeaderSize && !in.empty(); ++i) {
    file.push_back(in.Byte());
  }
  const std::string_view pattern = in.Rest();
  if (pattern.empty()) return file;
  file.reserve(file.size() + data_size);
  for (std::size_t left = data_size; left > 0;) {
    const std::size_t n = std::min(left, pattern.size());
    file.insert(file.end(), pattern.begin(), pattern.begin() + n);
    left -= n;
  }
  return file;
}

}  // namespace
}  // namespace kelmor::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace kelmor::fuzz;
  // One rig for the whole run, set back to the same start for each input.
  static const std::unique_ptr<Rig> rig = std::make_unique<Rig>();
  rig->display.SetGraphicsScreen();
  rig->screen->graphics = PaintedPixels();
  rig->buffer->fill(0);
  rig->files.files.clear();
  FuzzInput in(data, size);
  const std::vector<std::uint8_t> file = FileOf(in);
  rig->files.files["PIC.BSV"] = file;
  const int load = FailureOf([&] { rig->pictures.LoadPicture("pic.bsv"); });
  Require(load == 0 || load == kelmor::platform::kBadFileMode);
  Require(rig->files.open_count() == 0);
  if (load == 0) {
    DrawInside(*rig, 0, 0);
    DrawInside(*rig, 50, 144);
    rig->display.SetClip(51, 1, 318, 134);
    DrawInside(*rig, 51, 1);
    rig->display.ResetClip();
  }
  // The corners of a copy come from the first bytes after the header.
  FuzzInput corners(file.data() + std::min<std::size_t>(file.size(), 7),
                    file.size() - std::min<std::size_t>(file.size(), 7));
  CopySaveAndLoadBack(*rig, corners);
  Require(rig->files.open_count() == 0);
  return 0;
}
