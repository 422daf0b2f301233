// Random edits in the main window's text pane (typing, deleting, pasting,
// undo, redo), each followed by the run it starts; after each, what the
// panes show is compared with a run from scratch over the same text on
// fresh panes: the text, every colour run, the report and its colours.
// Shared by the in-memory and the Qt forms' tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "base/handle_types.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "pipeline/run/text_run.h"
#include "platform/rich_pane.h"
#include "text/cp1251.h"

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
// over a text just loaded.
inline Shown from_scratch(const std::u16string& text) {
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

// The lexicon of the fixture (UTF-8): the text mixes its words with words
// it lacks, doubled words, small letters after a full stop and commas.
inline const std::vector<std::string>& edit_lexicon() {
  static const std::vector<std::string> words = {
      "котката", "спи",    "на",     "стола",   "и",       "кучето",  "лае",    "в",       "двора",
      "децата",  "играят", "с",      "топка",   "майка",   "им",      "готви",  "обяд",    "днес",
      "времето", "е",      "хубаво", "слънцето", "грее",   "ние",     "ходим",  "до",      "реката",
      "вечерта", "се",     "връщаме", "у",      "дома",    "който",   "която",  "но",      "защото"};
  return words;
}

inline std::u16string edit_text() {
  const char* paragraphs[] = {
      "Котката спи на стола и кучето лае в двора.",
      "Децата играят с топка, но майка им готви обяд.",
      "Днес времето е хубво и слънцето грее.",
      "ние ходим до реката, защото е хубаво.",
      "Вечерта се връщаме у дома на на стола.",
      "Кучето, който лае, спи в двора днес.",
      "Котаката играе с топка и децата се смеят.",
      "Слънцето грее, времето е хубаво, ние ходим до реката.",
  };
  std::string text;
  for (int round = 0; round < 4; ++round)
    for (const char* p : paragraphs) text += std::string(p) + "\r";
  return cp1251::utf8_to_utf16(text);
}

// Drives the edits; `settle` lets the form finish what the edit started
// (the Qt form's events).
class RandomEdits {
 public:
  RandomEdits(unsigned seed, std::function<void()> settle) : rng_(seed), settle_(std::move(settle)) {}

  // One edit, named in `what`.
  void step(platform::PaneCore& pane, std::string& what) {
    const long len = pane.text_length();
    const int kind = int(rng_() % 6);
    auto place = [&] { return long(rng_() % std::uint32_t(len + 1)); };
    switch (kind) {
      case 0: {  // a word typed key by key somewhere
        const long at = place();
        const std::string& w = edit_lexicon()[rng_() % edit_lexicon().size()];
        const std::u16string word = u" " + cp1251::utf8_to_utf16(w);
        what = "type '" + w + "' at " + std::to_string(at);
        pane.set_selection({at, at});
        for (char16_t c : word) {
          pane.type_text(std::u16string(1, c));
          settle_();
        }
        break;
      }
      case 1: {  // a stretch deleted (the text stays long enough for the copies)
        const long at = place();
        const long n = std::min<long>(1 + long(rng_() % 30), std::max(0L, len - at));
        what = "delete " + std::to_string(n) + " at " + std::to_string(at);
        pane.set_selection({at, at + n});
        pane.type_text(u"", false);
        settle_();
        break;
      }
      case 2: {  // a pasted sentence with a break
        const long at = place();
        what = "paste at " + std::to_string(at);
        pane.set_selection({at, at});
        pane.type_text(cp1251::utf8_to_utf16("Котката лае, кучето спи.\rна на двора "), false);
        settle_();
        break;
      }
      case 3:
      case 4:
        what = "undo";
        pane.undo();
        settle_();
        break;
      default:
        what = "redo";
        pane.redo();
        settle_();
        break;
    }
  }

 private:
  std::mt19937 rng_;
  std::function<void()> settle_;
};

// The first difference of two views, for the failure message.
inline std::string first_difference(const Shown& a, const Shown& b) {
  if (a.text != b.text) return "text";
  for (size_t i = 0; i < std::min(a.colours.size(), b.colours.size()); ++i)
    if (!(a.colours[i] == b.colours[i]))
      return "colour run " + std::to_string(i) + " at " + std::to_string(a.colours[i].start) + " / " +
             std::to_string(b.colours[i].start) + ": " + std::to_string(a.colours[i].format.color) + " vs " +
             std::to_string(b.colours[i].format.color);
  if (a.colours.size() != b.colours.size()) return "number of colour runs";
  if (a.report != b.report) {
    size_t i = 0;
    while (i < a.report.size() && i < b.report.size() && a.report[i] == b.report[i]) ++i;
    return "report from " + std::to_string(i) + ": '" + cp1251::utf16_to_utf8(a.report.substr(i, 60)) + "' vs '" +
           cp1251::utf16_to_utf8(b.report.substr(i, 60)) + "'";
  }
  return "report colours";
}

// `steps` random edits of the main window's text pane from `seed`; after
// each, the panes show what a run from scratch on their text shows.
inline void expect_random_edits_agree(unsigned seed, int steps) {
  RandomEdits edits(seed, [] {});
  std::string history;
  for (int i = 0; i < steps; ++i) {
    std::string what;
    edits.step(*static_cast<platform::PaneCore*>(hBigReRight), what);
    history += what + "; ";
    const Shown now = shown(hBigReRight, hBigReLeft);
    const Shown scratch = from_scratch(now.text);
    ASSERT_EQ(now, scratch) << "seed " << seed << " after " << history << "\n" << first_difference(now, scratch);
  }
}

}  // namespace wb::testing_main
