// Saves under every fault in turn: each file-system call of a save fails with
// each error number the failure table names, and each write comes back short,
// for the plain and the durable save, through an unnamed and a named
// temporary file and an unnamed one copied to a named one. The target keeps its
// old bytes and mode or has the new ones whole, no temporary file or descriptor
// is left, and the failure number is the table's.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "storage/file_failures.h"
#include "storage/file_replace.h"
#include "storage/picture_file.h"
#include "tests/storage/storage_rig.h"

namespace kelmor::storage {
namespace {

namespace fs = std::filesystem;

// Every error number the table names, and one it does not.
constexpr int kErrors[] = {ENOENT,  ENOTDIR,      ELOOP,  EISDIR,  EACCES,
                           EPERM,   EROFS,        EAGAIN, ETXTBSY, EBUSY,
                           EDEADLK, ENOSPC,       EDQUOT, EFBIG,   EMFILE,
                           ENFILE,  ENAMETOOLONG, EIO};

constexpr fs::perms kOldMode = fs::perms(0640);

struct SaveKind {
  const char* name;
  Durability durability;
  bool named;   // the file system makes no unnamed files
  bool copied;  // the unnamed file cannot be linked (no /proc), so copied
};
constexpr SaveKind kKinds[] = {
    {"plain", Durability::kWorkingFile, false, false},
    {"durable", Durability::kUserPicture, false, false},
    {"plain, named", Durability::kWorkingFile, true, false},
    {"durable, named", Durability::kUserPicture, true, false},
    {"plain, copied", Durability::kWorkingFile, false, true},
    {"durable, copied", Durability::kUserPicture, false, true},
};

FileStep StepOf(Call call) {
  return call == Call::kWrite || call == Call::kSync || call == Call::kClose ||
                 call == Call::kReadAt  // copying the unnamed file
             ? FileStep::kWrite
             : FileStep::kAccess;
}

int OpenDescriptors() {
  return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"),
                                        fs::directory_iterator()));
}

class SaveSweepTest : public ScratchDirTest {
 protected:
  // A rig for `kind` whose buffer differs from the old picture's data.
  std::unique_ptr<PicturesRig> NewRig(const SaveKind& kind) {
    WriteFileBytes("OLD.BSV", old_);
    fs::permissions("OLD.BSV", kOldMode);
    auto rig = std::make_unique<PicturesRig>();
    rig->buffer.fill(0x77);
    if (kind.named) rig->files.Fail(Call::kCreateUnnamed, 1, EOPNOTSUPP);
    if (kind.copied) rig->files.Fail(Call::kLinkUnnamed, 1, ENOENT);
    return rig;
  }
  // Saves; checks what is left whatever happened; returns the failure.
  int SaveAndCheck(PicturesRig& rig, const SaveKind& kind,
                   const std::string& what) {
    const int descriptors = OpenDescriptors();
    const int failure = FailureOf(
        [&] { rig.pictures.SavePicture("old.bsv", kind.durability); });
    rig.files.FinishCloses();
    EXPECT_EQ(OpenDescriptors(), descriptors) << what;
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"OLD.BSV"}) << what;
    const Bytes bytes = ReadFileBytes("OLD.BSV");
    if (bytes == old_) {
      EXPECT_EQ(fs::status("OLD.BSV").permissions(), kOldMode) << what;
    } else {
      EXPECT_EQ(bytes, EncodePictureFile(rig.buffer)) << what;
    }
    return failure;
  }

  Bytes old_ = PictureBytes(58884, Bytes(58884, 0x33));
};

TEST_F(SaveSweepTest, EveryCallFailsWithEveryError) {
  for (const SaveKind& kind : kKinds) {
    auto probe = NewRig(kind);
    ASSERT_EQ(SaveAndCheck(*probe, kind, kind.name), 0);
    const std::vector<Call> calls = probe->files.log();
    const std::size_t rename = static_cast<std::size_t>(
        std::find(calls.begin(), calls.end(), Call::kRename) - calls.begin());
    ASSERT_LT(rename, calls.size()) << kind.name;
    for (std::size_t k = 0; k < calls.size(); ++k) {
      for (int error : kErrors) {
        const std::string what = std::string(kind.name) + ", call " +
                                 std::to_string(k + 1) + ", errno " +
                                 std::to_string(error);
        auto rig = NewRig(kind);
        rig->files.FailNth(static_cast<int>(k + 1), error);
        const int failure = SaveAndCheck(*rig, kind, what);
        if (failure != 0) {
          EXPECT_EQ(failure, FileFailureNumber(error, StepOf(calls[k])))
              << what;
        }
        if (k <= rename && failure != 0) {
          EXPECT_EQ(ReadFileBytes("OLD.BSV"), old_) << what;
        }
        if (k > rename) {
          EXPECT_EQ(ReadFileBytes("OLD.BSV"), EncodePictureFile(rig->buffer))
              << what;
        }
      }
    }
  }
}

TEST_F(SaveSweepTest, EveryWriteComesBackShort) {
  for (const SaveKind& kind : kKinds) {
    auto probe = NewRig(kind);
    ASSERT_EQ(SaveAndCheck(*probe, kind, kind.name), 0);
    const int writes = probe->files.count(Call::kWrite);
    for (int w = 1; w <= writes; ++w) {
      const std::string what =
          std::string(kind.name) + ", write " + std::to_string(w);
      for (std::size_t bytes : {std::size_t{1}, std::size_t{4096}}) {
        auto rig = NewRig(kind);
        rig->files.WriteShort(w, bytes);
        EXPECT_EQ(SaveAndCheck(*rig, kind, what), 0) << what;
        EXPECT_EQ(ReadFileBytes("OLD.BSV"), EncodePictureFile(rig->buffer))
            << what;
      }
      auto stalled = NewRig(kind);
      stalled->files.WriteShort(w, 0);
      EXPECT_EQ(SaveAndCheck(*stalled, kind, what), platform::kDiskFull)
          << what << ", no progress";
      EXPECT_EQ(ReadFileBytes("OLD.BSV"), old_) << what;
    }
  }
}

// The hosts' and the converter's writes: the writer by each rule, the bytes
// in several pieces as a recording writes them. A failure is one line
// naming the file asked for, and leaves the old file (or none) whole.
TEST_F(SaveSweepTest, EveryCallOfEachWriterFailsWithEveryError) {
  struct Rule {
    const char* name;
    WriteRules rules;
    bool old_file;  // a file is at the name before
  };
  const Rule kRules[] = {
      {"replace, following links", {LinkRule::kFollowAsKernel, true}, true},
      {"replace, refusing links", {LinkRule::kRefuse, true}, true},
      {"a free name only", {LinkRule::kRefuse, false}, false},
  };
  const Bytes piece(40000, 0x5C);
  for (const Rule& rule : kRules) {
    auto run = [&](FaultFileStore& files) {
      fs::remove("OUT");
      if (rule.old_file) WriteFileBytes("OUT", old_);
      return FailureOf([&] {
        FileWriter writer(files, "OUT", rule.rules);
        for (int i = 0; i < 3; ++i) writer.Write(piece);
        writer.Commit();
      });
    };
    FaultFileStore probe;
    ASSERT_EQ(run(probe), 0) << rule.name;
    probe.FinishCloses();
    const std::size_t calls = probe.log().size();
    for (std::size_t k = 1; k <= calls; ++k) {
      for (int error : kErrors) {
        const std::string what = std::string(rule.name) + ", call " +
                                 std::to_string(k) + ", errno " +
                                 std::to_string(error);
        FaultFileStore files;
        files.FailNth(static_cast<int>(k), error);
        const int descriptors = OpenDescriptors();
        const int failure = run(files);
        files.FinishCloses();
        EXPECT_EQ(OpenDescriptors(), descriptors) << what;
        EXPECT_EQ(DirectoryNames(), failure != 0 && !rule.old_file
                                        ? std::vector<std::string>{}
                                        : std::vector<std::string>{"OUT"})
            << what;
        const Bytes bytes = ReadFileBytes("OUT");
        if (failure != 0) {
          EXPECT_EQ(bytes, rule.old_file ? old_ : Bytes{}) << what;
          ASSERT_EQ(files.reports().size(), 1u) << what;
          EXPECT_EQ(files.reports()[0].rfind("OUT: cannot write: ", 0), 0u)
              << what << ": " << files.reports()[0];
        } else {
          EXPECT_EQ(bytes.size(), 3 * piece.size()) << what;
        }
      }
    }
  }
}

}  // namespace
}  // namespace kelmor::storage
