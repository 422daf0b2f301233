/*
 * Searches the loaded sentence lists for a word and writes the matching pairs, coloured, into a
 * pane. Both searches walk every list pair by pair: text_change handles a new source text, with
 * progress, cancelling and the total limit, then file_limit and the whole-word finder decide
 * whether the pair is shown. The English search also passes each hit through ExampleAnalysis and
 * writes a summary per list and a final report. show_examples_of_selection picks the word and the
 * language and tries the RTF cache before either search.
 */
#include "corpus/example_search.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/pane_helpers.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "corpus/corpus_state.h"
#include "corpus/example_analysis.h"
#include "corpus/match_weights.h"
#include "corpus/pane_writing.h"
#include "corpus/rtf_cache.h"
#include "corpus/word_find.h"
#include "foundation/char_classes.h"
#include "foundation/list_store_types.h"
#include "foundation/pane_output.h"
#include "foundation/string_format.h"
#include "platform/dialog_items.h"
#include "platform/event_pump.h"
#include "platform/status_label.h"
#include "platform/window_host.h"
#include "text/cp1251.h"

namespace wb {

namespace {

using platform::COLORREF;
using platform::RGB;

constexpr COLORREF kBlue = RGB(0, 56, 255), kDarkBlue = RGB(23, 69, 179);
constexpr COLORREF kLightBlue = RGB(0, 170, 255), kNearBlack = RGB(1, 1, 1);
constexpr COLORREF kGrey = RGB(135, 135, 135), kRed = RGB(255, 0, 0), kAmber = RGB(255, 170, 0);
constexpr int kShowNoActivate = 4;

// Sets or clears bold along with the colour, so a plain call over a bold range also removes the
// bold.
void set_colour(Pane pane, long a, long b, COLORREF c, bool bold = false) {
  ColorRangeOn(pane, a, b, platform::CFM_COLOR | platform::CFM_BOLD, c,
               bold ? uint32_t(platform::CFE_BOLD) : 0u);
}
using corpus_panes::append;
using corpus_panes::tint;

// printf into a string of whatever length the text needs.
// Where a run writes: the status label and the pane of the summaries.
struct Route {
  Window label = 0;
  Pane stats = nullptr;
};

// Summaries go to the searched pane itself, unless that pane belongs to the vocabulary test
// window; then its own label and left pane take over.
Route route_of(Pane pane) {
  Route r{hBigLabel, pane};
  if (gl_test_route.window != 0 && pane &&
      platform::dialog_items().dialog_of(pane) == gl_test_route.window) {
    r.label = gl_test_route.label;
    r.stats = gl_test_route.left;
  }
  return r;
}

void label_text(Window label, const std::string& text) {
  if (label) platform::set_status_text_a(label, 0, text);
}

// The pane a grey example is copied to: the Bulgarian text window's pane
// while that window has no text, else the machine-translation pane.
Pane second_pane() {
  platform::WindowHost& host = platform::window_host();
  if (hBgText && host.is_window(hBgText) && gl_bg_text_token_ct == 0 && hBgTextRe) return hBgTextRe;
  if (hMachine && host.is_window(hMachine)) return hMachineRe;
  return nullptr;
}

void show_parent(Pane pane) {
  const Window w = platform::dialog_items().dialog_of(pane);
  if (w) platform::window_host().show_window(w, kShowNoActivate);
}

// One pending message; an accelerator key (Esc among them) sends its
// command instead of being dispatched.
void pump_one() {
  // Handlers run here in the middle of a search, while fg_rtf_running is 1. text_change reads
  // gl_cancel_rtf right after this call, so a cancel command handled here works at the same text
  // change.
  platform::EventPump& pump = platform::event_pump();
  platform::Msg m;
  if (!pump.peek(m, true)) return;
  if (platform::window_host().translate_accelerator(m)) return;
  pump.translate(m);
  pump.dispatch(m);
}

// Reads the first f bytes as a hexadecimal number: "01f.002" with f = 3 gives 31.
long hex_number(const char* id, int f) {
  std::string s(id, strnlen(id, size_t(f)));
  return std::strtol(s.c_str(), nullptr, 16);
}

// The counters of one list.
struct ListCounters {
  long texts_with_hits = 0, hits = 0, texts_at_limit = 0, max_hits = 0;
  std::string max_id;
};

// The per-text state and the walk over the source texts of one list. It
// reports what the caller must do at a change of source text.
struct TextWalk {
  int f = 0;
  std::string id;
  bool has_id = false;
  long g = 0;
  bool notice = false;

  // The first pair of a list counts as a change because there is no id yet. With f at 0 nothing is
  // a change: the whole list is then one text to file_limit, and text_change does not run.
  bool changes(const char* en) const {
    if (f <= 0) return false;
    return !has_id || std::strncmp(en, id.c_str(), size_t(f)) != 0 ||
           strnlen(en, size_t(f)) != id.size();
  }
  // Must run before begin, which sets g back to 0. Among texts with equally many hits the first
  // keeps max_id.
  void close_text(ListCounters& c) const {
    if (g >= gl_RTF_FILE_LIMIT_ONE) ++c.texts_at_limit;
    if (g > c.max_hits) {
      c.max_hits = g;
      c.max_id = id;
    }
  }
  void begin(const char* en) {
    id.assign(en, strnlen(en, size_t(f)));
    has_id = true;
    g = 0;
    notice = false;
  }
};

// The source-text prefix length: the position of the first "." in the
// English side of the first pair of the first list that loaded (row 0 as
// a rule).
int id_length(int first_row) {
  // A side that starts "001.002_" gives 3. first_row must be a loaded row, since its first pair is
  // read unchecked.
  const SentencePair& p = cs_glob_bulk[size_t(first_row)].first[0];
  const char* dot = p.en ? std::strchr(p.en, '.') : nullptr;
  return dot ? int(dot - p.en) : 0;
}

bool single_form() { return gl_cs_bulk_ct > 1 && cs_glob_bulk[1].count <= 0; }

// Keeps the pane's notifications off while the search writes, and puts the saved mask back on
// every way out. A copy would restore it twice, hence no copying.
struct PaneMask {
  Pane pane;
  uint32_t saved;
  explicit PaneMask(Pane p) : pane(p), saved(platform::set_event_mask(p, 0)) {}
  ~PaneMask() { platform::set_event_mask(pane, saved); }
  PaneMask(const PaneMask&) = delete;
  PaneMask& operator=(const PaneMask&) = delete;
};

// Clears the flag on the early returns too, which is why the searches create it before they check
// their arguments.
struct RunFlag {
  RunFlag() { fg_rtf_running = 1; }
  ~RunFlag() { fg_rtf_running = 0; }
  RunFlag(const RunFlag&) = delete;
  RunFlag& operator=(const RunFlag&) = delete;
};

// What a source-text change asks of the scan.
enum class Change { kGoOn, kCancel, kTotalLimit };

// Runs before the first pair of a new text is looked at; t still describes the previous text, en
// the new one. The order matters: the label and the counters use the old g, close_text books it,
// and begin sets it to 0.
Change text_change(TextWalk& t, ListCounters& c, const char* en, Window label, Pane result,
                   bool& cancelled) {
  if (t.g > 0) ++c.texts_with_hits;
  const long number = hex_number(en, t.f);
  if (t.g == 0 && c.texts_with_hits == 0)
    label_text(label, strf("file:%d", int(number - 1)));
  else
    label_text(label, strf("%d file:%d, %d, tot:%d", int(c.texts_with_hits), int(number - 1),
                           int(t.g), int(c.hits)));
  if (number % 5 == 0) pump_one();
  // The request is used up here, so that it does not cancel the next search as well. cancelled
  // also ends the caller's loop over the lists.
  if (gl_cancel_rtf == 1) {
    fg_rtf_running = 0;
    gl_cancel_rtf = 0;
    cancelled = true;
    return Change::kCancel;
  }
  t.close_text(c);
  t.begin(en);
  // Tested only at a text change, so a text that has begun is carried through. With a total limit
  // of 100 and 5 per text, a list at 99 hits can end at 104. c belongs to one list, so the next
  // list starts from 0.
  if (gl_SEARCH_IN_C_LIMITED && c.hits >= gl_RTF_TOTAL_LIMIT) {
    const std::string notice = strf("%d+++", int(gl_RTF_TOTAL_LIMIT));
    const long at = append(result, notice, 1);
    set_colour(result, at, at + long(notice.size()), kAmber);
    return Change::kTotalLimit;
  }
  return Change::kGoOn;
}

// The per-file notice; true when the pair is to be skipped.
bool file_limit(TextWalk& t, Pane result) {
  // Equality is enough, because g rises by one and the pairs after the limit are skipped. The
  // notice, such as "5+", comes with the next pair of the same text, whether or not that pair
  // holds the word, and once per text.
  if (!gl_SEARCH_IN_C_LIMITED || t.g != gl_RTF_FILE_LIMIT_ONE) return false;
  if (!t.notice) {
    const std::string notice = strf("%d+", int(gl_RTF_FILE_LIMIT_ONE));
    const long at = append(result, notice, 1);
    set_colour(result, at, at + long(notice.size()), kRed);
    t.notice = true;
  }
  return true;
}

const char* words_of(const char* en) {
  const char* us = std::strchr(en, '_');
  return us ? us + 1 : en;
}


// A first list that did not load while others did is said once a run,
// at the top of the first search's pane.
bool g_said_first_list_missing = false;

void say_first_list_missing(Pane pane) {
  // Reads row 0 without checking that the table has one; both searches call it only after
  // first_loaded_bulk_row has found a list.
  if (g_said_first_list_missing || cs_glob_bulk[0].count > 0) return;
  g_said_first_list_missing = true;
  const std::string name = std::string(cs_glob_bulk[0].name ? cs_glob_bulk[0].name : "");
  const std::string file = gl_store_packed ? "alt/__c/_" + name + ".d" : "alt/c/" + name + ".txt";
  const std::string note =
      strf("The first corpus list \"%s\" (%s) is missing or empty: the examples come from the other lists.",
           name.c_str(), file.c_str());
  const long at = append(pane, note, 1);
  set_colour(pane, at, at + long(note.size()), kRed);
}

// Replaces byte for byte, so offsets taken from the stored sentence stay valid in the shown line.
void underscores_to_blanks(std::string& s) {
  for (char& c : s)
    if (c == '_') c = ' ';
}

// One English search's panes and analysis, beside its lists.
struct EnglishSearch {
  const char* word;
  Pane pane;
  const char* header;
  COLORREF label_colour;
  Pane second;
  bool single;
  ExampleAnalysis& analysis;
  bool headed = false;
};

// A pair whose English holds the word (at `occ`): shown in the pane with
// its colours (a pair without a found rendering in grey, and in the second
// pane too) unless gl_SEARCH_IN_C_NO_BG leaves out a found one.
void show_example(EnglishSearch& es, const SentencePair& p, const std::string& label, const char* occ) {
  Pane pane = es.pane;
  const size_t word_len = std::strlen(es.word);
  std::string line =
      es.single ? (p.bg_mark ? strf("%s%c\n%s%c", p.en.get(), p.en_mark, p.bg.get(), p.bg_mark)
                             : strf("%s%c\n%s", p.en.get(), p.en_mark, p.bg.get()))
                : (p.bg_mark ? strf("%s: %s%c\n%s%c", label.c_str(), p.en.get(), p.en_mark, p.bg.get(),
                                    p.bg_mark)
                             : strf("%s: %s%c\n%s", label.c_str(), p.en.get(), p.en_mark, p.bg.get()));
  if (!es.headed) {
    WordbenchShowMessage(pane, "", 1);
    const long at = append(pane, es.header ? es.header : "", 0);
    set_colour(pane, at, GetReEndOffset(pane), kGrey);
    es.headed = true;
  }
  underscores_to_blanks(line);
  // r covers the label with its colon and blank, s the English side with its mark; the line feed
  // follows. With the label "ab" and 20 bytes of English, r is 4, s is 21 and the Bulgarian side
  // starts at 26.
  const long r = es.single ? 0 : long(label.size()) + 2;
  const long s = long(std::strlen(p.en)) + 1;
  const char* bulgarian = line.c_str() + std::min(line.size(), size_t(r + s + 1));
  const bool found = es.analysis.analyse(line.c_str(), bulgarian);
  // Leaves only after analyse, so the pairs not shown still count in the statistics.
  if (gl_SEARCH_IN_C_NO_BG && found) return;
  const long at = append(pane, line, 1);
  const long end = at + long(line.size());
  set_colour(pane, at, at + r, es.label_colour);
  set_colour(pane, at + r, at + r + s, kBlue);
  const long occ_at = at + r + long(occ - p.en);
  set_colour(pane, occ_at, occ_at + long(word_len), kDarkBlue, true);
  if (!found) {
    if (Pane second = es.second) {
      show_parent(second);
      const long at2 = append(second, line, 1);
      set_colour(second, at2, at2 + r, es.label_colour);
      set_colour(second, at2 + r, at2 + r + s, kBlue);
      const long occ2 = at2 + r + long(occ - p.en);
      set_colour(second, occ2, occ2 + long(word_len), kDarkBlue, true);
      set_colour(second, at2 + r + s, at2 + long(line.size()), kGrey);
    }
    set_colour(pane, at + r + s, end, kGrey);
  } else {
    set_colour(pane, at + r + s, end, kNearBlack);
  }
  // The base colours above must be set first, because the analysis tints single words over them.
  // el points into line and p, which is enough as it is used only during this call.
  ExampleLine el{at, r, s, line.c_str(), p.en, long(occ - p.en)};
  es.analysis.colour_and_context(pane, el, es.word);
}

// A list's summary line, in the label and the statistics pane.
void list_summary(const Route& route, const ListCounters& c, const TextWalk& t, int row, bool single,
                  bool finished, bool cancelled) {
  const int f = t.f;
  const long number = t.has_id ? hex_number(t.id.c_str(), f) : 0;
  // A finished list shows the number of its last text, a stopped one the number before the text in
  // t.id. Only the single form prints it.
  const long v = finished ? number : number - 1;
  const std::string summary =
      single ? strf("%s%d/%d files, %d:%d max:%d id:%.*s tot:%d", finished ? "" : "+",
                    int(c.texts_with_hits), int(v), int(gl_RTF_FILE_LIMIT_ONE),
                    int(c.texts_at_limit), int(c.max_hits), f, c.max_id.c_str(), int(c.hits))
             : strf("%d%s %d files, %d:%d max:%d id:%.*s tot:%d", row + 1,
                    finished ? " " : "+", int(c.texts_with_hits),
                    int(gl_RTF_FILE_LIMIT_ONE), int(c.texts_at_limit), int(c.max_hits), f,
                    c.max_id.c_str(), int(c.hits));
  if (!cancelled) label_text(route.label, summary);
  WordbenchShowMessage(route.stats, "", 1);
  const long at = append(route.stats, summary, 2);
  tint(route.stats, at, at + long(summary.size()), kNearBlack);
}

}  // namespace

void reset_example_search_state() { g_said_first_list_missing = false; }

uint8_t search_EN_in_bulk(const char* word, Pane pane, const char* header, COLORREF label_colour) {
  RunFlag running;
  const int first_row = first_loaded_bulk_row();
  if (!word || !*word || first_row < 0) return 0;
  const Route route = route_of(pane);
  PaneMask result_mask(pane);
  ACPtoREdefKill(pane, "");
  say_first_list_missing(pane);
  // When the summaries go to the result pane, result_mask already covers it.
  std::optional<PaneMask> stats_mask;
  if (route.stats != pane) {
    stats_mask.emplace(route.stats);
    ACPtoREdefKill(route.stats, "");
  }
  ExampleAnalysis analysis;
  analysis.prepare(word);
  const int f = id_length(first_row);
  const WholeWordFinder finder(word, true);
  EnglishSearch es{word, pane, header, label_colour, second_pane(), single_form(), analysis};
  // One count per row, 0 for a list that did not load, so hits[0] stays that of the first list,
  // which final_report uses on its own.
  std::vector<long> hits(size_t(std::max(gl_cs_bulk_ct, 0)), 0);
  bool cancelled = false, any = false;

  for (int row = 0; row < gl_cs_bulk_ct && !cancelled; ++row) {
    const SentenceSetInfo& set = cs_glob_bulk[size_t(row)];
    if (set.count <= 0 || !set.first) continue;
    ListCounters c;
    TextWalk t;
    t.f = f;
    const std::string label = set.label ? set.label : "";
    bool stopped = false;
    long i = 0;
    for (; i < set.count; ++i) {
      const SentencePair& p = set.first[i];
      // The change must be handled before file_limit, or the first pair of a new text would be
      // judged by the old text's g.
      if (t.changes(p.en)) {
        Change ch = text_change(t, c, p.en, route.label, pane, cancelled);
        if (ch != Change::kGoOn) {
          stopped = true;
          break;
        }
      }
      if (file_limit(t, pane)) continue;
      if (!p.bg) continue;
      const char* words = words_of(p.en);
      // Searching behind the first _ keeps the source text and sentence numbers from matching as
      // words.
      const char* occ = finder.find(words);
      if (!occ || cp1251::icmp(p.en, word) == 0) continue;
      analysis.pair_sets(words, word);
      ++t.g;
      ++c.hits;
      ++hits[size_t(row)];
      any = true;
      show_example(es, p, label, occ);
    }
    const bool finished = !stopped && i >= set.count;
    if (finished) {
      // No text change follows the last pair, so the last text is booked here. After a stop
      // text_change has already counted it.
      t.close_text(c);
      if (t.g > 0) ++c.texts_with_hits;
    }
    list_summary(route, c, t, row, es.single, finished, cancelled);
  }
  // Runs after a cancelled scan too, with what was counted until then.
  analysis.final_report(word, hits, pane, route.stats, es.second);
  return any ? 1 : 0;
}

// Scans like search_EN_in_bulk, but without analysis, list summaries or a second copy. The result
// becomes 1 together with the word's heading, which the single form leaves out.
uint8_t search_BG_in_bulk(const char* word, Pane pane, const char* header, COLORREF label_colour,
                          bool keep_text) {
  RunFlag running;
  const int first_row = first_loaded_bulk_row();
  if (!word || !*word || first_row < 0) return 0;
  const Route route = route_of(pane);
  PaneMask result_mask(pane);
  if (!keep_text) ACPtoREdefKill(pane, "");
  say_first_list_missing(pane);
  const int f = id_length(first_row);
  const WholeWordFinder finder(word, false);
  const size_t word_len = std::strlen(word);
  const bool single = gl_SEARCH_IN_BULK_BG_SINGLE != 0;
  bool cancelled = false, headed = false;
  uint8_t result = 0;

  for (int row = 0; row < gl_cs_bulk_ct && !cancelled; ++row) {
    const SentenceSetInfo& set = cs_glob_bulk[size_t(row)];
    if (set.count <= 0 || !set.first) continue;
    ListCounters c;
    TextWalk t;
    t.f = f;
    const std::string label = set.label ? set.label : "";
    for (long i = 0; i < set.count; ++i) {
      const SentencePair& p = set.first[i];
      if (t.changes(p.en) && text_change(t, c, p.en, route.label, pane, cancelled) != Change::kGoOn)
        break;
      if (file_limit(t, pane)) continue;
      if (!p.bg) continue;
      const char* occ = finder.find(p.bg);
      if (!occ) continue;
      ++t.g;
      ++c.hits;
      if (!headed) {
        if (!single) {
          WordbenchShowMessage(pane, "", 1);
          const std::string w = strf("%s:", word);
          const long at = append(pane, w, 1);
          set_colour(pane, at, at + long(w.size()), kRed);
          result = 1;
        }
        const long at = append(pane, header ? header : "", 0);
        set_colour(pane, at, GetReEndOffset(pane), kGrey);
        headed = true;
      }
      const long b = long(std::strlen(p.bg)) + (p.bg_mark ? 1 : 0);
      if (!single) {
        std::string line = (
            p.bg_mark ? strf("%s: %s%c\n%s%c", label.c_str(), p.bg.get(), p.bg_mark, p.en.get(), p.en_mark)
                      : strf("%s: %s\n%s%c", label.c_str(), p.bg.get(), p.en.get(), p.en_mark));
        underscores_to_blanks(line);
        const long at = append(pane, line, 1);
        const long l = long(label.size());
        set_colour(pane, at, at + l + 1, label_colour);
        set_colour(pane, at + l + 2, at + l + 2 + b, kBlue);
        // The label is followed by two bytes, the Bulgarian side by a line feed. With l = 2 and b
        // = 11 the Bulgarian side starts at 4 and the English side at 16.
        set_colour(pane, at + l + b + 3, at + long(line.size()), kNearBlack);
        const long occ_at = at + l + 2 + long(occ - p.bg);
        set_colour(pane, occ_at, occ_at + long(word_len), kDarkBlue, true);
      } else {
        // Drops the first and the last word: "a b c d" becomes "b c". Text with one blank leaves
        // nothing but its mark, and text without a blank stays whole.
        const char* first_blank = std::strchr(p.bg, ' ');
        const char* last_blank = std::strrchr(p.bg, ' ');
        std::string shown = first_blank && last_blank > first_blank
                                ? std::string(first_blank + 1, last_blank)
                            : first_blank ? std::string()
                                          : std::string(p.bg);
        if (p.bg_mark) shown += char(p.bg_mark);
        underscores_to_blanks(shown);
        const long at = append(pane, shown, 1);
        set_colour(pane, at, at + long(shown.size()), c.hits % 2 == 0 ? kBlue : kLightBlue);
        // The cut may have moved the word or taken it away, so it is looked up again in the shown
        // text.
        if (const char* again = finder.find(shown.c_str())) {
          const long occ_at = at + long(again - shown.c_str());
          set_colour(pane, occ_at, occ_at + long(word_len), kDarkBlue, true);
        }
      }
    }
  }
  return result;
}

int show_examples_of_selection(Pane source, Pane out) {
  if (!source || !out) return 0;
  const std::string text = platform::get_text_a(source);
  CHARRANGE sel = platform::ex_get_sel(source);
  // Both ends are forced into the text, with b not before a; a negative cpMax stands for the end
  // of the text.
  long a = std::clamp(sel.cpMin, 0L, long(text.size()));
  long b = std::clamp(sel.cpMax < 0 ? long(text.size()) : sel.cpMax, a, long(text.size()));
  // Without a selection the word around the caret is taken, by growing both ends over Latin and
  // Cyrillic letters.
  if (a == b) {
    while (a > 0 && ascii_latin_cyrillic.has(text[size_t(a - 1)])) --a;
    while (b < long(text.size()) && ascii_latin_cyrillic.has(text[size_t(b)])) ++b;
  }
  std::string word = text.substr(size_t(a), size_t(b - a));
  while (!word.empty() && !ascii_latin_cyrillic.has(word.back())) word.pop_back();
  // With the loop above this trims a selection such as " dog, " to "dog"; inner blanks stay.
  size_t lead = 0;
  while (lead < word.size() && !ascii_latin_cyrillic.has(word[lead])) ++lead;
  word.erase(0, lead);
  if (word.empty() || word.size() > 127) return 0;
  // The first letter alone decides the language. A hit in the RTF cache ends the call;
  // gl_SEARCH_IN_BULK_FORCED skips that cache for English words only.
  if (ascii_latin.has(word[0])) {
    if (!gl_SEARCH_IN_BULK_FORCED && rtf_word(out, word.data())) return 1;
    return search_EN_in_bulk(word.c_str(), out, kCitationsHeader, kCitationsLabelColour);
  }
  if (rtf_bg_word(out, word.c_str())) return 1;
  return search_BG_in_bulk(word.c_str(), out, "--------google citations --------\n",
                           kCitationsLabelColour);
}

}  // namespace wb
