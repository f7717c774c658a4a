// Upload rules.
#include "hosts/web/upload.h"

#include <algorithm>

#include "storage/file_names.h"
#include "storage/picture_file.h"

namespace kelmor::web {
namespace {

// Decides whether an uploaded file is accepted, first by its name, then by its size and first
// byte.
constexpr std::size_t kLongestName = 8;
constexpr std::string_view kExtension = ".BSV";
constexpr std::string_view kPngExtension = ".PNG";  // as long as kExtension

// Lower case fails here, so the name has to be upper-cased first.
bool LetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

UploadName NameForUpload(std::string_view file_name) {
  const std::string upper = storage::UpperCaseName(file_name);
  std::string_view base = upper;
  const bool png = base.ends_with(kPngExtension);
  // An extension with nothing before it is refused too.
  if (base.size() <= kExtension.size() ||
      !(png || base.ends_with(kExtension))) {
    return {{}, "Only .BSV pictures and .png images can be uploaded."};
  }
  // One length fits both extensions: "cat.png" becomes "CAT.PNG", then "CAT", and is stored as
  // "CAT.BSV" with png set.
  base.remove_suffix(kExtension.size());
  if (base.size() > kLongestName ||
      !std::all_of(base.begin(), base.end(), LetterOrDigit)) {
    return {{},
            "A picture's name must be 1 to 8 letters or digits before "
            ".BSV or .png."};
  }
  return {std::string(base) + std::string(kExtension), {}, png};
}

std::string CheckUploadedPicture(const std::vector<std::uint8_t>& bytes) {
  // The size is compared first, so bytes[0] is read only when it matches.
  if (bytes.size() != storage::kPictureFileSize ||
      bytes[0] != storage::kPictureTag) {
    return "This file is not a KELMOR picture.";
  }
  return {};
}

}  // namespace kelmor::web
