// The converter's command line.
#include "convert/bsv_options.h"

#include <gtest/gtest.h>

namespace kelmor::convert {
namespace {

using Action = BsvOptions::Action;

// Taking a vector by value lets a test write its arguments as a braced list, an empty one
// included. The list starts at the subcommand, with no program name before it.
BsvOptions Parse(std::vector<std::string_view> arguments) {
  return ParseBsvOptions(arguments);
}

TEST(BsvOptionsTest, SubcommandsAndTheirOptions) {
  BsvOptions info = Parse({"info", "A.BSV", "b.bsv"});
  EXPECT_EQ(info.action, Action::kInfo);
  EXPECT_EQ(info.files, (std::vector<std::string>{"A.BSV", "b.bsv"}));

  BsvOptions to =
      Parse({"to-png", "CAT.BSV", "--scale=3", "--aspect", "-o", "cat.png"});
  EXPECT_EQ(to.action, Action::kToPng);
  EXPECT_EQ(to.scale, 3);
  EXPECT_TRUE(to.aspect);
  EXPECT_EQ(to.output, "cat.png");

  // The bare "--" ends the options, so "-odd.png" counts as a file although it starts with a dash.
  BsvOptions from =
      Parse({"from-png", "--dither", "--output=X.BSV", "--", "-odd.png"});
  EXPECT_EQ(from.action, Action::kFromPng);
  EXPECT_TRUE(from.dither);
  EXPECT_EQ(from.output, "X.BSV");
  EXPECT_EQ(from.files, (std::vector<std::string>{"-odd.png"}));

  // 16 is the top of the accepted range, here given as a separate argument where the case above
  // used "--scale=3".
  EXPECT_EQ(Parse({"to-png", "--scale", "16", "A"}).scale, 16);
  // Help wins wherever it stands, even behind a subcommand and its file.
  EXPECT_EQ(Parse({"from-png", "x.png", "--help"}).action, Action::kHelp);
  EXPECT_EQ(Parse({"-h"}).action, Action::kHelp);
  EXPECT_EQ(Parse({"--version"}).action, Action::kVersion);
  // Without -V this line would be refused with "info needs a file"; asking for the version comes
  // before that check.
  EXPECT_EQ(Parse({"info", "-V"}).action, Action::kVersion);
  EXPECT_EQ(Parse({"to-png", "A", "--size", "256", "--aspect"}).size, 256);
  // An absent --size tests as false, which no given size can do, as 0 is refused.
  EXPECT_FALSE(Parse({"to-png", "A"}).size);
}

TEST(BsvOptionsTest, RefusalsNameWhatIsWrong) {
  // The texts are compared whole. Short options are reported by their long names, so "-o" appears
  // as "--output", and "+2" is refused although its value lies within 1..16.
  const std::pair<std::vector<std::string_view>, const char*> cases[] = {
      {{}, "no subcommand given"},
      {{"convert", "x"}, "unknown subcommand 'convert'"},
      {{"info"}, "info needs a file"},
      {{"to-png", "a", "b"}, "to-png takes one file, not 2"},
      {{"to-png", "a", "--scale", "0"},
       "--scale '0' is not a whole number 1..16"},
      {{"to-png", "a", "--scale=17"},
       "--scale '17' is not a whole number 1..16"},
      {{"to-png", "a", "--scale", "+2"},
       "--scale '+2' is not a whole number 1..16"},
      {{"to-png", "a", "--scale"}, "--scale needs a number N"},
      {{"to-png", "a", "-o"}, "--output needs a file name"},
      {{"to-png", "a", "--dither"}, "--dither does not go with to-png"},
      {{"from-png", "a", "--aspect"}, "--aspect does not go with from-png"},
      {{"info", "a", "-o", "b"}, "--output does not go with info"},
      {{"from-png", "a", "--dither", "--dither"}, "--dither given twice"},
      {{"from-png", "a", "--dither=yes"}, "--dither takes no value"},
      {{"info", "--bogus", "a"}, "unknown option '--bogus'"},
      {{"to-png", "a", "--size", "0"},
       "--size '0' is not a whole number 1..4096"},
      {{"to-png", "a", "--size"}, "--size needs a number N"},
      {{"to-png", "a", "--size", "64", "--scale", "2"},
       "--size does not go with --scale"},
      {{"from-png", "a", "--size", "64"}, "--size does not go with from-png"},
  };
  for (const auto& [arguments, error] : cases) {
    const BsvOptions options = Parse(arguments);
    EXPECT_EQ(options.action, Action::kUsageError) << error;
    EXPECT_EQ(options.error, error);
  }
}

TEST(BsvOptionsTest, HelpNamesEveryOptionOfTheUsageLine) {
  const std::string help = BsvHelpText();
  for (const char* option :
       {"info", "to-png", "from-png", "--output", "--scale", "--size",
        "--aspect", "--dither", "--help", "--version", "-h", "-V"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  // Searching backwards from position 0 can match at the very start alone, so a result of 0 means
  // the line begins with this text.
  EXPECT_EQ(BsvUsageLine().rfind("usage: kelmor-bsv ", 0), 0u);
}

}  // namespace
}  // namespace kelmor::convert
