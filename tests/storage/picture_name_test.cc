// The rules for names typed at the save and load prompts, and the paths the
// acceptable ones map onto. Each refused name stands beside a neighbour that
// passes, so the table shows where the boundary lies.
#include <gtest/gtest.h>

#include "storage/file_names.h"

namespace kelmor::storage {
namespace {

// Hands names to CheckPictureName as a user would type them and checks both halves of the verdict.
// Each test passes a list of rows to ExpectVerdicts, which compares the failure number and the
// path of every row, so a refused name must also come back with an empty path. The rows don't
// depend on one another.
struct Case {
  const char* typed;
  int failure;       // 0, 5 or 64
  const char* path;  // for an acceptable name
};

// A mismatch doesn't end the loop, so one run shows every wrong row. The typed name goes into the
// message because all rows fail at the same source line.
void ExpectVerdicts(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    PictureName verdict = CheckPictureName(c.typed);
    EXPECT_EQ(verdict.failure, c.failure) << '"' << c.typed << '"';
    EXPECT_EQ(verdict.path, c.path) << '"' << c.typed << '"';
  }
}

// Only the part after the drive and directories is counted: "sub\\12345678" is twelve characters
// long but passes with a last part of eight, while "a:" and "sub\\" leave that part empty.
TEST(CheckPictureName, LastPartHasOneToEightCharactersAndNoDot) {
  ExpectVerdicts({
      {"cat", 0, "CAT.BSV"},
      {"CatPictu", 0, "CATPICTU.BSV"},
      {"CatPictur", 64, ""},
      {"CatPicture1", 64, ""},
      {"c", 0, "C.BSV"},
      {"cat.pic", 64, ""},
      {"cat.", 64, ""},
      {".cat", 64, ""},
      {"sub\\", 64, ""},
      {"sub\\c", 0, "SUB/C.BSV"},
      {"a:", 64, ""},
      {"a:c", 0, "C.BSV"},
      {"12345678", 0, "12345678.BSV"},
      {"sub\\12345678", 0, "SUB/12345678.BSV"},
      {"sub\\123456789", 64, ""},
  });
}

// The literal with \x1f is split because a hex escape swallows every hex digit after it, and b is
// one.
TEST(CheckPictureName, ForbiddenCharacters) {
  ExpectVerdicts({
      {"a b", 0, "A B.BSV"},  // a space is 32: allowed
      {"a\x1f"
       "b",
       64, ""},
      {"a\tb", 64, ""},
      {"a\"b", 64, ""},
      {"a+b", 64, ""},
      {"a,b", 64, ""},
      {"a;b", 64, ""},
      {"a<b", 64, ""},
      {"a=b", 64, ""},
      {"a>b", 64, ""},
      {"a[b", 64, ""},
      {"a]b", 64, ""},
      {"a|b", 64, ""},
      {"a*b", 64, ""},
      {"a?b", 64, ""},
      {"a-b", 0, "A-B.BSV"},
      {"a_b~!", 0, "A_B~!.BSV"},
      {"a{b}", 0, "A{B}.BSV"},
  });
}

// The drive letter is dropped from the path, but a separator after the colon still counts as
// leading.
TEST(CheckPictureName, ColonOnlyAfterADriveLetter) {
  ExpectVerdicts({
      {"a:cat", 0, "CAT.BSV"},
      {"Z:cat", 0, "CAT.BSV"},
      {"1:cat", 64, ""},
      {"@:cat", 64, ""},
      {"ab:cat", 64, ""},
      {":cat", 64, ""},
      {"a:c:t", 64, ""},
      {"cat:", 64, ""},
      {"a:\\sub\\cat", 0, "/SUB/CAT.BSV"},
      {"a:sub/cat", 0, "SUB/CAT.BSV"},
  });
}

// Directory parts have no limit of eight, and may hold one dot if text precedes it. Empty and "."
// parts vanish from the path.
TEST(CheckPictureName, DirectoryParts) {
  ExpectVerdicts({
      {"sub\\cat", 0, "SUB/CAT.BSV"},
      {"sub/cat", 0, "SUB/CAT.BSV"},
      {"a\\b/c\\cat", 0, "A/B/C/CAT.BSV"},
      {"s.d\\cat", 0, "S.D/CAT.BSV"},
      {"s.d.e\\cat", 64, ""},
      {"s..d\\cat", 64, ""},
      {".sub\\cat", 64, ""},
      {"...\\cat", 64, ""},
      {".\\cat", 0, "CAT.BSV"},
      {"longdirectory\\cat", 0, "LONGDIRECTORY/CAT.BSV"},
      {"sub\\\\cat", 0, "SUB/CAT.BSV"},
  });
}

// Depth decides: a\b goes down two, so two ".." parts return to the start and a third is refused,
// even below the root.
TEST(CheckPictureName, DotDotStaysWithinWhereTheNameStarts) {
  ExpectVerdicts({
      {"sub\\..\\cat", 0, "CAT.BSV"},
      {"..\\cat", 64, ""},
      {"../cat", 64, ""},
      {"a\\b\\..\\..\\cat", 0, "CAT.BSV"},
      {"a\\b\\..\\..\\..\\cat", 64, ""},
      {"a\\..\\b\\cat", 0, "B/CAT.BSV"},
      {"\\sub\\..\\cat", 0, "/CAT.BSV"},
      {"\\..\\cat", 64, ""},
      {"a:..\\cat", 64, ""},
      {"a:sub\\..\\cat", 0, "CAT.BSV"},
  });
}

TEST(CheckPictureName, LeadingSeparatorStartsAtTheRoot) {
  ExpectVerdicts({
      {"\\cat", 0, "/CAT.BSV"},
      {"/cat", 0, "/CAT.BSV"},
      {"\\tmp\\cat", 0, "/TMP/CAT.BSV"},
      {"tmp\\cat", 0, "TMP/CAT.BSV"},
  });
}

// The device prefix counts only at the very start and with its colon. After a drive letter the
// colon rule applies instead, giving 64.
TEST(CheckPictureName, DeviceNamesComeFirst) {
  ExpectVerdicts({
      {"LPT1:X", 5, ""},  // would break the colon rule too
      {"lpt1:", 5, ""},
      {"kybd:cat.pic", 5, ""},
      {"Pipe:", 5, ""},
      {"LPT1", 0, "LPT1.BSV"},
      {"LPT4:", 64, ""},
      {"a:LPT1:", 64, ""},
      {"xLPT1:", 64, ""},
  });
}

// Length is counted in typed characters, so eight 0x82 pass though they become sixteen bytes.
TEST(CheckPictureName, CharactersBeyondAsciiAreSpelledInUtf8) {
  // Code page 437: 0x82 is é, 0x9A is Ü; only a..z change case.
  ExpectVerdicts({
      {"caf\x82", 0, "CAF\xc3\xa9.BSV"},
      {"\x9a"
       "ber",
       0,
       "\xc3\x9c"
       "BER.BSV"},
      {"\x82\x82\x82\x82\x82\x82\x82\x82", 0,
       "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9.BSV"},
  });
}

}  // namespace
}  // namespace kelmor::storage
