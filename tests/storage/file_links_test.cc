// Saves through symbolic links as the kernel would follow them: links planted
// by another user in a sticky world-writable directory are refused and left
// alone, chains end at the kernel's 40 links, and a working directory removed
// under the program is a missing path.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/failure.h"
#include "storage/picture_file.h"
#include "tests/storage/storage_rig.h"

namespace kelmor::storage {
namespace {

namespace fs = std::filesystem;

// Saves pictures through real symbolic links, then checks the target's bytes and that the link is
// still a link. The fixture opens its directory to everyone so that a child process acting as
// another user can make links below it. Save gives the failure number, or 0 for success, and
// NewPicture the bytes a successful save leaves in the target. Tests that need a second user are
// skipped unless run as root.
class FileLinksTest : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    fs::permissions(dir_, fs::perms::all);
    rig_->buffer.fill(0x77);
  }
  int Save(const std::string& name) {
    return FailureOf([&] { rig_->pictures.SavePicture(name); });
  }
  Bytes NewPicture() const { return EncodePictureFile(rig_->buffer); }

  std::unique_ptr<PicturesRig> rig_ = std::make_unique<PicturesRig>();
  Bytes old_ = PictureBytes(58884, Bytes(58884, 0x33));
};

// Makes `link` point at `target` as the user nobody.
int LinkAsAnotherUser(const std::string& target, const std::string& link) {
  // The user is changed in a child process, so the test itself goes on as root.
  return InChild([&] {
    BecomeAnotherUser();
    return symlink(target.c_str(), link.c_str()) == 0 ? 0 : 1;
  });
}

TEST_F(FileLinksTest, PlantedLinkInAStickySharedDirectoryIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  WriteFileBytes("PRECIOUS", old_);
  // Mode 0600 shuts out the link's maker, while the saving process, being root, could write the
  // file through the link.
  fs::permissions("PRECIOUS", fs::perms(0600));
  fs::create_directory("TMP");
  fs::permissions("TMP", fs::perms(01777));
  // The target is absolute because a relative one would be looked up from TMP, where the link
  // lies.
  ASSERT_EQ(LinkAsAnotherUser(fs::absolute("PRECIOUS"), "TMP/OOPS.BSV"), 0);

  EXPECT_EQ(Save("tmp/oops.bsv"), platform::kPathFileAccess);
  EXPECT_EQ(ReadFileBytes("PRECIOUS"), old_);
  EXPECT_TRUE(fs::is_symlink("TMP/OOPS.BSV"));
  EXPECT_EQ(DirectoryNames("TMP"), std::vector<std::string>{"OOPS.BSV"});
}

TEST_F(FileLinksTest, LinksTheKernelWouldFollowAreFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  struct Case {
    const char* dir;
    fs::perms mode;
    bool dir_of_link_owner;  // the directory belongs to the link's owner
    bool link_of_ours;       // we made the link ourselves
  };
  // Each row lacks one condition for refusal: the link is the saver's own, the directory has no
  // sticky bit (0777), others may not write to it (01775 lacks 0002), or directory and link have
  // the same owner.
  for (Case c : {
           Case{"SHARED_OURS", fs::perms(01777), false, true},
           {"NOT_STICKY", fs::perms(0777), false, false},
           {"NOT_WORLD", fs::perms(01775), false, false},
           {"THEIRS", fs::perms(01777), true, false},
       }) {
    SCOPED_TRACE(c.dir);
    const std::string dir = c.dir;
    WriteFileBytes(dir + ".TARGET", old_);
    fs::create_directory(dir);
    // Open to all until the link is made; under 01775 the other user could not create it. The
    // row's own mode is set just before the save.
    fs::permissions(dir, fs::perms(0777));
    if (c.dir_of_link_owner) {
      ASSERT_EQ(chown(dir.c_str(), Nobody().uid, Nobody().gid), 0);
    }
    const std::string target = fs::absolute(dir + ".TARGET");
    if (c.link_of_ours) {
      fs::create_symlink(target, dir + "/PIC.BSV");
    } else {
      ASSERT_EQ(LinkAsAnotherUser(target, dir + "/PIC.BSV"), 0);
    }
    fs::permissions(dir, c.mode);
    EXPECT_EQ(Save(dir + "/pic.bsv"), 0);
    EXPECT_EQ(ReadFileBytes(dir + ".TARGET"), NewPicture());
    EXPECT_TRUE(fs::is_symlink(dir + "/PIC.BSV"));
  }
}

TEST_F(FileLinksTest, ChainsOfFortyLinksAreFollowedAndLongerOnesRefused) {
  WriteFileBytes("END", old_);
  // Builds from the end backwards, so that each link's target exists: chain("A", 2) makes A2 point
  // at END, then A1 at A2. Following name1 passes through all the links.
  auto chain = [](const std::string& name, int links) {
    std::string next = "END";
    for (int i = links; i >= 1; --i) {
      std::string link = name + std::to_string(i);
      fs::create_symlink(next, link);
      next = link;
    }
  };
  chain("A", 40);
  chain("B", 41);
  EXPECT_EQ(Save("a1"), 0);
  EXPECT_EQ(ReadFileBytes("END"), NewPicture());
  // Puts the old bytes back, since the save through A1 replaced them and a write through B1 would
  // otherwise go unnoticed.
  WriteFileBytes("END", old_);
  EXPECT_EQ(Save("b1"), platform::kPathNotFound);
  EXPECT_EQ(ReadFileBytes("END"), old_);
  EXPECT_TRUE(fs::is_symlink("B1"));
}

TEST_F(FileLinksTest, RemovedWorkingDirectoryIsAMissingPath) {
  fs::create_directory("GONE");
  WriteFileBytes("GONE/PIC.BSV", old_);
  // Runs in a child because the working directory is removed, which would leave later tests
  // without one.
  const int failures = InChild([] {
    auto rig = std::make_unique<PicturesRig>();
    fs::current_path("GONE");
    fs::remove_all(fs::current_path());
    const int save = FailureOf([&] { rig->pictures.SavePicture("pic.bsv"); });
    // What the screen's 76 means, not the call's own error.
    const bool said = rig->files.reports() ==
                      std::vector<std::string>{
                          "PIC.BSV: cannot write: No such file or directory"};
    const int load = FailureOf([&] { rig->pictures.LoadPicture("pic.bsv"); });
    // Gives 0 when all three checks hold. Otherwise 1000 is added if the report was right, so 1076
    // means that only the load went wrong.
    return save == platform::kPathNotFound && said &&
                   load == platform::kPathNotFound
               ? 0
               : save + 1000 * said;
  });
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace kelmor::storage
