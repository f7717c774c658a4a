// File name rules: upper case, reserved device names, and where the shipped
// pictures are found.
#include "storage/file_names.h"

#include <gtest/gtest.h>

#include "tests/storage/storage_rig.h"

namespace kelmor::storage {
namespace {

namespace fs = std::filesystem;

// Checks the name rules first as plain functions on tables of names, then by loading real files.
// PictureLookupTest puts pictures in a working directory, HERE, and two data directories, and
// gives each picture a first data byte that tells which copy a load found. Loaded makes a new rig
// for every call, so a changed data_dirs_ takes effect at the next load.
TEST(UpperCaseName, OnlyLettersAToZChange) {
  EXPECT_EQ(UpperCaseName("cat.bsv"), "CAT.BSV");
  EXPECT_EQ(UpperCaseName("a:sub\\x/y"), "A:SUB\\X/Y");
  // These are the neighbors of the letter ranges: ` and { around a to z, @ and [ around A to Z. A
  // bound off by one would change them.
  EXPECT_EQ(UpperCaseName("`az{@AZ[09"), "`AZ{@AZ[09");
  // Bytes above 0x7F stay as they are; a conversion by locale could turn 0xE4 into 0xC4.
  EXPECT_EQ(UpperCaseName("\xe4\xe9\xb5"), "\xe4\xe9\xb5");
}

TEST(IsDeviceName, FifthCharacterColonAfterADevice) {
  struct Case {
    const char* name;
    bool device;
  };
  // The colon must be the fifth character, after four that name a device in either case; what
  // follows does not matter. "CON:" has it fourth, and "A:KYBD:" does not start with the device.
  for (Case c : {Case{"KYBD:", true},
                 {"scrn:", true},
                 {"Cons:pic", true},
                 {"COM1:", true},
                 {"com2:x", true},
                 {"LPT1:", true},
                 {"lpt2:", true},
                 {"Lpt3:", true},
                 {"pipe:.bsv", true},
                 {"KYBD", false},
                 {"KYBD.BSV", false},
                 {"COM3:", false},
                 {"LPT4:", false},
                 {"CON:", false},
                 {"XKYBD:", false},
                 {"A:KYBD:", false},
                 {"", false}}) {
    EXPECT_EQ(IsDeviceName(c.name), c.device) << c.name;
  }
}

TEST(IsShippedFile, ToolboxAndTheSixteenPages) {
  EXPECT_TRUE(IsShippedFile("TOOL.ICO"));
  for (char page : std::string("0123456789ABCDEF")) {
    EXPECT_TRUE(IsShippedFile(std::string("DEFAULT") + page + ".PAL")) << page;
  }
  // Near misses: G is past the last page, and a lower-case "a" shows that the name must be in
  // upper case already.
  for (const char* name :
       {"DEFAULTG.PAL", "DEFAULTa.PAL", "DEFAULT.PAL", "DEFAULT10.PAL",
        "TOOL.BSV", "OOPS.BSV", "X/TOOL.ICO"}) {
    EXPECT_FALSE(IsShippedFile(name)) << name;
  }
}

class PictureLookupTest : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    for (const char* dir : {"HERE", "D1", "D2"}) fs::create_directory(dir);
    fs::current_path("HERE");
    // Full paths, since the working directory is now HERE.
    data_dirs_ = {(dir_ / "D1").string(), (dir_ / "D2").string()};
  }
  // A picture whose first data byte tells where it was found.
  void Put(const std::string& dir, const std::string& name, std::uint8_t mark) {
    WriteFileBytes((dir_ / dir / name).string(), PictureBytes(1, {mark}));
  }
  // The mark of the picture that `name` loads, or the failure number + 1000.
  int Loaded(const std::string& name) {
    auto rig = std::make_unique<PicturesRig>(data_dirs_);
    int failure = FailureOf([&] { rig->pictures.LoadPicture(name); });
    // A mark is one byte, at most 255, so results from 1000 up can only be failures: failure 53
    // gives 1053.
    if (failure != 0) return 1000 + failure;
    return rig->buffer[0];
  }

  std::vector<std::string> data_dirs_;
};

TEST_F(PictureLookupTest, CurrentDirectoryFirstThenDataDirectoriesInOrder) {
  // Copies are added from the last place searched to the first, so each new one must take over
  // from the one before.
  Put("D2", "TOOL.ICO", 2);
  EXPECT_EQ(Loaded("TOOL.ICO"), 2);
  Put("D1", "TOOL.ICO", 1);
  EXPECT_EQ(Loaded("tool.ico"), 1);
  Put("HERE", "TOOL.ICO", 9);
  EXPECT_EQ(Loaded("TOOL.ICO"), 9);
}

TEST_F(PictureLookupTest, EveryPageIsShipped) {
  Put("D2", "DEFAULTF.PAL", 15);
  Put("D1", "DEFAULT0.PAL", 10);
  EXPECT_EQ(Loaded("DEFAULTF.PAL"), 15);
  EXPECT_EQ(Loaded("default0.pal"), 10);
  EXPECT_EQ(Loaded("DEFAULT7.PAL"), 1000 + platform::kFileNotFound)
      << "in no directory";
}

TEST_F(PictureLookupTest, OtherFilesOnlyInTheCurrentDirectory) {
  for (const char* name : {"OOPS.BSV", "UNDO.BSV", "CAT.BSV", "DEFAULTG.PAL"}) {
    // D1 is the first data directory, so a search there would find the file and return 1.
    Put("D1", name, 1);
    EXPECT_EQ(Loaded(name), 1000 + platform::kFileNotFound) << name;
  }
}

TEST_F(PictureLookupTest, MissingDataDirectoriesAreNotAnError) {
  data_dirs_ = {(dir_ / "NONE").string(), (dir_ / "D2").string()};
  Put("D2", "TOOL.ICO", 2);
  EXPECT_EQ(Loaded("TOOL.ICO"), 2);
  // With no directory left to try, the failure is still a missing file, not a missing path.
  data_dirs_ = {(dir_ / "NONE").string()};
  EXPECT_EQ(Loaded("TOOL.ICO"), 1000 + platform::kFileNotFound);
}

}  // namespace
}  // namespace kelmor::storage
