// Steps shared by the picture commands.
#include "commands/picture_steps.h"

#include "core/program.h"
#include "platform/failure.h"
#include "platform/layout.h"
#include "storage/file_names.h"

namespace kelmor::commands {

bool AskPictureName(core::Program& program, std::string_view prompt) {
  program.file_name = program.keyboard.ReadLine(prompt);
  // An empty answer has already replaced file_name by now, so a caller that gives up on false does
  // not get the earlier name back.
  return !program.file_name.empty();
}

void ShowTypedName(core::Program& program, std::string_view prompt,
                   std::string_view name) {
  program.display.PrintText(prompt, false);
  program.display.PrintText(name, false);
  program.display.EndLine();
  program.file_name = std::string(name);
}

std::string PicturePath(const core::Program& program) {
  // CheckPictureName reports through its failure field, where 0 means that path may be used.
  // SaveCommand and LoadCommand build their argument here, so a throw means SavePicture or
  // LoadPicture is never entered.
  storage::PictureName name = storage::CheckPictureName(program.file_name);
  if (name.failure != 0) throw platform::Failure(name.failure);
  return name.path;
}

void DrawAtCanvas(core::Program& program) {
  program.mouse.MouseHide();
  program.pictures.DrawBlock(platform::kCanvas.left, platform::kCanvas.top);
  program.mouse.MouseShow();
}

}  // namespace kelmor::commands
