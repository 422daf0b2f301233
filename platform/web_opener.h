// Opening a web address with the user's browser (the shell's "open" verb).
#pragma once

#include <string>
#include <vector>

#include "platform/message_box.h"

namespace wb::platform {

class WebOpener {
 public:
  virtual ~WebOpener() = default;
  virtual bool open(Window owner, const std::u16string& url) = 0;
};

// Records the addresses and opens nothing.
class RecordingWebOpener : public WebOpener {
 public:
  bool open(Window owner, const std::u16string& url) override {
    opened.push_back({owner, url});
    return true;
  }
  struct Opened {
    Window owner;
    std::u16string url;
  };
  std::vector<Opened> opened;
};

WebOpener& web_opener();
void set_web_opener(WebOpener* w);  // nullptr restores the default
RecordingWebOpener& default_web_opener();

}  // namespace wb::platform
