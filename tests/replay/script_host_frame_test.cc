// The replay host's snapshots and text dumps wait for a finished frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>

#include "hosts/replay/script_host.h"

namespace kelmor::replay {
namespace {

using shared::Event;
using shared::ParseResult;
using shared::ParseScript;

// A screen whose frame is finished or not as the test says; the first text
// cell tells which moment a dump shows.
class HalfDrawnSource : public platform::FrameSource {
 public:
  const platform::Screen& screen() const override { return shown; }
  bool cursor_shown() const override { return true; }
  bool frame_complete() const override { return complete; }
  platform::Screen shown;
  // False at the start, so a test that never sets it runs against a frame that is never finished.
  bool complete = false;
};

class FrameWaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("script_frame_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    // The old directory has to be read before the change, as TearDown returns to it before
    // deleting this one.
    old_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);  // outputs are relative names
  }
  void TearDown() override {
    std::filesystem::current_path(old_dir_);
    std::filesystem::remove_all(dir_);
  }

  // The source is the fixture's own member, so what a test later sets in source_ is what the host
  // finds at its next request.
  ScriptHost HostFor(const std::string& text) {
    ParseResult result = ParseScript(text);
    // A failed EXPECT does not stop here. A script that does not parse then makes std::get throw
    // on the next line.
    EXPECT_TRUE(std::holds_alternative<std::vector<Event>>(result));
    ScriptHost host(std::get<std::vector<Event>>(std::move(result)));
    host.Attach(source_);
    return host;
  }
  std::string Dump() const { return "t.txt"; }
  // The first character of the dump, or "" while there is none.
  std::string Dumped() const {
    // A missing file leaves the stream failed and nothing is copied, so the result is "" and not
    // an error.
    std::ifstream in(Dump());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str().substr(0, 1);
  }

  std::filesystem::path dir_;
  std::filesystem::path old_dir_;
  HalfDrawnSource source_;
};

TEST_F(FrameWaitTest, TextWaitsForTheFirstFinishedFrame) {
  ScriptHost host = HostFor("0 text " + Dump());
  source_.shown.cells[0] = 'a';
  host.ReadPointer();
  host.ReadPointer();
  EXPECT_EQ(Dumped(), "");
  // The cell changes before the frame is finished: "b" in the dump shows that the screen is read
  // when the file is written, not when the event fell due.
  source_.shown.cells[0] = 'b';
  source_.complete = true;
  host.ReadPointer();
  EXPECT_EQ(Dumped(), "b");
}

TEST_F(FrameWaitTest, AKeyPollTakesTheScreenAsItStands) {
  ScriptHost host = HostFor("0 text " + Dump());
  source_.shown.cells[0] = 'k';
  host.ReadPointer();
  EXPECT_EQ(Dumped(), "");
  // The frame is still unfinished here; the key poll alone releases the dump.
  host.PollKey();
  EXPECT_EQ(Dumped(), "k");
}

TEST_F(FrameWaitTest, LaterEventsWaitWithIt) {
  ScriptHost host = HostFor("0 mouse 2 2\n0 text " + Dump() +
                            "\n0 mouse 9 8\n0 key x\n0 end");
  EXPECT_EQ(host.ReadPointer().x, 2);  // the events before it take effect
  EXPECT_EQ(host.ReadPointer().x, 2);
  source_.complete = true;
  // Once the frame is finished, one request works through all that was held back: the dump, the
  // second move, the key and the end, which throws.
  EXPECT_THROW(host.ReadPointer(), platform::QuitRequested);
  EXPECT_NE(Dumped(), "");
}

TEST_F(FrameWaitTest, NoFinishedFrameForASecondTakesTheScreenAsItStands) {
  ScriptHost host =
      HostFor("5 text " + Dump() + "\n5 mouse 9 8\n3000 mouse 1 1");
  source_.shown.cells[0] = 'h';
  // The dump is due at 5 ms, so its second is over at 1005 ms. The first request comes at 1004.99
  // and still finds it waiting, with the move behind it; that request takes 0.01 ms, and the next
  // one lands on 1005 exactly. The event at 3000 keeps the run from ending at that same moment.
  host.Wait(1004.99);
  EXPECT_EQ(host.ReadPointer().x, 0);
  EXPECT_EQ(Dumped(), "");
  EXPECT_EQ(host.ReadPointer().x, 9);
  EXPECT_EQ(Dumped(), "h");
}

TEST_F(FrameWaitTest, SnapWaitsLikeText) {
  const std::string snap = "s.png";
  ScriptHost host = HostFor("0 snap " + snap);
  host.ReadPointer();
  EXPECT_FALSE(std::filesystem::exists(snap));
  source_.complete = true;
  host.ReadPointer();
  EXPECT_TRUE(std::filesystem::exists(snap));
}

}  // namespace
}  // namespace kelmor::replay
