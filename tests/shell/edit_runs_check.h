// Random edits in the main window's text pane (typing, deleting, pasting,
// undo, redo), each followed by the run it starts; after each, what the
// panes show is compared with a run from scratch over the same text on
// fresh panes: the text, every colour run, the report and its colours.
// Shared by the in-memory and the Qt forms' tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/handle_types.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "foundation/gmake.h"
#include "pipeline/reports/reports_after.h"
#include "pipeline/reports/token_export.h"
#include "pipeline/run/text_run.h"
#include "platform/rich_pane.h"
#include "shell/windows/main/report_run_copies.h"
#include "spelling/suggestion_results.h"
#include "tests/shell/from_scratch_run.h"
#include "text/cp1251.h"

namespace wb::testing_main {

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

// The sayings of a fortunes-bg file as paragraphs (a saying's lines joined
// by blanks), up to about `chars` characters; empty when it is missing.
inline std::u16string sayings(const char* file, size_t chars) {
  std::ifstream in(std::string("/usr/share/games/fortunes/bg/") + file, std::ios::binary);
  std::string text, line, saying;
  while (text.size() < chars * 2 && std::getline(in, line)) {
    if (line == "%") {
      if (!saying.empty()) text += saying + "\r";
      saying.clear();
    } else {
      saying += (saying.empty() ? "" : " ") + line;
    }
  }
  std::u16string wide = cp1251::utf8_to_utf16(text);
  for (char16_t& c : wide)
    if (c == u'\t') c = u' ';
  return wide;
}

// Drives the edits; `settle` lets the form finish what the edit started
// (the Qt form's events). Pastes take a stretch of `fragments` (another
// text) when given, else a fixed sentence with a break.
class RandomEdits {
 public:
  RandomEdits(unsigned seed, std::function<void()> settle, std::u16string fragments = {})
      : rng_(seed), settle_(std::move(settle)), fragments_(std::move(fragments)) {}

  // The text the edits made: the same edits on a plain pane that no run
  // touches.
  std::u16string expected_text() const { return shadow_.get_text(); }

  // One edit, named in `what`.
  void step(platform::PaneCore& real, std::string& what) {
    if (!started_) {
      shadow_.set_text_limit(0x7FFFFFF);
      shadow_.set_text(real.get_text_range(0, real.text_length()));
      started_ = true;
    }
    Both pane{real, shadow_};
    const long len = pane.text_length();
    const int kind = int(rng_() % 8);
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
      case 2: {  // a pasted fragment (with breaks, often)
        const long at = place();
        std::u16string piece = cp1251::utf8_to_utf16("Котката лае, кучето спи.\rна на двора ");
        if (!fragments_.empty()) {
          const size_t from = rng_() % fragments_.size();
          piece = fragments_.substr(from, 1 + rng_() % 120);
        }
        what = "paste " + std::to_string(piece.size()) + " at " + std::to_string(at);
        pane.set_selection({at, at});
        pane.type_text(piece, false);
        settle_();
        break;
      }
      case 3: {  // a new paragraph
        const long at = place();
        what = "break at " + std::to_string(at);
        pane.set_selection({at, at});
        pane.type_text(u"\r");
        settle_();
        break;
      }
      case 4: {  // a deletion from inside one paragraph into the next
        const std::u16string text = pane.get_text_range(0, len);
        const size_t cr = text.find(u'\r', size_t(place()));
        if (cr == std::u16string::npos || cr + 1 >= text.size()) {
          what = "no break to delete across";
          break;
        }
        const long from = std::max(0L, long(cr) - 1 - long(rng_() % 20));
        const long to = std::min(len, long(cr) + 2 + long(rng_() % 20));
        what = "delete across " + std::to_string(from) + ".." + std::to_string(to);
        pane.set_selection({from, to});
        pane.type_text(u"", false);
        settle_();
        break;
      }
      case 5:
      case 6:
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
  // An edit made on the pane and on the plain pane alike.
  struct Both {
    platform::PaneCore& real;
    platform::MemoryRichPane& shadow;
    long text_length() const { return real.text_length(); }
    std::u16string get_text_range(long a, long b) const { return real.get_text_range(a, b); }
    void set_selection(platform::CHARRANGE r) {
      real.set_selection(r);
      shadow.set_selection(r);
    }
    void type_text(std::u16string_view t, bool can_undo = true) {
      real.type_text(std::u16string(t), can_undo);
      shadow.type_text(std::u16string(t), can_undo);
    }
    void undo() {
      real.undo();
      shadow.undo();
    }
    void redo() {
      real.redo();
      shadow.redo();
    }
  };
  std::mt19937 rng_;
  std::function<void()> settle_;
  std::u16string fragments_;
  platform::MemoryRichPane shadow_;
  bool started_ = false;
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

// The main window's text pane.
inline platform::PaneCore& text_pane() { return *static_cast<platform::PaneCore*>(hBigReRight); }

// Fails with the first difference unless the panes show what a run from
// scratch on their text shows.
inline void expect_as_from_scratch(const std::string& what) {
  const Shown now = shown(hBigReRight, hBigReLeft);
  const Shown scratch = from_scratch(now.text);
  ASSERT_EQ(now, scratch) << what << ": " << first_difference(now, scratch);
}

// Where the n-th paragraph (0: the first) of the text pane starts; the
// text's end when there are fewer.
inline long paragraph_start(int n) {
  const std::u16string text = platform::get_text(hBigReRight);
  size_t at = 0;
  for (int k = 0; k < n && at != std::u16string::npos; ++k) {
    at = text.find(u'\r', at);
    if (at != std::u16string::npos) ++at;
  }
  return at == std::u16string::npos ? long(text.size()) : long(at);
}

// The entries of a counting set.
inline std::vector<std::pair<std::string, uint32_t>> counted(int slot) {
  std::vector<std::pair<std::string, uint32_t>> out;
  if (gl_fg_gmake4_created[slot])
    for (const TokenCounter* e = g_floor4[slot]; e < g_nd4[slot]; ++e) out.push_back({e->text, e->count});
  return out;
}

// `steps` random edits of the main window's text pane from `seed`; after
// each, the pane holds the text the edits made, and the panes show what a
// run from scratch on it shows. After a run (not a kept run given back,
// which leaves the sets of the run before) the text's counted words and
// separators are the ones the run from scratch counts.
// The text is set to `start` first (no undo history left).
inline void expect_random_edits_agree(const std::u16string& start, unsigned seed, int steps,
                                      std::u16string fragments = {}) {
  std::printf("random edits: seed %u, %d steps\n", seed, steps);
  platform::set_text_ex(hBigReRight, start, platform::ST_DEFAULT);
  RandomEdits edits(seed, [] {}, std::move(fragments));
  std::string history;
  for (int i = 0; i < steps; ++i) {
    std::string what;
    const long given_back = gl_report_run_stats.kept_given_back;
    edits.step(*static_cast<platform::PaneCore*>(hBigReRight), what);
    history += what + "; ";
    const Shown now = shown(hBigReRight, hBigReLeft);
    ASSERT_EQ(cp1251::utf16_to_utf8(now.text), cp1251::utf16_to_utf8(edits.expected_text()))
        << "seed " << seed << " after " << history;
    const auto words = counted(kTextWordsSlot), separators = counted(kSeparatorSlot);
    const Shown scratch = from_scratch(now.text);
    ASSERT_EQ(now, scratch) << "seed " << seed << " after " << history << "\n" << first_difference(now, scratch);
    if (gl_report_run_stats.kept_given_back != given_back) continue;
    ASSERT_EQ(words, counted(kTextWordsSlot)) << "seed " << seed << " after " << history;
    ASSERT_EQ(separators, counted(kSeparatorSlot)) << "seed " << seed << " after " << history;
  }
}

}  // namespace wb::testing_main
