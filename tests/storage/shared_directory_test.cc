// Two users in one shared sticky directory (/tmp, say): what one plants
// there never makes the other's writers write through a link, and neither
// run clears or replaces the other's files. The second user is one of the
// test's own (uid 54321, no account needed), so the test runs as root and is
// skipped otherwise.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "hosts/desktop/screenshot.h"
#include "hosts/shared/recording_file.h"
#include "platform/failure.h"
#include "storage/file_replace.h"
#include "tests/storage/storage_rig.h"

namespace kelmor::storage {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kSecondUser = 54321;
constexpr gid_t kSecondGroup = 54321;

const Bytes kMine = {'m', 'i', 'n', 'e'};
const Bytes kNew = {'n', 'e', 'w'};

// Runs `body` in a child process as the second user; its result.
int AsSecondUser(const std::function<int()>& body) {
  return InChild([&] {
    if (setgroups(0, nullptr) != 0 || setgid(kSecondGroup) != 0 ||
        setuid(kSecondUser) != 0) {
      return 200;
    }
    return body();
  });
}

class SharedDirectoryTest : public ScratchDirTest {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to be a second user";
    ScratchDirTest::SetUp();
    fs::permissions(dir_, fs::perms(0755));
    fs::create_directory("shared");
    fs::permissions("shared", fs::perms(01777));
    WriteFileBytes("mine.txt", kMine);  // outside the shared directory
    fs::permissions("mine.txt", fs::perms(0600));
  }
  int Write(const std::string& path, WriteRules rules) {
    return FailureOf([&] {
      FileWriter writer(files_, path, rules);
      writer.Write(kNew);
      writer.Commit();
    });
  }
  FaultFileStore files_;
};

TEST_F(SharedDirectoryTest, LinksPlantedByAnotherUserAreNeverFollowed) {
  const std::string mine = fs::absolute("mine.txt");
  ASSERT_EQ(AsSecondUser([&] {
              for (const char* name :
                   {"shared/OOPS.BSV", "shared/rec.txt", "shared/out.png",
                    "shared/kelmor-001.png", "shared/kelmor-001-scaled.png"}) {
                if (symlink(mine.c_str(), name) != 0) return 1;
              }
              return 0;
            }),
            0);
  // The picture save, the recording and the converter follow links as the
  // kernel would: not one of another user's in a sticky shared directory.
  EXPECT_EQ(Write("shared/OOPS.BSV", {}), platform::kPathFileAccess);
  EXPECT_EQ(FailureOf([&] { shared::RecordingFile(files_, "shared/rec.txt"); }),
            platform::kPathFileAccess);
  EXPECT_EQ(Write("shared/out.png", {LinkRule::kRefuse, true}),
            platform::kPathFileAccess);
  // Ctrl+F5 passes over the planted names.
  auto screen = std::make_unique<platform::Screen>();
  const desktop::ScreenshotFiles names =
      desktop::NextScreenshotFiles(files_, "shared");
  EXPECT_EQ(names.indexed, "shared/kelmor-002.png");
  EXPECT_TRUE(
      desktop::WriteScreenshots(files_, *screen, true, 640, 480, names));
  EXPECT_EQ(ReadFileBytes("mine.txt"), kMine);
  EXPECT_EQ(files_.reports().size(), 3u);
  for (const std::string& line : files_.reports()) {
    EXPECT_NE(line.find(": cannot write: "), std::string::npos) << line;
  }
}

TEST_F(SharedDirectoryTest, NeitherRunTakesTheOthersFiles) {
  // The second user's stale-looking temporary file, and a file of ours.
  ASSERT_EQ(AsSecondUser([] {
              WriteFileBytes("shared/.kelmor-0badc0de.tmp", kMine);
              fs::last_write_time(
                  "shared/.kelmor-0badc0de.tmp",
                  fs::file_time_type::clock::now() - std::chrono::minutes(5));
              return 0;
            }),
            0);
  WriteFileBytes("shared/OURS.BSV", kMine);
  fs::permissions("shared/OURS.BSV", fs::perms(0644));
  EXPECT_EQ(Write("shared/PIC.BSV", {}), 0);
  EXPECT_TRUE(fs::exists("shared/.kelmor-0badc0de.tmp"))
      << "another user's file was cleared";
  // The second user may not replace ours, and is told so.
  const int failure = AsSecondUser([] {
    FaultFileStore files;
    const int number = FailureOf([&] {
      FileWriter writer(files, "shared/OURS.BSV", {});
      writer.Write(kNew);
      writer.Commit();
    });
    const bool said =
        files.reports() == std::vector<std::string>{
                               "shared/OURS.BSV: cannot write: Permission "
                               "denied"};
    return said ? number : 1;
  });
  EXPECT_EQ(failure, platform::kPathFileAccess);
  EXPECT_EQ(ReadFileBytes("shared/OURS.BSV"), kMine);
}

}  // namespace
}  // namespace kelmor::storage
