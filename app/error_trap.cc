// The error trap: messages by failure number, then a new pass or the exit.
#include "app/error_trap.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/program.h"
#include "platform/failure.h"
#include "platform/host.h"

namespace kelmor::app {
namespace {

// File failures that leave the picture on the canvas worth keeping: the user
// is told and goes on instead of losing it.
constexpr std::array kRecoverableFileFailures = {
    platform::kBadFileMode,    platform::kDiskFull,
    platform::kTooManyFiles,   platform::kPermissionDenied,
    platform::kPathFileAccess, platform::kPathNotFound};

std::string InCapitals(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

void ReportAndWait(Program& program, const char* text, int number) {
  program.display.PrintText(text, false);
  program.display.PrintNumber(number, true);
  program.keyboard.WaitKey();
}

// Every pass begins with the whole screen as the clip rectangle.
void PrepareNewPass(Program& program) {
  if (program.display.graphics_mode()) program.display.ResetClip();
}

}  // namespace

void ErrorTrap(Program& program, int number) {
  program.error_number = static_cast<std::int16_t>(number);
  platform::Display& display = program.display;
  switch (number) {
    case platform::kIllegalCall:
      program.mouse.MouseShow();
      break;
    case platform::kFileNotFound:
      display.PrintText("File ", false);
      display.PrintText(InCapitals(program.file_name), false);
      display.PrintText(" not found.", true);
      program.keyboard.WaitKey();
      break;
    case platform::kBadFileName:
      display.PrintText(InCapitals(program.file_name), false);
      display.PrintText(" is an illegal filename.", true);
      program.keyboard.WaitKey();
      break;
    default:
      if (std::find(kRecoverableFileFailures.begin(),
                    kRecoverableFileFailures.end(),
                    number) != kRecoverableFileFailures.end()) {
        ReportAndWait(program, "File Error Number ", number);
        break;
      }
      ReportAndWait(program, "Unrecoverable Error Number ", number);
      QuitProgram(program);
  }
  PrepareNewPass(program);
}

void QuitProgram(Program& program) {
  program.display.SetTextScreen();
  throw platform::ExitProgram{0};
}

}  // namespace kelmor::app
