// Scripts read from their files as they play: the same events as the whole
// text parsed at once, and only regular files of a bounded size taken, at
// once and without blocking.
#include "hosts/replay/script_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hosts/replay/script_host.h"

namespace kelmor::replay {
namespace {

namespace fs = std::filesystem;

class ScriptFileTest : public ::testing::Test {
 protected:
  ScriptFileTest() {
    dir_ = fs::temp_directory_path() /
           ("kelmor-script-file-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  ~ScriptFileTest() override { fs::remove_all(dir_); }

  fs::path Write(const std::string& text) {
    const fs::path path = dir_ / "script.txt";
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Every event of the file, or the error met, as ParseScript gives them.
  static shared::ParseResult ReadAll(const fs::path& path) {
    auto opened = ScriptFile::Open(path);
    if (auto* refused = std::get_if<shared::ParseError>(&opened)) {
      return *refused;
    }
    ScriptFile& file = std::get<ScriptFile>(opened);
    std::vector<shared::Event> events;
    while (std::optional<shared::Event> event = file.Next()) {
      events.push_back(*event);
    }
    if (file.error()) return *file.error();
    return events;
  }

  fs::path dir_;
};

// Many lines, so that reading crosses the pieces it reads in.
std::string LongScript() {
  std::string text;
  for (int t = 0; t < 20000; ++t) {
    text += std::to_string(t) + " mouse " + std::to_string(t % 640) + " 7\n";
    if (t % 1000 == 0)
      text +=
          "# a comment\r\n\n" + std::to_string(t) + " type  spaces kept \r\n";
  }
  return text;
}

TEST_F(ScriptFileTest, GivesTheEventsThatTheWholeTextGives) {
  const std::string cases[] = {
      "",
      "10 key Enter",  // no line end at the end
      "\xEF\xBB\xBF"
      "5 mouse 1 2\r\n6 press left\r\n",
      "# only a comment\n\n   \n",
      "1 key a\n0 key b\n",         // a time that goes back
      "1 key a\n2 mouse 700 1\n3",  // a malformed line, and more after it
      LongScript(),
      LongScript() + "99999 nonsense\n",
  };
  for (const std::string& text : cases) {
    EXPECT_EQ(ReadAll(Write(text)), shared::ParseScript(text))
        << text.substr(0, 60);
  }
}

TEST_F(ScriptFileTest, RewindReadsFromTheFirstLineAgain) {
  auto opened =
      ScriptFile::Open(Write("\xEF\xBB\xBF"
                             "1 key a\n2 key b\n"));
  ScriptFile& file = std::get<ScriptFile>(opened);
  while (file.Next()) {
  }
  file.Rewind();
  std::optional<shared::Event> first = file.Next();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->line, 1);
  EXPECT_EQ(first->time, 100);
}

TEST_F(ScriptFileTest, ALineTooLongIsRefusedWithItsNumber) {
  const std::string text =
      "1 key a\n2 type " + std::string(kMaxLineBytes, 'x') + "\n3 key b\n";
  const shared::ParseResult result = ReadAll(Write(text));
  const auto* error = std::get_if<shared::ParseError>(&result);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->line, 2);
  EXPECT_EQ(error->message, "line longer than 1 MiB");
}

// Each is refused before anything is read from it: a pipe with no writer
// would otherwise block the replay for good.
TEST_F(ScriptFileTest, TakesOnlyRegularFilesOfBoundedSize) {
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path large = dir_ / "large";
  std::ofstream(large).close();
  fs::resize_file(large, kMaxScriptBytes + 1);  // sparse, nothing written
  const fs::path exact = dir_ / "exact";
  std::ofstream(exact).close();
  fs::resize_file(exact, kMaxScriptBytes);
  struct Case {
    fs::path path;
    std::string refusal;  // empty: taken
  };
  const Case cases[] = {
      {dir_, "not a regular file (a script is read from a file)"},
      {fifo, "not a regular file (a script is read from a file)"},
      {"/dev/null", "not a regular file (a script is read from a file)"},
      {large, "larger than 4 GiB, the most a script may be"},
      {exact, ""},
      {dir_ / "missing", "cannot open: No such file or directory"},
  };
  for (const Case& c : cases) {
    auto opened = ScriptFile::Open(c.path);
    const auto* refused = std::get_if<shared::ParseError>(&opened);
    EXPECT_EQ(refused ? refused->message : "", c.refusal) << c.path;
    if (refused) {
      EXPECT_EQ(refused->line, 0) << c.path;
    }
  }
}

// A file that changes after it was checked stops the run when the host
// reads the changed line.
TEST_F(ScriptFileTest, AScriptChangedWhilePlayingStopsTheRun) {
  const fs::path path = Write("0 key Enter\n500 key a\n");
  auto loaded = ScriptHost::FromFile(path);
  ASSERT_TRUE(std::holds_alternative<ScriptHost>(loaded));
  ScriptHost& host = std::get<ScriptHost>(loaded);
  std::ofstream(path, std::ios::binary) << "0 key Enter\n500 mouse 9999 0\n";
  int line = 0;
  try {
    for (;;) host.ReadPointer();
  } catch (const ScriptReadError& error) {
    line = error.error().line;
  }
  EXPECT_EQ(line, 2);
}

}  // namespace
}  // namespace kelmor::replay
