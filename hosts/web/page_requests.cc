// The toolbar's requests.
#include "hosts/web/page_requests.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "convert/display_colors.h"
#include "convert/picture_build.h"
#include "convert/picture_verdict.h"
#include "convert/refusal.h"
#include "hosts/shared/script_keys.h"
#include "hosts/web/dom_keys.h"
#include "hosts/web/page_calls.h"
#include "hosts/web/png_upload.h"
#include "hosts/web/timelapse_page.h"
#include "hosts/web/upload.h"
#include "hosts/web/whole_file.h"
#include "platform/palette.h"
#include "platform/png_writer.h"

namespace kelmor::web {
namespace {

// Carries out the text requests that the page queues: Serve takes them one at a time and Carry
// picks the helper by the leading words. Pictures go out through Offer, which writes a PNG file
// and has the page download it; they come in through Upload, which checks or converts the bytes
// and stores them in the working directory. Refused pictures and failed writes are told to the
// user through Say, and the program runs on.
struct FreeDeleter {
  void operator()(char* text) const { std::free(text); }
};

void Say(const std::string& text) { kelmor_say(text.c_str()); }

// The picture file `kelmor-bsv from-png` makes of the PNG in `bytes`, the
// pixels decoded by the browser and mapped to their nearest display colours.
// Throws convert::Refusal as the converter refuses.
std::vector<std::uint8_t> PictureFromPng(
    const std::vector<std::uint8_t>& bytes) {
  const PngLayout layout = ReadPngLayout(bytes);
  // Checked before the pixel buffer is allocated: the header alone admits sides of up to
  // 0x7FFFFFFF pixels.
  convert::RequireLoadable(layout.width, layout.height);
  const std::vector<std::uint8_t> decodable = ForBrowserDecode(bytes, layout);
  std::vector<std::uint8_t> rgba(std::size_t(layout.width) * layout.height * 4);
  if (kelmor_decode_png(decodable.data(), static_cast<int>(decodable.size()),
                        rgba.data(), layout.width, layout.height) == 0) {
    throw convert::Refusal("damaged PNG (the browser cannot decode it)");
  }
  // For a palette image the browser's pixels are greys that stand for indices; FromBrowserPixels
  // restores the real colours before the mapping.
  return convert::BuildPictureFile(
      convert::MapNearestDisplay(FromBrowserPixels(layout, std::move(rgba))));
}

// The name `kelmor-bsv to-png` gives the PNG of `file_name`.
std::string PngName(const std::string& file_name) {
  return std::filesystem::path(file_name).replace_extension(".png").string();
}

}  // namespace

bool PageRequests::Serve(const platform::FrameSource* source) {
  bool any = false;
  // A null pointer ends the loop; each string taken is freed after its turn, also when Carry
  // throws.
  while (std::unique_ptr<char, FreeDeleter> request{kelmor_take_request()}) {
    any = true;
    Carry(request.get(), source);
  }
  return any;
}

void PageRequests::Carry(const std::string& request,
                         const platform::FrameSource* source) {
  // The two finger requests share one callback: true for right, false for left.
  if (request == "finger right" || request == "finger left") {
    finger_button_(request == "finger right");
  } else if (request == "png" && source) {
    const platform::Screen& screen = source->screen();
    // Shown 4:3, as the window shows it and its screenshots say.
    Offer(EncodeIndexedPng(screen.pixel_width(), platform::kScreenHeight,
                           screen.pixels(), platform::DefaultPalette(),
                           platform::FourByThreeAspect(screen.pixel_width())),
          "KELMOR" + std::to_string(++screens_) + ".png");
  } else if (request.starts_with("picture png ")) {
    // The number given to substr is the length of the prefix with its blank, 12 here, so the file
    // name may itself hold blanks.
    OfferPicturePng(request.substr(12));
  } else if (request.starts_with("upload ")) {
    Upload(request.substr(7));
  } else if (request.starts_with("key ")) {
    Keys(request.substr(4), true);
  } else if (request.starts_with("type ")) {
    Keys(request.substr(5), false);
  } else {
    // Gets whatever no branch above took, including "png" while no source is attached; it returns
    // false for a verb that is not its own.
    ServeTimelapseRequest(request);
  }
}

// One key by its browser name, or each character of typed text, as the
// keyboard would give them.
void PageRequests::Keys(const std::string& text, bool named) {
  if (named) {
    // A key name without a code is dropped silently.
    if (std::optional<std::string> code = KeyCodeForDomKey(text, {})) {
      key_(*code);
    }
    return;
  }
  for (std::string_view rest = text; !rest.empty();) {
    const std::optional<char32_t> character = shared::TakeUtf8(rest);
    // Typing stops where no character can be read; the keys passed on before that stand.
    if (!character) return;
    if (std::optional<std::string> code =
            shared::KeyCodeForCharacter(*character)) {
      key_(*code);
    }
  }
}

void PageRequests::Offer(const std::vector<std::uint8_t>& png,
                         const std::string& name) {
  // Each offer overwrites this one file; the user sees only `name`.
  const std::string path = uploads_ + "/offered.png";
  if (!WriteWholeFile(path, png)) {
    Say("No PNG: it could not be written.");
    return;
  }
  kelmor_offer_download(path.c_str(), name.c_str());
}

void PageRequests::OfferPicturePng(const std::string& file_name) {
  const std::vector<std::uint8_t> bytes =
      ReadWholeFile(std::filesystem::path(working_directory_) / file_name);
  convert::IndexedImage block;
  try {
    block = convert::ExtractBlock(bytes);
  } catch (const convert::Refusal& refusal) {
    Say(file_name + ": " + refusal.what());
    return;
  }
  // Unlike the screenshot, a stored picture is encoded without naming a pixel aspect.
  Offer(EncodeIndexedPng(block.width, block.height, block.pixels.data(),
                         platform::DefaultPalette()),
        PngName(file_name));
}

void PageRequests::Upload(const std::string& file_name) {
  const std::filesystem::path staged =
      std::filesystem::path(uploads_) / file_name;
  const std::vector<std::uint8_t> bytes = ReadWholeFile(staged);
  std::error_code ignored;
  // The staged file goes as soon as its bytes are read, so none of the refusals below has to clean
  // it up.
  std::filesystem::remove(staged, ignored);
  const UploadName name = NameForUpload(file_name);
  if (name.name.empty()) {
    Say(file_name + ": " + name.refusal);
    return;
  }
  std::vector<std::uint8_t> picture;
  // Only a PNG is converted; any other upload is checked and then stored byte for byte.
  if (name.png) {
    try {
      picture = PictureFromPng(bytes);
    } catch (const convert::Refusal& refusal) {
      Say(file_name + ": " + refusal.what());
      return;
    }
  } else if (std::string why = CheckUploadedPicture(bytes); !why.empty()) {
    Say(file_name + ": " + why);
    return;
  } else {
    picture = bytes;
  }
  const std::filesystem::path target =
      std::filesystem::path(working_directory_) / name.name;
  if (!WriteWholeFile(target, picture)) {
    // Removes what a failed write may have left, so that no cut-off picture stays in the working
    // directory.
    std::filesystem::remove(target, ignored);
    Say(name.name + " could not be stored: the browser's storage is full.");
    return;
  }
  // Drops four characters, a dot and a three-letter extension, so it relies on NameForUpload
  // giving names that end that way.
  const std::string base = name.name.substr(0, name.name.size() - 4);
  Say("Stored " + name.name + ": load it as " + base + ".");
}

}  // namespace kelmor::web
