// The report lists after the word pass: Latin words (the English word
// list, or in stress mode the Latin words without stress), unknown words or
// words of undetermined stress, words with letters outside 1251, and the
// suggestions from the text.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/live_settings.h"
#include "base/pane_helpers.h"
#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/file_replace.h"
#include "foundation/gmake.h"
#include "foundation/pane_output.h"
#include "foundation/rank_lookup.h"
#include "foundation/result_files.h"
#include "foundation/settings.h"
#include "foundation/translation_lookup.h"
#include "pipeline/word_pass/report_internal.h"
#include "pipeline/run/report_list.h"
#include "pipeline/reports/reports_after.h"
#include "pipeline/tokens/separator_tests.h"
#include "platform/rich_pane.h"
#include "platform/status_label.h"
#include "spelling/bg_suggest.h"
#include "spelling/bg_verdict.h"
#include "spelling/english_sets.h"
#include "spelling/english_suggest.h"
#include "spelling/stress_verdicts.h"
#include "spelling/suggestion_helpers.h"
#include "spelling/suggestion_results.h"
#include "spelling/token_suggest.h"
#include "stress/stress_marks.h"
#include "stress/stress_sets.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;
namespace c = colour;
using namespace report_detail;

namespace {



// ------------------------------------------------------------ Latin lists

c::Colour english_entry_colour(const char* w) {
  // The tests run from strongest to weakest: a letter outside the code page decides first, then a
  // length under 3, then a capital, and the rest go by rank. A two-letter word thus gets a plain
  // colour whatever its rank.
  const size_t len = std::strlen(w);
  const bool known = in_m(mrow::wl_english, w);
  if (holds_outside(w)) return c::kGreyTail;
  if (len < 3) return known ? c::kEnglishKnownShort : c::kReported;
  if (capitalised_latin(w)) return known ? c::kEnglishCapital : c::kCapitalUnknown;
  const WordPair* e = find_in_m(mrow::wl_english, w);
  // A word without a value counts as 500000, which english_rank_colour answers with the base
  // colour, the same as for a rank below 8000.
  const int rank = has_value(e) ? std::atoi(e->value) : 500000;
  return english_rank_colour(rank, known);
}

// A chain of filters driven by the settings: the first refusal ends the test. When
// gl_ENGLIST_MISSING_RANK2 is on, wl_english2 is asked and the wl_english test after it is
// skipped.
bool english_entry_kept(const char* w) {
  if (in_b(row::b_bulgarian_custom, w)) return false;
  if (gl_ENGLIST_MISSING_RANK2 && !in_m(mrow::wl_english2, w)) return false;
  if (!gl_ENGLIST_MISSING_RANK2 && gl_ENGLIST_MISSING_RANK && !in_m(mrow::wl_english, w)) return false;
  if (gl_ENGLIST_COPRUS_70000 && !in_m(mrow::wl_english, w) && option_int(opt_row::LOAD_B_CORPUS)) {
    const WordPair* e = find_in_b(row::b_corpus, w);
    if (!e) return false;
    // The number after the last blank of the value decides: a value ending in " 70022" passes and
    // one ending in " 70023" is dropped. A value without a blank, or no value at all, lets the
    // word through.
    if (e->value) {
      const char* blank = std::strrchr(e->value, ' ');
      if (blank && std::atol(blank + 1) >= 70023) return false;
    }
  }
  if (gl_ENGLIST_MISSING_MACHINE || gl_ENGLIST_HARD) {
    // The two settings add up and do not narrow each other: with both on, a word stays if either
    // test takes it.
    const bool keep = (gl_ENGLIST_MISSING_MACHINE && !is_in_c_set_no_rare(w)) ||
                      (gl_ENGLIST_HARD && is_in_hard(w));
    if (!keep) return false;
  }
  return gl_ENGLIST_UPPERCASE || !ascii_latin_upper.has(w[0]);
}

// The tail of an English list row and its colour.
std::string english_tail(const char* w, c::Colour* tail_colour) {
  // The tail grows from up to four sources in order: C words, spelling suggestions, set labels,
  // the bulk dictionary. With gl_ENGLIST_NO_BG it stays a bare arrow.
  std::string tail = " -> ";
  if (gl_ENGLIST_NO_BG) {
    *tail_colour = c::kTreatedUnknown;
    return tail;
  }
  *tail_colour = gl_ENGLIST_VERTICAL ? c::kNeutral : c::kPatternArrow;
  std::string t;
  if (gl_ENGLIST_VERTICAL == 1) concatenate_c_words_vert(w, t, gl_ENGLIST_SHORT_BG);
  else concatenate_c_words(w, t, gl_ENGLIST_SHORT_BG, 1, 1);
  bool added = false;
  if (!t.empty()) {
    capitalize_suggestion3(w, t.data());
    tail += t;
    added = true;
  }
  if (gl_ENGLIST_ALLWAYS_SUGGEST || !in_m(mrow::wl_english, w)) {
    spellcheck(w, 0, 0, m_glob[mrow::wl_english].first, m_glob[mrow::wl_english].count);
    // spellcheck leaves its answer in the shared spelling_sh, so it is copied into the tail before
    // another check can run.
    if (spelling_sh[0]) {
      tail += t.empty() ? spelling_sh : strf(" | %s", spelling_sh);
      if (gl_ENGLIST_VERTICAL == 1) *tail_colour = c::kSuggestion;
    } else {
      tail += t.empty() ? "no suggestions"
                        : (gl_ENGLIST_VERTICAL == 1 ? " | no suggestions" : "; no suggestions");
    }
    added = true;
  }
  char labels[1024] = "";
  isinset_out(w, labels);
  if (labels[0]) {
    tail += labels;
    added = true;
  }
  if (const WordPair* e = find_in_b(row::b_english_bulgarian, w); has_value(e)) {
    // Anything already added, even "no suggestions", needs a separator; a tail made of the bulk
    // entry alone turns grey instead.
    if (added) tail += " | ";
    else *tail_colour = c::kGreyTail;
    std::string v = std::string(e->value).substr(0, 31);
    capitalize_suggestion3(w, v.data());
    tail += v + " (bulk)";
  }
  if (!tail.empty() && tail.back() == ' ') tail.pop_back();
  return tail;
}

struct Counted {
  std::vector<TokenCounter*> entries;
  uint64_t total = 0;
  bool many = false;
};

// The entries are pointers into the table, so they hold only until it is sorted or filled again. A
// null first gives an empty result.
Counted counted_entries(TokenCounter* first, TokenCounter* end, bool skip_outside) {
  Counted out;
  for (TokenCounter* e = first; e && e < end; ++e) {
    if (skip_outside && left_out_of_lists(e->text)) continue;
    out.entries.push_back(e);
    out.total += e->count;
    out.many = out.many || e->count >= 2;
  }
  return out;
}

void english_word_list(TextRun& run) {
  // The finishing call has to come before g_floor3[1] and g_nd3[1] are read. The Case variants
  // need gl_ENGLIST_ALL on and gl_ENGLIST_CASE off.
  if (gl_ENGLIST_ALPHABETICALLY)
    (gl_ENGLIST_ALL && !gl_ENGLIST_CASE) ? FinishGmakeAlphaCase3(1) : FinishGmakeAlpha3(1);
  else
    (gl_ENGLIST_ALL && !gl_ENGLIST_CASE) ? FinishGmakeCase3(1) : FinishGmake3(1);
  if (g_nd3[1] == g_floor3[1]) return;
  const Counted set = counted_entries(g_floor3[1], g_nd3[1], true);
  const unsigned n = unsigned(set.entries.size());
  ReportList list(run.report);
  list.blank_line();
  run.report_focus = GetReEndOffset(run.report);
  if (n >= 2)
    list.heading(format_w(u"%i %s (%i %s):", int(n), lang(gl_ENGLIST_ALL ? 91 : 93).c_str(),
                           int(set.total), lang(92).c_str()),
                 2, false);
  else if (n == 1 && set.entries[0]->count >= 2)
    list.heading(format_w(u"%i %s (%i %s):", int(n), lang(93).c_str(), int(set.total),
                           lang(92).c_str()),
                 2, false);
  FILE* freq = nullptr;
  FILE* freq2 = nullptr;
  if (gl_ENGLIST_GENARATE_FILE) {
    freq = said_unless_open(generate_file_from_dropped_or_predifined("FREQ"), "FREQ");
    freq2 = said_unless_open(generate_file_from_dropped_or_predifined("FREQ2"), "FREQ2");
  }
  unsigned r = 1, i = 0;
  for (TokenCounter* e = g_floor3[1]; e && e < g_nd3[1]; ++e, ++i) {
    const char* w = e->text;
    if (left_out_of_lists(w)) continue;
    list_pump(i);
    if (r % 200 == 0) list_counter("Latin: %d / %d", r, n);
    if (!english_entry_kept(w)) continue;
    // Declared without a value: english_tail sets it on each of its paths, so it has to run before
    // the row is built.
    c::Colour tail_colour;
    const std::string tail = english_tail(w, &tail_colour);
    const bool outside = holds_outside(w);
    ListRow row{list_numbered(n) ? r : 0u, w, e->count, set.many, tail,
                english_entry_colour(w), outside ? c::kGreyTail : tail_colour,
                outside ? c::kGreyTail : c::kCount};
    // With file output on, the rows go to the files and not to the report. Either file may have
    // failed to open, hence a test for each.
    if (gl_ENGLIST_GENARATE_FILE) {
      if (freq) {
        std::fprintf(freq, "%s %u\r\n", w, e->count);
        std::fflush(freq);
      }
      if (freq2) {
        // Mirrors the report row: number 3, word house and count 5 give "3. house  5 -> ...".
        // Number 0 means an unnumbered list.
        std::string line = row.number ? strf("%u. ", row.number) : std::string();
        line += w;
        if (set.many) line += strf("  %-u", e->count);
        line += tail;
        std::fprintf(freq2, "%s\r\n", line.c_str());
        std::fflush(freq2);
      }
      if (r % 1000 == 0) list_counter("printing in FREQ: %d", r, 0);
    } else {
      const ListRowAt at = list.row(row);
      if (std::strlen(w) >= 2 && is_in_hard(w))
        ColorRangeOn(run.report, at.entry + 1, at.entry + 2, p::CFM_COLOR, c::kHardSecond, 0);
    }
    ++r;
  }
  if (r > 1) list.blank_line();
  if (freq) closefile(freq, "FREQ");
  if (freq2) closefile(freq2, "FREQ2");
  clear_list_counter();
}

}  // namespace

uint32_t english_rank_colour(int rank, bool known) {
  const c::Colour base = known ? c::kEnglishKnownShort : c::kReported;
  struct Band {
    int from;
    c::Colour colour;
  };
  // The bands must stay in falling order because the first one reached wins: 30000 fails 97243,
  // 78724, 57843 and 40420 and takes the band from 28008. Below 8000 none fits and the base colour
  // remains.
  static constexpr Band kBands[] = {
      {97243, c::kEnglishBand97243}, {78724, c::kEnglishBand78724}, {57843, c::kEnglishBand57843},
      {40420, c::kEnglishBand40420}, {28008, c::kEnglishBand28008}, {18005, c::kEnglishBand18005},
      {8000, c::kEnglishBand8000}};
  if (rank >= 500000) return base;
  for (const Band& b : kBands)
    if (rank >= b.from) return b.colour;
  return base;
}

void latin_word_lists(TextRun& run) {
  if (gl_STRESS_MODE)
    latin_words_without_stress(run);
  else if (gl_PARSE_LATIN_WORDS && run.tokens_seen >= 2 && g_floor3[1])
    english_word_list(run);
  // Runs after either branch, and also when neither list was called for.
  unlisted_long_note(run.report, HeldList::latin_words, set3_max_token(1), run.unlisted_long_latin);
}

}  // namespace wb
