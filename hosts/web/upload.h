// Pictures uploaded into the working directory: the names they may take and
// the contents they must hold. Plain logic, no browser.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelmor::web {

// The stored name for an uploaded file, or why it is refused.
struct UploadName {
  std::string name;     // "CAT.BSV"; empty when refused
  std::string refusal;  // a sentence for the page
  bool png = false;     // a PNG image to convert
};

// A file named NAME.bsv or NAME.png (the extension in any case) is stored as
// NAME.BSV, upper-cased, when NAME is 1 to 8 letters or digits, as the
// program's own save and load prompts would name it.
UploadName NameForUpload(std::string_view file_name);

// Empty when `bytes` are a picture file the program can load, else why not.
std::string CheckUploadedPicture(const std::vector<std::uint8_t>& bytes);

}  // namespace kelmor::web
