// Picture files against the real file system: missing files and
// directories, targets that are no regular file, permission bits, other
// users, symbolic links, file modes and a size limit met while writing.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "platform/failure.h"
#include "storage/picture_file.h"
#include "tests/storage/storage_rig.h"

namespace kelmor::storage {
namespace {

namespace fs = std::filesystem;

// Saves and loads pictures through a rig in a scratch directory, and turns each call into a
// failure number, 0 for success, to compare with the platform's codes. A test plants files, links
// or modes, makes its calls, then checks the bytes on disk and often the directory listing too, so
// a stray temporary file shows up. Old files are filled with 0x33 and the buffer with 0x77, so the
// content tells whether a save went through. Calls use lower-case names while the files on disk
// have upper-case ones.
class FileSystemTest : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    // Opens the scratch directory to other users, so the refusals in AnotherUsersLimits come from
    // the modes planted there and not from this directory.
    fs::permissions(dir_, fs::perms::all);
    old_ = PictureBytes(58884, Bytes(58884, 0x33));
    rig_->buffer.fill(0x77);
  }
  int Save(const std::string& name) {
    return FailureOf([&] { rig_->pictures.SavePicture(name); });
  }
  int Load(const std::string& name) {
    return FailureOf([&] { rig_->pictures.LoadPicture(name); });
  }
  // Encodes the buffer as it stands at the call, so the result matches a saved file only while the
  // buffer is unchanged since that save.
  Bytes NewPicture() const { return EncodePictureFile(rig_->buffer); }

  std::unique_ptr<PicturesRig> rig_ = std::make_unique<PicturesRig>();
  Bytes old_;
};

// When just the last part of a name is missing, the file is not found; when an earlier part is
// missing or is no directory, the path is not found. PLAIN is a regular file, so plain/a.bsv fails
// in the second way.
TEST_F(FileSystemTest, MissingFileOrMissingDirectory) {
  WriteFileBytes("PLAIN", old_);
  fs::create_directory("SUB");
  EXPECT_EQ(Load("none.bsv"), platform::kFileNotFound);
  EXPECT_EQ(Load("sub/none.bsv"), platform::kFileNotFound);
  EXPECT_EQ(Load("nodir/a.bsv"), platform::kPathNotFound);
  EXPECT_EQ(Load("sub/nodir/a.bsv"), platform::kPathNotFound);
  EXPECT_EQ(Load("plain/a.bsv"), platform::kPathNotFound);
  EXPECT_EQ(Save("nodir/a.bsv"), platform::kPathNotFound);
  EXPECT_EQ(Save("plain/a.bsv"), platform::kPathNotFound);
  EXPECT_EQ(Save("sub/a.bsv"), 0);
  EXPECT_EQ(ReadFileBytes("SUB/A.BSV"), NewPicture());
}

TEST_F(FileSystemTest, NameTooLong) {
  std::string name(300, 'a');
  EXPECT_EQ(Load(name), platform::kBadFileName);
  EXPECT_EQ(Save(name), platform::kBadFileName);
}

// Opening a pipe with nobody at its other end normally blocks, so this also requires that both
// calls return at all.
TEST_F(FileSystemTest, DirectoryOrPipeIsNoPicture) {
  fs::create_directory("PIC.BSV");
  ASSERT_EQ(mkfifo("PIPE.BSV", 0666), 0);
  for (const char* name : {"pic.bsv", "pipe.bsv"}) {
    EXPECT_EQ(Save(name), platform::kPathFileAccess) << name;
    EXPECT_EQ(Load(name), platform::kPathFileAccess) << name;
  }
  EXPECT_TRUE(fs::is_directory("PIC.BSV"));
  EXPECT_TRUE(fs::is_fifo("PIPE.BSV"));
  EXPECT_EQ(DirectoryNames(),
            (std::vector<std::string>{"PIC.BSV", "PIPE.BSV"}));
}

// Root may write to a 0444 file, and a rename needs rights on the directory alone, so the mode
// bits themselves have to be looked at.
TEST_F(FileSystemTest, ReadOnlyBitsRefuseTheSaveForAnyUser) {
  WriteFileBytes("RO.BSV", old_);
  fs::permissions("RO.BSV", fs::perms(0444));
  EXPECT_EQ(Save("ro.bsv"), platform::kPathFileAccess);
  EXPECT_EQ(ReadFileBytes("RO.BSV"), old_);
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"RO.BSV"});
}

TEST_F(FileSystemTest, AnotherUsersLimits) {
  fs::create_directory("LOCKED");
  WriteFileBytes("LOCKED/PIC.BSV", old_);
  fs::permissions("LOCKED/PIC.BSV", fs::perms(0666));
  // Locked only after the file is in place, since a user other than root could not create it
  // afterwards. The file is 0666, so the refusal must come from the directory.
  fs::permissions("LOCKED", fs::perms(0555));
  WriteFileBytes("SECRET.BSV", old_);
  fs::permissions("SECRET.BSV", fs::perms::none);
  fs::create_directory("OPEN");
  WriteFileBytes("OPEN/THEIRS.BSV", old_);
  fs::permissions("OPEN/THEIRS.BSV", fs::perms(0644));
  fs::permissions("OPEN", fs::perms::all);
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";

  EXPECT_EQ(FailureAsAnotherUser(
                [](Pictures& p) { p.SavePicture("locked/pic.bsv"); }),
            platform::kPathFileAccess);
  EXPECT_EQ(
      FailureAsAnotherUser([](Pictures& p) { p.LoadPicture("secret.bsv"); }),
      platform::kPathFileAccess);
  EXPECT_EQ(FailureAsAnotherUser(
                [](Pictures& p) { p.SavePicture("open/theirs.bsv"); }),
            platform::kPathFileAccess)
      << "the directory would let the rename through";
  EXPECT_EQ(ReadFileBytes("LOCKED/PIC.BSV"), old_);
  EXPECT_EQ(ReadFileBytes("OPEN/THEIRS.BSV"), old_);
  EXPECT_EQ(DirectoryNames("LOCKED"), std::vector<std::string>{"PIC.BSV"});
  EXPECT_EQ(DirectoryNames("OPEN"), std::vector<std::string>{"THEIRS.BSV"});
}

TEST_F(FileSystemTest, SymbolicLinksAreFollowed) {
  fs::create_directory("REAL");
  WriteFileBytes("REAL/T.BSV", old_);
  fs::create_symlink("REAL/T.BSV", "LINK.BSV");
  // A relative link is resolved from its own directory: ../LINK.BSV leads from REAL to the upper
  // link, and that one to REAL/T.BSV.
  fs::create_symlink("../LINK.BSV", "REAL/CHAIN.BSV");
  fs::create_symlink("NEW.BSV", "REAL/DANGLING.BSV");

  EXPECT_EQ(Load("link.bsv"), 0);
  EXPECT_EQ(rig_->buffer[0], 0x33);
  // The load left the old picture in the buffer; saving that again would not show whether T.BSV
  // was written.
  rig_->buffer.fill(0x77);
  EXPECT_EQ(Save("real/chain.bsv"), 0);
  EXPECT_TRUE(fs::is_symlink("LINK.BSV"));
  EXPECT_TRUE(fs::is_symlink("REAL/CHAIN.BSV"));
  EXPECT_EQ(ReadFileBytes("REAL/T.BSV"), NewPicture());

  EXPECT_EQ(Save("real/dangling.bsv"), 0);
  EXPECT_TRUE(fs::is_symlink("REAL/DANGLING.BSV"));
  EXPECT_EQ(ReadFileBytes("REAL/NEW.BSV"), NewPicture());
  EXPECT_EQ(DirectoryNames("REAL"),
            (std::vector<std::string>{"CHAIN.BSV", "DANGLING.BSV", "NEW.BSV",
                                      "T.BSV"}));
}

TEST_F(FileSystemTest, ModesOfReplacedAndNewFiles) {
  WriteFileBytes("OLD.BSV", old_);
  fs::permissions("OLD.BSV", fs::perms(0640));
  EXPECT_EQ(Save("old.bsv"), 0);
  EXPECT_EQ(fs::status("OLD.BSV").permissions(), fs::perms(0640));

  // A new file gets 0666 less the umask: 0666 without 027 is 0640, and with umask 0 it stays 0666.
  // The umask belongs to the whole process, so it is put back.
  mode_t saved = umask(027);
  EXPECT_EQ(Save("new1.bsv"), 0);
  umask(0);
  EXPECT_EQ(Save("new2.bsv"), 0);
  umask(saved);
  EXPECT_EQ(fs::status("NEW1.BSV").permissions(), fs::perms(0640));
  EXPECT_EQ(fs::status("NEW2.BSV").permissions(), fs::perms(0666));
}

TEST_F(FileSystemTest, SizeLimitMidWriteKeepsTheOldPicture) {
  WriteFileBytes("OLD.BSV", old_);
  int failure = FailureInChild(
      [] {
        // By default SIGXFSZ ends the process; when it is ignored, the write that passes the limit
        // fails with an error the save can report. The limit is set in a child so that it does not
        // bind later tests.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{20000, 20000};
        setrlimit(RLIMIT_FSIZE, &limit);
      },
      [](Pictures& p) { p.SavePicture("old.bsv"); });
  EXPECT_EQ(failure, platform::kDiskFull);
  EXPECT_EQ(ReadFileBytes("OLD.BSV"), old_);
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"OLD.BSV"});
}

}  // namespace
}  // namespace kelmor::storage
