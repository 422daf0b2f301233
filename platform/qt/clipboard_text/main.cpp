// clipboard-text: writes the text of the system clipboard to standard
// output as UTF-8, for console programs that should not load Qt at every
// start (murcli -c). Exit code 0 with the text (nothing for an empty
// clipboard); 2 with the reason when there is no display to read from.
#include <iostream>
#include <string>

#include "platform/qt/system_clipboard.h"
#include "text/cp1251.h"

int main() {
  std::string reason;
  wb::platform::Clipboard* clip = wb::platform::system_clipboard(reason);
  if (!clip) {
    std::cout << reason;
    return 2;
  }
  if (clip->open(0)) {
    if (clip->is_format_available(wb::platform::CF_UNICODETEXT))
      if (auto block = clip->get_data(wb::platform::CF_UNICODETEXT))
        std::cout << wb::cp1251::utf16_to_utf8(wb::platform::block_text_w(*block));
    clip->close();
  }
  std::cout.flush();
  return std::cout ? 0 : 1;
}
