// What the page's toolbar asks of the running program: the screen or a
// stored picture as a PNG, an uploaded picture or PNG image stored in the
// working directory, the button a finger gives, keys from the page's key
// button and text field.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/host.h"

namespace kelmor::web {

class PageRequests {
 public:
  // `uploads`: where the page puts uploaded files; `working_directory`:
  // where they are stored. `finger_button` is told whether a finger now
  // gives the right button; `key` gets the code of each key the page gives.
  PageRequests(std::string uploads, std::string working_directory,
               std::function<void(bool right)> finger_button,
               std::function<void(const std::string& code)> key)
      : uploads_(std::move(uploads)),
        working_directory_(std::move(working_directory)),
        finger_button_(std::move(finger_button)),
        key_(std::move(key)) {}

  // Carries out every request waiting; true when there was any.
  bool Serve(const platform::FrameSource* source);

 private:
  void Carry(const std::string& request, const platform::FrameSource* source);
  void Upload(const std::string& file_name);
  void OfferPicturePng(const std::string& file_name);
  void Offer(const std::vector<std::uint8_t>& png, const std::string& name);
  void Keys(const std::string& text, bool named);

  std::string uploads_;
  std::string working_directory_;
  std::function<void(bool right)> finger_button_;
  std::function<void(const std::string& code)> key_;
  int screens_ = 0;
};

}  // namespace kelmor::web
