// The command line: accepted forms, refusals and help.
#include "app/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelmor::app {
namespace {

// Feeds argument lists to the command line parser and checks the resulting action, option values
// and error text. Most tests walk a table of cases through Parse, which passes the arguments
// without a program name; the last test covers the argc and argv form. Accepted lines must give
// kRun before their values are compared, while refused ones must give kUsageError and the exact
// message. Help and version are actions of their own, and their place among the arguments matters.
Options Parse(std::vector<std::string_view> arguments) {
  return ParseOptions(arguments);
}

TEST(OptionsTest, NoArgumentsRunsInAWindow) {
  const Options options = Parse({});
  EXPECT_EQ(options.action, Options::Action::kRun);
  // The optional fields convert to false when they hold no value, so this tells an option that was
  // not given from one given with some value.
  EXPECT_FALSE(options.replay);
  EXPECT_FALSE(options.record);
  EXPECT_FALSE(options.square_pixels);
  EXPECT_FALSE(options.scale);
}

TEST(OptionsTest, AcceptedCommandLines) {
  // A value may follow as the next argument or after "=". Only the first "=" splits, so
  // "--record=a=b" gives the file name "a=b". A lone "-" is accepted as a script name although it
  // starts with a dash. Numbers are read as decimal even with a leading zero: "012" is 12, not
  // octal 10.
  const struct {
    std::vector<std::string_view> arguments;
    std::optional<std::string> replay;
    std::optional<std::string> record;
    bool square_pixels;
    std::optional<int> scale;
  } cases[] = {
      {{"--replay", "run.txt"}, "run.txt", {}, false, {}},
      {{"--replay=my run.txt"}, "my run.txt", {}, false, {}},
      {{"--replay", "-"}, "-", {}, false, {}},
      {{"--record", "out.txt"}, {}, "out.txt", false, {}},
      {{"--record=a=b"}, {}, "a=b", false, {}},
      {{"--square-pixels"}, {}, {}, true, {}},
      {{"--scale", "3"}, {}, {}, false, 3},
      {{"--scale=012"}, {}, {}, false, 12},
      {{"--scale", "2", "--square-pixels", "--record", "s.txt"},
       {},
       "s.txt",
       true,
       2},
  };
  for (const auto& c : cases) {
    const Options options = Parse(c.arguments);
    // A refused line ends the test here and prints the parser's message, since comparing values
    // after a refusal would only hide the reason.
    ASSERT_EQ(options.action, Options::Action::kRun) << options.error;
    EXPECT_EQ(options.replay, c.replay);
    EXPECT_EQ(options.record, c.record);
    EXPECT_EQ(options.square_pixels, c.square_pixels);
    EXPECT_EQ(options.scale, c.scale);
  }
}

TEST(OptionsTest, RefusedCommandLinesSayWhy) {
  // An option is not swallowed as a value: in "--replay --scale" the script counts as missing. A
  // single dash is different: "-2" is taken as the value of --scale and then refused as a number.
  // An empty value after "=" also counts as missing. 99999999999 has only digits but does not fit
  // a 32-bit int. After the first "--" a second one is an ordinary argument, so with "a" already
  // the picture it is one too many.
  const struct {
    std::vector<std::string_view> arguments;
    const char* error;
  } cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"--replay"}, "--replay needs a SCRIPT"},
      {{"--replay="}, "--replay needs a SCRIPT"},
      {{"--replay", "--scale"}, "--replay needs a SCRIPT"},
      {{"--record"}, "--record needs a FILE"},
      {{"--scale"}, "--scale needs a number N"},
      {{"--scale", "0"}, "--scale '0' is not a positive whole number"},
      {{"--scale", "-2"}, "--scale '-2' is not a positive whole number"},
      {{"--scale", "2.5"}, "--scale '2.5' is not a positive whole number"},
      {{"--scale", "x"}, "--scale 'x' is not a positive whole number"},
      {{"--scale", "99999999999"},
       "--scale '99999999999' is not a positive whole number"},
      {{"--scale", "2", "--scale", "3"}, "--scale given twice"},
      {{"--replay", "a", "--replay", "b"}, "--replay given twice"},
      {{"--square-pixels", "--square-pixels"}, "--square-pixels given twice"},
      {{"--square-pixels=yes"}, "--square-pixels takes no value"},
      {{"--help=me"}, "--help takes no value"},
      {{"--version=1"}, "--version takes no value"},
      {{"--fullscreen", "--fullscreen"}, "--fullscreen given twice"},
      {{"--replay", "a", "--fullscreen"},
       "--fullscreen cannot be combined with --replay (no window)"},
      {{"a.bsv", "b.bsv"}, "unexpected argument 'b.bsv'"},
      {{"--replay", "a", "b", "c"}, "unexpected argument 'c'"},
      {{"--", "a", "--", "b"}, "unexpected argument '--'"},
      {{""}, "unexpected argument ''"},
      {{"--replay", "a", "--record", "b"},
       "--record cannot be combined with --replay"},
      {{"--square-pixels", "--replay", "a"},
       "--square-pixels cannot be combined with --replay (no window)"},
      {{"--replay", "a", "--scale", "2"},
       "--scale cannot be combined with --replay (no window)"},
  };
  for (const auto& c : cases) {
    const Options options = Parse(c.arguments);
    EXPECT_EQ(options.action, Options::Action::kUsageError) << c.error;
    // The whole text is compared, so a change of wording in the parser has to be made in these
    // tables too.
    EXPECT_EQ(options.error, c.error);
  }
}

// One argument that is no option is a picture to show; after "--" any is.
TEST(OptionsTest, APictureToShow) {
  // The argument after --replay belongs to that option, so in "--replay s.txt cat.bsv" only the
  // last one is the picture. After "--" even "--help" is a file name and the action stays kRun.
  const struct {
    std::vector<std::string_view> arguments;
    std::optional<std::string> picture;
    std::optional<std::string> replay;
  } cases[] = {
      {{"cat.bsv"}, "cat.bsv", {}},
      {{"--scale", "2", "/home/a b/CAT.BSV"}, "/home/a b/CAT.BSV", {}},
      {{"--", "-odd.bsv"}, "-odd.bsv", {}},
      {{"--replay", "s.txt", "cat.bsv"}, "cat.bsv", "s.txt"},
      {{"--", "--help"}, "--help", {}},
      {{}, {}, {}},
  };
  for (const auto& c : cases) {
    const Options options = Parse(c.arguments);
    ASSERT_EQ(options.action, Options::Action::kRun) << options.error;
    EXPECT_EQ(options.picture, c.picture);
    EXPECT_EQ(options.replay, c.replay);
  }
  EXPECT_EQ(Parse({"-h"}).action, Options::Action::kHelp);
  // A picture already accepted does not keep a later -V from choosing the version action.
  EXPECT_EQ(Parse({"cat.bsv", "-V"}).action, Options::Action::kVersion);
}

TEST(OptionsTest, TimelapseGoesWithReplay) {
  // --scale is refused with a plain --replay, which has no window, but is accepted once
  // --timelapse is there too.
  const Options options = Parse({"--replay", "s.txt", "--timelapse=out.gif",
                                 "--speed", "4", "--scale", "2", "--aspect"});
  ASSERT_EQ(options.action, Options::Action::kRun) << options.error;
  EXPECT_EQ(options.timelapse, "out.gif");
  EXPECT_EQ(options.speed, 4);
  EXPECT_EQ(options.scale, 2);
  EXPECT_TRUE(options.aspect);
  const Options plain = Parse({"--replay", "s.txt", "--timelapse", "t.gif"});
  ASSERT_EQ(plain.action, Options::Action::kRun) << plain.error;
  // Without --speed the field stays empty; the parser does not fill in a default.
  EXPECT_FALSE(plain.speed);
  EXPECT_FALSE(plain.aspect);
}

TEST(OptionsTest, TimelapseOptionsRefusedAlone) {
  // These options depend on each other in a chain: --speed and --aspect need --timelapse, which
  // needs --replay. A lone --aspect is told about the nearest missing link, --timelapse. The limit
  // of 8 on --scale belongs to the time-lapse; a window accepts 12 in the table of accepted lines.
  const struct {
    std::vector<std::string_view> arguments;
    const char* error;
  } cases[] = {
      {{"--timelapse", "t.gif"}, "--timelapse needs --replay SCRIPT"},
      {{"--replay", "a", "--timelapse"}, "--timelapse needs a FILE.gif"},
      {{"--replay", "a", "--speed", "2"}, "--speed needs --timelapse FILE.gif"},
      {{"--replay", "a", "--aspect"}, "--aspect needs --timelapse FILE.gif"},
      {{"--aspect"}, "--aspect needs --timelapse FILE.gif"},
      {{"--replay", "a", "--timelapse", "t", "--speed", "0"},
       "--speed '0' is not a positive whole number"},
      {{"--replay", "a", "--timelapse", "t", "--speed", "2", "--speed", "3"},
       "--speed given twice"},
      {{"--replay", "a", "--timelapse", "t", "--aspect=1"},
       "--aspect takes no value"},
      {{"--replay", "a", "--timelapse", "t", "--scale", "9"},
       "--scale 9 is too large for a time-lapse (at most 8)"},
      {{"--replay", "a", "--timelapse", "t", "--square-pixels"},
       "--square-pixels cannot be combined with --replay (no window)"},
  };
  for (const auto& c : cases) {
    const Options options = Parse(c.arguments);
    EXPECT_EQ(options.action, Options::Action::kUsageError) << c.error;
    EXPECT_EQ(options.error, c.error);
  }
}

// Arguments count from left to right: in "--scale 2 --help --bogus" help is reached before the
// unknown option and wins, while in "--bogus --help" the mistake comes first and is reported.
// --version follows the same rule when it precedes a mistake.
TEST(OptionsTest, HelpWinsWhenItComesBeforeAnyMistake) {
  EXPECT_EQ(Parse({"--help"}).action, Options::Action::kHelp);
  EXPECT_EQ(Parse({"--scale", "2", "--help", "--bogus"}).action,
            Options::Action::kHelp);
  EXPECT_EQ(Parse({"--bogus", "--help"}).action, Options::Action::kUsageError);
  EXPECT_EQ(Parse({"--version"}).action, Options::Action::kVersion);
  EXPECT_EQ(Parse({"--scale", "2", "--version", "--bogus"}).action,
            Options::Action::kVersion);
}

TEST(OptionsTest, FullscreenIsAWindowOption) {
  const Options options = Parse({"--fullscreen", "--scale", "2"});
  ASSERT_EQ(options.action, Options::Action::kRun) << options.error;
  EXPECT_TRUE(options.fullscreen);
  EXPECT_FALSE(options.square_pixels);
}

TEST(OptionsTest, HelpNamesEveryOption) {
  const std::string help = HelpText();
  // The list is kept by hand, so a new option is checked only once it is added here. Each entry
  // includes its placeholder, which must be spelled alike in the help and the usage line.
  for (const char* option :
       {"--replay SCRIPT", "--record FILE", "--square-pixels", "--fullscreen",
        "--scale N", "--help", "--version", "--timelapse FILE.gif", "--speed N",
        "--aspect"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
    EXPECT_NE(UsageLine().find(option), std::string::npos) << option;
  }
  // The usage line must stay a single line, however many options it names.
  EXPECT_EQ(UsageLine().find('\n'), std::string::npos);
}

TEST(OptionsTest, ArgcArgvSkipsTheProgramName) {
  const char* argv[] = {"kelmor", "--scale", "4", nullptr};
  // The count of 3 includes the program name, so the parser sees "--scale" and "4". Were the name
  // not skipped, "kelmor" would be taken as a picture, which neither check below would notice.
  const Options options = ParseOptions(3, argv);
  EXPECT_EQ(options.action, Options::Action::kRun);
  EXPECT_EQ(options.scale, 4);
}

}  // namespace
}  // namespace kelmor::app
