// The unknown words (or, in stress mode, the words of undetermined stress),
// the words with letters outside 1251 and the suggestions from the text.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/gmake.h"
#include "foundation/pane_output.h"
#include "foundation/rank_lookup.h"
#include "pipeline/word_pass/report_internal.h"
#include "pipeline/run/report_list.h"
#include "pipeline/reports/reports_after.h"
#include "pipeline/tokens/separator_tests.h"
#include "platform/rich_pane.h"
#include "platform/status_label.h"
#include "spelling/bg_suggest.h"
#include "spelling/bg_verdict.h"
#include "spelling/english_suggest.h"
#include "spelling/stress_verdicts.h"
#include "spelling/suggestion_helpers.h"
#include "spelling/suggestion_results.h"
#include "stress/stress_marks.h"
#include "stress/stress_sets.h"
#include "text/cp1251.h"
#include "text/one_of.h"

namespace wb {

namespace p = platform;
namespace c = colour;
using namespace report_detail;

namespace {

// The same slot is used to sort and list the words and to ask set4_max_token for the note after
// them, so both must go through this constant.
constexpr int kOutsideCodePageSlot = 9;
constexpr size_t kCodeListingMax = 480;

void list_progress(const char* fmt, unsigned i, unsigned n) {
  list_pump(i);
  list_counter(fmt, i, n);
}
bool has_grave(const char* s) { return std::strchr(s, '`') != nullptr; }
bool half_stressed(const char* s) { return is_in_fixed_drop_stress(s) == 1; }

using cp1251::one_of;

// The occurrences of these words are counted apart in stress mode, so that the heading can give
// the total both with and without them.
const std::initializer_list<std::string_view> kCommonShort = {
    "а"_cp, "бе"_cp, "е"_cp, "ми"_cp, "я"_cp, "без"_cp, "под"_cp, "дьо"_cp,
    "льо"_cp, "ла"_cp, "хора"_cp, "хората"_cp, "само"_cp, "имам"_cp, "нашия"_cp, "нашият"_cp};
const std::initializer_list<std::string_view> kProblemWords = {"не"_cp, "да"_cp, "ще"_cp, "или"_cp,
                                                               "ами"_cp};
// Problem words that keep their entry colour but get no painted stress letters in entry_look.
const std::initializer_list<std::string_view> kNoStressMarks = {
    "те"_cp, "ти"_cp, "край"_cp, "не"_cp, "да"_cp, "ще"_cp, "или"_cp, "ами"_cp, "о"_cp, "без"_cp};
const std::initializer_list<std::string_view> kRingVerbs = {"раззвъня"_cp, "прозвъня"_cp,
                                                            "назвъня"_cp, "отзвъня"_cp, "намълча"_cp};

// The list tags of an entry.
std::string entry_tags(const char* w, bool from_lensug, c::Colour* tail_colour) {
  // With gl_SHOW_CONTROLS on, the tags are more detailed. A word in b_S_dial but not in
  // b_bulgarian_dialect gets " (dial)" with it and " (dialect)" without; a word in both lists gets
  // " (d+)" with it and no tag without. The miss_fast and misspelling pairs below follow the same
  // pattern.
  const bool m = gl_SHOW_CONTROLS;
  std::string t;
  if (in_b(row::b_S_single, w)) t += m ? " (single)" : " (risk)";
  if (in_b(row::b_S_risk, w)) t += " (+)";
  if (in_b(row::b_S_unsorted, w)) t += " (uns)";
  if (in_b(row::b_S_alt, w)) t += " (alt)";
  if (m && in_b(row::b_S_broken, w)) t += " (brоkеn)"_cp;
  if (in_b(row::b_S_dial, w)) {
    const bool both = in_b(row::b_bulgarian_dialect, w);
    if (!both) t += m ? " (dial)" : " (dialect)";
    else if (m) t += " (d+)";
  }
  if (in_b(row::b_S_sf, w)) t += " (sf)";
  if (in_b(row::b_S_miss_fast, w)) {
    const bool both = in_b(row::b_bulgarian_miss_fast, w);
    if (!both) t += m ? " (mf-)" : " (mf)";
    else if (m) t += " (mf+)";
    // The colour changes only for the text's own suggestions; in stress mode and with an input,
    // the verdict colour stays.
    if (from_lensug) *tail_colour = c::kCorpusFrequent;
  }
  if (in_b(row::b_S_misspelling, w)) {
    const bool both = in_b(row::b_bulgarian_misspelling, w);
    if (!both) t += m ? " (miss-)" : " (ms)";
    else if (m) t += " (miss+)";
    if (from_lensug) *tail_colour = c::kCorpusFrequent;
  }
  if (m && in_b(row::b_S_log3, w)) t += " (log3)";
  if (gl_BG_CORPUS) {
    char rank[64] = "";
    if (rank5000corpus(w, rank) == 1 && rank[0]) t += strf(" (%s)", rank);
  }
  return t;
}

void paint_stress_chars(Pane pane, long entry, size_t len, int first, int second, c::Colour col) {
  // An offset of -1 means there is no such mark, and the test against the length keeps the paint
  // from running into the count behind the word.
  for (int off : {first, second})
    if (off >= 0 && size_t(off) < len) paint(pane, entry + off, entry + off + 1, col, true);
}

// Stress mode: the extra rows of "те", "ти", "я" and "ама".
void extra_rows(ReportList& list, Pane report, const char* w, c::Colour verdict) {
  struct Extra {
    std::string_view word;
    enum { comma, dash, punct, after_exact, before_exact } how;
    char mark;
    std::string_view other;  // the neighbour word
    std::string_view format;
  };
  // Each format goes to strf as it stands, with one unsigned argument, so a new row must hold
  // exactly one %-u and no other percent sign.
  static const Extra kExtras[] = {
      {"те"_cp, Extra::comma, ',', {}, "|, те |  %-u -> , т`е  | , т'е "_cp},
      {"те"_cp, Extra::dash, '\x97', {}, "|— те |  %-u -> — т`е  | — т'е "_cp},
      {"ти"_cp, Extra::comma, ',', {}, "|, ти |  %-u -> , т`и  | , т'и "_cp},
      {"ти"_cp, Extra::dash, '\x97', {}, "|— ти |  %-u -> — т`и  | — т'и "_cp},
      {"я"_cp, Extra::comma, ',', {}, "|, я |  %-u -> , `я  | , 'я "_cp},
      {"я"_cp, Extra::punct, '.', {}, "|. я |  %-u -> . `я  | . 'я "_cp},
      {"я"_cp, Extra::punct, '!', {}, "|! я |  %-u -> ! `я  | ! 'я "_cp},
      {"я"_cp, Extra::punct, '?', {}, "|? я |  %-u -> ? `я  | ? 'я "_cp},
      {"я"_cp, Extra::punct, ';', {}, "|; я |  %-u -> ; `я  | ; 'я "_cp},
      {"я"_cp, Extra::punct, ':', {}, "|: я |  %-u -> : `я  | : 'я "_cp},
      {"я"_cp, Extra::after_exact, 0, "но"_cp, "но я  %-u -> но `я | но 'я"_cp},
      {"я"_cp, Extra::after_exact, 0, "Но"_cp, "Но я  %-u -> Но `я | Но 'я"_cp},
      {"ама"_cp, Extra::before_exact, 0, "че"_cp, "Ама че  %-u -> `Ама че | 'Ама че"_cp},
      {"ама"_cp, Extra::before_exact, 0, "че"_cp, "ама че  %-u -> `ама че | 'ама че"_cp},
  };
  Pane src = hBigReRight;
  // One count over all punctuation comes first; when it is zero, the five separate mark counts for
  // "я" are skipped.
  const bool any_punct = count_punct_plus_word(src, w) > 0;
  for (const Extra& x : kExtras) {
    if (cp1251::icmp(w, x.word) != 0) continue;
    int n = 0;
    switch (x.how) {
      case Extra::comma: n = count_comma_plus_word(src, w); break;
      case Extra::dash: n = count_mdash_plus_word(src, w); break;
      case Extra::punct: n = any_punct ? count_puncchar_plus_word(src, w, x.mark) : 0; break;
      case Extra::after_exact:
        n = get_previous_word_ct_CASE(src, std::string(x.word).c_str(), std::string(x.other).c_str());
        break;
      case Extra::before_exact: {
        // Both "ама" rows have the same word, so the first letter of the format tells which
        // spelling to count: "А" counts "Ама" before "че", anything else "ама".
        const std::string cased = x.format[0] == "А"_cp[0] ? std::string("Ама"_cp) : std::string("ама"_cp);
        n = get_next_word_ct_CASE(src, cased.c_str(), std::string(x.other).c_str());
        break;
      }
    }
    // A pattern that does not occur in the text gets no row.
    if (n == 0) continue;
    const std::string line = strf(std::string(x.format).c_str(), unsigned(n));
    const long at = list.raw_line(line);
    const long head = long(std::strlen(w)) + 5;
    const long count_len = long(strf("  %-u", unsigned(n)).size());
    paint(report, at, at + head, c::kReported, true);
    paint(report, at + head, at + head + count_len, c::kCount, false);
    paint(report, at + head + count_len, at + long(line.size()), verdict, false);
  }
}

// What the list counts before it prints: entries and occurrences.
struct UnknownTally {
  unsigned risky = 0;     // risky or single-source words (not in stress mode)
  unsigned left_out = 0;  // entries the lists leave out
  unsigned stressed = 0, half_stressed = 0;  // stress mode: entries with marks
  uint64_t stressed_count = 0, half_count = 0;  // and their occurrences
  uint64_t others = 0;    // occurrences of the rest
  uint64_t common = 0;    // of them the common short words (stress mode)
  bool many = false;      // a word occurs twice or more
};

// Sorts the table of unknown words as the settings ask; false when it is
// empty.
bool sort_unknown_words() {
  // Case is merged only when all words are treated as unknown and the case setting is off. The
  // finishing call runs before the bounds are tested, and the tally, the rows and
  // suggestions_from_text all rely on it having run.
  const bool case_merge = gl_TREAT_AS_UNKNOWN && !gl_TREAT_AS_UNKNOWN_CASE;
  if (gl_PRINT_UNKNOWN_ALPHABETICALLY) case_merge ? FinishGmakeAlphaCase() : FinishGmakeAlpha();
  else case_merge ? FinishGmakeCase() : FinishGmake();
  return g_floor && g_nd != g_floor;
}

// One pass over the sorted table, made before the headings because they need the totals. In stress
// mode left_out_of_lists is not asked, so left_out stays 0 there.
UnknownTally tally_unknown_words(bool stress) {
  UnknownTally t;
  for (TokenCounter* e = g_floor; e < g_nd; ++e) {
    const char* w = e->text;
    if (!stress && !gl_DO_NOT_SHOW_RISKY_BG_WORDS &&
        (in_b(row::b_bulgarian_risk, w) || in_b(row::b_S_single, w)))
      ++t.risky;
    t.many = t.many || e->count >= 2;
    if (stress) {
      // The grave accent is tested first, so a word that passes both tests counts once. A word
      // with a grave that occurs 3 times adds 1 to stressed and 3 to stressed_count; "само"
      // occurring 4 times adds 4 to others and 4 to common.
      if (has_grave(w)) ++t.stressed, t.stressed_count += e->count;
      else if (half_stressed(w)) ++t.half_stressed, t.half_count += e->count;
      else {
        t.others += e->count;
        if (one_of(w, kCommonShort)) t.common += e->count;
      }
    } else if (left_out_of_lists(w)) {
      ++t.left_out;
    } else {
      t.others += e->count;
    }
  }
  return t;
}

// The headings over the list of `n` entries.
void unknown_headings(ReportList& list, const UnknownTally& t, unsigned n, bool stress) {
  const std::u16string times = lang(92);
  const int o = int(t.others);
  // gl_TREAT_AS_UNKNOWN takes precedence over stress mode for this first heading; the heading of
  // the marked words further down can still follow it.
  if (gl_TREAT_AS_UNKNOWN) {
    list.heading(format_w(u"%d %s (%d %s):", int(n), lang(96).c_str(), o, times.c_str()), 2, false);
  } else if (stress) {
    // With 10 entries, 3 stressed and 2 half stressed, u is 5. If those 5 occur 30 times, 4 of
    // them as common short words, the heading shows "5 ... (26/30 ...)".
    const int u = int(n - t.stressed - t.half_stressed);
    if (gl_UNKNOWN_STRESS_LIST)
      list.heading(format_w(u == 1 ? u"%d %s (%d/%d %s)" : u"%d %s (%d/%d %s):", u,
                         lang(u == 1 ? 117 : 116).c_str(), int(t.others - t.common), o, times.c_str()),
                   1, false);
  } else {
    const unsigned risky = t.risky;
    // The risky words are taken out of the first number and named in the second: n = 12 with 3
    // risky gives "9 ... & 3 ...". A rest of 1 uses text 98 in place of 97.
    const int rest = int(n - risky);
    const std::u16string risk = lang(risky >= 2 ? 99 : 100);
    if (rest != 1) {
      if (risky == 0)
        list.heading(format_w(u"%d %s (%d %s):", int(n), lang(97).c_str(), o, times.c_str()), 2, false);
      else
        list.heading(format_w(u"%d %s & %d %s (%d %s):", rest, lang(97).c_str(), int(risky), risk.c_str(),
                           o, times.c_str()),
                     2, false);
    } else if (risky == 0) {
      if (g_floor->count >= 2)
        list.heading(format_w(u"%d %s (%d %s):", int(n), lang(98).c_str(), o, times.c_str()), 2, false);
    } else {
      list.heading(format_w(u"%d %s & %d %s (%d %s):", 1, lang(98).c_str(), int(risky), risk.c_str(),
                         o, times.c_str()),
                   2, false);
    }
  }
  if (stress && gl_UNKNOWN_STRESS_LIST) {
    // Words with a full mark and half stressed ones share this heading: 3 and 2 of them give 5,
    // with their occurrences added up in the same way. It is written even when marked is 0.
    const unsigned marked = t.stressed + t.half_stressed;
    const int occurrences = int(t.stressed_count + t.half_count);
    if (marked == 1)
      list.heading(format_w(u"1 %s (%d %s)", lang(119).c_str(), occurrences, times.c_str()), 2, false);
    else
      list.heading(format_w(u"%d %s (%d %s):", int(marked), lang(118).c_str(), occurrences, times.c_str()),
                   2, false);
  }
}

// An entry's suggestions into glSug (their length) with the verdict colour;
// `from_lensug` is set for the text's own suggestions.
int entry_suggestions(const char* w, bool stress, c::Colour* verdict, uint8_t* has_latin, bool* from_lensug) {
  // One of three sources answers: stress mode first, then the input variant when hInput is set,
  // and otherwise the text's own suggestions. Only the last sets from_lensug and may fill
  // has_latin. All three write into the shared glSug, so the caller must copy the result before
  // the next entry.
  if (stress) return get_lensug_stress(w, glSug, verdict);
  if (hInput != 0) return get_lensug_input(w, glSug, verdict, nullptr);
  const char* rank_text = nullptr;
  *from_lensug = true;
  return get_lensug(w, glSug, 1, verdict, has_latin, nullptr, &rank_text, nullptr, nullptr);
}

// How an entry is coloured: its own colour and the stress marks on it.
struct EntryLook {
  c::Colour entry = c::kReported;
  int first = -1, second = -1;  // offsets of the stress marks
  bool marks = false;
  c::Colour marks_colour = 0;
};

EntryLook entry_look(const char* w, bool stress, c::Colour verdict, bool outside) {
  EntryLook look;
  // Outside stress mode a word of one or two letters gets a flat colour and no marks, and the
  // stress look-ups are not made.
  if (!stress && std::strlen(w) < 3) {
    look.entry = outside ? c::kGreyTail : c::kReported;
    return look;
  }
  c::Colour stress_colour = 0x020202;
  get_char_color_and_offset(w, &stress_colour, &look.first, &look.second);
  int pref2 = -1;
  const int pref1 = get_preferred_stress_offset(w, &pref2);
  // A word that already carries its mark is coloured as a whole. The offsets may be filled by now,
  // but marks stays false and they are not painted.
  if (has_grave(w) || half_stressed(w)) {
    look.entry = c::kLogEntry;
  } else if (!stress) {
    // The first match wins, so an outside letter hides a risky word, and a risky word hides its
    // capital. The stress marks are painted in whichever case applies.
    if (outside) look.entry = c::kGreyTail;
    else if (in_b(row::b_bulgarian_risk, w) || in_b(row::b_S_single, w)) look.entry = c::kRisky;
    else if (gl_SHOW_CONTROLS && in_b(row::b_S_unsorted, w)) look.entry = c::kPreferStress;
    else if (gl_SHOW_CONTROLS && in_b(row::b_S_log3, w)) look.entry = c::kMaintainerLog3;
    else if (capitalised_bg(w)) look.entry = c::kCapitalUnknown;
    look.marks = true;
    look.marks_colour = stress_colour;
  } else if (verdict == c::kVerdictEntry) {
    look.entry = c::kVerdictEntry;
  } else {
    // From here on the preferred offsets replace those of get_char_color_and_offset. The order
    // problem, prefer, manual, rest matters, since a word may be in more than one list; a problem
    // word that is also preferred still shows this through the colour of its marks.
    look.first = pref1;
    look.second = pref2;
    const bool prefer = in_b(row::b_S3_prefer, w);
    if (in_b(row::b_S3_problem, w) || one_of(w, kProblemWords)) {
      look.entry = c::kReported;
      look.marks = !one_of(w, kNoStressMarks);
      look.marks_colour = prefer ? c::kPreferStress : c::kStressChar;
    } else if (prefer) {
      look.entry = c::kRisky;
      const WordPair* pe = find_in_b(row::b_S3_prefer, w);
      // An entry in b_S3_prefer without a value colours the word but leaves its stress letters
      // unpainted.
      look.marks = has_value(pe);
      look.marks_colour = c::kPreferStress;
    } else if (in_b(row::b_S3_manual, w)) {
      look.entry = one_of(w, kRingVerbs) ? c::kCapitalUnknown : c::kSuggestion;
      // Marks need get_ct_stress to give at least 2; below that the word's colour is all that is
      // shown.
      look.marks = get_ct_stress(w) >= 2 && cp1251::icmp(w, "или"_cp) != 0;
      look.marks_colour = c::kStressChar;
    } else {
      look.entry = c::kCapitalUnknown;
      look.marks = true;
      look.marks_colour = c::kStressChar;
    }
  }
  return look;
}

// One entry's row with its suggestions, tags and colours.
void unknown_row(ReportList& list, Pane report, const TokenCounter& e, unsigned number, bool many, bool stress) {
  const char* w = e.text;
  c::Colour verdict = 0;
  uint8_t has_latin = 0;
  bool from_lensug = false;
  const int len = entry_suggestions(w, stress, &verdict, &has_latin, &from_lensug);
  // The length may be negative, which gives an empty tail. Copying here frees glSug before the
  // tags and look-ups below run.
  std::string tail(glSug, size_t(std::max(len, 0)));
  c::Colour tail_colour = verdict;
  tail += entry_tags(w, from_lensug, &tail_colour);
  const bool outside = holds_outside(w);
  // Set after the tags, so grey wins over both the verdict and a colour chosen by entry_tags.
  if (outside) tail_colour = c::kGreyTail;

  const size_t wl = std::strlen(w);
  const EntryLook look = entry_look(w, stress, verdict, outside);
  const ListRowAt at = list.row({number, w, e.count, many, tail, look.entry, tail_colour});
  // The row has to be in the pane first: at.entry, where the word begins, is known only once
  // list.row returns.
  if (look.marks) paint_stress_chars(report, at.entry, wl, look.first, look.second, look.marks_colour);
  if (has_latin)
    for (size_t k = 0; k < wl; ++k)
      if (ascii_latin.has(w[k])) paint(report, at.entry + long(k), at.entry + long(k) + 1, c::kLatinInCyrillic, true);
  if (stress && verdict != c::kVerdictEntry) extra_rows(list, report, w, verdict);
  // Equal ends make an empty selection, so a caret is left just inside the new row with no text
  // selected.
  p::ex_set_sel(report, at.start + 1, at.start + 1);
}

void unknown_list(TextRun& run) {
  const bool stress = gl_STRESS_MODE;
  if (!sort_unknown_words()) return;
  const UnknownTally tally = tally_unknown_words(stress);
  // This counts the whole table and serves the progress text and the choice to number the rows;
  // the headings get the count without the left-out entries.
  const unsigned entries = unsigned(g_nd - g_floor);
  ReportList list(run.report);
  list.blank_line();
  run.report_focus = GetReEndOffset(run.report);
  unknown_headings(list, tally, entries - tally.left_out, stress);
  // Without gl_UNKNOWN_STRESS_LIST, stress mode ends before any row is written.
  if (stress && !gl_UNKNOWN_STRESS_LIST) return;

  const bool numbered = list_numbered(entries);
  unsigned number = 1, i = 0;
  for (TokenCounter* e = g_floor; e < g_nd; ++e, ++i) {
    const char* w = e->text;
    if (left_out_of_lists(w)) continue;
    // Skipped words take no number, since number advances only after a printed row: if the third
    // of four entries is skipped, the rows read 1, 2, 3. The tally has counted them all the same.
    if (gl_SKIP_STRESSED && (has_grave(w) || half_stressed(w))) continue;
    list_progress("bg: %d / %d", i, entries);
    unknown_row(list, run.report, *e, numbered ? number : 0u, tally.many, stress);
    ++number;
  }
  list.close();
  clear_list_counter();
}

// ------------------------------------------------------------ list 2

std::string ansi_form(std::u16string_view w, bool best_fit) {
  // Gives one byte for each UTF-16 unit, up to 255, so that byte i belongs to unit i; code_listing
  // relies on this. A character made of a surrogate pair becomes two kOutsideLetter bytes.
  std::string out;
  for (char16_t u : w) {
    if (out.size() >= 255) break;
    std::string b = cp1251::from_utf16(std::u16string(1, u));
    char ch = b.empty() ? kOutsideLetter : b[0];
    // The byte is mapped back to check that it stands for exactly this letter; a replacement made
    // by the conversion fails here. For "café" the strict form ends in kOutsideLetter, while
    // best_fit gives "cafe".
    if (cp1251::kToUnicode[uint8_t(ch)] != u) {
      ch = kOutsideLetter;
      if (best_fit) {
        // Letters with marks fall back to their base letter.
        static constexpr struct { char16_t from, to; } kFold[] = {
            {u'\u00E9', u'e'}, {u'\u00E8', u'e'}, {u'\u00EA', u'e'}, {u'\u00EB', u'e'},
            {u'\u00E1', u'a'}, {u'\u00E0', u'a'}, {u'\u00E2', u'a'}, {u'\u00E4', u'a'},
            {u'\u00ED', u'i'}, {u'\u00EC', u'i'}, {u'\u00EE', u'i'}, {u'\u00EF', u'i'},
            {u'\u00F3', u'o'}, {u'\u00F2', u'o'}, {u'\u00F4', u'o'}, {u'\u00F6', u'o'},
            {u'\u00FA', u'u'}, {u'\u00F9', u'u'}, {u'\u00FB', u'u'}, {u'\u00FC', u'u'},
            {u'\u00E7', u'c'}, {u'\u00F1', u'n'}, {u'\u00C9', u'E'}, {u'\u00C0', u'A'}};
        for (auto f : kFold)
          if (f.from == u) ch = char(f.to);
      }
    }
    out += ch;
  }
  return out;
}

std::string code_listing(std::u16string_view w, const std::string& ansi) {
  std::string out;
  for (size_t i = 0; i < w.size(); ++i) {
    // The limit is tested before each letter, so a letter that has been started is finished and
    // the text may run a little past 480.
    if (out.size() > kCodeListingMax) break;
    out += '[';
    out += i < ansi.size() ? ansi[i] : kOutsideLetter;
    out += ' ';
    const std::string utf8 = cp1251::utf16_to_utf8(w.substr(i, 1));
    for (unsigned char b : utf8) out += strf("%.2X ", b);
    // The blank after the last byte becomes the closing bracket: "c" is listed as "[c 63]", and
    // "é" as C3 A9 behind the kOutsideLetter byte. The blank then added separates the letters and
    // is removed after the last one.
    out.back() = ']';
    out += ' ';
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

bool english_letters_only(const std::string& s) {
  for (char ch : s)
    if (!ascii_latin.has(ch) && ch != '.' && ch != kOutsideLetter) return false;
  return true;
}

void outside_letters_list(TextRun& run) {
  // The slot is made on demand; without it there is nothing to finish or to read.
  if (!gl_fg_gmake4_created[kOutsideCodePageSlot]) return;
  FinishGmakeCase4(kOutsideCodePageSlot);
  TokenCounter* first = g_floor4[kOutsideCodePageSlot];
  TokenCounter* end = g_nd4[kOutsideCodePageSlot];
  if (!first || end == first) return;
  ReportList list(run.report);
  list.heading(cp1251::to_utf16("думи с нестандартни букви (тоест липсващи в българския набор от "
                                "символи Windows-1251)"_cp),
               1, true);
  unsigned number = 1;
  for (TokenCounter* e = first; e < end; ++e, ++number) {
    // The words of this set are held as UTF-8, so they are converted before any 1251 function sees
    // them.
    const std::u16string w16 = cp1251::utf8_to_utf16(e->text);
    const std::string ansi = ansi_form(w16, false), ansi2 = ansi_form(w16, true);
    const std::string codes = code_listing(w16, ansi);
    const std::u16string a16 = cp1251::to_utf16(ansi), a216 = cp1251::to_utf16(ansi2),
                         c16 = cp1251::to_utf16(codes);
    std::u16string tail;
    // Suggestions are sought in steps: wl_english, then wl_english2 if it has words, and if the
    // tail is still empty, get_lensug. Each step reads its shared result before the next one
    // overwrites it.
    if (english_letters_only(ansi)) {
      const EnglishListInfo& en = m_glob[mrow::wl_english];
      spellcheck(ansi.c_str(), 0, 0, en.first, en.count);
      if (spelling_sh[0]) {
        tail = format_w(u" -> %s (ANSI: %s, ANSI2: %s, %s)", cp1251::to_utf16(spelling_sh).c_str(),
                     a16.c_str(), a216.c_str(), c16.c_str());
      } else if (m_glob[mrow::wl_english2].count > 0) {
        const EnglishListInfo& en2 = m_glob[mrow::wl_english2];
        spellcheck(ansi.c_str(), 0, 0, en2.first, en2.count);
        if (gl_suggest_ct > 0)
          tail = format_w(u" -> %s (Eng2, ANSI: %s, ANSI2: %s, %s)", cp1251::to_utf16(spelling_sh).c_str(),
                       a16.c_str(), a216.c_str(), c16.c_str());
      }
    }
    if (tail.empty()) {
      c::Colour v = 0;
      const int len = get_lensug(ansi.c_str(), glSug, 1, &v, nullptr, nullptr, nullptr, nullptr, nullptr);
      tail = format_w(u"%s (ANSI: %s, ANSI2: %s, %s)",
                   cp1251::to_utf16(std::string(glSug, size_t(std::max(len, 0)))).c_str(), a16.c_str(),
                   a216.c_str(), c16.c_str());
    }
    const std::u16string prefix = gl_MISSING_LIST_IS_NOT_NUMBERED ? u"" : format_w(u"%u. ", number);
    const std::u16string count = format_w(u"  %-u", e->count);
    CHARRANGE at{};
    // The end position is taken before the text is added, and the pieces are painted by adding up
    // their lengths from there. With "1. ", "café" and "  2" the tail begins 3 + 4 + 3 = 10
    // characters on.
    SelectReEnd(run.report, &at);
    WordbenchShowMessageW(run.report, (prefix + w16 + count + tail).c_str(), 1);
    long pos = at.cpMin;
    paint(run.report, pos, pos + long(prefix.size()), c::kNeutral, false);
    pos += long(prefix.size());
    paint(run.report, pos, pos + long(w16.size()), c::kReported, true);
    pos += long(w16.size());
    paint(run.report, pos, pos + long(count.size()), c::kCount, false);
    pos += long(count.size());
    // The colour depends on the wording: a tail that contains "no suggestions" turns grey, so a
    // change to that text must be made here too.
    const bool none = tail.find(u"no suggestions") != std::u16string::npos;
    paint(run.report, pos, pos + long(tail.size()), none ? c::kGreyTail : c::kSuggestion, false);
  }
  list.blank_line();
}

// ------------------------------------------------------------ list 3

bool suggestion_candidate(const char* w) {
  // Single characters are passed over, as are words that one of the five lists already accounts
  // for.
  return std::strlen(w) > 1 && !in_b(row::b_bulgarian_risk, w) &&
         !in_b(row::b_bulgarian_misspelling, w) && !in_b(row::b_bulgarian_miss_fast, w) &&
         !in_b(row::b_bulgarian_synonym, w) && !in_b(row::b_bulgarian_dialect, w);
}

void suggestions_from_text(TextRun& run) {
  if (!gl_SHOW_SUGGESTIONS_FROM_TEXT || gl_STRESS_MODE || hInput != 0 || run.tokens_seen < 2) return;
  if (!g_floor || g_nd == g_floor) return;
  bool many = false;
  for (TokenCounter* e = g_floor; e < g_nd; ++e) many = many || e->count >= 2;
  // Sorts the shared table itself, so the order made for the unknown list is lost; this list
  // therefore has to come after that one. The order is by byte, which in 1251 puts "Я" (DF) before
  // "а" (E0).
  std::sort(g_floor, g_nd, [](const TokenCounter& a, const TokenCounter& b) {
    return std::strcmp(a.text, b.text) < 0;
  });
  // The set stays as it is through the loop; a run whose memo ends with it
  // asks each of its words once.
  const TextListScope text_list(!suggestion_memo_held());
  ReportList list(run.report);
  const unsigned entries = unsigned(g_nd - g_floor);
  unsigned number = 1, i = 0;
  for (TokenCounter* e = g_floor; e < g_nd; ++e, ++i) {
    const char* w = e->text;
    if (left_out_of_lists(w)) continue;
    list_progress("Intertext: %d / %d", i, entries);
    if (!suggestion_candidate(w)) continue;
    // spellcheck_bg takes a writable buffer, so it gets a copy and the text in the table cannot be
    // changed.
    std::string word = w;
    spellcheck_bg(bg_list::text, word.data(), 0);
    const std::string sugg = spelling_sh;
    // A single suggestion of one letter is dropped like no suggestion at all.
    if (gl_suggest_ct < 1 || (gl_suggest_ct == 1 && sugg.size() == 1)) continue;
    // The heading waits for the first row, so a text without such suggestions gets none.
    if (list.rows() == 0) list.heading(format_w(u"%s", lang(121).c_str()), 2, false);
    std::string tail = " -> ";
    c::Colour entry = c::kRisky;
    if (gl_suggest_ct > 1) {
      char ranked[kGlSugSize] = "";
      add_rank_to_all_sugg(sugg.c_str(), ranked, sizeof ranked);
      // If the ranking gives nothing, the plain suggestions are shown.
      tail += ranked[0] ? ranked : sugg.c_str();
      if (e->count >= 10) entry = c::kFrequentOfPair;
    } else {
      // The single suggestion is looked up among the text's own words to compare the counts. A
      // word seen 10 times against 4 gets kFrequentOfPair, as 8 < 10; against 5 it stays kRisky. A
      // word seen once against 5 or more gets kReported.
      TokenCounter* s = find_in_g(g_floor, g_nd, sugg.c_str());
      if (s) {
        tail += strf("%s (%d)", sugg.c_str(), int(s->count));
        if (e->count >= 3 && s->count * 2 < e->count) entry = c::kFrequentOfPair;
        else if (e->count == 1 && s->count >= 5) entry = c::kReported;
      } else {
        tail += strf("%s (?)", sugg.c_str());
      }
    }
    if (gl_BG_CORPUS) {
      char rank[64] = "";
      if (rank5000corpus(w, rank) == 1 && rank[0]) tail += strf(" (%s)", rank);
    }
    // A word of four Cyrillic letters and one Latin letter ends in "(mixed Cyrillic 4 Latin 1)".
    // Bytes in neither class, such as a hyphen, are not counted.
    int cyr = 0, lat = 0;
    for (const char* q = w; *q; ++q) {
      if (ascii_latin.has(*q)) ++lat;
      else if (ascii_cyrillic_rus.has(*q)) ++cyr;
    }
    if (lat > 0) tail += strf(" (mixed Cyrillic %i Latin %i)", cyr, lat);
    const bool outside = holds_outside(w);
    const ListRowAt at = list.row({list_numbered(entries) ? number : 0u, w, e->count, many, tail,
                                   outside ? c::kGreyTail : entry,
                                   outside ? c::kGreyTail : c::kSuggestion});
    for (size_t k = 0; w[k]; ++k)
      if (ascii_latin.has(w[k])) paint(run.report, at.entry + long(k), at.entry + long(k) + 1, c::kLatinInCyrillic, true);
    ++number;
  }
  list.close();
  clear_list_counter();
}

}  // namespace

void unknown_word_lists(TextRun& run) {
  // The order matters: unknown_list finishes the table that suggestions_from_text reads and later
  // sorts anew, so the latter comes last. Each note about unlisted long words follows the list it
  // belongs to.
  unknown_list(run);
  unlisted_long_note(run.report, HeldList::unknown_words, single_set_max_token(), run.unlisted_long_words);
  outside_letters_list(run);
  unlisted_long_note(run.report, HeldList::outside_letters, set4_max_token(kOutsideCodePageSlot),
                     run.unlisted_long_outside);
  suggestions_from_text(run);
}

}  // namespace wb
