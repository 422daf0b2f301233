// Opening a web address with the user's browser (the shell's "open" verb).
//
// The result says whether the page was handed to a browser, and why not:
// it cannot be dropped unread. Windows show a failure through
// open_web_page (base/web_pages.h), which names the page and the reason in
// the interface's language.
#pragma once

#include <string>
#include <vector>

#include "platform/message_box.h"

namespace wb::platform {

struct [[nodiscard]] WebOpenResult {
  enum class Failure {
    none,
    no_browser,    // no program to open pages was found
    not_started,   // the program was found but did not start
    page_missing,  // a local page (file:// or a path) does not exist
  };
  Failure failure = Failure::none;
  std::u16string program;  // not_started: the program tried
  std::u16string reason;   // not_started: the system's words
  bool opened() const { return failure == Failure::none; }
};

class WebOpener {
 public:
  virtual ~WebOpener() = default;
  virtual WebOpenResult open(Window owner, const std::u16string& url) = 0;
};

// Records the addresses and opens nothing; answers `answer` (opened unless
// a test says otherwise).
class RecordingWebOpener : public WebOpener {
 public:
  WebOpenResult open(Window owner, const std::u16string& url) override {
    opened.push_back({owner, url});
    return answer;
  }
  struct Opened {
    Window owner;
    std::u16string url;
  };
  std::vector<Opened> opened;
  WebOpenResult answer;
};

WebOpener& web_opener();
void set_web_opener(WebOpener* w);  // nullptr restores the default
RecordingWebOpener& default_web_opener();

}  // namespace wb::platform
