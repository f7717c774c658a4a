// A whole program run on an input script in a fresh directory, with small
// stand-in pictures whose pixels tell where they came from.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/startup.h"
#include "core/program.h"
#include "hosts/replay/script_host.h"
#include "hosts/shared/script.h"
#include "platform/host.h"
#include "storage/file_store.h"
#include "storage/picture_file.h"

namespace kelmor::app::testing {

namespace fs = std::filesystem;

inline constexpr int kToolWidth = 39;
inline constexpr int kToolHeight = 127;
inline constexpr int kPageWidth = 170;
inline constexpr int kPageHeight = 40;

// Stand-in toolbox: every pixel colour 7.
inline std::uint8_t ToolPixel(int, int) { return 7; }
// Stand-in page P: the pixel in screen column x has colour 16P + x % 16.
inline std::uint8_t PagePixel(int page, int x) {
  return static_cast<std::uint8_t>(16 * page + x % 16);
}

inline void WriteBlockFile(const fs::path& path, int width, int height,
                           auto pixel) {
  storage::WorkBuffer buffer{};
  storage::WriteWord(&buffer[0], static_cast<std::uint16_t>(width * 8));
  storage::WriteWord(&buffer[2], static_cast<std::uint16_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) buffer[4 + y * width + x] = pixel(x, y);
  }
  std::vector<std::uint8_t> bytes = storage::EncodePictureFile(buffer);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// The stand-in toolbox and colour pages, in the current directory.
inline void WriteStandInPictures() {
  WriteBlockFile("TOOL.ICO", kToolWidth, kToolHeight, ToolPixel);
  for (int page = 0; page < 16; ++page) {
    WriteBlockFile(std::string("DEFAULT") + "0123456789ABCDEF"[page] + ".PAL",
                   kPageWidth, kPageHeight,
                   [page](int x, int) { return PagePixel(page, x + 50); });
  }
}

// The characters of text row `row` (1-based) of the current grid, an
// unwritten cell as a space, trailing spaces removed.
inline std::string RowText(const platform::Screen& screen, int row) {
  std::string text;
  for (int c = 0; c < screen.columns(); ++c) {
    std::uint8_t code = screen.cells[(row - 1) * screen.columns() + c];
    text += code ? static_cast<char>(code) : ' ';
  }
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

struct SessionOptions {
  // Shipped files left out of the session's directory.
  std::vector<std::string> without;
  // Run in the session's directory before the program starts.
  std::function<void()> prepare = nullptr;
  // Directories made in the session's directory before the run.
  std::vector<std::string> directories = {};
  // The file system the program uses; the real one when null.
  storage::FileStore* files = nullptr;
  // A picture named on the command line.
  std::optional<StartPicture> picture = std::nullopt;
};

class Session {
 public:
  explicit Session(std::string_view script, SessionOptions options = {})
      : dir_(fs::temp_directory_path() /
             ("kelmor-session-" + std::to_string(::getpid()) + "-" +
              std::to_string(counter_++))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    old_dir_ = fs::current_path();
    fs::current_path(dir_);
    WriteStandInPictures();
    for (const std::string& name : options.without) fs::remove(name);
    if (options.prepare) options.prepare();
    for (const std::string& name : options.directories) {
      fs::create_directory(name);
    }
    auto parsed = shared::ParseScript(script);
    if (auto* error = std::get_if<shared::ParseError>(&parsed)) {
      ADD_FAILURE() << "script line " << error->line << ": " << error->message;
      return;
    }
    host_ = std::make_unique<replay::ScriptHost>(
        std::get<std::vector<shared::Event>>(std::move(parsed)));
    program_ = options.files
                   ? std::make_unique<Program>(*host_, *options.files,
                                               std::vector<fs::path>{})
                   : std::make_unique<Program>(*host_, std::vector<fs::path>{});
    host_->Attach(*program_);
    try {
      StartUp(*program_, options.picture);
    } catch (const platform::ExitProgram& exit) {
      status_ = exit.status;
      quit_ = true;
    } catch (const platform::QuitRequested&) {
      status_ = 0;
    }
  }
  ~Session() {
    fs::current_path(old_dir_);
    fs::remove_all(dir_);
  }

  Program& program() { return *program_; }
  replay::ScriptHost& host() { return *host_; }
  // True when the program itself ended (the quit cell or the error trap).
  bool quit() const { return quit_; }
  int status() const { return status_; }
  const fs::path& dir() const { return dir_; }

  std::uint8_t Pixel(int x, int y) const {
    return program_->screen().graphics[y * 320 + x];
  }
  std::string Row(int row) const { return RowText(program_->screen(), row); }
  std::vector<std::uint8_t> File(const fs::path& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

 private:
  static inline int counter_ = 0;
  fs::path dir_;
  fs::path old_dir_;
  std::unique_ptr<replay::ScriptHost> host_;
  std::unique_ptr<Program> program_;
  int status_ = -1;
  bool quit_ = false;
};

}  // namespace kelmor::app::testing
