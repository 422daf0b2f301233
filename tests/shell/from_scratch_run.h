// What the main window's panes show (the text, every colour run, the report
// and its colours), and a whole run from scratch over a text on fresh panes
// to compare them with.
#pragma once

#include <string>
#include <vector>

#include "base/handle_types.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "pipeline/run/text_run.h"
#include "platform/rich_pane.h"
#include "spelling/suggestion_results.h"

namespace wb::testing_main {

struct Shown {
  std::u16string text;
  std::vector<platform::FormatRun> colours;
  std::u16string report;
  std::vector<platform::FormatRun> report_colours;
  bool operator==(const Shown&) const = default;
};

inline Shown shown(Pane text, Pane report) {
  return {platform::get_text(text), text->format_runs(0, -1), platform::get_text(report),
          report->format_runs(0, -1)};
}

// The report run over the text on fresh panes in memory, as the first run
// over a text just loaded: no result the window's runs keep (suggestions,
// list answers, word facts) serves it.
inline Shown from_scratch(const std::u16string& text) {
  const SuggestionMemoAside fresh;
  platform::MemoryRichPane t, r;
  for (platform::MemoryRichPane* pane : {&t, &r}) pane->set_text_limit(0x7FFFFFF);
  t.set_char_format(platform::SCF_DEFAULT, hBigReRight->get_char_format(platform::SCF_DEFAULT));
  r.set_char_format(platform::SCF_DEFAULT, hBigReLeft->get_char_format(platform::SCF_DEFAULT));
  t.set_text(text);
  const Pane keep_text = hBigReRight, keep_report = hBigReLeft, keep_focus = hReFocus;
  platform::RichPane* const focused = platform::focused_pane();
  hBigReRight = &t;
  hBigReLeft = &r;
  std::string buf;
  std::u16string wide;
  translate_text(
      {.text = buf, .src = &t, .report = &r, .label = hBigLabel, .wtext = &wide, .tag = kTagMainReport});
  hBigReRight = keep_text;
  hBigReLeft = keep_report;
  hReFocus = keep_focus;
  if (focused && platform::focused_pane() != focused) focused->set_focus();
  return shown(&t, &r);
}

}  // namespace wb::testing_main
