// Program entry: the command line, the host, and the run.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "app/data_dirs.h"
#include "app/options.h"
#include "app/startup.h"
#include "hosts/replay/script_host.h"
#include "hosts/shared/recording_file.h"
#include "hosts/shared/script_keys.h"
#include "hosts/timelapse/timelapse.h"
#include "platform/failure.h"
#include "platform/quoting.h"
#include "storage/file_names.h"
#include "storage/file_store.h"
#ifdef KELMOR_HAVE_DESKTOP
#include "hosts/desktop/desktop_host.h"
#endif

namespace kelmor::desktop {
namespace {

namespace fs = std::filesystem;

// The picture of the command line: read from the path given, its name at the
// load's prompt as the keys of its file name without ".bsv" would type it.
std::optional<app::StartPicture> Picture(const app::Options& options) {
  if (!options.picture) return std::nullopt;
  std::string name = fs::path(*options.picture).filename().string();
  if (name.size() > 4 &&
      storage::UpperCaseName(name.substr(name.size() - 4)) == ".BSV") {
    name.resize(name.size() - 4);
  }
  return app::StartPicture{*options.picture, shared::TypedText(name)};
}

std::optional<timelapse::TimelapseOptions> TimelapseFor(
    const app::Options& options) {
  if (!options.timelapse) return std::nullopt;
  return timelapse::TimelapseOptions{
      *options.timelapse,
      shared::LookFor(options.speed.value_or(1), options.scale.value_or(1),
                      options.aspect)};
}

int Replay(const app::Options& options, const char* argv0) {
  using replay::ScriptHost;
  const std::string& path = *options.replay;
  const std::optional<timelapse::TimelapseOptions> gif = TimelapseFor(options);
  if (gif) {
    if (std::optional<std::string> problem =
            timelapse::OutputProblem(gif->file)) {
      std::cerr << "kelmor: --timelapse " << platform::Quoted(gif->file) << " "
                << *problem << "\n";
      return 2;
    }
  }
  auto loaded = ScriptHost::FromFile(path);
  if (auto* refused = std::get_if<shared::ParseError>(&loaded)) {
    std::cerr << "kelmor: " << shared::DescribeParseError(path, *refused)
              << "\n";
    return 2;
  }
  const std::optional<app::StartPicture> picture = Picture(options);
  auto run = [&picture, argv0](platform::Host& host) {
    return app::RunProgram(host, app::DataDirectories(argv0), picture);
  };
  try {
    ScriptHost& script = std::get<ScriptHost>(loaded);
    if (gif) return timelapse::RunWithTimelapse(script, *gif, run);
    return run(script);
  } catch (const replay::ScriptOutputError& error) {
    std::cerr << "kelmor: " << platform::ShownName(path) << ": " << error.what()
              << "\n";
    return 1;
  } catch (const replay::ScriptReadError& error) {
    std::cerr << "kelmor: " << shared::DescribeParseError(path, error.error())
              << "\n";
    return 2;
  } catch (const std::runtime_error& error) {
    std::cerr << "kelmor: " << platform::Quoted(gif ? gif->file : path) << ": "
              << error.what() << "\n";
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
  int status = 0;
  try {
    status =
        app::RunProgram(*host, app::DataDirectories(argv0), Picture(options));
  } catch (...) {
    // The session so far is what a bug report needs most.
    host.reset();
    if (recording) recording->Finish();
    throw;
  }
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

// Prints `text` on standard output; 0, or 1 when it could not be written
// (a full disk), said on standard error.
int PrintOut(const std::string& text) {
  errno = 0;
  std::cout << text;
  if (std::cout.flush() && std::fflush(stdout) == 0) return 0;
  std::cerr << "kelmor: cannot write to standard output"
            << (errno != 0 ? std::string(": ") + std::strerror(errno) : "")
            << "\n";
  return 1;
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
      return kelmor::desktop::PrintOut(kelmor::app::HelpText());
    case kelmor::app::Options::Action::kVersion:
      return kelmor::desktop::PrintOut("kelmor " KELMOR_VERSION "\n");
    case kelmor::app::Options::Action::kUsageError:
      std::cerr << "kelmor: " << options.error << "\n"
                << kelmor::app::UsageLine() << "\n";
      return 2;
    case kelmor::app::Options::Action::kRun:
      break;
  }
  if (options.replay) return kelmor::desktop::Replay(options, argv[0]);
  return kelmor::desktop::Desktop(options, argv[0]);
}
