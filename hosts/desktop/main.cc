// Program entry: the command line, the host, and the run.
#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "app/data_dirs.h"
#include "app/options.h"
#include "app/startup.h"
#include "hosts/replay/script_host.h"
#include "hosts/shared/recording_file.h"
#include "platform/failure.h"
#include "platform/quoting.h"
#include "storage/file_store.h"
#ifdef KELMOR_HAVE_DESKTOP
#include "hosts/desktop/desktop_host.h"
#endif

namespace kelmor::desktop {
namespace {

namespace fs = std::filesystem;

int Replay(const std::string& path, const char* argv0) {
  using replay::ScriptHost;
  auto loaded = ScriptHost::FromFile(path);
  if (auto* refused = std::get_if<shared::ParseError>(&loaded)) {
    std::cerr << "kelmor: " << shared::DescribeParseError(path, *refused)
              << "\n";
    return 2;
  }
  try {
    return app::RunProgram(std::get<ScriptHost>(loaded),
                           app::DataDirectories(argv0));
  } catch (const replay::ScriptOutputError& error) {
    std::cerr << "kelmor: " << platform::ShownName(path) << ": " << error.what()
              << "\n";
    return 1;
  }
}

int Desktop(const app::Options& options, const char* argv0) {
#ifdef KELMOR_HAVE_DESKTOP
  desktop::DesktopOptions desktop;
  desktop.square_pixels = options.square_pixels;
  desktop.fullscreen = options.fullscreen;
  desktop.scale = options.scale.value_or(0);
  storage::PosixFileStore files;
  std::optional<shared::RecordingFile> recording;
  if (options.record) {
    try {
      recording.emplace(files, *options.record);
    } catch (const platform::Failure&) {
      return 1;  // the store has said why
    }
    desktop.recording = &*recording;
  }
  std::unique_ptr<platform::Host> host;
  try {
    host = desktop::MakeDesktopHost(desktop);
  } catch (const std::exception& error) {
    std::cerr << "kelmor: " << error.what() << "\n";
    return 1;
  }
  const int status = app::RunProgram(*host, app::DataDirectories(argv0));
  host.reset();  // the recording's last line
  if (recording && !recording->Finish()) return status != 0 ? status : 1;
  return status;
#else
  (void)options;
  (void)argv0;
  std::cerr << "kelmor: this build has no desktop window; --replay SCRIPT "
               "needs no display\n";
  return 1;
#endif
}

}  // namespace
}  // namespace kelmor::desktop

int main(int argc, char** argv) {
  // A file-size limit met while a picture is written must come back as a
  // failed write (disk full, which the program survives), not end the run.
  std::signal(SIGXFSZ, SIG_IGN);
  kelmor::app::Options options = kelmor::app::ParseOptions(argc, argv);
  switch (options.action) {
    case kelmor::app::Options::Action::kHelp:
      std::cout << kelmor::app::HelpText();
      return 0;
    case kelmor::app::Options::Action::kVersion:
      std::cout << "kelmor " KELMOR_VERSION "\n";
      return 0;
    case kelmor::app::Options::Action::kUsageError:
      std::cerr << "kelmor: " << options.error << "\n"
                << kelmor::app::UsageLine() << "\n";
      return 2;
    case kelmor::app::Options::Action::kRun:
      break;
  }
  if (options.replay) return kelmor::desktop::Replay(*options.replay, argv[0]);
  return kelmor::desktop::Desktop(options, argv[0]);
}
