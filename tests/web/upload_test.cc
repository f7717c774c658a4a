// Names and contents of uploaded pictures.
#include "hosts/web/upload.h"

#include <gtest/gtest.h>

#include "storage/picture_file.h"

namespace kelmor::web {
namespace {

// Stored names are upper case, with one to eight letters or digits before the extension. A PNG is
// stored under .BSV because its contents are converted.
TEST(Upload, NamesTheProgramAccepts) {
  struct Case {
    const char* file;
    const char* stored;  // "" when refused
    bool png = false;    // stored converted
  };
  for (const Case& c : {
           Case{"cat.bsv", "CAT.BSV"},
           {"Cat2.BsV", "CAT2.BSV"},
           {"ABCDEFGH.BSV", "ABCDEFGH.BSV"},
           {"12345678.bsv", "12345678.BSV"},
           {"ABCDEFGHI.BSV", ""},  // nine characters
           {".bsv", ""},
           {"a-b.bsv", ""},
           {"a b.bsv", ""},
           {"cat.png", "CAT.BSV", true},
           {"Tree1.PnG", "TREE1.BSV", true},
           {"ABCDEFGHI.png", ""},
           {".png", ""},
           {"cat.gif", ""},
           {"cat", ""},
           {"cat.bsv.txt", ""},
           {"caf\xc3\xa9.bsv", ""},
       }) {
    const UploadName name = NameForUpload(c.file);
    EXPECT_EQ(name.name, c.stored) << c.file;
    // A name comes with either a stored form or a reason for refusal, never both and never
    // neither.
    EXPECT_EQ(name.refusal.empty(), *c.stored != 0) << c.file;
    // A refused PNG name such as ABCDEFGHI.png leaves the flag false.
    EXPECT_EQ(name.png, c.png) << c.file;
  }
}

TEST(Upload, OnlyWholePictureFiles) {
  storage::WorkBuffer buffer{};
  std::vector<std::uint8_t> picture = storage::EncodePictureFile(buffer);
  EXPECT_EQ(CheckUploadedPicture(picture), "");
  // One byte less than a full file must already be refused.
  std::vector<std::uint8_t> short_file(picture.begin(), picture.end() - 1);
  EXPECT_NE(CheckUploadedPicture(short_file), "");
  // The length is right again here, so only the changed first byte can cause the refusal.
  picture[0] = 0x89;
  EXPECT_NE(CheckUploadedPicture(picture), "");
  EXPECT_NE(CheckUploadedPicture({}), "");
}

}  // namespace
}  // namespace kelmor::web
