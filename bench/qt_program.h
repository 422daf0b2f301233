// The windowed program on the Qt form (offscreen) for the main-window
// benchmarks: a page of real words and the program started on a fixture
// folder.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "platform/qt/qt_window_host.h"
#include "shell/startup/lifecycle.h"
#include "shell/windows/main/main_window.h"
#include "tests/kit/data_builder.h"
#include "text/cp1251.h"

namespace wb::bench {

// `words` words in sentences of twelve, one paragraph per ten sentences,
// drawn from the system's Bulgarian word list (a synthetic list when it is
// not installed).
inline std::u16string page(long words) {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> out;
    std::string all = testkit::bulgarian_word_list_1251(nullptr, 50000);
    size_t from = 0;
    while (from < all.size() && out.size() < 200000) {
      size_t to = all.find('\n', from);
      if (to == std::string::npos) to = all.size();
      if (to > from) out.push_back(all.substr(from, to - from));
      from = to + 1;
    }
    return out;
  }();
  std::mt19937 rng(503);
  std::string text;
  for (long i = 0; i < words; ++i) {
    text += list[rng() % list.size()];
    text += (i + 1) % 120 == 0 ? ".\r" : (i + 1) % 12 == 0 ? ". " : " ";
  }
  return cp1251::to_utf16(text);
}

// wordbench started on a fixture folder with room for a million words.
struct QtProgram {
  testkit::DataBuilder d;
  platform::QtWindowHost host;
  QtProgram() {
    platform::set_window_host(&host);
    d.setting("MAX_WORDS_IN_FILE", "1100000").setting("SPELL_CHECKER", "1").write_settings();
    register_main_window();
    LifecycleOptions o;
    o.startup.start_folder = d.start_dir();
    o.startup.log = nullptr;
    o.single_instance = false;
    start_wordbench(o);
  }
};

}  // namespace wb::bench
