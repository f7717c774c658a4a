// Image blocks between screen and work buffer, and picture files between
// work buffer and disk.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "mouse/mouse.h"
#include "platform/display.h"
#include "storage/work_buffer.h"

namespace kelmor::storage {

class FileStore;  // the file-system seam: storage/file_store.h

// Whether a saved file is flushed to disk before the save returns.
enum class Durability { kWorkingFile, kUserPicture };

class Pictures {
 public:
  // `data_dirs`: where the shipped pictures are looked for, in order, when
  // the current directory lacks them.
  Pictures(platform::Display& display, mouse::Mouse& mouse, WorkBuffer& buffer,
           FileStore& files, std::vector<std::string> data_dirs = {});

  // Copies the rectangle with these corners (either order, inclusive) into
  // the work buffer as an image block.
  void CopyBlock(double x1, double y1, double x2, double y2);
  // Draws the block at the work buffer's start with its top-left corner here.
  void DrawBlock(double x, double y);
  // Writes the header and the whole work buffer to the file.
  void SavePicture(std::string_view name,
                   Durability durability = Durability::kWorkingFile);
  // Reads the file into the work buffer.
  void LoadPicture(std::string_view name);
  // Reads the file at exactly `path` (neither upper-cased nor looked up, as
  // a picture named on the command line) into the work buffer.
  void ReadPicture(const std::string& path);
  // The canvas as the undo picture OOPS.BSV.
  void StoreUndoPicture();
  // The canvas into UNDO.BSV and back into the work buffer.
  void TakeScratchCopy();

 private:
  // The canvas rectangle into the work buffer.
  void CopyCanvas();

  platform::Display& display_;
  mouse::Mouse& mouse_;
  WorkBuffer& buffer_;
  FileStore& files_;
  std::vector<std::string> data_dirs_;
};

}  // namespace kelmor::storage
