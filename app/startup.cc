// Start-up and the program's run from its first line to its exit status.
#include "app/startup.h"

#include <utility>

#include "app/main_loop.h"
#include "commands/picture_commands.h"
#include "core/color_pages.h"
#include "core/program.h"
#include "platform/layout.h"

namespace kelmor::app {
namespace {

// Carries the program from its welcome text to its exit status. RunProgram builds the Program,
// attaches it to the host and calls StartUp, which waits for a key and enters the main loop. The
// start screen is drawn as that loop's first step, so its failures reach the error trap. The run
// ends by an exception, which RunProgram turns into a status.
void PrintWelcome(Program& program) {
  platform::Display& display = program.display;
  display.PrintText("Welcome to KELMOR : The Morvelline Graphics Generator!",
                    true);
  display.PrintText("", true);
  display.PrintText("Please refer to KELMOR.DOC for commands.", true);
  display.PrintText("Press any key to begin.", true);
}

// Steps 4 to 7, under the error trap: after a failure the main loop goes
// on without the steps that were left.
void DrawStartScreen(Program& program) {
  program.display.SetGraphicsScreen();
  program.display.SetTextRows(platform::kStatusTop, platform::kStatusBottom);
  DrawScreen(program);
  program.mouse.MouseEnable();
  program.mouse.MouseShow();
}

}  // namespace

void DrawScreen(Program& program) {
  program.pictures.LoadPicture("TOOL.ICO");
  // DrawBlock gets a position and no picture, so it has to follow the load it belongs to.
  program.pictures.DrawBlock(platform::kToolboxOrigin.x,
                             platform::kToolboxOrigin.y);
  // Set before the load, because the page's file name is made from it.
  program.current_page.assign(1, '0');  // the first page
  program.pictures.LoadPicture(core::PageFileName(program.current_page));
  program.pictures.DrawBlock(platform::kStripOrigin.x,
                             platform::kStripOrigin.y);
  const platform::ClipRect& frame = platform::kCanvasFrame;
  program.display.DrawBox(frame.left, frame.top, frame.right, frame.bottom,
                          platform::kFrameColor);
}

void StartUp(Program& program, const std::optional<StartPicture>& picture) {
  PrintWelcome(program);
  program.keyboard.WaitKey();
  // MainLoop does not return, so the call below is reached only with a picture.
  if (!picture) MainLoop(program, DrawStartScreen);
  // Capturing by reference holds because StartUp does not return while the loop runs. If the start
  // screen fails, the picture is not loaded either.
  MainLoop(program, [&picture](Program& started) {
    DrawStartScreen(started);
    commands::LoadNamedPicture(started, picture->path, picture->name);
  });
}

int RunProgram(platform::Host& host,
               const std::vector<std::filesystem::path>& data_dirs,
               const std::optional<StartPicture>& picture) {
  storage::PosixFileStore files;
  files.KeepUnnamedFilesReady();
  return RunProgram(host, files, data_dirs, picture);
}

int RunProgram(platform::Host& host, storage::FileStore& files,
               const std::vector<std::filesystem::path>& data_dirs,
               const std::optional<StartPicture>& picture) {
  Program program(host, files, data_dirs);
  // The host is given the finished Program, before the first text is printed.
  host.Attach(program);
  try {
    StartUp(program, picture);
  } catch (const platform::ExitProgram& exit) {
    return exit.status;
  } catch (const platform::QuitRequested&) {
    // QuitProgram restores the text screen before it throws ExitProgram; this way out does not
    // pass through it, so the screen is restored here.
    program.display.SetTextScreen();
    return 0;
  }
}

}  // namespace kelmor::app
