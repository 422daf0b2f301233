/*
 * Writes the report's lists of words that lack an audio8 recording or a known stress, each row
 * with suggested forms, corpus rank and colours that tell what is known of the word.
 * missing_stress_lists sets the order: audio8_list fills and prints a counting set that is then
 * started again for the known words, so it has to be done before sort_into_sets. sort_into_sets
 * puts each token into the known set, the unknown set or neither, finish orders the two sets, and
 * known_list and unknown_list print them through write_row. In maintainer mode a context-stress
 * listing may follow.
 */
#include "pipeline/reports/missing_stress_lists.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "base/live_settings.h"
#include "base/handle_types.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/gmake.h"
#include "foundation/pane_output.h"
#include "foundation/rank_lookup.h"
#include "foundation/settings.h"
#include "morphology/form_generation.h"
#include "morphology/queries_compare.h"
#include "pipeline/word_pass/report_internal.h"
#include "pipeline/run/report_list.h"
#include "pipeline/reports/result_files.h"
#include "pipeline/tokens/pipeline_questions.h"
#include "platform/box_title.h"
#include "platform/status_label.h"
#include "stress/context_stress.h"
#include "stress/hyphenated_stress.h"
#include "stress/inflected_stress.h"
#include "stress/stress_marks.h"
#include "stress/stress_sets.h"
#include "stress/unknown_stress.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;
namespace c = colour;
using namespace report_detail;
using list_tables::b_list_row;

namespace {

constexpr int b_english_ao82 = b_list_row("b_english_ao82");
constexpr int b_audio_replace = b_list_row("b_audio_replace");
constexpr int b_audio_reduction = b_list_row("b_audio_reduction");
constexpr int b_bulgarian_new = b_list_row("b_bulgarian_new");
constexpr int b_bulgarian_corpus = b_list_row("b_bulgarian_corpus");
constexpr int b_S_not_found = b_list_row("b_S_not_found");
constexpr int b_S_log2 = b_list_row("b_S_log2");

constexpr size_t kWordMax = 64;          // longer tokens are not words to stress
constexpr int kFrequentRank = 4992;      // corpus ranks below this are frequent
constexpr unsigned kProgressEvery = 100;
constexpr unsigned kPumpEvery = 500;
constexpr long kContextEvery = 500;      // tokens between context lines of the diagnostic list

bool has_grave(const char* s) { return std::strchr(s, '`') != nullptr; }
bool has_mark(const char* s) { return s && (std::strchr(s, '`') || std::strchr(s, '\'')); }
const char* value_of(const WordPair* e) { return e && e->value ? e->value : ""; }

bool fixed_without(const char* w) { return is_in_fixed_without_stress(w) == 1; }
bool fixed_drop(const char* w) { return is_in_fixed_drop_stress(w) == 1; }

// The log lists in the order their notes are tried.
struct LogList {
  int row;
  const char* name;
};
constexpr LogList kLogLists[] = {{b_S_log2, "log2"}, {row::b_S_log, "log"}, {row::b_S_log3, "log3"}};

// The first list that has the word wins, so a word in both log2 and log shows its log2 note. name
// is written only on a hit and keeps the caller's value otherwise.
const WordPair* log_entry(const char* w, const char** name = nullptr) {
  for (const LogList& l : kLogLists)
    if (const WordPair* e = find_in_b(l.row, w)) {
      if (name) *name = l.name;
      return e;
    }
  return nullptr;
}
bool logged(const char* w) { return log_entry(w) != nullptr; }

// The curated stress lists that hold a word's stressed spelling.
constexpr int kStressLists[] = {row::b_S_single,    row::b_S_risk,   row::b_S_sf,     row::b_S_misspelling,
                                row::b_S_miss_fast, row::b_S_unsorted, row::b_S_alt,  row::b_S_broken,
                                row::b_S_dial,      b_S_not_found};

bool audio_replaced(const char* w) {
  return in_b(b_audio_replace, w) || in_b(row::b_audio_replace_latin, w) || in_b(b_audio_reduction, w);
}

void oops(const std::string& text) { pipeline_ask_a(hMain, text, p::kOopsTitle, p::MB_OK | p::MB_ICONERROR); }

void progress(const char* fmt, unsigned i, unsigned n) {
  if (i > 0 && i % kPumpEvery == 0) unfreeze3();
  if (i % kProgressEvery == 0) p::status_labels().set_text(hBig, kBigStatusLine, cp1251::to_utf16(strf(fmt, i, n)));
}

// ------------------------------------------------------------ row parts

struct Forms {
  std::string text;
  // The result of make_all_stress, or 1 for a hyphenated word; the row builders can print "БЕЗ"
  // before the forms when it is -1.
  int r = 0;
  bool hyphen = false;  // from the stressed parts of a hyphenated word
};

Forms forms_of(const char* w) {
  Forms f;
  if (hyphenated_parts_with_stress(w, f.text, 0, 1, 0) == 1) {
    f.hyphen = true;
    f.r = 1;
    return f;
  }
  // The failed attempt may have left text behind, and make_all_stress gets the same string.
  f.text.clear();
  f.r = make_all_stress(w, f.text, 1);
  return f;
}

// " (mixed Cyrillic %i Latin %i)" for a word with Latin letters.
std::string mixed_note(const char* w) {
  int cyr = 0, lat = 0;
  for (const char* q = w; *q; ++q) {
    // Digits, hyphens and other signs count for neither side: "ab-в" gives Cyrillic 1, Latin 2.
    if (ascii_latin.has(*q)) ++lat;
    else if (ascii_cyrillic_rus.has(*q)) ++cyr;
  }
  return lat > 0 ? strf(" (mixed Cyrillic %i Latin %i)", cyr, lat) : std::string();
}

// The corpus rank of a word: its note " (%s)" and the number (0: none).
struct Rank {
  std::string note;
  int value = 0;
  // 0 stands for no rank and must not pass as the most frequent; 4991 is frequent, 4992 is not.
  bool frequent() const { return value > 0 && value < kFrequentRank; }
};
Rank rank_of(const char* w) {
  Rank r;
  char text[kRankTextSize] = "";
  if (rank5000corpus(w, text) == 1 && text[0]) {
    r.note = strf(" (%s)", text);
    r.value = std::atoi(text);
  }
  return r;
}

// One entry of a list: the row, then the Latin letters and the guessed
// stressed vowel.
struct Entry {
  unsigned number = 0;
  const TokenCounter* e = nullptr;
  std::string tail;
  c::Colour entry = c::kReported;
  c::Colour tail_colour = c::kSuggestTail;
  c::Colour vowel = 0;  // 0: the guessed vowel is not marked
  c::Colour first_char = 0;
};

// list.row writes the text first and returns where it landed; the paints below use those offsets.
// They go from the first letter over the Latin letters to the guessed vowel, and each repaints the
// one before where they meet. For first_char and vowel a colour of 0 means no mark, so 0 cannot
// serve as a real colour there.
void write_row(ReportList& list, Pane report, const Entry& x) {
  ListRow row;
  row.number = x.number;
  row.entry = x.e->text;
  row.count = x.e->count;
  row.with_count = true;
  row.tail = x.tail;
  row.entry_colour = x.entry;
  row.tail_colour = x.tail_colour;
  row.count_colour = c::kCount;
  const ListRowAt at = list.row(row);
  const char* w = x.e->text;
  const long n = long(std::strlen(w));
  if (x.first_char && n > 0) paint(report, at.entry, at.entry + 1, x.first_char, true);
  for (long k = 0; k < n; ++k)
    if (ascii_latin.has(w[k])) paint(report, at.entry + k, at.entry + k + 1, c::kLatinInCyrillic, true);
  if (x.vowel) {
    const int at_vowel = get_stressed_char_from_syl(w, guess_stress_from_suggestion(w));
    if (at_vowel >= 0 && at_vowel < n) paint(report, at.entry + at_vowel, at.entry + at_vowel + 1, x.vowel, true);
  }
}

unsigned row_number(unsigned i) { return gl_MISSING_LIST_IS_NOT_NUMBERED ? 0u : i + 1; }

void heading(ReportList& list, const std::u16string& text) {
  list.blank_line();
  list.heading(text, 2, true);
}

// ------------------------------------------------------------ audio8

bool audio8_missing(const char* w) {
  if (fixed_drop(w) || has_grave(w) || ascii_latin.has(w[0]) || fixed_without(w) || in_b(b_english_ao82, w))
    return false;
  if (ascii_digit.has(w[0])) return digit_word_missing(w);
  // A recording can be listed under the word or under the word with "1" in front, as "1дом" for
  // "дом"; either is enough.
  const std::string recorded = std::string("1") + w;
  if (in_b(b_english_ao82, recorded.c_str()) || nai_many_po_once_WITH_CHECKS(w) >= 1) return false;
  std::string parts;
  if (hyphenated_parts_with_stress(w, parts, 0, 1, 0) == 1) return false;
  const WordPair* replace = find_in_b(b_audio_replace, w);
  // A replacement helps only a word that has a dot in it; without a dot, or without an entry, the
  // word is missing.
  if (!replace || !std::strchr(w, '.')) return true;
  if (replace->value && cp1251::icmp(w, "й"_cp) != 0) {
    // Spoken through its replacement: missing when a word of it is.
    std::string_view v(replace->value);
    // One unlisted word is enough: for "a b" first "a" and then "b" is looked up, and only if both
    // are listed does the word count as recorded. Doubled blanks give empty pieces, which are
    // skipped.
    while (!v.empty()) {
      const size_t blank = v.find(' ');
      const std::string word(v.substr(0, blank));
      if (!word.empty() && !in_b(b_english_ao82, word.c_str())) return true;
      if (blank == std::string_view::npos) break;
      v.remove_prefix(blank + 1);
    }
    return false;
  }
  return true;
}

void audio8_list(TextRun& run, ReportList& list) {
  // With an empty list nearly every word would count as missing.
  if (b_glob[b_english_ao82].count <= 0) return;
  constexpr int slot = kMissingStressKnownSlot;
  gmake4(slot);
  for (const TextToken* t = run.first_token; t < run.end_token; ++t) {
    const char* w = t->word;
    if (!w || !*w || std::strlen(w) >= kWordMax || IsNumber(w)) continue;
    if (audio8_missing(w)) PutInG4(slot, w);
  }
  FinishGmakeCase4(slot);
  TokenCounter* first = g_floor4[slot];
  const long n = first ? long(g_nd4[slot] - first) : 0;
  // The question offers to go on without the list, so Yes skips it.
  if (n > kAudio8AskAbove) {
    const std::u16string q = format_w(u"%d %s", int(n), u"липсващи в audio8 думи! Искате ли без списък?");
    if (pipeline_ask(hBig, q, p::kWarningTitleW, p::MB_YESNO) == p::IDYES) return;
  } else if (n == 0) {
    return;
  }
  heading(list, format_w(u"%i %s", int(n), n == 1 ? u"дума, липсваща в audio8" : u"думи, липсващи в audio8"));
  for (long i = 0; i < n; ++i) {
    progress("missing in audio8: %d / %d", unsigned(i), unsigned(n));
    const TokenCounter* e = first + i;
    const char* w = e->text;
    char set_name[kStressWordSize] = "";
    stress_plus_setname2(w, set_name);
    const Forms f = forms_of(w);
    const Rank rank = rank_of(w);
    const bool bulgarian = in_b(row::b_bulgarian, w);
    const bool in_log = logged(w);
    Entry x;
    x.number = row_number(unsigned(i));
    x.e = e;
    // The name of the stress set comes first, then the label for no forms at all, then the plain
    // forms, and last the "БЕЗ" label when make_all_stress gave -1. With the set name X and the
    // forms y the tail is " ->  (X) | y".
    if (set_name[0]) {
      x.tail = f.text.empty() ? strf(" ->  (%s)", set_name) : strf(" ->  (%s) | %s", set_name, f.text.c_str());
    } else if (f.text.empty()) {
      x.tail = strf(" ->  (%s) | %s", "САМО СЪГЛАСНИ"_cp.data(), w);
    } else if (f.r != -1) {
      x.tail = " -> " + f.text;
    } else {
      x.tail = strf(" ->  (%s) | %s", "БЕЗ"_cp.data(), f.text.c_str());
    }
    x.tail += mixed_note(w) + rank.note;
    // The first match decides, so a dictionary word that is also in a log is coloured as a
    // dictionary word. A word that fits nothing keeps kReported from Entry.
    if (bulgarian) x.entry = c::kDictionaryKey;
    else if (in_log || set_name[0]) x.entry = c::kLogEntry;
    else if (f.hyphen) x.entry = c::kHyphenated;
    else if (rank.frequent()) x.entry = c::kCorpusFew;
    else if (capitalised_bg(w)) x.entry = c::kRisky;
    // The guess is made for the whole word, so a hyphenated one, whose stress came from its parts,
    // gets no vowel mark.
    if (!f.hyphen) x.vowel = x.entry == c::kCorpusFew ? c::kCapitalUnknown : c::kRareGuessed;
    if (bulgarian || set_name[0]) x.tail_colour = c::kGreyTail;
    else if (in_log || f.hyphen) x.tail_colour = c::kLoggedTail;
    write_row(list, run.report, x);
  }
}

// ------------------------------------------------------------ known and unknown

// An unknown word (no analysis, no stress list) whose stress is missing.
bool unknown_missing(const char* w) {
  if (ascii_digit.has(w[0])) return digit_word_missing(w);
  if (get_ct_stress(w) == 1) return true;
  if (nai_many_po_once_WITH_CHECKS(w) >= 1) return false;
  char apostrophe[kStressWordSize];
  // 0 means there is no other spelling to try, and the word itself has already been looked up by
  // sort_into_sets. With another spelling, a hit in the dictionary or the stress sets clears the
  // word; a hit in a log does so only under gl_SKIP_LOG.
  if (replace_apos92(w, apostrophe) == 0) return true;
  return !in_b(row::b_bulgarian, apostrophe) && !is_in_stress_sets_NO_LOG(apostrophe) &&
         !(gl_SKIP_LOG && logged(apostrophe));
}

void sort_into_sets(TextRun& run) {
  for (const TextToken* t = run.first_token; t < run.end_token; ++t) {
    const char* w = t->word;
    if (!w || !*w || std::strlen(w) >= kWordMax || IsNumber(w)) continue;
    if (!HasCyrrilic(w) && !HasSlav(w)) continue;
    if (fixed_drop(w) || fixed_without(w) || has_grave(w)) continue;
    // Compared byte by byte, so only the lower-case letters are passed over; "В" and "С" go on.
    if (std::strcmp(w, "в"_cp.data()) == 0 || std::strcmp(w, "с"_cp.data()) == 0) continue;
    char form[kStressWordSize] = "";
    // -1 leads into the unknown branch: listed words leave it first, then audio-replaced and new
    // ones, and unknown_missing judges the rest. Any other result leads to the known branch, where
    // a form with a grave already has its stress.
    if (get_stress_from_nonlemma(w, form) == -1) {
      const WordPair* listed = is_in_stress_sets_NO_LOG(w);
      // A log counts as a source of stress only with gl_SKIP_LOG; otherwise a logged word can
      // still reach the lists, where its note is printed.
      if (!listed && gl_SKIP_LOG) listed = log_entry(w);
      if (listed) {
        // The message concerns the list entry, not the text: the word is left out of the sets
        // either way.
        if (!has_mark(listed->value) && !fixed_without(w))
          oops(strf("(2) Missing stress! If correct, add the word (not the comment) to "
                    "gl_fixed_without_stress!\r\n\r\n%s %s",
                    w, value_of(listed)));
        continue;
      }
      if (audio_replaced(w) || in_b(b_bulgarian_new, w)) continue;
      if (unknown_missing(w) && std::strcmp(w, "по-строен"_cp.data()) != 0)
        PutInG4(kMissingStressUnknownSlot, w);
      continue;
    }
    if (has_grave(form)) continue;
    const WordPair* listed = nullptr;
    for (int list : kStressLists)
      if ((listed = find_in_b(list, w))) break;
    if (!listed && gl_SKIP_LOG) listed = log_entry(w);
    if (listed) {
      if (!has_mark(listed->value)) oops(strf("(1) Missing stress! %s", value_of(listed)));
      continue;
    }
    if (!audio_replaced(w)) PutInG4(kMissingStressKnownSlot, w);
  }
}

// The alphabetical switch and case_merge pick one of four finishers. This has to run after the
// last PutInG4 and before the lists read g_floor4 and g_nd4.
void finish(int slot, bool case_merge) {
  if (gl_PRINT_MISSING_STRESS_ALPHABETICALLY) case_merge ? FinishGmakeAlphaCase4(slot) : FinishGmakeAlpha4(slot);
  else case_merge ? FinishGmakeCase4(slot) : FinishGmake4(slot);
}

std::string log_tail(const char* name, const WordPair* e, const std::string& forms) {
  return strf(" ->  (%s %s) | %s", name, value_of(e), forms.c_str());
}

void known_list(TextRun& run, ReportList& list) {
  constexpr int slot = kMissingStressKnownSlot;
  TokenCounter* first = g_floor4[slot];
  const long n = first ? long(g_nd4[slot] - first) : 0;
  if (n == 0) return;
  // The heading shows both counts: 12 words of which 3 are logged read "12 (9)", the second number
  // being those without a log note.
  long logged_entries = 0;
  for (long i = 0; i < n; ++i) logged_entries += logged(first[i].text);
  const char16_t* text =
      n == 1 ? u"позната дума с липсващо ударение (БГ)" : u"познати думи с липсващо ударение (БГ)";
  heading(list, logged_entries == 0 ? format_w(u"%i %s", int(n), text)
                                    : format_w(u"%i (%i) %s", int(n), int(n - logged_entries), text));
  for (long i = 0; i < n; ++i) {
    progress("known bg with missing stress: %d / %d", unsigned(i), unsigned(n));
    const TokenCounter* e = first + i;
    const char* w = e->text;
    const Forms f = forms_of(w);
    const Rank rank = rank_of(w);
    const char* log_name = nullptr;
    const WordPair* log = log_entry(w, &log_name);
    Entry x;
    x.number = row_number(unsigned(i));
    x.e = e;
    if (f.text.empty()) x.tail = std::string(" -> ") + w;
    else if (log) x.tail = log_tail(log_name, log, f.text);
    else if (f.r != -1) x.tail = " -> " + f.text;
    else x.tail = strf(" ->  (%s) | %s", "БЕЗ"_cp.data(), f.text.c_str());
    x.tail += rank.note;
    if (log) x.entry = c::kLogEntry;
    else if (rank.frequent()) x.entry = c::kCorpusFrequent;
    else if (capitalised_bg(w)) x.entry = c::kRisky;
    if (!f.hyphen) x.vowel = x.entry == c::kCorpusFrequent ? c::kCapitalUnknown : c::kRareGuessed;
    x.tail_colour = log || f.hyphen ? c::kLoggedTail : c::kSuggestTail;
    write_row(list, run.report, x);
  }
  list.blank_line();
  // Taken before unknown_list writes, so the offset is the end of the known list.
  if (gl_cancel == 1) run.report_focus = GetReEndOffset(run.report);
}

// The paradigm forms of a word that the corpus holds, and how many of
// them no log list holds.
struct CorpusForms {
  int all = 0;
  int not_logged = 0;
};
CorpusForms corpus_forms(const char* w) {
  CorpusForms cf;
  if (b_glob[b_bulgarian_corpus].count <= 0) return cf;
  // The forms arrive in kSlotSameType and are counted at once, since the next call uses the same
  // slot. Five corpus forms of which three are logged give all = 5 and not_logged = 2.
  get_all_possible_forms_SAMETYPE(w, 0);
  for (TokenCounter* f = g_floor4[kSlotSameType]; f && f < g_nd4[kSlotSameType]; ++f)
    if (in_b(b_bulgarian_corpus, f->text)) {
      ++cf.all;
      cf.not_logged += !logged(f->text);
    }
  return cf;
}

bool logged_or_apostrophe(const char* w) {
  if (logged(w)) return true;
  char apostrophe[kStressWordSize];
  return replace_apos92(w, apostrophe) == 1 && logged(apostrophe);
}

void unknown_rows(TextRun& run, ReportList& list, bool by_count) {
  constexpr int slot = kMissingStressUnknownSlot;
  TokenCounter* first = g_floor4[slot];
  const long n = first ? long(g_nd4[slot] - first) : 0;
  // Counts the words that a log, a single letter, a multiple hyphen or a stutter accounts for.
  // Each word adds at most 1, because || yields a bool even when several tests hold. 40 words with
  // b = 15 give "40 (25)".
  long b = 0;
  for (long i = 0; i < n; ++i) {
    const char* w = first[i].text;
    b += logged_or_apostrophe(w) || std::strlen(w) == 1 || get_multihyphens_stress(w, nullptr) == 1 ||
         get_stutter_stress(w, nullptr) == 1;
  }
  const char16_t* text =
      n == 1 ? u"непозната дума с липсващо ударение" : u"непознати думи с липсващо ударение";
  const std::u16string head =
      b == 0 ? format_w(u"%i %s", int(n), text) : format_w(u"%i (%i) %s", int(n), int(n - b), text);
  list.blank_line();
  if (by_count) {
    list.heading(head, 1, true);
    list.heading(format_w(u"(%s)", u"подредени по честота"), 2, false);
  } else {
    list.heading(head, 2, true);
  }
  const char* fmt = by_count ? "Unknown with missing stress (by count): %d / %d"
                             : "Unknown with missing stress (alphabetically): %d / %d";
  for (long i = 0; i < n; ++i) {
    progress(fmt, unsigned(i), unsigned(n));
    const TokenCounter* e = first + i;
    const char* w = e->text;
    const Forms f = forms_of(w);
    // One side of the conditional is a temporary, so the result is a temporary on both sides; the
    // reference keeps it alive to the end of the loop body.
    const std::string& forms = f.text.empty() ? std::string(w) : f.text;
    const char* log_name = nullptr;
    const WordPair* log = log_entry(w, &log_name);
    std::string multi, stutter;
    const bool multihyp = get_multihyphens_stress(w, &multi) == 1;
    const bool stuttered = get_stutter_stress(w, &stutter) == 1;
    const Rank rank = rank_of(w);
    const CorpusForms cf = corpus_forms(w);
    Entry x;
    x.number = row_number(unsigned(i));
    x.e = e;
    if (log) x.tail = log_tail(log_name, log, forms);
    else if (multihyp) x.tail = strf(" ->  (multihyp %s) | %s", multi.c_str(), forms.c_str());
    else if (stuttered) x.tail = strf(" ->  (stutter %s) | %s", stutter.c_str(), forms.c_str());
    else if (f.r != -1) x.tail = " -> " + f.text;
    else x.tail = strf(" ->  (%s) | %s", "БЕЗ"_cp.data(), f.text.c_str());
    x.tail += mixed_note(w) + rank.note;
    if (cf.all > 0) x.tail += strf(" (%d%s)", cf.all, "ф"_cp.data());

    if (log) {
      // A logged row keeps its log colour, and only its first letter tells how many of its corpus
      // forms no log holds: two or more, or exactly one.
      x.entry = c::kLogEntry;
      if (cf.not_logged >= 2) x.first_char = c::kCorpusMany;
      else if (cf.not_logged == 1) x.first_char = c::kCapitalUnknown;
    } else if (f.hyphen || stuttered || multihyp) {
      x.entry = c::kHyphenated;
    } else if (in_b(b_bulgarian_corpus, w)) {
      if (get_ct_stress(w) == 1) x.entry = c::kStressChar;
      else if (cf.all >= 4) x.entry = c::kCorpusMany;
      else if (cf.all < 2) x.entry = c::kCapitalUnknown;
      else x.entry = c::kCorpusFrequent;
    } else {
      if (cf.all >= 4) x.entry = c::kCorpusMany;
      else if (cf.all >= 2) x.entry = c::kCorpusFew;
      else if (cf.all == 1) x.entry = c::kCorpusOne;
      else if (capitalised_bg(w)) x.entry = c::kRisky;
      else if (get_ct_stress(w) != 1) x.entry = c::kReported;
      else x.entry = c::kStressChar;
    }
    if (!f.hyphen)
      x.vowel = x.entry == c::kCorpusFrequent || x.entry == c::kCorpusFew ? c::kCapitalUnknown : c::kRareGuessed;
    if (log || f.hyphen) x.tail_colour = c::kLoggedTail;
    else if (stuttered || multihyp) x.tail_colour = c::kGreyTail;
    write_row(list, run.report, x);
  }
  list.blank_line();
}

void unknown_list(TextRun& run, ReportList& list) {
  constexpr int slot = kMissingStressUnknownSlot;
  TokenCounter* first = g_floor4[slot];
  const long n = first ? long(g_nd4[slot] - first) : 0;
  if (n == 0) return;
  // Both orders can be printed, and with both switches off neither is. The alphabetical one comes
  // first because the sort below rearranges the set itself.
  bool by_count = gl_PRINT_MISSING_STRESS_BY_COUNT;
  if (gl_PRINT_MISSING_STRESS_ALPHABETICALLY) {
    unknown_rows(run, list, false);
    if (n == 1 || first->count == 1) by_count = false;
  }
  if (!by_count) return;
  // Larger counts come first. Equal counts are ordered without regard to case and then by bytes,
  // so "Дом" and "дом" have a fixed order; with gl_PRINT_MISSING_STRESS_CASE the bytes decide at
  // once.
  std::sort(first, g_nd4[slot], [](const TokenCounter& a, const TokenCounter& b) {
    if (a.count != b.count) return a.count > b.count;
    if (!gl_PRINT_MISSING_STRESS_CASE) {
      const int ic = cp1251::icmp(a.text, b.text);
      if (ic != 0) return ic < 0;
    }
    return std::strcmp(a.text, b.text) < 0;
  });
  unknown_rows(run, list, true);
}

// ------------------------------------------------------------ context-stress diagnostics

void context_stress_diagnostics(TextRun& run, ReportList& list) {
  unsigned running = 0, singles = 0;
  const TextToken* first = run.first_token;
  // The loop takes in the entry at end_token too, so that entry has to be readable.
  for (const TextToken* t = first; t <= run.end_token; ++t) {
    const long index = long(t - first);
    if (index > 0 && index % kContextEvery == 0) {
      // The min keeps the context on a word of the range when t has reached end_token.
      const long at = list.raw_line(auto_log_context(first, run.end_token, std::min<const TextToken*>(t, run.end_token - 1)));
      paint(run.report, at, GetReEndOffset(run.report), c::kLogEntry, false);
    }
    std::string result;
    const WordPair* entry = get_stress_from_conc(t, result, nullptr, 0);
    if (!entry) {
      if (!result.empty()) oops(strf("impossible: tb for |%s| is NULL!!", t->word ? t->word : ""));
      continue;
    }
    std::string indexed;
    if (get_indexed_word(entry->key, indexed) == 1) {
      ++singles;
      continue;
    }
    // A first digit of 1 to 4 in the key is used as the line number: "2..." prints 2 and leaves
    // running alone. A key that starts with 0, with 5 to 9 or with no digit takes the next running
    // number. The numbers 1 to 4 can therefore appear many times in the list.
    const int kind = ascii_digit.has(entry->key[0]) ? entry->key[0] - '0' : 0;
    const unsigned number = kind > 0 && kind < 5 ? unsigned(kind) : ++running;
    const std::string line =
        strf("%u. ", number) + strf("%s -> %s %s (%d)", t->word, entry->key.get(), value_of(entry), int(index));
    c::Colour colour = c::kSuggestion;
    if (kind == 4) colour = c::kKind4Line;
    else if (kind > 0 && kind < 4) colour = c::kLogEntry;
    else if (HasLatin(t->word)) colour = c::kHeading;
    else if (is_preferred_stress(result.c_str())) colour = c::kCorpusFrequent;
    const long at = list.raw_line(line);
    paint(run.report, at, at + long(line.size()), colour, false);
  }
  const std::string total = strf("%s -> (%d)", "ЕДИНИЧНИ"_cp.data(), int(singles));
  const long at = list.raw_line(total);
  paint(run.report, at, at + long(total.size()), c::kLogEntry, false);
}

}  // namespace

bool digit_word_missing(const char* w) {
  // Without a hyphen the token is always missing; with one, a 1 from either test is enough to
  // clear it. audio8_missing and unknown_missing both rely on this answer, so a change here moves
  // words in both lists.
  if (!std::strchr(w, '-')) return true;
  return is_chislo_redno(w) != 1 && is_chislo_secondpart(w) != 1;
}

void missing_stress_lists(TextRun& run) {
  if (!gl_STRESS_MODE || !run.first_token || !run.end_token || !run.report) return;
  ReportList list(run.report);  // redraw off until the end
  audio8_list(run, list);
  gmake4(kMissingStressKnownSlot);
  gmake4(kMissingStressUnknownSlot);
  sort_into_sets(run);
  // The two sets follow different switches: the known words use the case_merge finishers only with
  // gl_TREAT_AS_UNKNOWN on and gl_TREAT_AS_UNKNOWN_CASE off, the unknown ones whenever
  // gl_PRINT_MISSING_STRESS_CASE is off.
  finish(kMissingStressKnownSlot, gl_TREAT_AS_UNKNOWN && !gl_TREAT_AS_UNKNOWN_CASE);
  finish(kMissingStressUnknownSlot, !gl_PRINT_MISSING_STRESS_CASE);
  known_list(run, list);
  unknown_list(run, list);
  clear_list_counter();
  if (is_maintainer_mode() && gl_TEXT_COLORING && !gl_from_audio_button) context_stress_diagnostics(run, list);
}

}  // namespace wb
