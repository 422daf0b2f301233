// The texts and the world of the report benchmarks over many unknown words:
// made-up words in running text, and wordbench's own start-up on the start
// folder built from Debian data.
#pragma once

#include <filesystem>
#include <string>

#include "base/live_settings.h"
#include "base/handle_types.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "bench/quiet_start.h"
#include "pipeline/run/text_run.h"
#include "shell/startup/startup.h"
#include "text/cp1251.h"

namespace wb::bench {

// "qa", "qb", ... "qz", "qaa", ...: the i-th made-up word; in Cyrillic
// "ъа", "ъб", ... with the 26 letters from "а" on.
inline std::string made_up_word(long i, bool cyrillic) {
  const char first = cyrillic ? "ъ"_cp[0] : 'q';
  const char a = cyrillic ? "а"_cp[0] : 'a';
  std::string tail;
  for (long n = i + 1; n > 0; n = (n - 1) / 26) tail.insert(tail.begin(), char(a + (n - 1) % 26));
  return first + tail;
}

// N distinct made-up words, 12 a line: a comma after most, a full stop
// after every sixth, a capital after each full stop.
inline std::string unknown_words_text(long words, bool cyrillic) {
  std::string text;
  for (long i = 0; i < words; ++i) {
    std::string w = made_up_word(i, cyrillic);
    if (i % 6 == 0) w[0] = cp1251::to_upper(w[0]);
    text += w;
    text += (i % 6 == 5 || i + 1 == words) ? '.' : ',';
    text += (i % 12 == 11) ? '\n' : ' ';
  }
  return text;
}

// The start folder loaded by wordbench's own start-up (its settings, lists,
// word forms and phases), with panes of the given form; not ready when the
// folder was not built.
template <class Pane>
struct RealStartWorld {
  Pane src, report, saved, machine;
  bool ready = false;
  explicit RealStartWorld(const std::filesystem::path& folder) {
    if (!std::filesystem::exists(folder / "settings.txt")) return;
    clear_run_phases();
    bench::start_quietly(folder);
    for (auto* p : {&src, &report, &saved, &machine}) p->set_text_limit(0x7FFFFFFF);
    hBigReRight = &src;
    hBigReLeft = &report;
    hAddReSaved = &saved;
    hMachineRe = &machine;
    hMachine = 0x400;
    hBig = 0x100;
    hBigLabel = 0x300;
    ready = true;
  }
};

}  // namespace wb::bench
