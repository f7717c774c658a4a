// Outside words in messages: escaped for a terminal, cut when long.
#include "platform/quoting.h"

#include <gtest/gtest.h>

#include <string>

#include "app/options.h"
#include "convert/bsv_options.h"
#include "hosts/shared/script.h"

namespace kelmor::platform {
namespace {

// Checks how outside words become message text. Quoted puts a word in single quotes, writes
// control bytes, direction marks and malformed UTF-8 as hex escapes, and cuts what is too long;
// ShownName leaves an ordinary name bare and quotes the others. The last test sends one awkward
// word through the option, subcommand and script parsers and expects the same quoting from each.
TEST(QuotedTest, EscapesWhatATerminalOrAFileSystemWouldActOn) {
  struct Case {
    std::string text;
    const char* quoted;
  };
  // Escapes go byte by byte, so the one character U+202E becomes three of them. The text with a
  // NUL needs its explicit length, or it would end there.
  for (const Case& c : {
           Case{"plain", "'plain'"},
           {"caf\u00e9 \u2588", "'caf\u00e9 \u2588'"},
           {"a\x1b[2Jb", "'a\\x1B[2Jb'"},
           {std::string("nul\0x", 5), "'nul\\x00x'"},
           {"\xC2\x9B", "'\\xC2\\x9B'"},                           // C1 CSI
           {"evil\u202Egnp.exe", "'evil\\xE2\\x80\\xAEgnp.exe'"},  // RLO
           {"\u2066x\u2069", "'\\xE2\\x81\\xA6x\\xE2\\x81\\xA9'"},
           {"\u200F", "'\\xE2\\x80\\x8F'"},
           {"\xFF\xC3", "'\\xFF\\xC3'"},
           {"\xED\xA0\x80", "'\\xED\\xA0\\x80'"},  // a surrogate
           {"it's\\", "'it\\'s\\\\'"},
       }) {
    EXPECT_EQ(Quoted(c.text), c.quoted) << c.text;
  }
}

TEST(QuotedTest, LongWordsAreCutWithAnEllipsis) {
  EXPECT_EQ(Quoted(std::string(kQuotedLength, 'a')),
            "'" + std::string(kQuotedLength, 'a') + "'");
  EXPECT_EQ(Quoted(std::string(kQuotedLength + 1, 'a')),
            "'" + std::string(kQuotedLength, 'a') + "\u2026'");
  // The limit counts the input and not the escaped output: abc and \x01 make four, and the
  // ellipsis stands for the rest.
  EXPECT_EQ(Quoted("abc\x01\x02", 4), "'abc\\x01\u2026'");
  // Two quotes, four characters for each escaped NUL that is kept, and the three UTF-8 bytes of
  // the ellipsis.
  EXPECT_EQ(Quoted(std::string(100 << 20, '\0')).size(),
            2 + 4 * kQuotedLength + 3);
}

TEST(QuotedTest, NamesStandPlainUnlessUnsafe) {
  EXPECT_EQ(ShownName("OOPS.BSV"), "OOPS.BSV");
  EXPECT_EQ(ShownName("my shots/a b.png"), "my shots/a b.png");
  EXPECT_EQ(ShownName("a\nb"), "'a\\x0Ab'");
  EXPECT_EQ(ShownName("it's"), "'it\\'s'");
  const std::string long_name(kShownNameLength + 1, 'n');
  EXPECT_EQ(ShownName(long_name),
            "'" + long_name.substr(0, kShownNameLength) + "\u2026'");
  EXPECT_TRUE(HasUnsafeCharacters("x\u202Dy"));
  EXPECT_FALSE(HasUnsafeCharacters("caf\u00e9"));
}

// Every message that quotes a word of the command line or a script uses it.
TEST(QuotedTest, TheCommandLinesAndTheScriptsQuoteAlike) {
  const std::string word = "\x1b]0;x\x07" + std::string(200, 'z');
  const std::string quoted = Quoted(word);
  const std::string option = "-" + word;
  std::string_view kelmor_args[] = {option};
  // The dash belongs to the quoted word and counts towards its length, so `quoted` would not match
  // here.
  EXPECT_EQ(app::ParseOptions(kelmor_args).error,
            "unknown option " + Quoted(option));
  std::string_view bsv_args[] = {word};
  EXPECT_EQ(convert::ParseBsvOptions(bsv_args).error,
            "unknown subcommand " + quoted);
  const shared::ParseResult script = shared::ParseScript("1 " + word);
  EXPECT_EQ(std::get<shared::ParseError>(script).message,
            "unknown verb " + quoted);
  EXPECT_EQ(shared::DescribeParseError("a\x1b.txt", {3, "m"}),
            "'a\\x1B.txt':3: m");
}

}  // namespace
}  // namespace kelmor::platform
