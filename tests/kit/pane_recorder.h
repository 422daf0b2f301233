// A pane listener for tests: records every notification with the pane's
// text and selection at that moment, and may answer through `also`.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/rich_pane.h"

namespace wb::testkit {

struct PaneRecorder : platform::PaneListener {
  struct Seen {
    unsigned code;
    std::u16string text;  // the pane's text while the notification runs
    platform::CHARRANGE sel;
  };
  std::vector<Seen> seen;
  std::function<std::intptr_t(platform::RichPane&, const platform::PaneNotification&)> also;
  std::intptr_t on_pane_notify(platform::RichPane& p, const platform::PaneNotification& n) override {
    seen.push_back({n.code, p.get_text(), n.selection});
    return also ? also(p, n) : 0;
  }
  int count(unsigned code) const {
    int c = 0;
    for (const Seen& s : seen) c += s.code == code;
    return c;
  }
};

}  // namespace wb::testkit
