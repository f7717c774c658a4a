// The erase screen, save and load commands.
#include "commands/picture_commands.h"

#include <optional>

#include "commands/confirm.h"
#include "commands/picture_steps.h"
#include "core/program.h"
#include "core/regions.h"
#include "core/status_lines.h"
#include "platform/layout.h"

namespace kelmor::commands {
namespace {

using core::Ending;
using platform::kCanvas;

// The selection's outline while the second corner is dragged.
constexpr int kOutlineColor = 15;

struct Corner {
  float x;
  float y;
};

// Waits for the pointer to come onto the canvas, then shows its position and
// "Save" on every pass until the left button alone is down; the corner is
// the pointer read after the press, wherever it is.
Corner SelectFirstCorner(core::Program& program) {
  while (!core::CanvasEntered(program)) {
  }
  do {
    core::ToolStatusLine(program, "Save");
  } while (!program.LeftButton());
  float x = program.ReadColumn();
  float y = program.ReadRow();
  return {x, y};
}

// Shows the outline from `first` to the pointer on every pass, the outline
// of the pass before wiped first, so that it is on the screen while the
// pointer is read; wiped for good at the end. The pointer as last read once
// the left button fixes it, nothing when the right button cancels.
std::optional<Corner> DragSecondCorner(core::Program& program, Corner first) {
  std::optional<Corner> second;
  for (;;) {
    float x = program.ReadColumn();
    float y = program.ReadRow();
    program.pictures.DrawBlock(kCanvas.left, kCanvas.top);
    program.display.DrawBox(first.x, first.y, x, y, kOutlineColor);
    if (program.RightButton()) break;
    if (program.LeftButton()) {
      second = Corner{x, y};
      break;
    }
  }
  program.pictures.DrawBlock(kCanvas.left, kCanvas.top);
  return second;
}

}  // namespace

Ending EraseCommand(core::Program& program) {
  core::ClipToCanvas(program);
  if (AskConfirm(program, "Erase Screen?", kEraseConfirmLimit)) {
    program.display.ClearClipArea();
  }
  program.display.ResetClip();
  return Ending::kRestartLoop;
}

Ending SaveCommand(core::Program& program) {
  if (!AskConfirm(program, "Save?", kConfirmLimit)) return Ending::kRestartLoop;
  core::ClipToCanvas(program);
  Corner first = SelectFirstCorner(program);
  program.mouse.MouseWaitRelease();
  program.pictures.TakeScratchCopy();
  std::optional<Corner> second = DragSecondCorner(program, first);
  program.display.ResetClip();
  if (!second) return Ending::kRestartLoop;
  program.mouse.MouseHide();
  program.pictures.CopyBlock(first.x, first.y, second->x, second->y);
  program.mouse.MouseShow();
  if (!AskPictureName(program, "Save:Name? ")) return Ending::kReturnToPass;
  program.pictures.SavePicture(PicturePath(program),
                               storage::Durability::kUserPicture);
  return Ending::kRestartLoop;
}

namespace {
constexpr std::string_view kLoadPrompt = "Load:Name? ";
}  // namespace

Ending LoadCommand(core::Program& program) {
  if (!AskConfirm(program, "Load?", kConfirmLimit)) return Ending::kRestartLoop;
  if (!AskPictureName(program, kLoadPrompt)) return Ending::kReturnToPass;
  program.pictures.LoadPicture(PicturePath(program));
  DrawAtCanvas(program);
  return Ending::kRestartLoop;
}

void LoadNamedPicture(core::Program& program, const std::string& path,
                      std::string_view name) {
  ShowTypedName(program, kLoadPrompt, name);
  program.pictures.ReadPicture(path);
  DrawAtCanvas(program);
}

}  // namespace kelmor::commands
