// Picture files: the bytes written, what a load accepts and keeps, and the
// canvas sequences for the undo picture and the scratch copy.
#include "storage/pictures.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/failure.h"
#include "platform/layout.h"
#include "storage/image_block.h"
#include "storage/picture_file.h"
#include "tests/storage/storage_rig.h"

namespace kelmor::storage {
namespace {

// Saves and loads pictures as real files in a scratch directory, then checks the bytes on disk,
// the work buffer and the failure numbers. A save writes out the work buffer, so a test that wants
// the canvas in the file must copy it there first; a load fills the same buffer. The file store
// beneath logs its calls and can be told to fail one, which lets tests check order, syncs and
// reports.
class PicturesTest : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    // Each pixel takes the low byte of x * 7 + y * 13 + 3, so neighbours differ and a block copied
    // one pixel off is noticed. Pixel (51, 1) is 373, stored as 117.
    rig_->PaintScreen(3);
  }
  void CopyCanvas() {
    rig_->pictures.CopyBlock(platform::kCanvas.left, platform::kCanvas.top,
                             platform::kCanvas.right, platform::kCanvas.bottom);
  }
  Pictures& pictures() { return rig_->pictures; }
  WorkBuffer& buffer() { return rig_->buffer; }

  // Built with the fixture, before SetUp makes the scratch directory current, so file names must
  // be resolved at the time of each call.
  std::unique_ptr<PicturesRig> rig_ = std::make_unique<PicturesRig>();
};

TEST_F(PicturesTest, SavedCanvasBytes) {
  // The picture doesn't fill the buffer, and this value makes the unused tail recognisable in the
  // file.
  buffer().fill(0x5C);  // left over from earlier blocks
  CopyCanvas();
  pictures().SavePicture("cat.bsv");
  Bytes file = ReadFileBytes("CAT.BSV");
  // A header of 7 bytes and 58884 bytes of data. The length stands low byte first in header bytes
  // 5 and 6: 04 E6 is E604h, or 58884.
  ASSERT_EQ(file.size(), 58891u);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 11),
            (Bytes{0xFD, 0x00, 0x10, 0x36, 0x00, 0x04, 0xE6, 0x60, 0x08, 0x86,
                   0x00}));
  // The data opens with a 4-byte block header, so the first pixel lies at 7 + 4 = 11. The canvas
  // is 268 by 134 pixels, 35912 bytes; with those 4 the block ends at data offset 35915, and the
  // next byte is already left over.
  EXPECT_EQ(file[11], rig_->pixel(51, 1));
  EXPECT_EQ(file[7 + 35915], rig_->pixel(318, 134));
  EXPECT_EQ(file[7 + 35916], 0x5C);
  EXPECT_EQ(file.back(), 0x5C);
  EXPECT_EQ(Bytes(file.begin() + 7, file.end()),
            Bytes(buffer().begin(), buffer().end()));
}

// Writing in place without truncating would leave the file at 70000 bytes.
TEST_F(PicturesTest, SavingOverALongerFileLeavesTheUsualSize) {
  WriteFileBytes("BIG.BSV", Bytes(70000, 0x11));
  pictures().SavePicture("big.bsv");
  EXPECT_EQ(ReadFileBytes("BIG.BSV").size(), 58891u);
}

TEST_F(PicturesTest, NamesAreUpperCased) {
  pictures().SavePicture("Mixed.bsv");
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"MIXED.BSV"});
  // Overwrites the zeros just saved, so that the 0 below can only have come from the file.
  buffer().fill(1);
  pictures().LoadPicture("mIXED.Bsv");
  EXPECT_EQ(buffer()[100], 0);
}

// The header's length decides how much is read, not the file's size. The files built here carry
// other values in bytes 1 and 2 than a save writes, and still load.
TEST_F(PicturesTest, LoadTakesTheLengthFromTheHeader) {
  Bytes data(58884);
  for (std::size_t i = 0; i < data.size(); ++i) {
    data[i] = static_cast<std::uint8_t>(i * 31 + 7);
  }
  struct Case {
    const char* what;
    Bytes file;
    int failure;
    // Can be above 0 for a failed load: when the data runs out after 500 bytes, those 500 stay in
    // the buffer. A length of 58885, one more than the buffer holds, is refused before any byte is
    // stored.
    std::size_t loaded;  // data bytes that reach the buffer
  };
  for (const Case& c : {
           Case{"whole file", PictureBytes(58884, data), 0, 58884},
           {"any tag", PictureBytes(58884, data, 0x00), 0, 58884},
           {"length 100 of more data", PictureBytes(100, data), 0, 100},
           {"length 0", PictureBytes(0, {}), 0, 0},
           {"6 bytes", Bytes{0xFD, 0, 0, 0x36, 0, 4}, 54, 0},
           {"empty", Bytes{}, 54, 0},
           {"data short of the length",
            PictureBytes(58884, Bytes(data.begin(), data.begin() + 500)), 54,
            500},
           {"length past the buffer", PictureBytes(58885, data), 54, 0},
           {"length FFFFh", PictureBytes(0xFFFF, data), 54, 0},
       }) {
    WriteFileBytes("PIC.BSV", c.file);
    buffer().fill(0xEE);
    EXPECT_EQ(FailureOf([&] { pictures().LoadPicture("PIC.BSV"); }), c.failure)
        << c.what;
    for (std::size_t i = 0; i < buffer().size(); ++i) {
      std::uint8_t want = i < c.loaded ? data[i] : 0xEE;
      // Stops at the first wrong byte instead of reporting up to 58884 of them.
      ASSERT_EQ(buffer()[i], want) << c.what << ", byte " << i;
    }
  }
}

TEST_F(PicturesTest, DeviceNamesTouchNoFile) {
  for (const char* name : {"KYBD:", "scrn:x", "Cons:.bsv", "COM1:A", "com2:",
                           "LPT1:B", "lpt2:", "LpT3:Z", "PIPE:x.bsv"}) {
    EXPECT_EQ(FailureOf([&] { pictures().SavePicture(name); }), 5) << name;
    EXPECT_EQ(FailureOf([&] { pictures().LoadPicture(name); }), 5) << name;
  }
  // An empty log shows that the names were refused before any file-system call, not merely that no
  // file was left behind.
  EXPECT_TRUE(rig_->files.log().empty());
  EXPECT_TRUE(DirectoryNames().empty());
}

// Not found, rather than 5, shows that these names got past the device check and were looked up as
// files.
TEST_F(PicturesTest, NamesLikeDevicesAreFiles) {
  for (const char* name : {"COM3:A", "KYBD", "KYBDX:", "LPT:1"}) {
    EXPECT_EQ(FailureOf([&] { pictures().LoadPicture(name); }),
              platform::kFileNotFound)
        << name;
  }
}

TEST_F(PicturesTest, StoreUndoPictureSavesTheCanvas) {
  buffer().fill(0x42);
  rig_->mouse.MouseHide();
  rig_->mouse.MouseShow();
  pictures().StoreUndoPicture();
  EXPECT_TRUE(rig_->driver.cursor_shown());
  // Built separately from the same fill, so it also requires the bytes beyond the block to keep
  // their old 0x42.
  WorkBuffer expected;
  expected.fill(0x42);
  CopyImageBlock(rig_->screen.graphics, expected, platform::kCanvas.left,
                 platform::kCanvas.top, platform::kCanvas.right,
                 platform::kCanvas.bottom);
  EXPECT_EQ(ReadFileBytes("OOPS.BSV"), EncodePictureFile(expected));
  EXPECT_EQ(buffer(), expected);
  EXPECT_EQ(rig_->files.count(Call::kSync), 0) << "a working file";
}

TEST_F(PicturesTest, TakeScratchCopyReadsTheCopyBack) {
  buffer().fill(0x42);
  pictures().TakeScratchCopy();
  EXPECT_TRUE(rig_->driver.cursor_shown());
  WorkBuffer expected;
  expected.fill(0x42);
  CopyImageBlock(rig_->screen.graphics, expected, platform::kCanvas.left,
                 platform::kCanvas.top, platform::kCanvas.right,
                 platform::kCanvas.bottom);
  EXPECT_EQ(ReadFileBytes("UNDO.BSV"), EncodePictureFile(expected));
  // This would hold without any read, since the buffer already had these bytes when they were
  // written. The call log below is what proves the read back.
  EXPECT_EQ(buffer(), expected);
  const std::vector<Call>& log = rig_->files.log();
  auto rename = std::find(log.begin(), log.end(), Call::kRename);
  auto open = std::find(log.begin(), log.end(), Call::kOpenRead);
  EXPECT_LT(rename, open) << "read back after it is written";
  EXPECT_EQ(rig_->files.count(Call::kRead), 2) << "header, then data";
  EXPECT_EQ(rig_->files.count(Call::kSync), 0);
}

// Durability makes the difference: the working files above are saved without a sync.
TEST_F(PicturesTest, AUserPictureReachesTheDisk) {
  pictures().SavePicture("mine.bsv", Durability::kUserPicture);
  EXPECT_EQ(rig_->files.count(Call::kSync), 2) << "the file and its directory";
  EXPECT_EQ(rig_->files.count(Call::kOpenDirectory), 1);
  EXPECT_EQ(ReadFileBytes("MINE.BSV").size(), 58891u);
}

// Beside the failure number the user sees on the screen, one line names the
// file, what was done with it and why it failed.
TEST_F(PicturesTest, FileFailuresAreReportedInOneLine) {
  FaultFileStore& files = rig_->files;
  // This error ends the save at once, unlike EOPNOTSUPP, which makes a save go on with a named
  // temporary file.
  files.Fail(Call::kCreateUnnamed, 1, EROFS);
  EXPECT_EQ(FailureOf([&] { pictures().SavePicture("OOPS.BSV"); }),
            platform::kPathFileAccess);
  EXPECT_EQ(files.reports(),
            std::vector<std::string>{
                "OOPS.BSV: cannot write: Read-only file system"});

  // Three bytes can't hold the 7-byte header.
  WriteFileBytes("SHORT.BSV", {0xFD, 0, 0});
  EXPECT_EQ(FailureOf([&] { pictures().LoadPicture("short.bsv"); }),
            platform::kBadFileMode);
  // Must stop the test if it fails, because back() on an empty vector is undefined. Reports pile
  // up over the whole test, so the newest is the last.
  ASSERT_EQ(files.reports().size(), 2u);
  EXPECT_EQ(files.reports().back(),
            "SHORT.BSV: cannot read: not a picture file (too short)");

  EXPECT_EQ(FailureOf([&] { pictures().LoadPicture("none.bsv"); }),
            platform::kFileNotFound);
  EXPECT_EQ(files.reports().back(),
            "NONE.BSV: cannot open: No such file or directory");
}

// Uses the plain directory fixture because the rig needs its own list of data directories. The
// report names them in the order given, after the current directory.
TEST_F(ScratchDirTest, AMissingShippedPictureNamesTheDirectoriesSearched) {
  auto rig = std::make_unique<PicturesRig>(
      std::vector<std::string>{"/nowhere/bin", "/nowhere/share/kelmor"});
  EXPECT_EQ(FailureOf([&] { rig->pictures.LoadPicture("TOOL.ICO"); }),
            platform::kFileNotFound);
  EXPECT_EQ(rig->files.reports(),
            std::vector<std::string>{
                "TOOL.ICO: not found in the current directory, /nowhere/bin, "
                "/nowhere/share/kelmor"});
}

}  // namespace
}  // namespace kelmor::storage
