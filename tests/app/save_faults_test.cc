// The running program under file faults: the undo picture written at the end
// of a stroke fails at each of its file-system calls in turn, and the program
// reports the failure by its number, goes on, and leaves the undo picture
// whole (or not written at all), no temporary file and no open descriptor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform/failure.h"
#include "storage/file_failures.h"
#include "tests/app/session.h"
#include "tests/storage/fault_file_store.h"

namespace kelmor::app::testing {
namespace {

using storage::Call;
using storage::FaultFileStore;

// A pencil click that writes OOPS.BSV, the status lines just after it, a key
// for the message, then the readout of a new position.
constexpr std::string_view kStroke =
    "1 key a\n"
    "10 mouse 200 50\n11 press left\n12 release left\n"
    "20 text after.txt\n"
    "30 key a\n"
    "40 mouse 300 80\n"
    "50 text later.txt\n"
    "60 end\n";

// One error for each failure number a file call can give.
constexpr int kErrors[] = {ENOENT, ENAMETOOLONG, ENOSPC,  EMFILE,
                           EBUSY,  EACCES,       ENOTDIR, EIO};

std::string MessageFor(int number) {
  switch (number) {
    case platform::kFileNotFound:
      return "File  not found.";
    case platform::kBadFileName:
      return " is an illegal filename.";
    default:
      return "File Error Number  " + std::to_string(number);
  }
}

storage::FileStep StepOf(Call call) {
  return call == Call::kWrite || call == Call::kSync || call == Call::kClose
             ? storage::FileStep::kWrite
             : storage::FileStep::kAccess;
}

int OpenDescriptors() {
  namespace fs = std::filesystem;
  return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"),
                                        fs::directory_iterator()));
}

// The status lines of a text dump the session wrote.
std::string StatusLines(const Session& session, const char* name) {
  std::vector<std::uint8_t> bytes = session.File(name);
  std::string text(bytes.begin(), bytes.end());
  std::string lines;
  std::size_t start = 0;
  for (int row = 1; row <= 25; ++row) {
    std::size_t end = text.find('\n', start);
    if (row >= 24) {
      std::string line = text.substr(start, end - start);
      lines += line.substr(0, line.find_last_not_of(' ') + 1) + "|";
    }
    start = end + 1;
  }
  return lines;
}

TEST(SaveFaults, EveryCallOfTheUndoPictureFailsAndTheProgramGoesOn) {
  FaultFileStore probe_files;
  std::vector<std::uint8_t> whole;
  std::vector<Call> calls;
  {
    Session probe(kStroke, {.without = {}, .files = &probe_files});
    whole = probe.File("OOPS.BSV");
    calls = probe_files.log();
  }
  ASSERT_EQ(whole.size(), 58891u);
  const auto first = std::find(calls.begin(), calls.end(), Call::kLinkStat);
  ASSERT_NE(first, calls.end()) << "no save seen";
  for (auto call = first; call != calls.end(); ++call) {
    const int k = static_cast<int>(call - calls.begin()) + 1;
    for (int error : kErrors) {
      const std::string what =
          "call " + std::to_string(k) + ", errno " + std::to_string(error);
      const int descriptors = OpenDescriptors();
      FaultFileStore files;
      files.FailNth(k, error);
      Session session(kStroke, {.without = {}, .files = &files});
      files.FinishCloses();
      EXPECT_EQ(OpenDescriptors(), descriptors) << what;
      EXPECT_FALSE(session.quit()) << what;
      const std::vector<std::uint8_t> saved = session.File("OOPS.BSV");
      EXPECT_TRUE(saved.empty() || saved == whole) << what;
      for (const auto& entry : std::filesystem::directory_iterator(".")) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".kelmor-"))
            << what << ": " << entry.path();
      }
      const std::string after = StatusLines(session, "after.txt");
      if (saved.empty()) {
        const int number = storage::FileFailureNumber(error, StepOf(*call));
        EXPECT_NE(after.find(MessageFor(number) + "|"), std::string::npos)
            << what << ": " << after;
      }
      EXPECT_EQ(StatusLines(session, "later.txt").substr(0, 8), " 99  79|")
          << what;
    }
  }
}

}  // namespace
}  // namespace kelmor::app::testing
