// Replay outputs: only plain relative names below the current directory,
// never through a link, only regular files, and never a blocking open.
#include "hosts/replay/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <variant>

#include "hosts/replay/script_host.h"

namespace kelmor::replay {
namespace {

namespace fs = std::filesystem;

// Checks which names a replay may write to. The fixture fills a temporary directory with files,
// links, a pipe and directories and makes it the current one, since the names are relative to it.
// Refusal loads a script, where a bad name is reported with its line before anything runs; Write
// calls WriteOutput, which has to refuse such names by itself with a runtime_error. Afterwards the
// file behind the links must still hold "keep".
std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class OutputFileTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kelmor-out-XXXXXX");
    // mkdtemp writes the chosen name over the X's, so it needs the string's own writable buffer.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    old_dir_ = fs::current_path();
    fs::current_path(dir_);
    fs::create_directory("sub");
    fs::create_directory("outside");
    std::ofstream("outside/precious") << "keep";
    fs::create_symlink("outside/precious", "link.txt");
    fs::create_symlink("outside", "linked_dir");
    // Creating a file through this link would make "missing" appear, which the tests look for
    // afterwards.
    fs::create_symlink("missing", "dangling.txt");
    ASSERT_EQ(mkfifo("fifo", 0666), 0);
    fs::create_directory("dir.png");
  }
  void TearDown() override {
    // Leaves the directory before it is removed, so that later tests do not start in one that is
    // gone. remove_all deletes the links themselves and does not follow them.
    fs::current_path(old_dir_);
    fs::remove_all(dir_);
  }
  // The refusal of a one-line script `snap NAME`, or "" when it is taken.
  std::string Refusal(const std::string& name) {
    std::ofstream("script.txt") << "# outputs\n5 snap " << name << "\n";
    auto loaded = ScriptHost::FromFile("script.txt");
    if (std::holds_alternative<ScriptHost>(loaded)) return "";
    const ParseError& error = std::get<ParseError>(loaded);
    EXPECT_EQ(error.line, 2) << name;
    return error.message;
  }

  void Write(const std::string& name, std::string_view text) {
    WriteOutput(files_, name,
                {reinterpret_cast<const std::uint8_t*>(text.data()),
                 text.size()});
  }

  storage::QuietFileStore files_;
  fs::path dir_;
  fs::path old_dir_;
};

TEST_F(OutputFileTest, RefusedBeforeTheRunWithTheirLine) {
  struct Case {
    const char* name;
    const char* refusal;  // "" when the name is taken
  };
  // "sub/.." only comes back to the current directory, yet it counts as leaving it. A missing
  // directory is no reason for refusal at this stage.
  for (Case c : {
           Case{"out.png", ""},
           {"sub/out.png", ""},
           {"./sub//out.png", ""},
           {"with space.png", ""},
           {"nodir/out.png", ""},  // fails when written, as before
           {"/tmp/out.png", "snap FILE '/tmp/out.png' is an absolute path"},
           {"../out.png",
            "snap FILE '../out.png' leaves the current directory"},
           {"sub/../../out.png",
            "snap FILE 'sub/../../out.png' leaves the current directory"},
           {"sub/..", "snap FILE 'sub/..' leaves the current directory"},
           {"sub/", "snap FILE 'sub/' names a directory"},
           {"link.txt",
            "snap FILE 'link.txt' goes through the symbolic link 'link.txt'"},
           {"dangling.txt",
            "snap FILE 'dangling.txt' goes through the "
            "symbolic link 'dangling.txt'"},
           {"linked_dir/x.png",
            "snap FILE 'linked_dir/x.png' goes through "
            "the symbolic link 'linked_dir'"},
           {"fifo", "snap FILE 'fifo' is not a regular file"},
           {"dir.png", "snap FILE 'dir.png' is not a regular file"},
       }) {
    EXPECT_EQ(Refusal(c.name), c.refusal) << c.name;
  }
  // Loading a script must neither write nor create an output.
  EXPECT_EQ(Contents("outside/precious"), "keep");
  EXPECT_FALSE(fs::exists("missing"));
}

TEST_F(OutputFileTest, ControlCharactersInNamesAreRefused) {
  // Besides control bytes, the list has two direction marks and a byte that is not valid UTF-8.
  for (const char* name : {"a\x1b[2Jb.txt", "a\tb.txt", "evil\u202Egnp.txt",
                           "iso\u2066x.txt", "bad\xff.txt"}) {
    EXPECT_NE(OutputProblem(name), std::nullopt) << name;
  }
  EXPECT_EQ(OutputProblem("caf\u00e9.txt"), std::nullopt);
  EXPECT_EQ(OutputProblem("a b.txt"), std::nullopt);
}

TEST_F(OutputFileTest, CheckedAgainWhenWritten) {
  // No script is loaded first, so nothing but WriteOutput itself can turn these names down.
  for (const char* name :
       {"/tmp/kelmor-never", "../never", "link.txt", "dangling.txt",
        "linked_dir/never", "fifo", "dir.png"}) {
    EXPECT_THROW(Write(name, "x"), std::runtime_error) << name;
  }
  EXPECT_EQ(Contents("outside/precious"), "keep");
  EXPECT_FALSE(fs::exists("missing"));
  EXPECT_FALSE(fs::exists("outside/never"));
}

TEST_F(OutputFileTest, APipeWithAReaderIsRefusedWithoutBlocking) {
  // Opening without blocking returns at once although there is no writer. With this reader in
  // place an open for writing would succeed, so the refusal has to come from the kind of file.
  const int reader = open("fifo", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_THROW(Write("fifo", "x"), std::runtime_error);
  char byte;
  // 0 means that no writer is left, and -1 that no byte is waiting.
  EXPECT_LE(read(reader, &byte, 1), 0) << "nothing was written to the pipe";
  close(reader);
}

TEST_F(OutputFileTest, ReplacesARegularFileWhole) {
  // The old text is longer than the new one, so a write that kept the old length would leave its
  // tail.
  std::ofstream("sub/out.txt") << "a much longer earlier text";
  Write("sub/out.txt", "new");
  EXPECT_EQ(Contents("sub/out.txt"), "new");
}

// A name hard-linked to a file elsewhere is replaced: the other name keeps
// its bytes.
TEST_F(OutputFileTest, AHardLinkedTargetIsReplacedNotWrittenThrough) {
  fs::create_hard_link("outside/precious", "hard.txt");
  Write("hard.txt", "new");
  EXPECT_EQ(Contents("hard.txt"), "new");
  EXPECT_EQ(Contents("outside/precious"), "keep");
  // The count falls from 2 to 1 because hard.txt now names a new file.
  EXPECT_EQ(fs::hard_link_count("outside/precious"), 1u);
}

TEST_F(OutputFileTest, AFailedWriteLeavesTheOldFileAndSaysWhy) {
  std::ofstream("keep.txt") << "the old text";
  // On POSIX a rename over a file needs only write permission on the directory, so the file's own
  // mode has to be respected separately.
  fs::permissions("keep.txt", fs::perms(0444));
  try {
    Write("keep.txt", "new");
    // Root is not held back by the permission bits, so for it the write may succeed.
    if (geteuid() != 0) ADD_FAILURE() << "a read-only file was replaced";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "keep.txt: cannot write: Permission denied");
    EXPECT_EQ(Contents("keep.txt"), "the old text");
  }
}

}  // namespace
}  // namespace kelmor::replay
