/*
 * Prints Bulgarian words into a rich-text pane with their suggestions, corpus counts and related
 * forms, colouring each part. The printers note the pane's end, append the text and then colour
 * ranges counted from that position, so an append and its colouring must not be separated by other
 * output. Blizki_dumi runs the one-word printer under changed settings. The corpus printer fills
 * two global sets with generated forms, prints those the corpus has, then close words, and last
 * the alphabetical neighbours that are in neither set, so its steps depend on their order.
 */
#include "dictionary/bg_word_printers.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/pane_handles.h"
#include "dictionary/print_stress_setname.h"
#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "foundation/list_store.h"
#include "foundation/list_tables.h"
#include "foundation/pane_output.h"
#include "foundation/rank_lookup.h"
#include "foundation/settings.h"
#include "morphology/form_generation.h"
#include "text/cp1251.h"
#include "base/live_settings.h"
#include "base/pane_helpers.h"
#include "spelling/bg_suggest.h"
#include "spelling/bg_verdict.h"
#include "spelling/suggestion_helpers.h"
#include "spelling/suggestion_results.h"
#include "stress/hyphenated_stress.h"
#include "stress/stress_marks.h"
#include "stress/stress_sets.h"
#include "stress/unknown_stress.h"

namespace wb {

namespace {

namespace p = platform;

constexpr int kBulgarian = list_tables::b_list_row("b_bulgarian");
constexpr int kCorpus = list_tables::b_list_row("b_bulgarian_corpus");
constexpr int kRtf = list_tables::b_list_row("b_bulgarian_rtf");
constexpr int kBulgarianN = list_tables::b_list_row("b_bulgarian_n");
constexpr int kNolam = list_tables::b_list_row("b_bulgarian_nolam");
constexpr int kCorpusList = 12;  // the list number spellcheck_bg searches for close words

// A COLORREF holds blue, green and red from the high byte down, so 0x2A00FF is a red with a little
// blue.
constexpr COLORREF kGrey = 0x878787, kDark = 0x020202, kNear = 0x010101, kRed = 0x2A00FF;
constexpr COLORREF kOwnWord = 0xFF2A55, kLatin = 0x00FF00, kKnownHeading = 0xFF3800;
constexpr COLORREF kRtfRest = 0x797979, kPlainRest = 0x404040, kListMark = 0x271FCA;
constexpr size_t kGuessMax = 127;

bool loaded(int row) { return b_glob[size_t(row)].count > 0; }
// Null means either that the list is not loaded or that it lacks the key; callers treat both
// alike.
const WordPair* in(int row, const char* key) { return loaded(row) ? find_in_b(row, key) : nullptr; }

// Bold is part of the mask even when it is off, so the range also loses any bold it took over from
// the text before it. An empty or reversed range is skipped.
void colour(Pane pane, long from, long to, COLORREF c, bool bold = false) {
  if (to > from) ColorRangeOn(pane, from, to, p::CFM_COLOR | p::CFM_BOLD, c, bold ? std::uint32_t(p::CFE_BOLD) : 0u);
}

long end_of(Pane pane) {
  CHARRANGE at{};
  SelectReEnd(pane, &at);
  return at.cpMin;
}

// Appends the text with `breaks` line breaks; returns where it starts.
long append(Pane pane, const std::string& text, std::uint8_t breaks) {
  // The position has to be read before the text goes in. Callers add byte lengths to it, which
  // works because the text has one byte per character.
  const long at = end_of(pane);
  WordbenchShowMessage(pane, text.c_str(), breaks);
  return at;
}

void heading(Pane pane, const std::string& text, COLORREF c = kGrey) {
  WordbenchShowMessage(pane, "", 1);
  const long at = append(pane, text, 1);
  colour(pane, at, at + long(text.size()), c);
}

// The word bold in its heading colour, its Latin letters green.
void print_word_heading(Pane pane, const char* word, COLORREF c, bool recolour_latin) {
  const long at = append(pane, word, 0);
  const long n = long(std::strlen(word));
  colour(pane, at, at + n, c, true);
  // The Latin letters are recoloured after the whole word, since the word's own colour would
  // otherwise cover them. This makes a Latin "a" stand out inside a Cyrillic word.
  if (recolour_latin)
    for (long i = 0; i < n; ++i)
      if (ascii_latin.has(word[i])) colour(pane, at + i, at + i + 1, kLatin, true);
}

// The single-word items of a suggestion list (" -> " already skipped): an
// item ends at the blank before a bar, or at the blank before a note in
// parentheses (the note runs to the next bar; such an item is not taken),
// or at the end; the walk ends at an item that begins with "(".
std::vector<std::string> single_word_items(std::string_view list) {
  // "abc | de (x) | f g | hi" gives "abc" and "hi": the second item has a note and the third
  // contains a blank.
  std::vector<std::string> out;
  size_t i = 0;
  while (i < list.size() && list[i] != '(') {
    size_t end = i;
    bool note = false;
    while (end < list.size()) {
      if (list[end] == ' ' && end + 1 < list.size() && list[end + 1] == '|') break;
      if (list[end] == ' ' && end + 1 < list.size() && list[end + 1] == '(') {
        note = true;
        break;
      }
      ++end;
    }
    const std::string item(list.substr(i, end - i));
    if (!note && item.find(' ') == std::string::npos && !item.empty()) out.push_back(item);
    const size_t bar = list.find('|', end);
    if (bar == std::string_view::npos) break;
    i = bar + 1;
    while (i < list.size() && list[i] == ' ') ++i;
  }
  return out;
}

// The stress variants of a key and the marker of a hyphenated word whose
// parts are not all stressable.
void stress_variants(const char* key, std::string& variants, std::string& marker) {
  variants.clear();
  marker.clear();
  // A result of 1 means the hyphenated form is settled. Otherwise the text is cleared again, so
  // that nothing left by this attempt mixes with the result of make_all_stress.
  if (hyphenated_parts_with_stress(key, variants, 0, 1, 0) == 1) return;
  variants.clear();
  // The marker carries its own trailing blank, so callers can put the variants directly after it.
  if (make_all_stress(key, variants, 0) == -1) marker = "(БЕЗ) "_cp;
}

// The corpus line of an entry of b_bulgarian_corpus, unless the stress
// line of its key was printed instead.
void print_corpus_or_stress_line(Pane pane, const WordPair& e, COLORREF key_colour) {
  if (print_stress_setname(pane, e.key) == 1) return;
  print_corpus_line(pane, e.key, e.value, key_colour);
}

// Answers from the forms generated last, so the slot must have been filled for the current key.
bool in_set(int slot, const char* text) { return find_case_in_g(g_floor4[slot], g_nd4[slot], text) != nullptr; }

}  // namespace

// A word of the main list gets its own colour only while gl_ALLWAYS_SUGGEST is on; after that the
// case of the first letter decides. print_suggestions_for_one_word compares the result with
// kKnownHeading to decide whether to print the extra list lines.
COLORREF bg_word_heading_colour(const char* word) {
  if (gl_ALLWAYS_SUGGEST && in(kBulgarian, word)) return kKnownHeading;
  if (ascii_cyrillic_upper.has(word[0])) return 0xFF55FF;
  return kRed;
}

void print_corpus_line(Pane pane, const char* key, const char* count, COLORREF key_colour) {
  std::string variants, marker;
  stress_variants(key, variants, marker);
  // An entry without a count is shown with 1. For a three-letter key with the count 12, the key's
  // colour covers three positions and the rest of the line, from the blank on, takes the second
  // colour.
  std::string line = std::string(key) + " " + (count ? count : "1");
  if (!variants.empty() && gl_STRESS_MODE) line += " " + marker + variants;
  const long at = append(pane, line, 1);
  const long key_end = at + long(std::strlen(key));
  colour(pane, at, key_end, key_colour);
  colour(pane, key_end, at + long(line.size()), in(kRtf, key) ? kRtfRest : kPlainRest);
}

// Returns 1 when it printed the word and 0 when it printed nothing, either because the word is
// empty or because it needs no suggestions.
int print_suggestions_for_one_word(Pane pane, const char* word) {
  if (word == nullptr || *word == '\0') return 0;
  const uint8_t treat_as_unknown = gl_TREAT_AS_UNKNOWN;
  // Switched off for this one call and put back before the first return that follows, so the
  // caller's setting survives on each path.
  gl_TREAT_AS_UNKNOWN = 0;
  COLORREF verdict = 0;
  uint8_t has_latin = 0, known = 0, upper = 0, user_listed = 0;
  const char* rank_text = nullptr;
  const int length = get_lensug(word, glSug, 1, &verdict, &has_latin, &known, &rank_text, &upper, &user_listed);
  gl_TREAT_AS_UNKNOWN = treat_as_unknown;
  // gl_ALLWAYS_SUGGEST lets known and specially marked words through; Blizki_dumi relies on this.
  if (!gl_ALLWAYS_SUGGEST && (known || gl_found_risk || gl_found_synonym || gl_found_dialect)) return 0;

  std::string text = glSug;
  long coloured = length;
  std::string guess;
  // Stays -1 when there is no stress guess to show; guess may then still hold the bare word, but
  // it is not printed.
  int state = -1;
  if (is_maintainer_mode()) {
    std::string ending;
    if (has_foreign_suffix(word, &ending)) {
      make_word_with_foreign_siffix_with_stress(word, ending.c_str(), guess);
      state = 1;
    }
    // Also reached when a foreign suffix was found but no stressed form came out of it.
    if (guess.empty()) {
      guess = word;
      if (const int n = guess_stress_from_suggestion(word); n != 0) state = add_stress(guess, n);
      std::string compound;
      make_complex_word_with_stress(word, compound);
      if (!compound.empty()) guess += ", " + compound;
      if (guess.size() > kGuessMax) guess.resize(kGuessMax);
    }
  }
  char count[kRankTextSize];
  // The added lengths count the punctuation: " (", ", " and ")" make 5, or 3 when there is only
  // one item. A count of 3 characters with a guess of 6 thus lengthens the coloured part by 14.
  if (rank5000corpus(word, count) == 1) {
    if (state != -1) {
      text += std::string(" (") + count + ", " + guess + ")";
      coloured += long(std::strlen(count) + guess.size() + 5);
    } else {
      text += std::string(" (") + count + ")";
      coloured += long(std::strlen(count) + 3);
    }
  } else if (state != -1) {
    text += " (" + guess + ")";
    coloured += long(guess.size() + 3);
  }

  const COLORREF head = bg_word_heading_colour(word);
  const long at = end_of(pane);
  ColorRangeOn(pane, at, at, p::CFM_COLOR | p::CFM_BOLD, 0, 0);  // a plain start
  print_word_heading(pane, word, head, has_latin);
  WordbenchShowMessage(pane, text.c_str(), 1);
  const long after_word = at + long(std::strlen(word));
  // The range starts right behind the word, which keeps its heading colour. A user-listed or upper
  // flag takes precedence over the verdict colour.
  colour(pane, after_word, after_word + coloured, (user_listed || upper) ? kOwnWord : verdict);

  const std::string_view sug(glSug);
  // The detail lines need a real list: the text must be longer than its four-character " -> " lead
  // and must not be a "no sug" or a bracketed note. The size test stands before glSug + 4 is read.
  if ((pane == hInfoReBot || is_maintainer_mode()) && length > 4 && sug.rfind(" -> no sug", 0) != 0 &&
      sug.rfind(" (", 0) != 0 && sug.size() > 4 && !suggestion_is_splits_only(glSug + 4)) {
    WordbenchShowMessage(pane, "", 1);
    int number = 0;
    for (const std::string& item : single_word_items(sug.substr(4))) {
      ++number;
      // Emptied for each item, so one without information prints a blank line and not the previous
      // item's text.
      char info[kWordInfoLineSize] = "";
      word_PLUS_rank_PLUS_type_string(item.c_str(), info);
      const std::string_view line(info);
      if (is_maintainer_mode() && number == 1) {
        const size_t blank = line.find(' ');
        if (blank != std::string_view::npos && blank <= 62) {
          const std::string looked_up = item + " " + std::string(line.substr(0, blank));
          const long l = append(pane, looked_up, 1);
          colour(pane, l, l + long(looked_up.size()), kNear);
        }
      }
      const long l = append(pane, std::string(line), 1);
      if (const size_t paren = line.find('('); paren != std::string_view::npos) {
        colour(pane, l, l + long(paren), 0xFF3800);
        colour(pane, l + long(paren), l + long(line.size()), kGrey);
      }
    }
  }
  if (head != kKnownHeading) {
    // The second text of each pair stands in when the entry has no value. A list that is not
    // loaded is passed over just like one that lacks the word.
    for (const auto& [row, missing] : {std::pair{kBulgarianN, "X"}, std::pair{kNolam, "B"}}) {
      const WordPair* e = in(row, word);
      if (e == nullptr) continue;
      WordbenchShowMessage(pane, "", 1);
      const std::string line = std::string(word) + " " + (e->value.get() ? e->value.get() : missing);
      const long l = append(pane, line, 1);
      const long w = l + long(std::strlen(word));
      colour(pane, l, w, kListMark);
      colour(pane, w, l + long(line.size()), kGrey);
    }
  }
  return 1;
}

void Blizki_dumi(Pane pane, const char* word) {
  const long at = append(pane, "близки думи:"_cp.data(), 1);
  colour(pane, at, at + long("близки думи:"_cp.size()), kGrey);
  const uint8_t stress_mode = gl_STRESS_MODE, always = gl_ALLWAYS_SUGGEST;
  // With stress mode off and suggestions forced on, even a known word gets its line. Both settings
  // are saved first and restored after the call, which has no other way out of this function.
  gl_STRESS_MODE = 0;
  gl_ALLWAYS_SUGGEST = 1;
  print_suggestions_for_one_word(pane, word);
  gl_STRESS_MODE = stress_mode;
  gl_ALLWAYS_SUGGEST = always;
}

// Returns 0 if the corpus is not loaded or the key is empty. It returns 1 without printing for
// other panes than hInfoReBot outside maintainer mode.
int print_suggestions_for_corpus_word(Pane pane, const char* key) {
  if (!loaded(kCorpus) || key == nullptr || *key == '\0') return 0;
  if (pane != hInfoReBot && !is_maintainer_mode()) return 1;
  const size_t key_size = std::strlen(key);

  // The word missing from the corpus.
  if (!in(kCorpus, key) && !in(kBulgarian, key)) {
    heading(pane, "(липсва в корпуса)"_cp.data(), kDark);
    std::string variants, marker, line = key;
    stress_variants(key, variants, marker);
    if (gl_STRESS_MODE) line += " " + marker + variants;
    const long at = append(pane, line, 1);
    colour(pane, at, at + long(key_size), kDark);
    colour(pane, at + long(key_size), at + long(line.size()), in(kRtf, key) ? kRtfRest : kPlainRest);
  }

  // Forms of the same paradigm, then of other paradigms.
  get_all_possible_forms_SAMETYPE(key, key_size <= 5 ? 1 : 0);
  bool started = false;
  for (TokenCounter* t = g_floor4[kSlotSameType]; t && t < g_nd4[kSlotSameType]; ++t) {
    if (!t->text || !*t->text) continue;
    const WordPair* e = in(kCorpus, t->text);
    if (!e) continue;
    // The heading waits for the first form the corpus has, so a key without such forms leaves no
    // empty section.
    if (!started)
      heading(pane, key_size <= 5 ? "потенциално еднотипови в корпуса (БЕЗ ГЛАГОЛНИ ФОРМИ):"_cp.data()
                                  : "потенциално еднотипови в корпуса:"_cp.data());
    started = true;
    print_corpus_or_stress_line(pane, *e, cp1251::icmp(t->text, key) == 0 ? kRed : kDark);
  }
  get_all_possible_forms_MULTITYPES(key);
  started = false;
  for (TokenCounter* t = g_floor4[kSlotMultiTypes]; t && t < g_nd4[kSlotMultiTypes]; ++t) {
    // Skips the key and the forms already handled above, so the first set must still be intact at
    // this point.
    if (!t->text || !*t->text || in_set(kSlotSameType, t->text) || cp1251::icmp(t->text, key) == 0) continue;
    const WordPair* e = in(kCorpus, t->text);
    if (!e) continue;
    if (!started) heading(pane, "потенциално разнотипови в корпуса:"_cp.data());
    started = true;
    print_corpus_or_stress_line(pane, *e, kDark);
  }

  // Close words in the corpus list.
  std::string probe = key;
  spellcheck_bg(kCorpusList, probe.data(), 1);
  if (gl_suggest_ct != 0 && !(gl_suggest_ct == 1 && false_positive)) {
    // Copied at once, because spelling_sh is shared and the calls below may reach code that writes
    // to it.
    const std::string list = spelling_sh;
    heading(pane, "близки в корпуса:"_cp.data());
    bool latin = false;
    for (const char* c = key; *c; ++c) latin |= ascii_latin.has(*c);
    print_word_heading(pane, key, bg_word_heading_colour(key), latin);
    // The blank in front of the list is left out of the coloured range, hence the 1 added to both
    // ends.
    const long at = append(pane, " " + list, 1);
    colour(pane, at + 1, at + 1 + long(list.size()), kOwnWord);
    bool first = true;
    for (const std::string& item : single_word_items(list)) {
      if (first) WordbenchShowMessage(pane, "", 1);
      first = false;
      if (print_stress_setname(pane, item.c_str()) == 1) continue;
      if (const WordPair* e = in(kCorpus, item.c_str())) print_corpus_line(pane, e->key, e->value, kDark);
    }
  }

  // The alphabetical neighbours.
  heading(pane, "други съседни в корпуса (без потенц. еднотипови/разнотипови):"_cp.data());
  const ListInfo& corpus = b_glob[size_t(kCorpus)];
  const WordPair* first = corpus.first;
  const WordPair* end = corpus.first + corpus.count;
  const WordPair* f = find_in_b(kCorpus, key);
  if (f == nullptr) {
    // For a missing key "abcde" this tries "abcd", "abc" and so on until one is itself a corpus
    // entry, or else takes the first entry. The scan then moves forward to the first entry not
    // below the key, which needs the list sorted in icmp order. The key is not empty here, so
    // key_size - 1 cannot wrap.
    std::string prefix(key, std::min<size_t>(key_size - 1, 31));
    while (!prefix.empty() && (f = find_in_b(kCorpus, prefix.c_str())) == nullptr) prefix.pop_back();
    if (f == nullptr) f = first;
    while (f + 1 < end && cp1251::icmp(f->key, key) < 0) ++f;
  }
  const int limit = is_maintainer_mode() ? 39 : 14;
  const auto counts = [](const WordPair* e) {
    return !in_set(kSlotSameType, e->key) && !in_set(kSlotMultiTypes, e->key);
  };
  const WordPair* from = f == first ? f : f - 1;
  // Entries from the two form sets are passed over without using up the limit, so the range may
  // span more rows than the limit. Both walks stop at the ends of the list.
  for (int n = 0; n < limit && from > first;) n += counts(from--);
  const WordPair* to = f + 1;
  for (int n = 0; n < limit && to < end;) n += counts(to++);
  // The entry at the key's place is printed in red even if it belongs to a form set; for a missing
  // key it is the neighbour found by the scan.
  for (const WordPair* e = from; e < to; ++e)
    if (e == f || counts(e)) print_corpus_or_stress_line(pane, *e, e == f ? kRed : kDark);
  return 1;
}

}  // namespace wb
