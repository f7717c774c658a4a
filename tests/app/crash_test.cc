// Crash consistency: replays that write the undo picture stroke after stroke
// are killed with SIGKILL at random moments. After each kill OOPS.BSV is
// missing or one complete version of it, and no partial temporary file is
// left; the complete ones a kill leaves are cleared by the next run. The
// loop is bounded in count and in time.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "tests/app/session.h"

namespace kelmor::app::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kStrokes = 60;
constexpr int kMaxKills = 120;
constexpr auto kTimeBudget = std::chrono::seconds(20);

// A colour picked from the strip, then `strokes` clicks at new places, each
// writing a new undo picture.
std::string Strokes(int strokes) {
  std::string script =
      "1 key a\n5 mouse 200 150\n6 press left\n7 release left\n";
  for (int i = 0; i < strokes; ++i) {
    const int t = 10 + 3 * i;
    script += std::to_string(t) + " mouse " + std::to_string(110 + 8 * i) +
              " " + std::to_string(10 + i) + "\n" + std::to_string(t + 1) +
              " press left\n" + std::to_string(t + 2) + " release left\n";
  }
  return script + std::to_string(10 + 3 * strokes) + " end\n";
}

std::vector<std::uint8_t> Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Starts the program on `script` in the current directory.
pid_t StartReplay(const char* script) {
  pid_t pid = fork();
  if (pid == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    execl(KELMOR_BINARY, "kelmor", "--replay", script, nullptr);
    _exit(127);
  }
  return pid;
}

// A file's bytes as a key of the sets below.
std::string Key(const std::vector<std::uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

TEST(CrashConsistency, KilledAnywhereTheUndoPictureIsOneWholeVersion) {
  // Every version the run writes, from in-process runs cut after each stroke.
  std::unordered_set<std::string> versions;
  std::vector<std::uint8_t> last;
  for (int k = 1; k <= kStrokes; ++k) {
    Session session(Strokes(k));
    last = session.File("OOPS.BSV");
    versions.insert(Key(last));
  }
  ASSERT_EQ(versions.size(), static_cast<std::size_t>(kStrokes));

  std::string pattern = fs::temp_directory_path() / "kelmor-crash-XXXXXX";
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  const fs::path old_dir = fs::current_path();
  fs::current_path(dir);
  WriteStandInPictures();
  std::ofstream("crash.txt") << Strokes(kStrokes);

  const auto start = Clock::now();
  int status = 0;
  waitpid(StartReplay("crash.txt"), &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_EQ(Bytes("OOPS.BSV"), last) << "the replay matches the sessions";
  const auto run = Clock::now() - start;

  std::mt19937 random(20261224);
  std::uniform_int_distribution<long long> moment(
      0, std::chrono::duration_cast<std::chrono::microseconds>(run).count());
  int kills = 0;
  std::unordered_set<std::string> seen;
  int leftovers = 0;
  for (; kills < kMaxKills && Clock::now() - start < kTimeBudget; ++kills) {
    fs::remove("OOPS.BSV");
    const pid_t pid = StartReplay("crash.txt");
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    const std::string what = "kill " + std::to_string(kills);
    if (fs::exists("OOPS.BSV")) {
      EXPECT_TRUE(versions.count(Key(Bytes("OOPS.BSV")))) << what;
      seen.insert(Key(Bytes("OOPS.BSV")));
    }
    for (const auto& entry : fs::directory_iterator(".")) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(".kelmor-")) {
        EXPECT_TRUE(versions.count(Key(Bytes(entry.path()))))
            << what << ": partial " << name;
        ++leftovers;
        // Left by a killed run: past the minute after which a later run
        // takes it for stale.
        fs::last_write_time(entry.path(), fs::file_time_type::clock::now() -
                                              std::chrono::minutes(2));
      }
    }
  }
  EXPECT_GT(kills, 10);
  // The next whole run clears what the killed ones left.
  waitpid(StartReplay("crash.txt"), &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (const auto& entry : fs::directory_iterator(".")) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".kelmor-"))
        << "left after the next run: " << entry.path();
  }
  RecordProperty("temporary_files_left_by_kills", leftovers);
  RecordProperty("kills", kills);
  RecordProperty("versions_seen", static_cast<int>(seen.size()));
  fs::current_path(old_dir);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kelmor::app::testing
