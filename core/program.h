// The program: its one program-wide state and the services every operation
// uses, handed to each operation by reference.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "mouse/driver.h"
#include "mouse/mouse.h"
#include "platform/display.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "storage/file_store.h"
#include "storage/pictures.h"
#include "storage/work_buffer.h"

namespace kelmor::core {

class Program : public platform::FrameSource {
 public:
  // `files`: the file system the pictures are read from and written to;
  // `data_dirs`: where the shipped pictures are looked for after the current
  // directory.
  Program(platform::Host& host, storage::FileStore& files,
          const std::vector<std::filesystem::path>& data_dirs);
  // The same on the real file system.
  Program(platform::Host& host,
          const std::vector<std::filesystem::path>& data_dirs);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // The pointer's column (driver x / 2, a half for an odd x) and row; each
  // call is its own reading.
  float ReadColumn() { return mouse.MouseX() / 2.0f; }
  float ReadRow() { return mouse.MouseY(); }
  // One button reading each: the left button alone, the right button alone.
  bool LeftButton() { return mouse.MouseButtons() == 1; }
  bool RightButton() { return mouse.MouseButtons() == 2; }

  // platform::FrameSource
  const platform::Screen& screen() const override { return screen_; }
  bool cursor_shown() const override { return driver.cursor_shown(); }
  bool frame_complete() const override;

  // Program-wide state.
  float current_color = 0;  // a whole colour index 0..255
  std::string
      current_page;       // "" before start-up draws the strip, then "0".."F"
  std::string file_name;  // as last typed at a save or load prompt
  std::int16_t error_number = 0;
  storage::WorkBuffer work_buffer{};

 private:
  Program(platform::Host& host, std::unique_ptr<storage::FileStore> own_files,
          storage::FileStore* files,
          const std::vector<std::filesystem::path>& data_dirs);

  platform::Screen screen_;
  std::unique_ptr<storage::FileStore> own_files_;  // when none was given

 public:
  // Services.
  platform::Host& host;
  platform::Display display;
  platform::Keyboard keyboard;
  mouse::Driver driver;
  mouse::Mouse mouse;
  storage::FileStore& files;
  storage::Pictures pictures;
};

}  // namespace kelmor::core
