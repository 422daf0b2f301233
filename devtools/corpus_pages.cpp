/*
 * Looks a word up in the English side of the loaded lists of sentence pairs, shows the pairs in a
 * rich edit pane and writes the figures to panes and logs. search_EN_in_bulk2 drives it:
 * search_list walks one list and hands its matches to show_pair, then finish_list turns the list's
 * figures into totals and text. WordRun carries one word's state across the lists, while the
 * caller's BatchTotals is only added to. Pairs of one file must stand together, because a change
 * of id is what closes a file.
 */
#include "devtools/corpus_pages.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/pane_helpers.h"
#include "base/window_handles.h"
#include "corpus/corpus_state.h"
#include "corpus/example_analysis.h"
#include "corpus/fixed_words.h"
#include "corpus/rtf_cache.h"
#include "corpus/word_find.h"
#include "devtools/corpus_pages_internal.h"
#include "foundation/list_store_types.h"
#include "foundation/pane_output.h"
#include "foundation/string_format.h"
#include "platform/dialog_items.h"
#include "platform/file_replace.h"
#include "platform/status_label.h"
#include "text/cp1251.h"

namespace wb {

int gl_min_rtf_files_checked = 0, gl_max_rtf_files_checked = 0;
std::filesystem::path gl_rtf_pages_root;
long gl_rtf_pages_saved = 0, gl_rtf_save_failures = 0;
std::string gl_rtf_last_save_error;

namespace corpus_pages {

namespace {

using platform::COLORREF;
using platform::RGB;
namespace slot = example_slot;

constexpr COLORREF kBlue = RGB(0, 56, 255), kDarkBlue = RGB(23, 69, 179), kNearBlack = RGB(1, 1, 1);
constexpr COLORREF kGrey = RGB(135, 135, 135), kRed = RGB(255, 0, 0), kAmber = RGB(255, 170, 0);

void set_colour(Pane pane, long a, long b, COLORREF c, bool bold = false) {
  ColorRangeOn(pane, a, b, platform::CFM_COLOR | platform::CFM_BOLD, c,
               bold ? uint32_t(platform::CFE_BOLD) : 0u);
}

// Returns the pane's end offset as it was before the write, from which callers colour the new
// text.
long append(Pane pane, const std::string& text, uint8_t breaks) {
  const long at = GetReEndOffset(pane);
  WordbenchShowMessage(pane, text.c_str(), breaks);
  return at;
}

void label_text(Window label, const std::string& text) {
  if (label) platform::set_status_text_a(label, 0, text);
}

long hex_number(const std::string& id) { return std::strtol(id.c_str(), nullptr, 16); }

// Silences a pane's notifications for the object's lifetime and puts the saved mask back on any
// way out. A copy would restore the mask a second time, so copying is off.
struct PaneMask {
  Pane pane;
  uint32_t saved;
  explicit PaneMask(Pane p) : pane(p), saved(platform::set_event_mask(p, 0)) {}
  ~PaneMask() { platform::set_event_mask(pane, saved); }
  PaneMask(const PaneMask&) = delete;
  PaneMask& operator=(const PaneMask&) = delete;
};

// The status label and the statistics pane by the page pane's window.
void route(WordRun& run) {
  // These defaults stand when the pane is null or its window is neither of the two known ones; the
  // test route is tried before hBig.
  run.label = hBigLabel;
  run.stats = run.pane;
  const Window w = run.pane ? platform::dialog_items().dialog_of(run.pane) : 0;
  if (w == 0) return;
  if (gl_test_route.window != 0 && w == gl_test_route.window) {
    run.label = gl_test_route.label;
    if (gl_test_route.left) run.stats = gl_test_route.left;
  } else if (hBig != 0 && w == hBig && hBigReLeft) {
    run.stats = hBigReLeft;
  }
}

bool no_real_translation() {
  // An empty or uncreated slot also gives true, as nothing in it falls outside the fixed list.
  for (TokenCounter* e = first4(slot::kRenderings); e && e < end4(slot::kRenderings); ++e)
    if (!in_fixed(FixedList::kSumBudaFixed06, e->text)) return false;
  return true;
}

}  // namespace

void put(std::FILE* f, const std::string& line) {
  if (!f) return;
  std::fwrite(line.data(), 1, line.size(), f);
  std::fflush(f);
}

void put_bucket(WordRun& run, int s, const std::string& line) {
  if (s >= 0 && size_t(s) < kBucketSlots) put(run.logs->fl_buckets[size_t(s)], line);
}

TokenCounter* first4(int s) { return gl_fg_gmake4_created[s] ? g_floor4[s] : nullptr; }
TokenCounter* end4(int s) { return gl_fg_gmake4_created[s] ? g_nd4[s] : nullptr; }

void sort_by_count(int s) {
  if (!gl_fg_gmake4_created[s]) return;
  std::sort(g_floor4[s], g_nd4[s], [](const TokenCounter& a, const TokenCounter& b) {
    return cmp_g_strcasecmp_ct_nm(&a, &b) < 0;
  });
}

void sort_by_text(int s) {
  if (!gl_fg_gmake4_created[s]) return;
  std::sort(g_floor4[s], g_nd4[s], [](const TokenCounter& a, const TokenCounter& b) {
    return cmp_g_strcasecmp_nm_ct2(&a, &b) < 0;
  });
}

const TokenCounter* find_any_order(int s, const char* text) {
  for (TokenCounter* e = first4(s); e && e < end4(s); ++e)
    if (cp1251::icmp(e->text, text) == 0) return e;
  return nullptr;
}

long stats_line(WordRun& run, const std::string& text, uint8_t breaks, COLORREF colour) {
  const long at = append(run.stats, text, breaks);
  ColorRangeOn(run.stats, at, at + long(text.size()), platform::CFM_COLOR, colour, 0);
  return at;
}

void write_list_lines(WordRun& run, size_t i) {
  const ListFigures& l = run.lists[i];
  const std::string& w = run.word;
  const int f = run.id_length;
  const std::string list_text =
      run.one_list
          ? strf("%s%d/%d files, %d:%d max:%d id:%.*s tot:%d", l.cut ? "+" : "", int(l.with_hits),
                 int(l.checked), int(gl_RTF_FILE_LIMIT_MANY), int(l.at_limit), int(l.max_hits), f,
                 l.max_id.c_str(), int(l.tot))
          : strf("%d%s %d files, %d:%d max:%d id:%.*s tot:%d", int(i + 1), l.cut ? "+" : " ",
                 int(l.with_hits), int(gl_RTF_FILE_LIMIT_MANY), int(l.at_limit), int(l.max_hits), f,
                 l.max_id.c_str(), int(l.tot));
  label_text(run.label, list_text);
  WordbenchShowMessage(run.stats, "", 1);
  stats_line(run, list_text, 2, kNearBlack);
  const BatchTotals& t = *run.totals;
  put(run.logs->fl_summary, strf("%s %s\r\n", w.c_str(), list_text.c_str()));
  // The totals already include this list, because finish_list adds it first. With 200 hits and 5
  // missing the line shows 2.500%; no hits gives 0 instead of a division by zero.
  put(run.logs->fl_summary,
      strf("all %d, missing %d, ct %d, %.3f%%\r\n", t.all_hits, t.missing_hits, t.lists_done,
           t.all_hits ? double(t.missing_hits) * 100.0 / double(t.all_hits) : 0.0));
  put(run.logs->fl_files, strf("%s %s\r\n", w.c_str(), list_text.c_str()));
  run.header_block += strf("%s  ||  ", list_text.c_str());
  run.list_figures += strf("%d/%d:%d %s%d/%d:%d", int(l.tot - run.missing), int(l.tot), int(run.two_tr),
                           l.cut ? "+" : "", int(l.with_hits), int(l.checked), int(l.at_limit));
}

// A file of a list (its pairs share one id) closed with its hits: the
// list's figures, and its line in the files log, numbered by `number_id`.
void close_file(WordRun& run, ListFigures& l, const std::string& prev, long hits, const std::string& number_id) {
  if (hits >= gl_RTF_FILE_LIMIT_MANY) ++l.at_limit;
  if (hits > l.max_hits) {
    l.max_hits = hits;
    l.max_id = prev;
  }
  if (hits > 0)
    put(run.logs->fl_files, strf("%s %d %d, tot:%d\r\n", run.word.c_str(), int(hex_number(number_id) - 1),
                                 int(hits), int(l.tot)));
}

// One page search's state beside the run: the pane, its header and label
// colour, the analysis of the examples and whether a pair was shown.
struct PageSearch {
  WordRun& run;
  const char* header;
  platform::COLORREF label_colour;
  ExampleAnalysis& analysis;
  const WholeWordFinder& finder;
  bool first_hit = false;
};

// A pair whose English holds the word (at `occ`), shown in the pane with
// its colours unless gl_SEARCH_IN_C_NO_BG leaves out a found translation.
void show_pair(PageSearch& ps, const SentencePair& p, const std::string& label, const char* occ) {
  WordRun& run = ps.run;
  Pane pane = run.pane;
  // The pair text, whole (longer than the 1,023 characters of old).
  std::string line = run.one_list
                         ? (p.bg_mark ? strf("%s%c\n%s%c", p.en.get(), p.en_mark, p.bg.get(), p.bg_mark)
                                      : strf("%s%c\n%s", p.en.get(), p.en_mark, p.bg.get()))
                         : (p.bg_mark ? strf("%s: %s%c\n%s%c", label.c_str(), p.en.get(), p.en_mark, p.bg.get(), p.bg_mark)
                                      : strf("%s: %s%c\n%s", label.c_str(), p.en.get(), p.en_mark, p.bg.get()));
  // Set even if the pair is then left out below, so the header appears and the search reports a
  // hit.
  if (!ps.first_hit) {
    ps.first_hit = true;
    WordbenchShowMessage(pane, "", 1);
    const long at = append(pane, ps.header ? ps.header : "", 0);
    set_colour(pane, at, GetReEndOffset(pane), kGrey);
  }
  // One byte replaces one byte, so offsets taken from p.en still fit the line.
  std::replace(line.begin(), line.end(), '_', ' ');
  // r is the length of the label with its colon and blank, s that of the English with its mark. A
  // two-letter label and ten bytes of English give 4 and 11, so the newline is at 15 and the
  // Bulgarian starts at 16.
  const long r = run.one_list ? 0 : long(label.size()) + 2;
  const long s = long(std::strlen(p.en)) + 1;
  const char* bulgarian = line.c_str() + std::min(line.size(), size_t(r + s + 1));
  // Must run before the early return, since the counts of missing and second renderings take in
  // hidden pairs too.
  const bool found = ps.analysis.analyse(line.c_str(), bulgarian);
  run.missing = ps.analysis.missing();
  run.two_tr = ps.analysis.second_renderings();
  if (gl_SEARCH_IN_C_NO_BG && found) return;
  const long at = append(pane, line, 1);
  set_colour(pane, at, at + r, ps.label_colour);
  set_colour(pane, at + r, at + r + s, kBlue);
  // Comes after the blue of the whole English text, which would otherwise cover the word's own
  // colour and bold.
  const long occ_at = at + r + long(occ - p.en);
  set_colour(pane, occ_at, occ_at + long(run.word.size()), kDarkBlue, true);
  set_colour(pane, at + r + s, at + long(line.size()), found ? kNearBlack : kGrey);
  const ExampleLine el{at, r, s, line.c_str(), p.en, long(occ - p.en)};
  ps.analysis.colour_and_context(pane, el, run.word.c_str());
}

// The pairs of one list, file by file, up to the limits; returns the id
// of the last pair read.
std::string search_list(PageSearch& ps, const SentenceSetInfo& set, ListFigures& l) {
  WordRun& run = ps.run;
  Pane pane = run.pane;
  const std::string label = set.label ? set.label : "";
  const size_t f = size_t(run.id_length);
  std::string id, prev;
  bool has_prev = false, notice = false;
  long hits = 0;
  for (long k = 0; k < set.count; ++k) {
    const SentencePair& p = set.first[k];
    // The id is the first f bytes of the English text; with f at 0 all ids are empty and the list
    // counts as one file.
    id.assign(p.en, strnlen(p.en, f));
    if (!has_prev || id != prev) {
      if (has_prev) {
        if (hits > 0) ++l.with_hits;
        if (hits == 0 && l.with_hits == 0)
          label_text(run.label, strf("file:%d", int(hex_number(id) - 1)));
        else
          label_text(run.label, strf("%d file:%d, %d, tot:%d", int(l.with_hits), int(hex_number(id) - 1),
                                     int(hits), int(l.tot)));
        close_file(run, l, prev, hits, id);
      }
      prev = id;
      has_prev = true;
      hits = 0;
      notice = false;
      // Tested only where a new file starts, so the file in progress is finished and the total can
      // pass the limit: with a limit of 100, 98 hits and then a file of 5 end at 103. The id then
      // names a file not searched, which finish_list allows for.
      if (gl_SEARCH_IN_C_LIMITED && k > 0 && l.tot >= gl_RTF_TOTAL_LIMIT) {
        const std::string n = strf("%d+++", int(gl_RTF_TOTAL_LIMIT));
        const long at = append(pane, n, 1);
        set_colour(pane, at, at + long(n.size()), kAmber);
        l.cut = true;
        break;
      }
    }
    // The rest of a full file is skipped, but the id test above still runs, so the next file
    // starts afresh. The notice is written once, and only if the file has a further pair.
    if (gl_SEARCH_IN_C_LIMITED && hits == gl_RTF_FILE_LIMIT_MANY) {
      if (!notice) {
        const std::string n = strf("%d+", int(gl_RTF_FILE_LIMIT_MANY));
        const long at = append(pane, n, 1);
        set_colour(pane, at, at + long(n.size()), kRed);
        notice = true;
      }
      continue;
    }
    if (!p.bg) continue;
    // The search starts after the first underscore, so a match before it does not count; without
    // one the whole text is searched.
    const char* us = std::strchr(p.en, '_');
    const char* words = us ? us + 1 : p.en.get();
    const char* occ = ps.finder.find(words);
    if (!occ || cp1251::icmp(p.en, run.word.c_str()) == 0) continue;
    ps.analysis.pair_sets(words, run.word.c_str());
    ++hits;
    ++l.tot;
    show_pair(ps, p, label, occ);
  }
  // End of list.
  if (!l.cut && has_prev) {
    // After a cut the last file has been closed at the change of id; only an uncut list still has
    // one open.
    if (hits > 0) ++l.with_hits;
    close_file(run, l, prev, hits, prev);
  }
  return id;
}

// The figures of a list searched to `id`, into the run's totals and lines.
void finish_list(WordRun& run, size_t i, const std::string& id, long missing_before) {
  ListFigures& l = run.lists[i];
  BatchTotals& totals = *run.totals;
  // The hexadecimal id of the last pair read serves as the number of files. An id of 10 means 16
  // files, or 15 after a cut, when that file was opened but not searched.
  l.checked = hex_number(id) - (l.cut ? 1 : 0);
  // Both start at 0; the first list checked sets the lower one.
  if (gl_min_rtf_files_checked == 0 && gl_max_rtf_files_checked == 0)
    gl_min_rtf_files_checked = int(l.checked);
  else
    gl_min_rtf_files_checked = std::min(gl_min_rtf_files_checked, int(l.checked));
  gl_max_rtf_files_checked = std::max(gl_max_rtf_files_checked, int(l.checked));
  totals.all_hits += int(l.tot);
  // run.missing runs on across the word's lists, so only this list's growth is added.
  totals.missing_hits += int(run.missing - missing_before);
  totals.lists_done += 1;
  run.any_list = true;
  run.last_cut = l.cut;
  write_list_lines(run, i);
}

}  // namespace corpus_pages

using namespace corpus_pages;

uint8_t search_EN_in_bulk2(const char* word, Pane pane, const char* header, platform::COLORREF label_colour,
                           BatchLogs& logs, BatchTotals& totals) {
  // Nothing is touched on this return. The first list must hold pairs, even if later ones do.
  if (!word || !*word || gl_cs_bulk_ct <= 0 || cs_glob_bulk[0].count <= 0 || !cs_glob_bulk[0].first) return 0;
  WordRun run;
  run.word = word;
  run.pane = pane;
  run.logs = &logs;
  run.totals = &totals;
  route(run);
  PaneMask page_mask(pane);
  ACPtoREdefKill(pane, "");
  std::optional<PaneMask> stats_mask;
  if (run.stats != pane) {
    stats_mask.emplace(run.stats);
    ACPtoREdefKill(run.stats, "");
  }

  ExampleAnalysis analysis;
  analysis.prepare(word);
  if (no_real_translation()) put(logs.fl_summary, strf("%s BAD\r\n\r\n", word));
  {
    const char* en = cs_glob_bulk[0].first[0].en;
    const char* dot = en ? std::strchr(en, '.') : nullptr;
    // Taken from the first pair of the first list and used for all lists: the length of the text
    // before the dot, so 0001.x gives 4.
    run.id_length = dot ? int(dot - en) : 0;
  }
  // True only when a second list has a slot but no pairs; with a single slot the numbered form is
  // used.
  run.one_list = gl_cs_bulk_ct > 1 && cs_glob_bulk[1].count <= 0;
  run.lists.assign(size_t(gl_cs_bulk_ct), ListFigures{});
  const WholeWordFinder finder(word, true);
  PageSearch ps{run, header, label_colour, analysis, finder};
  for (int i = 0; i < gl_cs_bulk_ct; ++i) {
    const SentenceSetInfo& set = cs_glob_bulk[size_t(i)];
    if (set.count <= 0 || !set.first) continue;
    const long missing_before = run.missing;
    const std::string id = search_list(ps, set, run.lists[size_t(i)]);
    finish_list(run, size_t(i), id, missing_before);
  }
  // Called once all lists are in the run, with the panes' event masks still at 0.
  write_word_statistics(run);
  write_page(run);
  return ps.first_hit ? 1 : 0;
}

}  // namespace wb
