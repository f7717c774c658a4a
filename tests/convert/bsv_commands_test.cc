// The subcommands over real files: verdict lines and exit statuses, the
// files written, and refusals that leave nothing behind.
#include "convert/bsv_commands.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>

#include "convert/picture_build.h"
#include "platform/palette.h"
#include "platform/png_writer.h"
#include "tests/convert/png_fixtures.h"
#include "tests/storage/storage_rig.h"

namespace kelmor::convert {
namespace {

using storage::Bytes;
using storage::Call;
using storage::DirectoryNames;
using storage::ReadFileBytes;
using storage::WriteFileBytes;

// Each test gets its own object, so the streams and the file store start fresh. Within one test
// they are shared by all its runs.
class BsvCommandsTest : public storage::ScratchDirTest {
 protected:
  int Run(std::vector<std::string_view> arguments) {
    // Both streams are emptied first, so a check sees the output of the latest run only. The store
    // isn't reset, and its call counts go on from run to run.
    out_.str("");
    err_.str("");
    return RunBsv(files_, ParseBsvOptions(arguments), out_, err_);
  }

  storage::FaultFileStore files_;
  std::ostringstream out_;
  std::ostringstream err_;
};

Bytes SmallPicture() {
  // The six pixels are given row by row: 1, 2, 3 above 4, 5, 6.
  return BuildPictureFile(IndexedImage{3, 2, {1, 2, 3, 4, 5, 6}});
}

TEST_F(BsvCommandsTest, InfoGivesALineAFileAndFailsWhenAnyFails) {
  WriteFileBytes("GOOD.BSV", SmallPicture());
  WriteFileBytes("EMPTY.BSV", {});
  EXPECT_EQ(Run({"info", "GOOD.BSV"}), 0);
  // The length is that of the full work buffer even for a 3 x 2 block, as in the files that the
  // save command writes.
  EXPECT_EQ(out_.str(),
            "GOOD.BSV: type FDh, segment 1000h, offset 0036h, length 58884; "
            "block 3 \u00d7 2; loads and draws at (51, 1)\n");
  // A bad file doesn't stop the run: the good one after it still gets its line. The empty file
  // gets a verdict on the output, while the missing one is reported on the error stream, so four
  // names give three lines.
  EXPECT_EQ(Run({"info", "GOOD.BSV", "EMPTY.BSV", "NONE.BSV", "GOOD.BSV"}), 1);
  std::istringstream lines(out_.str());
  std::vector<std::string> verdicts;
  for (std::string line; std::getline(lines, line);) verdicts.push_back(line);
  ASSERT_EQ(verdicts.size(), 3u);
  EXPECT_NE(verdicts[1].find("failure 54: too short"), std::string::npos);
  EXPECT_EQ(err_.str(), "kelmor-bsv: NONE.BSV: missing\n");
  std::filesystem::create_directory("DIR.BSV");
  EXPECT_EQ(Run({"info", "DIR.BSV"}), 1);
  EXPECT_EQ(err_.str(), "kelmor-bsv: DIR.BSV: unreadable (a directory)\n");
}

TEST_F(BsvCommandsTest, ToPngWritesBesideTheInputAndNeverOverIt) {
  WriteFileBytes("CAT.BSV", SmallPicture());
  EXPECT_EQ(Run({"to-png", "CAT.BSV"}), 0) << err_.str();
  EXPECT_EQ(ReadFileBytes("CAT.png"),
            platform::EncodeIndexedPng(3, 2, Bytes{1, 2, 3, 4, 5, 6}.data(),
                                       platform::DefaultPalette()));
  // The content is a valid picture, so only the name can be the reason for refusal: the default
  // output for odd.png is odd.png itself.
  WriteFileBytes("odd.png", SmallPicture());
  const auto before = DirectoryNames();
  EXPECT_EQ(Run({"to-png", "odd.png"}), 1);
  // The output is spelled differently from the input but is the same file, so comparing the two
  // strings wouldn't be enough to catch it.
  EXPECT_EQ(Run({"to-png", "CAT.BSV", "-o", "./CAT.BSV"}), 1);
  EXPECT_EQ(err_.str(),
            "kelmor-bsv: ./CAT.BSV: is the input; give another output with "
            "-o\n");
  EXPECT_EQ(ReadFileBytes("CAT.BSV"), SmallPicture());
  EXPECT_EQ(DirectoryNames(), before);
}

// The default name is upper case, as the program finds its pictures; -o is
// written exactly as given, never onto another file's upper-case name nor
// into a directory.
TEST_F(BsvCommandsTest, FromPngUpperCasesOnlyTheDefaultName) {
  // The two colours have exact matches in the palette, entries 1 and 15, which gives the expected
  // picture below.
  const Bytes png = testing::RgbRow({{0, 0, 170}, {255, 255, 255}});
  std::filesystem::create_directory("sub");
  WriteFileBytes("sub/cat.png", png);
  WriteFileBytes("sub/NOTES.TXT", Bytes{'n', 'o', 't', 'e', 's', '\n'});
  std::filesystem::create_directory("sub/outdir");
  // Only the file's own name becomes upper case: sub/cat.png gives sub/CAT.BSV, with the directory
  // as typed.
  EXPECT_EQ(Run({"from-png", "sub/cat.png"}), 0) << err_.str();
  EXPECT_EQ(ReadFileBytes("sub/CAT.BSV"),
            BuildPictureFile(IndexedImage{2, 1, {1, 15}}));
  EXPECT_EQ(Run({"from-png", "sub/cat.png", "-o", "sub/dog.bsv"}), 0);
  // NOTES.TXT already exists and differs only in case. The given name must create a second file
  // and leave the first one's bytes alone.
  EXPECT_EQ(Run({"from-png", "sub/cat.png", "-o", "sub/notes.txt"}), 0);
  EXPECT_EQ(out_.str(), "sub/notes.txt: 2 \u00d7 1 picture written\n");
  EXPECT_EQ(Run({"from-png", "sub/cat.png", "-o", "sub/outdir"}), 1);
  EXPECT_EQ(err_.str(),
            "kelmor-bsv: sub/outdir: cannot write: Is a directory\n");
  EXPECT_EQ(DirectoryNames("sub"),
            (std::vector<std::string>{"CAT.BSV", "NOTES.TXT", "cat.png",
                                      "dog.bsv", "notes.txt", "outdir"}));
  EXPECT_EQ(ReadFileBytes("sub/NOTES.TXT"),
            (Bytes{'n', 'o', 't', 'e', 's', '\n'}));
  EXPECT_TRUE(DirectoryNames("sub/outdir").empty());
}

TEST_F(BsvCommandsTest, RefusedConversionsLeaveNothingBehind) {
  testing::TestPng wide;
  wide.width = 270;
  // One row of 270 pixels with three bytes each. The height is well within bounds, so the width
  // alone causes the refusal.
  wide.rows = Bytes(270 * 3, 9);
  WriteFileBytes("wide.png", testing::EncodeTestPng(wide));
  const Bytes good = testing::RgbRow({{1, 2, 3}});
  // A PNG's closing chunk takes 12 bytes, so dropping 20 also cuts into the chunk before it.
  WriteFileBytes("cut.png", Bytes(good.begin(), good.end() - 20));
  WriteFileBytes("text.png", Bytes{'h', 'e', 'l', 'l', 'o', '\n'});
  WriteFileBytes("good.png", good);
  std::filesystem::create_directory("out");
  // The listing is taken once all inputs exist, so any later difference is something that a
  // refused run left behind.
  const auto before = DirectoryNames();
  const std::pair<std::vector<std::string_view>, std::string> cases[] = {
      {{"from-png", "wide.png"},
       "wide.png: too large (270 \u00d7 1 pixels; the largest picture drawn "
       "at (51, 1) is 269 \u00d7 199)"},
      {{"from-png", "cut.png"}, "cut.png: damaged PNG (the file ends early)"},
      {{"from-png", "text.png"}, "text.png: not a PNG"},
      {{"from-png", "none.png"}, "none.png: missing"},
      {{"from-png", "good.png", "-o", "gone/X.BSV"},
       "gone/X.BSV: cannot write: No such file or directory"},
  };
  for (const auto& [arguments, message] : cases) {
    EXPECT_EQ(Run(arguments), 1) << message;
    EXPECT_EQ(err_.str(), "kelmor-bsv: " + message + "\n");
    EXPECT_EQ(out_.str(), "");
  }
  // A directory that refuses the new file, and one that fails mid-write.
  files_.Fail(Call::kCreateUnnamed, files_.count(Call::kCreateUnnamed) + 1,
              EACCES);
  EXPECT_EQ(Run({"from-png", "good.png", "-o", "out/X.BSV"}), 1);
  EXPECT_EQ(err_.str(),
            "kelmor-bsv: out/X.BSV: cannot write: Permission denied\n");
  // This time the file is created and the first write fails, so the half-made output has to
  // disappear as well.
  files_.Fail(Call::kWrite, files_.count(Call::kWrite) + 1, ENOSPC);
  EXPECT_EQ(Run({"from-png", "good.png", "-o", "out/X.BSV"}), 1);
  EXPECT_EQ(err_.str(),
            "kelmor-bsv: out/X.BSV: cannot write: No space left on device\n");
  EXPECT_EQ(DirectoryNames(), before);
  EXPECT_TRUE(DirectoryNames("out").empty());
}

}  // namespace
}  // namespace kelmor::convert
