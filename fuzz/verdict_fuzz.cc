// The converter's verdict on a picture file agrees with the program: a fresh
// program's load and draw at (51, 1) fail with the verdict's number, or
// both draw, and then the block's size is the verdict's. The input is the
// file itself, so that short headers and data (lengths 0 to 3) are reached
// at once.
#include <cstdint>
#include <memory>
#include <vector>

#include "convert/picture_verdict.h"
#include "fuzz/pictures_rig.h"
#include "platform/failure.h"
#include "storage/image_block.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace kelmor;
  static const std::unique_ptr<fuzz::PicturesRig> rig =
      std::make_unique<fuzz::PicturesRig>();
  rig->display.SetGraphicsScreen();
  rig->display.ResetClip();
  rig->buffer->fill(0);  // a fresh program's buffer
  const std::vector<std::uint8_t> file(data, data + size);
  rig->files.files.clear();
  rig->files.files["PIC.BSV"] = file;
  int load = 0;
  try {
    rig->pictures.LoadPicture("pic.bsv");
    rig->pictures.DrawBlock(convert::kLoadX, convert::kLoadY);
  } catch (const platform::Failure& failure) {
    load = failure.number();
  }
  const convert::PictureVerdict verdict = convert::JudgePicture(file);
  fuzz::Require(verdict.failure == load);
  if (load == 0) {
    fuzz::Require(
        verdict.width ==
        static_cast<std::int16_t>(storage::ReadWord(&(*rig->buffer)[0])) / 8);
    fuzz::Require(verdict.height == static_cast<std::int16_t>(
                                        storage::ReadWord(&(*rig->buffer)[2])));
  }
  return 0;
}
