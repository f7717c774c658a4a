// The verdict on picture files: the program's load and draw rules at (51, 1).
#include "convert/picture_verdict.h"

#include <gtest/gtest.h>

#include <random>

#include "convert/refusal.h"
#include "storage/picture_file.h"
#include "tests/storage/storage_rig.h"

namespace kelmor::convert {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A file whose header announces `length` data bytes, holding `held` of them,
// the block header giving `width` x `height`.
Bytes PictureFile(std::uint16_t length, std::size_t held, int width,
                  int height) {
  // The filler 11h matters when fewer than four data bytes are held, as the size words are then
  // not written. Three such bytes read as width word 1111h and height 0011h: 4369 / 8 gives 546,
  // and the height is 17.
  Bytes file(7 + held, 0x11);
  auto header = storage::EncodePictureHeader(
      storage::PictureHeader{0xFD, 0x1000, 0x36, length});
  std::copy(header.begin(), header.end(), file.begin());
  if (held >= 4) {
    // The width is stored times eight, 268 as 2144. The casts let negative sizes through in two's
    // complement, so a height of -3 becomes FFFDh.
    storage::WriteWord(&file[7], static_cast<std::uint16_t>(width * 8));
    storage::WriteWord(&file[9], static_cast<std::uint16_t>(height));
  }
  return file;
}

// The fixed seed makes the bytes the same on each run, since the standard defines this generator's
// output. The table below relies on it for its exact 2456 × 5808.
Bytes RandomBytes(std::size_t size) {
  std::mt19937 random(12);
  Bytes bytes(size);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

TEST(JudgePictureTest, VerdictsOfTheLoadAndTheDraw) {
  struct Case {
    const char* what;
    Bytes file;
    int failure;
    const char* reason_start;
  };
  // In these rows 54 stands for files the load refuses and 5 for blocks the draw refuses. A 320 ×
  // 200 block needs 64,000 pixels against 58,880 in the buffer, and that reason is given ahead of
  // not fitting at (51, 1).
  const Case cases[] = {
      {"canvas", PictureFile(58884, 58884, 268, 134), 0, ""},
      {"widest and tallest", PictureFile(58884, 58884, 269, 199), 0, ""},
      {"short data, block inside it", PictureFile(100, 100, 4, 4), 0, ""},
      {"empty", {}, 54, "too short for its header (0 of 7"},
      {"six bytes", Bytes(6, 0xFD), 54, "too short for its header (6 of 7"},
      {"data cut short", PictureFile(58884, 1000, 10, 10), 54,
       "too short for its header (it announces 58,884 data bytes, 1,000"},
      {"length past the buffer", PictureFile(60000, 60000, 10, 10), 54,
       "block larger than the buffer (its header announces 60,000"},
      {"no width", PictureFile(58884, 58884, 0, 10), 5, "not a picture file"},
      {"negative height", PictureFile(58884, 58884, 10, -3), 5,
       "not a picture file"},
      {"no data at all", PictureFile(0, 0, 0, 0), 5,
       "not a picture file (its block has no width or height)"},
      {"three data bytes", PictureFile(3, 3, 0, 0), 5,
       "does not fit at (51, 1) (546 \u00d7 17 pixels"},
      {"too wide for (51, 1)", PictureFile(58884, 58884, 270, 100), 5,
       "does not fit at (51, 1) (270 \u00d7 100 pixels, at most 269 \u00d7 "
       "199"},
      {"too tall for (51, 1)", PictureFile(58884, 58884, 100, 200), 5,
       "does not fit at (51, 1)"},
      {"more pixels than the buffer", PictureFile(58884, 58884, 320, 200), 5,
       "block larger than the buffer (320 \u00d7 200 pixels, at most 58,880"},
      {"random bytes", RandomBytes(3000), 5,
       "block larger than the buffer (2456 \u00d7 5808"},
  };
  for (const Case& c : cases) {
    const PictureVerdict verdict = JudgePicture(c.file);
    EXPECT_EQ(verdict.failure, c.failure) << c.what;
    // Just the start of the reason is compared, so a row may leave out the tail of a long text.
    EXPECT_EQ(verdict.reason.rfind(c.reason_start, 0), 0u)
        << c.what << ": " << verdict.reason;
  }
}

// Headers announcing fewer data bytes than the block's two size words: the
// verdict is what the program's load and draw at (51, 1) make of the file,
// from a fresh program's zeroed buffer.
class VerdictAndLoadTest : public storage::ScratchDirTest {};

TEST_F(VerdictAndLoadTest, AgreeOnDataOfNoneToThreeBytes) {
  struct Case {
    Bytes data;
    int failure;
    int drawn;  // pixels the draw changes
  };
  for (const Case& c : {
           Case{{}, 5, 0},
           {{0xFE}, 5, 0},                // 31 wide, no height
           {{0xFE, 0x03}, 5, 0},          // 127 wide, no height
           {{0xFE, 0x03, 0x01}, 0, 127},  // 127 x 1
           {{0x08, 0x00, 0x05}, 0, 5},    // 1 x 5
           {{0xFF, 0xFF, 0x01}, 5, 0},    // negative width
       }) {
    // The header announces the true number of bytes and nothing is held yet. The data is appended
    // afterwards, because the helper writes both size words or neither.
    Bytes file =
        PictureFile(static_cast<std::uint16_t>(c.data.size()), 0, 0, 0);
    file.insert(file.end(), c.data.begin(), c.data.end());
    const std::string what = std::to_string(c.data.size()) + " data bytes";
    EXPECT_EQ(JudgePicture(file).failure, c.failure) << what;
    {
      storage::WriteFileBytes("PIC.BSV", file);
      auto rig = std::make_unique<storage::PicturesRig>();
      // Bytes the file does not supply are read from the buffer as zeros. So FE 03 01 gives the
      // height word 0001h and the width word 03FEh, which is 1022 / 8 = 127.
      rig->buffer.fill(0);
      // The pixels drawn come from the zeroed buffer, so they differ from 55h and each one drawn
      // shows up as a changed byte.
      rig->screen.graphics.fill(0x55);
      const auto before = rig->screen.graphics;
      // The load has to come first, as the draw takes its block from the buffer. Either step may
      // fail, and the number is compared with the one JudgePicture gave for the same bytes.
      const int failure = storage::FailureOf([&] {
        rig->pictures.LoadPicture("PIC.BSV");
        rig->pictures.DrawBlock(kLoadX, kLoadY);
      });
      EXPECT_EQ(failure, c.failure) << what << ", the program's load";
      int drawn = 0;
      for (std::size_t i = 0; i < before.size(); ++i) {
        drawn += rig->screen.graphics[i] != before[i];
      }
      EXPECT_EQ(drawn, c.drawn) << what;
    }
  }
}

TEST(JudgePictureTest, BytesBeyondTheAnnouncedDataAreNotRead) {
  Bytes file = PictureFile(4, 4, 2, 2);
  file.resize(file.size() + 4, 9);  // would be the pixels, but lie past N
  EXPECT_EQ(JudgePicture(file).failure, 0);
  EXPECT_EQ(DescribeVerdict("N.BSV", JudgePicture(file)),
            "N.BSV: type FDh, segment 1000h, offset 0036h, length 4; block 2 "
            "\u00d7 2; loads and draws at (51, 1), but its block runs past "
            "the file's 4 data bytes");
  // The four announced bytes are used up by the size words. The 2 × 2 pixels therefore come out as
  // zeros, as from a fresh buffer, and not as the 9s that follow in the file.
  EXPECT_EQ(ExtractBlock(file).pixels, Bytes(4, 0));
}

TEST(DescribeVerdictTest, OneLineWithTheHeaderTheBlockAndTheVerdict) {
  EXPECT_EQ(DescribeVerdict("CAT.BSV",
                            JudgePicture(PictureFile(58884, 58884, 268, 134))),
            "CAT.BSV: type FDh, segment 1000h, offset 0036h, length 58884; "
            "block 268 \u00d7 134; loads and draws at (51, 1)");
  // An empty file has no header or block to describe, so the line goes straight from its size to
  // the failure.
  EXPECT_EQ(DescribeVerdict("E.BSV", JudgePicture({})),
            "E.BSV: 0 bytes, no header; failure 54: too short for its header "
            "(0 of 7 bytes)");
  EXPECT_EQ(
      DescribeVerdict("W.BSV", JudgePicture(PictureFile(58884, 58884, 270, 1))),
      "W.BSV: type FDh, segment 1000h, offset 0036h, length 58884; "
      "block 270 \u00d7 1; failure 5: does not fit at (51, 1) (270 "
      "\u00d7 1 pixels, at most 269 \u00d7 199 fit)");
}

// Files of other kinds are named as such before what the load makes of them.
TEST(DescribeVerdictTest, AFileWithoutThePictureTagIsNotAKelmorPicture) {
  const std::string text = "# notes\nhello world, a line of text\n";
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
  Bytes untagged = PictureFile(58884, 58884, 10, 10);
  untagged[0] = 0x00;
  // The load still reads such files as if they had a header. In the text, bytes 5 and 6 are "e"
  // and "s", 7365h or 29,541, and 36 - 7 = 29 bytes follow. In the PNG they are 0Ah and 1Ah,
  // giving 1A0Ah or 6,666. The third file differs from a picture in its first byte alone, so it
  // would still draw.
  const std::pair<Bytes, const char*> cases[] = {
      {Bytes(text.begin(), text.end()),
       "F: not a KELMOR picture (text: its first byte is 23h, a picture "
       "file's is FDh); failure 54: too short for its header (it announces "
       "29,541 data bytes, 29 follow)"},
      {png,
       "F: not a KELMOR picture (a PNG image: its first byte is 89h, a "
       "picture file's is FDh); failure 54: too short for its header (it "
       "announces 6,666 data bytes, 5 follow)"},
      {untagged,
       "F: not a KELMOR picture (its first byte is 00h, a picture file's is "
       "FDh); the program would still draw it at (51, 1)"},
  };
  for (const auto& [file, line] : cases) {
    EXPECT_EQ(DescribeVerdict("F", JudgePicture(file)), line);
  }
  EXPECT_FALSE(JudgePicture(PictureFile(4, 4, 2, 2)).foreign);
}

TEST(ExtractBlockTest, ThePixelsOfBlocksThatDoNotFitTheCanvasToo) {
  // 320 × 184 is 58,880 pixels, exactly what the buffer holds after the size words. It is too wide
  // for (51, 1), but extracting does not ask for that.
  Bytes file = PictureFile(58884, 58884, 320, 184);
  // The first pixel lies behind the 7 header bytes and the 4 bytes of block size.
  file[7 + 4] = 42;
  const IndexedImage block = ExtractBlock(file);
  EXPECT_EQ(block.width, 320);
  EXPECT_EQ(block.height, 184);
  EXPECT_EQ(block.pixels[0], 42);
  // Extraction is refused when the pixels exceed the buffer, 64,000 here, or when the file is
  // shorter than its header.
  EXPECT_THROW(ExtractBlock(PictureFile(58884, 58884, 320, 200)), Refusal);
  EXPECT_THROW(ExtractBlock(Bytes(5)), Refusal);
}

}  // namespace
}  // namespace kelmor::convert
