// The toolbar's requests.
#include "platform/web/page_requests.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/palette.h"
#include "platform/png_writer.h"
#include "platform/web/page_calls.h"
#include "platform/web/upload.h"
#include "platform/web/whole_file.h"

namespace kelmor::platform::web {
namespace {

// Carries out the requests the page hands over as text. Serve takes them until none is left, and
// Carry chooses the action: setting the finger button, writing the screen to a PNG and offering it
// for download, or storing an uploaded picture. Failed pictures and upload results are told to the
// user through Say.
struct FreeDeleter {
  void operator()(char* text) const { std::free(text); }
};

void Say(const std::string& text) { kelmor_say(text.c_str()); }

}  // namespace

bool PageRequests::Serve(const FrameSource* source) {
  bool any = false;
  // A null pointer ends the loop. The request belongs to this pass and is freed at its end, even
  // if Carry throws.
  while (std::unique_ptr<char, FreeDeleter> request{kelmor_take_request()}) {
    any = true;
    Carry(request.get(), source);
  }
  return any;
}

void PageRequests::Carry(const std::string& request,
                         const FrameSource* source) {
  if (request == "finger right" || request == "finger left") {
    finger_button_(request == "finger right");
  } else if (request == "png" && source) {
    // Without a source there is no screen to write, and the request is dropped silently, as
    // unknown ones are.
    const Screen& screen = source->screen();
    const std::string path = uploads_ + "/screen.png";
    try {
      WriteIndexedPng(path, screen.pixel_width(), kScreenHeight,
                      screen.pixels(), DefaultPalette());
    } catch (const std::exception& error) {
      Say(std::string("No picture: ") + error.what());
      return;
    }
    // The counter rises only after a successful write, so a failed picture uses up no number.
    const std::string name = "KELMOR" + std::to_string(++screens_) + ".png";
    kelmor_offer_download(path.c_str(), name.c_str());
  } else if (request.starts_with("upload ")) {
    Upload(request.substr(7));
  }
}

void PageRequests::Upload(const std::string& file_name) {
  const std::filesystem::path staged =
      std::filesystem::path(uploads_) / file_name;
  // The bytes are read first so that the staged copy can go before any check; a refused upload
  // then leaves nothing behind. Failure to remove it is ignored.
  const std::vector<std::uint8_t> bytes = ReadWholeFile(staged);
  std::error_code ignored;
  std::filesystem::remove(staged, ignored);
  const UploadName name = NameForUpload(file_name);
  if (name.name.empty()) {
    Say(file_name + ": " + name.refusal);
    return;
  }
  if (std::string why = CheckUploadedPicture(bytes); !why.empty()) {
    Say(file_name + ": " + why);
    return;
  }
  const std::filesystem::path target =
      std::filesystem::path(working_directory_) / name.name;
  if (!WriteWholeFile(target, bytes)) {
    // A failed write may have left part of the file, which must not be mistaken for a picture.
    std::filesystem::remove(target, ignored);
    Say(name.name + " could not be stored: the browser's storage is full.");
    return;
  }
  // Cuts the last four characters, relying on NameForUpload to end its names with a dot and three
  // letters.
  const std::string base = name.name.substr(0, name.name.size() - 4);
  Say("Stored " + name.name + ": load it as " + base + ".");
}

}  // namespace kelmor::platform::web
