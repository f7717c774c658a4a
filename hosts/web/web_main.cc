// The page's entry: the program on the web host in the stored working
// directory, or, given `--replay URL` (or `--replay-file PATH` for a script
// the page has put in the file system), the input script played at its own
// pace in a scratch directory.
#include <emscripten/emscripten.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "app/startup.h"
#include "core/color_pages.h"
#include "hosts/replay/output_file.h"
#include "hosts/replay/script_host.h"
#include "hosts/shared/script.h"
#include "hosts/web/canvas_view.h"
#include "hosts/web/paced_replay.h"
#include "hosts/web/page_calls.h"
#include "hosts/web/web_host.h"
#include "storage/picture_file.h"

// The program's own functions are all in namespace kelmor: the link
// instruments those for Asyncify (cmake/web.cmake).
namespace kelmor::web {
namespace {

// Set up by the page before the program starts.
constexpr const char* kDataDirectory = "/data";
constexpr const char* kWorkingDirectory = "/work";
constexpr const char* kSessionDirectory = "/session";
constexpr const char* kReplayDirectory = "/replay";

void Say(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  kelmor_say(text.c_str());
}

// The script at `url`, or the message why there is none.
std::variant<shared::ParseResult, std::string> Fetch(const std::string& url) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> text(
      kelmor_fetch_text(url.c_str(), &status), &std::free);
  if (!text) {
    return "Cannot fetch the input script " + url + " (status " +
           std::to_string(status) + ").";
  }
  return shared::ParseScript(text.get());
}

int Replay(const std::string& name, shared::ParseResult parsed,
           CanvasView& view) {
  if (auto* error = std::get_if<shared::ParseError>(&parsed)) {
    Say(shared::DescribeParseError(name, *error));
    return 2;
  }
  std::filesystem::create_directories(kReplayDirectory);
  chdir(kReplayDirectory);
  auto& events = std::get<std::vector<shared::Event>>(parsed);
  if (std::optional<shared::ParseError> refused =
          replay::CheckOutputs(events)) {
    Say(shared::DescribeParseError(name, *refused));
    return 2;
  }
  replay::ScriptHost script(std::move(events));
  PacedReplay host(script, view);
  try {
    return app::RunProgram(host, {kDataDirectory});
  } catch (const replay::ScriptOutputError& error) {
    Say(name + ": " + error.what());
    return 1;
  }
}

int Run(CanvasView& view) {
  std::filesystem::create_directories(kSessionDirectory);
  chdir(kWorkingDirectory);
  WebOptions options;
  options.recording = std::string(kSessionDirectory) + "/recording.txt";
  options.uploads = kSessionDirectory;
  options.working_directory = kWorkingDirectory;
  std::unique_ptr<platform::Host> host = MakeWebHost(view, options);
  return app::RunProgram(*host, {kDataDirectory});
}

}  // namespace

int Main(int argc, char** argv) {
  // The shipped pictures come without their trailing zero bytes, and every
  // colour page but the first as its exclusive or with the first, so that
  // the data package compresses to a fraction.
  kelmor_unpack_pictures(kDataDirectory, core::PageFileName("0").c_str(),
                         static_cast<int>(storage::kPictureFileSize));
  CanvasView view(true);
  int status = 0;
  const std::string_view option = argc == 3 ? argv[1] : "";
  if (option == "--replay") {
    auto fetched = Fetch(argv[2]);
    if (auto* refused = std::get_if<std::string>(&fetched)) {
      Say(*refused);
      status = 2;
    } else {
      status = Replay(argv[2], std::get<shared::ParseResult>(fetched), view);
    }
  } else if (option == "--replay-file") {
    status = Replay(argv[2], shared::LoadScript(argv[2]), view);
  } else {
    status = Run(view);
  }
  kelmor_program_ended(status);
  return status;
}

}  // namespace kelmor::web

int main(int argc, char** argv) { return kelmor::web::Main(argc, argv); }
