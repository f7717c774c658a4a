// The yes/no step shared by the commands: where the approach ends, which
// press answers yes, and that a held button answers at once.
#include "commands/confirm.h"

#include <gtest/gtest.h>

#include "tests/app/script_builder.h"
#include "tests/app/session_checks.h"

namespace kelmor::commands::testing {
namespace {

using app::testing::At;
using app::testing::kEraseCell;
using app::testing::kNo;
using app::testing::kPenColor;
using app::testing::kUndoCell;
using app::testing::kYes;
using app::testing::Point;
using app::testing::Script;
using app::testing::Session;

// A dot, the canvas erased, then undo answered by a press at `answer` after
// the approach has ended in the confirmation box: the dot is back on yes.
bool UndoAnsweredAt(Point answer) {
  Session session(Script()
                      .Dot(150, 60)
                      .Confirmed(kEraseCell)
                      .Click(kUndoCell)
                      .Move(kNo)
                      .Click(answer)
                      .End());
  return session.Pixel(150, 60) == kPenColor;
}

TEST(AskConfirm, YesBoxBoundsAreStrict) {
  struct Case {
    Point answer;
    bool yes;
  };
  for (Case c : {Case{{18, 118}, false},
                 {{18, 119}, true},
                 {{18, 125}, true},
                 {{18, 126}, false},
                 {{0, 122}, false},
                 {{1, 122}, true},    // x/2 = 0.5
                 {{37, 122}, true},   // 18.5
                 {{38, 122}, false},  // 19
                 {{40, 122}, false},  // 20: in the confirmation box, no
                 {{18, 160}, false}}) {
    EXPECT_EQ(UndoAnsweredAt(c.answer), c.yes)
        << c.answer.x << " " << c.answer.y;
  }
}

// A command started from `cell`, its button held while the pointer goes
// across to the column of `stop`, down to `stop` and on into the yes box: the
// press held at `stop` answers no when the approach ended there, else the held
// button answers yes in the box. (The approach reads x before y, so the
// pointer goes across first: a reading of the old column with the new row
// must not end the approach before `stop`.)
bool HeldOnFrom(Point cell, Point stop, int dot_x) {
  Session session(Script()
                      .Dot(dot_x, 60)
                      .Confirmed(kEraseCell)
                      .Move(cell)
                      .Press()
                      .Move({stop.x, cell.y})
                      .Move(stop)
                      .Move(kYes)
                      .Release()
                      .End());
  return session.Pixel(dot_x, 60) == kPenColor;
}

TEST(AskConfirm, ApproachEndsLeftOfTheLimitBelowTheToolbox) {
  struct Case {
    Point stop;
    bool approach_goes_on;
  };
  // Undo's limit is 38.
  for (Case c : {Case{{76, 130}, true},  // x/2 = 38
                 {{75, 130}, false},     // 37.5
                 {{20, 118}, true},      // not yet below row 118
                 {{20, 127}, false}}) {  // below it, under the yes box
    // Undo back after the erase: the dot shows exactly when the answer is
    // yes.
    EXPECT_EQ(HeldOnFrom(kUndoCell, c.stop, 150), c.approach_goes_on)
        << c.stop.x << " " << c.stop.y;
  }
}

TEST(AskConfirm, EraseApproachEndsOneColumnFurther) {
  struct Case {
    Point stop;
    bool erased;
  };
  // The erase command's limit is 39: it stops printing at x/2 = 38.5 and
  // waits for a press there (no), while at 39 the prompt goes on and the held
  // button answers yes in the box.
  for (Case c : {Case{{77, 130}, false}, {{78, 130}, true}}) {
    Session session(Script()
                        .Dot(150, 60)
                        .Move(kEraseCell)
                        .Press()
                        .Move({c.stop.x, kEraseCell.y})
                        .Move(c.stop)
                        .Move(kYes)
                        .Release()
                        .End());
    EXPECT_EQ(session.Pixel(150, 60) == 0, c.erased) << c.stop.x;
  }
}

TEST(AskConfirm, ButtonHeldFromTheToolboxAnswersYesAtOnce) {
  Session session(Script()
                      .Dot(150, 60)
                      .Move(kEraseCell)
                      .Press()
                      .Move(kYes)
                      .Release()
                      .End());
  EXPECT_EQ(session.Pixel(150, 60), 0);
}

TEST(AskConfirm, NoAnswerPrintsNothingAndChangesNothing) {
  Session session(Script().Dot(150, 60).Click(kUndoCell).Click(kNo).End());
  EXPECT_EQ(session.Pixel(150, 60), kPenColor);
  EXPECT_FALSE(session.quit());
}

}  // namespace
}  // namespace kelmor::commands::testing
