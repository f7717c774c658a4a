// The window's input as the program sees it, and its recording, which the
// replay host plays back request for request.
#include "hosts/shared/handover.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <variant>
#include <vector>

#include "hosts/replay/script_host.h"

namespace kelmor::shared {
namespace {

// Checks the point where window input passes to the program: queued keys and the pointer state
// show only once HandOver is called, and are then read with pointer() and TakeKey(). A request
// goes HandOver, read, Answered, with Waited between requests; Answered and Waited move the clock
// that stamps the recorder's lines. The last test feeds such a recording through ParseScript to a
// ScriptHost and expects the same answers in the same order.
TEST(Handover, ChangesReachTheProgramOnlyAtARequest) {
  shared::Handover handover({320, 100, 0}, nullptr);
  handover.QueueKey("a");
  EXPECT_FALSE(handover.keys_waiting());
  EXPECT_EQ(handover.pointer().x, 320);
  handover.HandOver({10, 20, 1});
  EXPECT_EQ(handover.pointer().x, 10);
  EXPECT_EQ(handover.pointer().buttons, 1);
  EXPECT_EQ(handover.TakeKey(), "a");
  EXPECT_EQ(handover.TakeKey(), "");
}

TEST(Handover, TheClockCountsRequestsAndWaitsAsTheReplayDoes) {
  std::string out;
  shared::Recorder recorder([&](std::string_view text) { out += text; });
  shared::Handover handover({320, 100, 0}, &recorder);
  // The first hand-over writes a mouse line though the pointer has not moved since the
  // constructor, so the recording states where it starts.
  handover.HandOver({320, 100, 0});
  handover.Answered();
  handover.Waited(250);
  handover.Waited(-3);
  handover.Waited(0.004);
  // One answer is 1 tick and 250 ms are 25000, while -3 and 0.004 add none, so this move is
  // stamped 25001 ticks, or 250.01 ms.
  handover.HandOver({322, 100, 0});
  handover.Answered();
  handover.Answered();
  handover.QueueKey(" ");
  handover.HandOver({322, 100, 0});
  handover.Snap("kelmor-001.png");
  handover.Answered();
  handover.End();
  EXPECT_EQ(out,
            "0 mouse 320 100\n"
            "250.01 mouse 322 100\n"
            "250.03 key Space\n"
            "250.03 snap kelmor-001.png\n"
            "250.04 end\n");
}

// A session of random requests, waits and window input: what the program is
// answered at each request, on the window and in the replay of the
// recording.
// Keys typed while nothing reads them wait only up to the type-ahead; the
// program then reads the keys in order, the rest were never seen.
TEST(Handover, UnreadKeysWaitUpToTheTypeAhead) {
  shared::Handover handover({0, 0, 0}, nullptr);
  for (int i = 0; i < 110000; ++i) handover.QueueKey(std::to_string(i % 10));
  handover.HandOver({0, 0, 0});
  // The type-ahead is already full, so these are dropped; no older key makes room for them.
  for (int i = 0; i < 5; ++i) handover.QueueKey("x");
  handover.HandOver({0, 0, 0});
  std::string read;
  for (std::string key; !(key = handover.TakeKey()).empty();) read += key;
  std::string expected;
  for (std::size_t i = 0; i < shared::Handover::kTypeAhead; ++i) {
    expected += std::to_string(i % 10);
  }
  EXPECT_EQ(read, expected);
  handover.QueueKey("y");
  handover.HandOver({0, 0, 0});
  EXPECT_EQ(handover.TakeKey(), "y") << "room again once read";
}

TEST(Handover, ARecordingReplaysRequestForRequest) {
  std::mt19937 random(13);
  // One code is a zero byte followed by H, so its length must be given: a plain literal would end
  // at the zero.
  const std::vector<std::string> key_codes = {
      "a", " ", "\r", "\x1b", "\b", std::string("\0H", 2), "\x82"};
  enum class Op { kPointer, kKey, kWait };
  struct Step {
    Op op;
    double wait_ms = 0;
  };
  std::vector<Step> steps;
  std::vector<std::string> answers;
  std::string out;
  {
    shared::Recorder recorder([&](std::string_view text) { out += text; });
    platform::PointerState tracked{320, 100, 0};
    shared::Handover handover(tracked, &recorder);
    for (int i = 0; i < 5000; ++i) {
      const int input = random() % 10;
      if (input == 0) tracked.x = random() % 640;
      if (input == 1) tracked.y = random() % 200;
      if (input == 2) tracked.buttons = random() % 8;
      if (input == 3) handover.QueueKey(key_codes[random() % key_codes.size()]);
      // Of 20 kinds, 1 is a wait, 5 read a key and 14 read the pointer. Waits are drawn in
      // hundredths of a millisecond, the clock's own step.
      const int kind = random() % 20;
      if (kind == 0) {
        steps.push_back({Op::kWait, (random() % 30000) / 100.0});
        handover.Waited(steps.back().wait_ms);
        continue;
      }
      const Op op = kind < 6 ? Op::kKey : Op::kPointer;
      steps.push_back({op});
      // This must come before Answered moves the clock: the change is stamped with this request's
      // own tick, at which the replay has to show it already.
      handover.HandOver(tracked);
      if (op == Op::kKey) {
        answers.push_back("key " + handover.TakeKey());
      } else {
        const platform::PointerState& p = handover.pointer();
        answers.push_back("pointer " + std::to_string(p.x) + " " +
                          std::to_string(p.y) + " " +
                          std::to_string(p.buttons));
      }
      handover.Answered();
    }
    // Stamped after the ticks of the last step, so the replay answers every recorded request and
    // quits at the next one.
    handover.End();
  }

  auto parsed = shared::ParseScript(out);
  ASSERT_TRUE(std::holds_alternative<std::vector<shared::Event>>(parsed))
      << std::get<shared::ParseError>(parsed).message;
  replay::ScriptHost host(std::get<std::vector<shared::Event>>(parsed));
  // Waits take a step but give no answer, so steps and answers are counted apart.
  std::size_t answer = 0;
  for (const Step& step : steps) {
    if (step.op == Op::kWait) {
      host.Wait(step.wait_ms);
    } else if (step.op == Op::kKey) {
      ASSERT_EQ("key " + host.PollKey(), answers[answer]) << answer;
      ++answer;
    } else {
      const platform::PointerState p = host.ReadPointer();
      ASSERT_EQ("pointer " + std::to_string(p.x) + " " + std::to_string(p.y) +
                    " " + std::to_string(p.buttons),
                answers[answer])
          << answer;
      ++answer;
    }
  }
  EXPECT_THROW(host.ReadPointer(),
               platform::QuitRequested);  // the recorded end
}

}  // namespace
}  // namespace kelmor::shared
