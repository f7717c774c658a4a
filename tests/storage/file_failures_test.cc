// The failure table seen through picture saves and loads: each platform error
// injected at each step gives its failure number, and a failed save leaves
// the earlier picture whole and no temporary file behind.
#include "storage/file_failures.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/failure.h"
#include "storage/picture_file.h"
#include "tests/storage/storage_rig.h"

namespace kelmor::storage {
namespace {

// Runs picture saves and loads over a store with planned faults and checks the failure number that
// comes out. A Fault row names the call, which occurrence of it fails, the errno and the number
// expected. The fixture puts an old picture on disk first, and after each failed save the tests
// compare its bytes and the directory listing, so that a damaged picture or a leftover temporary
// file shows. Every row gets a new rig, because call counts and planned faults last as long as the
// store.
struct Fault {
  Call call;
  int k;
  int error;
  int failure;
};

class FileFailuresTest : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    WriteFileBytes("OLD.BSV", old_picture_);
  }
  // A fresh rig whose buffer differs from the old picture's data.
  std::unique_ptr<PicturesRig> NewRig() {
    auto rig = std::make_unique<PicturesRig>();
    rig->buffer.fill(0x77);
    return rig;
  }
  void ExpectOldPictureWhole(const std::string& what) {
    EXPECT_EQ(ReadFileBytes("OLD.BSV"), old_picture_) << what;
    // The whole listing is compared, so one extra name is enough to fail.
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"OLD.BSV"}) << what;
  }

  // Filled with 0x33 against the 0x77 in the rig's buffer, so data from a save that should have
  // failed cannot pass for the old picture.
  Bytes old_picture_ = PictureBytes(58884, Bytes(58884, 0x33));
};

// The call is printed as its position in Call, from 0: a second write failing with errno 28 reads
// "call 6 #2 errno 28".
std::string Describe(const Fault& f) {
  return "call " + std::to_string(static_cast<int>(f.call)) + " #" +
         std::to_string(f.k) + " errno " + std::to_string(f.error);
}

TEST_F(FileFailuresTest, SaveFaults) {
  // The first row spells out Fault because a loop over a braced list cannot deduce its element
  // type from bare braces.
  for (const Fault& f : {
           Fault{Call::kLinkStat, 1, ENAMETOOLONG, 64},
           {Call::kLinkStat, 1, ELOOP, 76},
           {Call::kStat, 1, EACCES, 75},
           {Call::kCreateExclusive, 1, ENOSPC, 61},
           {Call::kCreateExclusive, 1, EDQUOT, 61},
           {Call::kCreateExclusive, 1, EMFILE, 67},
           {Call::kCreateExclusive, 1, ENFILE, 67},
           {Call::kCreateExclusive, 1, EACCES, 75},
           {Call::kCreateExclusive, 1, EPERM, 75},
           {Call::kCreateExclusive, 1, EROFS, 75},
           {Call::kCreateExclusive, 1, ENAMETOOLONG, 64},
           {Call::kCreateExclusive, 1, ENOTDIR, 76},
           {Call::kCreateUnnamed, 1, ENOSPC, 61},
           {Call::kCreateUnnamed, 1, EMFILE, 67},
           {Call::kCreateUnnamed, 1, EACCES, 75},
           {Call::kCreateUnnamed, 1, ENOTDIR, 76},
           {Call::kLinkUnnamed, 1, ENOSPC, 61},
           {Call::kLinkUnnamed, 1, EMLINK, 75},
           {Call::kLinkUnnamed, 1, EROFS, 75},
           {Call::kWrite, 1, ENOSPC, 61},
           {Call::kWrite, 2, ENOSPC, 61},
           {Call::kWrite, 2, EDQUOT, 61},
           {Call::kWrite, 2, EFBIG, 61},
           {Call::kWrite, 2, EIO, 61},
           {Call::kSetMode, 1, EPERM, 75},
           {Call::kSync, 1, EIO, 61},
           {Call::kClose, 1, EIO, 61},
           {Call::kClose, 1, EDQUOT, 61},
           {Call::kRename, 1, EBUSY, 70},
           {Call::kRename, 1, EACCES, 75},
           {Call::kRename, 1, EROFS, 75},
           {Call::kRename, 1, ENOSPC, 61},
       }) {
    auto rig = NewRig();
    // The named temporary file is made only where unnamed ones cannot be.
    if (f.call == Call::kCreateExclusive) {
      // EOPNOTSUPP makes the save fall back to a named file, whereas the kCreateUnnamed rows above
      // end the save with their own failure.
      rig->files.Fail(Call::kCreateUnnamed, 1, EOPNOTSUPP);
    }
    rig->files.Fail(f.call, f.k, f.error);
    EXPECT_EQ(FailureOf([&] {
                rig->pictures.SavePicture("old.bsv", Durability::kUserPicture);
              }),
              f.failure)
        << Describe(f);
    ExpectOldPictureWhole(Describe(f));
  }
}

TEST_F(FileFailuresTest, LoadFaults) {
  // The number depends on the operation as well as on the errno: EIO gives 75 here but 61 in the
  // save table.
  for (const Fault& f : {
           Fault{Call::kOpenRead, 1, ENOENT, 53},
           {Call::kOpenRead, 1, ENOTDIR, 76},
           {Call::kOpenRead, 1, ELOOP, 76},
           {Call::kOpenRead, 1, EISDIR, 75},
           {Call::kOpenRead, 1, EACCES, 75},
           {Call::kOpenRead, 1, EPERM, 75},
           {Call::kOpenRead, 1, EROFS, 75},
           {Call::kOpenRead, 1, EAGAIN, 70},
           {Call::kOpenRead, 1, ETXTBSY, 70},
           {Call::kOpenRead, 1, EBUSY, 70},
           {Call::kOpenRead, 1, EMFILE, 67},
           {Call::kOpenRead, 1, ENFILE, 67},
           {Call::kOpenRead, 1, ENAMETOOLONG, 64},
           {Call::kStatOpen, 1, EIO, 75},
           {Call::kRead, 1, EIO, 75},
           {Call::kRead, 2, EAGAIN, 70},
       }) {
    auto rig = NewRig();
    rig->files.Fail(f.call, f.k, f.error);
    EXPECT_EQ(FailureOf([&] { rig->pictures.LoadPicture("OLD.BSV"); }),
              f.failure)
        << Describe(f);
    // A failed open leaves no descriptor to close. In the other rows the file was opened, so it
    // must be closed exactly once even though the load failed.
    EXPECT_EQ(rig->files.count(Call::kClose), f.call == Call::kOpenRead ? 0 : 1)
        << "closed again: " << Describe(f);
  }
}

TEST_F(FileFailuresTest, MissingFileOrMissingDirectory) {
  std::filesystem::create_directory("SUB");
  auto rig = NewRig();
  // Both loads get the same ENOENT; the number differs by whether the directory exists. SUB does,
  // so the file is missing (53); NONE does not, so the path is (76).
  rig->files.Fail(Call::kOpenRead, 1, ENOENT);
  EXPECT_EQ(FailureOf([&] { rig->pictures.LoadPicture("sub/a.bsv"); }), 53);
  // The rig is the same and has already counted one open, so this load's open is number 2.
  rig->files.Fail(Call::kOpenRead, 2, ENOENT);
  EXPECT_EQ(FailureOf([&] { rig->pictures.LoadPicture("none/a.bsv"); }), 76);
}

TEST_F(FileFailuresTest, ShortWritesAreCarriedOn) {
  auto rig = NewRig();
  // Three writes in a row are cut, to 3, 1000 and 1 bytes at most. The file matches only if each
  // following write resumes right after the bytes that were accepted.
  rig->files.WriteShort(1, 3);
  rig->files.WriteShort(2, 1000);
  rig->files.WriteShort(3, 1);
  rig->pictures.SavePicture("old.bsv");
  EXPECT_EQ(ReadFileBytes("OLD.BSV"), EncodePictureFile(rig->buffer));
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"OLD.BSV"});
}

TEST_F(FileFailuresTest, ShortWriteThenFailure) {
  auto rig = NewRig();
  rig->files.WriteShort(2, 1000);
  // Write 3 is the one that carries on after the short write 2, so the failure comes with part of
  // the data already written.
  rig->files.Fail(Call::kWrite, 3, ENOSPC);
  EXPECT_EQ(FailureOf([&] { rig->pictures.SavePicture("old.bsv"); }), 61);
  ExpectOldPictureWhole("short, then no space");
}

TEST_F(FileFailuresTest, WriteWithoutProgressIsDiskFull) {
  auto rig = NewRig();
  // A limit of 0 makes the write succeed with no bytes. A loop that simply tried again could run
  // forever, so this has to end as a failure, with the same 61 as ENOSPC.
  rig->files.WriteShort(2, 0);
  EXPECT_EQ(FailureOf([&] { rig->pictures.SavePicture("old.bsv"); }), 61);
  ExpectOldPictureWhole("no progress");
}

}  // namespace
}  // namespace kelmor::storage
