// The one file writer under the rules of each of its writers: what each does
// with the links, pipes and directories it meets at a name, the line it says
// when it refuses, the temporary files it leaves (none) and clears (stale
// ones of ours only), and its named fallback where an unnamed file cannot be
// linked.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "hosts/shared/recording_file.h"
#include "platform/failure.h"
#include "storage/file_replace.h"
#include "tests/storage/storage_rig.h"

namespace kelmor::storage {
namespace {

namespace fs = std::filesystem;

const Bytes kOld = {'o', 'l', 'd'};
const Bytes kNew = {'n', 'e', 'w', '!'};

// Each writer of the programs and the rules it writes by.
struct Writer {
  const char* name;
  WriteRules rules;
};
constexpr Writer kPicture{"picture save", {LinkRule::kFollowAsKernel, true}};
constexpr Writer kConverter{"kelmor-bsv output", {LinkRule::kFollowAsKernel}};
constexpr Writer kRecording{"recording", {LinkRule::kFollowAsKernel}};
constexpr Writer kReplay{"replay snap/text", {LinkRule::kRefuse, true}};
constexpr Writer kScreenshot{"screenshot", {LinkRule::kRefuse, false}};

// What a writer does with what is at the name.
enum class Outcome {
  kWritten,      // the name holds the new bytes
  kThroughLink,  // the link's target holds them, the link stays
  kRefused,      // nothing changed (75 or, for a taken name, EEXIST)
};

class FileWriterTest : public ScratchDirTest {
 protected:
  // Writes kNew to `name` as `writer` does; the failure number, or 0.
  int Write(const Writer& writer, const std::string& name) {
    return FailureOf([&] {
      FileWriter file(files_, name, writer.rules);
      file.Write(kNew);
      file.Commit();
    });
  }
  // Names other than "."-files, and the temporary files.
  std::vector<std::string> Temps(const std::string& dir = ".") {
    std::vector<std::string> temps;
    for (const std::string& name : DirectoryNames(dir)) {
      if (name.starts_with(".kelmor-")) temps.push_back(name);
    }
    return temps;
  }

  FaultFileStore files_;
};

// Puts what the case names at "AT" (beside "OUTSIDE", a file of kOld).
void Plant(const std::string& what) {
  WriteFileBytes("OUTSIDE", kOld);
  if (what == "a regular file") WriteFileBytes("AT", kOld);
  if (what == "a hard link") fs::create_hard_link("OUTSIDE", "AT");
  if (what == "a link to a file") fs::create_symlink("OUTSIDE", "AT");
  if (what == "a dangling link") fs::create_symlink("MISSING", "AT");
  if (what == "a directory") fs::create_directory("AT");
  if (what == "a pipe") {
    ASSERT_EQ(mkfifo("AT", 0666), 0);
  }
}

TEST_F(FileWriterTest, EveryWriterMeetsLinksPipesAndDirectoriesByItsRule) {
  using enum Outcome;
  struct Case {
    Writer writer;
    const char* at;
    Outcome outcome;
  };
  std::vector<Case> cases;
  for (const Writer& w : {kPicture, kConverter, kRecording}) {
    cases.insert(cases.end(), {{w, "nothing", kWritten},
                               {w, "a regular file", kWritten},
                               {w, "a hard link", kWritten},
                               {w, "a link to a file", kThroughLink},
                               {w, "a dangling link", kThroughLink},
                               {w, "a directory", kRefused},
                               {w, "a pipe", kRefused}});
  }
  for (const Writer& w : {kReplay}) {
    cases.insert(cases.end(), {{w, "nothing", kWritten},
                               {w, "a regular file", kWritten},
                               {w, "a hard link", kWritten},
                               {w, "a link to a file", kRefused},
                               {w, "a dangling link", kRefused},
                               {w, "a directory", kRefused},
                               {w, "a pipe", kRefused}});
  }
  for (const char* at : {"a regular file", "a hard link", "a link to a file",
                         "a dangling link", "a directory", "a pipe"}) {
    cases.push_back({kScreenshot, at, kRefused});
  }
  cases.push_back({kScreenshot, "nothing", kWritten});
  for (const Case& c : cases) {
    const std::string what = std::string(c.writer.name) + " at " + c.at;
    Plant(c.at);
    const int failure = Write(c.writer, "AT");
    EXPECT_EQ(failure != 0, c.outcome == kRefused) << what;
    if (c.outcome == kWritten) {
      EXPECT_EQ(ReadFileBytes("AT"), kNew) << what;
    }
    const bool through = c.outcome == kThroughLink;
    if (through) {
      EXPECT_TRUE(fs::is_symlink("AT")) << what;
    }
    if (std::string(c.at) == "a dangling link") {
      EXPECT_EQ(fs::exists("MISSING"), through) << what;
    } else {
      EXPECT_EQ(ReadFileBytes("OUTSIDE"), through ? kNew : kOld) << what;
    }
    EXPECT_TRUE(Temps().empty()) << what;
    fs::remove_all("AT");
    fs::remove_all("MISSING");
  }
}

TEST_F(FileWriterTest, ARefusalIsOneLineNamingTheFileAskedFor) {
  struct Case {
    const char* at;
    Writer writer;
    const char* line;
  };
  for (const Case& c : {
           Case{"a directory", kPicture, "AT: cannot write: Is a directory"},
           {"a pipe", kRecording, "AT: cannot write: not a regular file"},
           {"a link to a file", kReplay, "AT: cannot write: a symbolic link"},
           {"a regular file", kScreenshot, "AT: cannot write: File exists"},
       }) {
    Plant(c.at);
    Write(c.writer, "AT");
    EXPECT_EQ(files_.reports(), std::vector<std::string>{c.line}) << c.at;
    files_ = FaultFileStore();
    fs::remove_all("AT");
  }
  WriteFileBytes("RO", kOld);
  fs::permissions("RO", fs::perms(0444));
  EXPECT_EQ(Write(kPicture, "RO"), platform::kPathFileAccess);
  EXPECT_EQ(files_.reports(),
            std::vector<std::string>{"RO: cannot write: Permission denied"});
  // A temporary file's troubles are said under the name asked for.
  files_ = FaultFileStore();
  files_.Fail(Call::kWrite, 1, ENOSPC);
  EXPECT_EQ(Write(kConverter, "sub.png"), platform::kDiskFull);
  EXPECT_EQ(files_.reports(),
            std::vector<std::string>{"sub.png: cannot write: No space left on "
                                     "device"});
}

// Where linking the unnamed file fails (no /proc, a file system without
// such links), its bytes go to a named temporary file instead.
TEST_F(FileWriterTest, FallsBackToANamedFileWhereTheUnnamedCannotBeLinked) {
  for (int error : {ENOENT, EPERM, EOPNOTSUPP, EXDEV, EINVAL}) {
    WriteFileBytes("T", kOld);
    files_ = FaultFileStore();
    files_.Fail(Call::kLinkUnnamed, 1, error);
    EXPECT_EQ(Write(kPicture, "T"), 0) << error;
    EXPECT_EQ(ReadFileBytes("T"), kNew) << error;
    EXPECT_EQ(files_.count(Call::kCreateExclusive), 1) << error;
    EXPECT_TRUE(Temps().empty()) << error;
  }
  // A large file is copied whole, in pieces.
  files_ = FaultFileStore();
  files_.Fail(Call::kLinkUnnamed, 1, ENOENT);
  const Bytes big(300000, 0x5A);
  EXPECT_EQ(FailureOf([&] {
              FileWriter file(files_, "BIG", {});
              for (int i = 0; i < 3; ++i) file.Write(big);
              file.Commit();
            }),
            0);
  EXPECT_EQ(ReadFileBytes("BIG").size(), 3 * big.size());
  EXPECT_GT(files_.count(Call::kReadAt), 1);
}

// Makes a file look as if it was last written two minutes ago.
void Age(const std::string& path) {
  timeval times[2] = {};
  gettimeofday(&times[0], nullptr);
  times[0].tv_sec -= 120;
  times[1] = times[0];
  ASSERT_EQ(utimes(path.c_str(), times), 0);
}

// A killed run's temporary file is cleared by the next write in its
// directory; one that a running writer holds locked, one just made, and
// files that only look alike are left.
TEST_F(FileWriterTest, StaleTemporaryFilesAreClearedButNotOnesInUse) {
  WriteFileBytes(".kelmor-0badc0de.tmp", kOld);
  Age(".kelmor-0badc0de.tmp");
  WriteFileBytes(".kelmor-1badc0de.tmp", kOld);  // just made, not yet locked
  WriteFileBytes(".kelmor-2badc0de.tmp", kOld);
  Age(".kelmor-2badc0de.tmp");
  const int held = open(".kelmor-2badc0de.tmp", O_RDONLY);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  WriteFileBytes(".kelmor-notours.tmp", kOld);
  Age(".kelmor-notours.tmp");
  EXPECT_EQ(Write(kPicture, "PIC.BSV"), 0);
  EXPECT_EQ(Temps(), (std::vector<std::string>{".kelmor-1badc0de.tmp",
                                               ".kelmor-2badc0de.tmp",
                                               ".kelmor-notours.tmp"}));
  close(held);
  // Once a run: the next write leaves the directory alone.
  EXPECT_EQ(Write(kPicture, "PIC.BSV"), 0);
  EXPECT_EQ(Temps().size(), 3u);
  FaultFileStore next_run;
  files_ = std::move(next_run);
  EXPECT_EQ(Write(kPicture, "PIC.BSV"), 0);
  EXPECT_EQ(Temps(), (std::vector<std::string>{".kelmor-1badc0de.tmp",
                                               ".kelmor-notours.tmp"}));
}

// A writer's own temporary file is locked from the moment it has a name, so
// that a second run clearing the directory never takes it.
TEST_F(FileWriterTest, ATemporaryFileBeingWrittenIsLocked) {
  for (bool named : {false, true}) {
    FaultFileStore files;
    if (named) files.Fail(Call::kCreateUnnamed, 1, EOPNOTSUPP);
    FileWriter file(files, "PIC.BSV", {});
    file.Write(kNew);
    if (named) {
      ASSERT_EQ(Temps().size(), 1u);
      const int probe = open(Temps()[0].c_str(), O_RDONLY);
      EXPECT_NE(flock(probe, LOCK_EX | LOCK_NB), 0);
      close(probe);
      Age(Temps()[0]);
      EXPECT_EQ(Write(kPicture, "OTHER.BSV"), 0);
      EXPECT_EQ(Temps().size(), 1u) << "a file in use was cleared";
    }
    file.Commit();
    EXPECT_EQ(ReadFileBytes("PIC.BSV"), kNew);
    EXPECT_TRUE(Temps().empty());
  }
}

// The recording: refused before the session for a pipe, written whole at
// its end, and a failed write said once, leaving the earlier recording.
TEST_F(FileWriterTest, ARecordingIsCheckedAtTheStartAndWrittenWholeAtTheEnd) {
  ASSERT_EQ(mkfifo("PIPE", 0666), 0);
  EXPECT_EQ(FailureOf([&] { shared::RecordingFile(files_, "PIPE"); }), 75);
  WriteFileBytes("REC.TXT", kOld);
  {
    shared::RecordingFile recording(files_, "REC.TXT");
    recording.Append("0 mouse 1 2\n");
    EXPECT_EQ(ReadFileBytes("REC.TXT"), kOld) << "not until it ends";
    EXPECT_TRUE(recording.Finish());
  }
  EXPECT_EQ(ReadFileBytes("REC.TXT"), (Bytes{'0', ' ', 'm', 'o', 'u', 's', 'e',
                                             ' ', '1', ' ', '2', '\n'}));
  WriteFileBytes("REC.TXT", kOld);
  files_ = FaultFileStore();
  files_.Fail(Call::kWrite, 1, ENOSPC);
  shared::RecordingFile full(files_, "REC.TXT");
  full.Append(std::string(100000, 'x'));
  full.Append("more\n");
  EXPECT_FALSE(full.Finish());
  EXPECT_EQ(files_.reports(),
            std::vector<std::string>{"REC.TXT: cannot write: No space left on "
                                     "device"});
  EXPECT_EQ(ReadFileBytes("REC.TXT"), kOld);
  EXPECT_TRUE(Temps().empty());
  files_ = FaultFileStore();
  files_.Fail(Call::kClose, 1, EIO);
  shared::RecordingFile closing(files_, "REC.TXT");
  closing.Append("0 end\n");
  EXPECT_FALSE(closing.Finish());
  EXPECT_EQ(ReadFileBytes("REC.TXT"), kOld);
}

}  // namespace
}  // namespace kelmor::storage
