/*
 * Finds which Bulgarian words of an example render the searched English word or its neighbours,
 * and counts them over a whole search. After prepare, each example goes through pair_sets, analyse
 * and, if its line is shown, colour_and_context; final_report ends the run. The counts collect in
 * global G4 slots, so two analyses cannot be in progress at once. analyse leaves spans and a
 * pointer into the line for colour_and_context, so the line must live until then.
 */
#include "corpus/example_analysis.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "base/live_settings.h"
#include "base/pane_helpers.h"
#include "corpus/fixed_words.h"
#include "corpus/membership.h"
#include "corpus/pane_writing.h"
#include "corpus/translation_forms.h"
#include "foundation/char_classes.h"
#include "foundation/pane_output.h"
#include "foundation/string_format.h"
#include "text/cp1251.h"

namespace wb {

namespace {

namespace s = example_slot;
using platform::RGB;
using platform::COLORREF;

constexpr COLORREF kBlue = RGB(0, 56, 255), kNearBlack = RGB(1, 1, 1), kGrey = RGB(135, 135, 135);
constexpr COLORREF kRed = RGB(255, 0, 42), kDarkRed = RGB(144, 0, 0), kOrange = RGB(255, 127, 0);
constexpr COLORREF kAmber = RGB(255, 170, 0), kViolet = RGB(212, 42, 255);
constexpr COLORREF kLightViolet = RGB(212, 127, 255), kCountDigits = RGB(189, 122, 39);
constexpr COLORREF kDarkBlue = RGB(23, 69, 179), kLightBlue = RGB(0, 170, 255);
constexpr COLORREF kGreen = RGB(0, 192, 0), kDarkGreen = RGB(0, 104, 0);
// Together the two arrays name every slot in example_slot. prepare resets just these, so a slot
// missing here would carry its contents over from the last search.
constexpr int kBigSlots[] = {s::kRenderings, s::kNeighbour};
constexpr int kSmallSlots[] = {s::kLeft1,        s::kRight1,        s::kLeft23,   s::kRight23,
                               s::kLeftPair,     s::kRightPair,     s::kOrphansAll,
                               s::kOrphansGrey,  s::kGroup62,       s::kGroup61,
                               s::kRenderingsAmbiguous, s::kGroup60, s::kWithoutGroup60,
                               s::kGroup61Ambiguous, s::kGroup62Ambiguous, s::kPairAll,
                               s::kPairOthers};
constexpr int32_t kBigCapacity = 200000, kSmallCapacity = 50000;

using corpus_panes::append;
using corpus_panes::tint;

// Inserts text at the end of the pane; returns where it starts.
long insert_at_end(Pane pane, const std::string& text) {
  CHARRANGE r;
  SelectReEnd(pane, &r);
  const long at = GetReEndOffset(pane);
  ACPtoRE(pane, text);
  return at;
}

long insert_at(Pane pane, long pos, const std::string& text) {
  platform::ex_set_sel(pane, pos, pos);
  ACPtoRE(pane, text);
  return pos;
}

TokenCounter* first4(int slot) { return gl_fg_gmake4_created[slot] ? g_floor4[slot] : nullptr; }
TokenCounter* end4(int slot) { return gl_fg_gmake4_created[slot] ? g_nd4[slot] : nullptr; }

void zero_counts(int slot) {
  for (TokenCounter* e = first4(slot); e && e < end4(slot); ++e) e->count = 0;
}

// Sorting moves whole entries, so a TokenCounter pointer taken before it may name another word
// afterwards. analyse keeps its pointers for one example only.
void sort_slot(int slot, int (*cmp)(const void*, const void*)) {
  if (!gl_fg_gmake4_created[slot]) return;
  std::sort(g_floor4[slot], g_nd4[slot],
            [cmp](const TokenCounter& a, const TokenCounter& b) { return cmp(&a, &b) < 0; });
}

bool in_slot(int slot, const char* text) { return find_in_set(slot, text) != nullptr; }

long count_in(int slot, const char* text) {
  const TokenCounter* e = find_in_set(slot, text);
  return e ? long(e->count) : 0;
}

// printf into a string of whatever length the text needs.
// The first `most` entries: "%s " below a count of 2, else "%s%d ".
std::string context_line(int slot, int most) {
  std::string line;
  int n = 0;
  for (TokenCounter* e = first4(slot); e && e < end4(slot) && n < most; ++e, ++n) {
    line += e->count < 2 ? strf("%s ", e->text) : strf("%s%u ", e->text, e->count);
  }
  // The carriage return replaces the last blank: big with count 3 and old with count 1 give "big3
  // old" and the line end.
  if (!line.empty()) line.back() = '\r';
  return line;
}

bool is_latin_word_byte(char c) { return ascii_latin.has(c) || c == '-'; }

// One line of the rendering statistics: the count digits in their colour,
// what follows the count blue when the count is not 0.
void tint_statistics_line(Pane pane, long at, const std::string& line, size_t count_at,
                          size_t count_len, long count) {
  // The later tints go over parts of the first, so the order matters. In "word 12 30.00%" count_at
  // is 5 and count_len 2; blue starts at 8, after the blank.
  tint(pane, at, at + long(line.size()), kNearBlack);
  tint(pane, at + long(count_at), at + long(count_at + count_len), kCountDigits);
  if (count != 0 && count_at + count_len + 1 < line.size())
    tint(pane, at + long(count_at + count_len + 1), at + long(line.size()), kBlue);
}

}  // namespace

// Counts at most two different entries per example, as analyse starts with fresh records. Matches
// A, A, B, C raise A and B by one each and return 1, 0, 2, 0. A count is thus a number of
// examples, not of occurrences.
int ExampleAnalysis::Recorded::record(TokenCounter* e) {
  if (!first) {
    first = e;
    ++e->count;
    return 1;
  }
  if (!second && e != first) {
    second = e;
    ++e->count;
    return 2;
  }
  return 0;
}

void ExampleAnalysis::prepare(const char* word) {
  for (int slot : kBigSlots) {
    MAX4[slot] = kBigCapacity;
    ResetGmake4(slot);
  }
  for (int slot : kSmallSlots) {
    MAX4[slot] = kSmallCapacity;
    ResetGmake4(slot);
  }
  make_G4_X(word, s::kRenderings, 0, 0, 1);
  make_G4_X(word, s::kWithoutGroup60, 0, 0, 0);
  make_G4_X(word, s::kRenderingsAmbiguous, 0, 0, 1);
  make_G4_X_Real_NotNot(word, s::kGroup62, 0, 0);
  make_G4_X_Real_NotNot(word, s::kGroup62Ambiguous, 0, 0);
  make_G4_X_Real_NotNot(word, s::kGroup61, 0, 1);
  make_G4_X_Real_NotNot(word, s::kGroup61Ambiguous, 0, 1);
  make_G4_X_Real_NotNot(word, s::kGroup60, 0, 2);
  // From here on the counts of these slots mean examples, so whatever building the sets left in
  // them must go. kGroup60 and kWithoutGroup60 serve only as membership tests and are left out.
  for (int slot : {s::kRenderings, s::kGroup62, s::kGroup61, s::kRenderingsAmbiguous,
                   s::kGroup61Ambiguous, s::kGroup62Ambiguous})
    zero_counts(slot);
  missing_ = seconds_ = 0;
}

// Must run before analyse for the same example: look_up calls a word ambiguous when kPairOthers
// holds it, and the orphans are accrued against kPairAll.
void ExampleAnalysis::pair_sets(const char* words, const char* word) {
  make_G4_X_from_array(words, s::kPairAll, nullptr, 0);
  make_G4_X_from_array(words, s::kPairOthers, word, 1);
}

void ExampleAnalysis::look_up(const char* w, long offset, long length, int set, int ambiguous_set,
                              Recorded& entries, Recorded& ambiguous, int span_list) {
  TokenCounter* e = check_in_G4_X(w, 0, set);
  if (!e) return;
  const bool is_ambiguous = in_slot(s::kPairOthers, e->text);
  // This comes before the fixed-word test, so a word of kSumBudaFixed06 can still raise an
  // ambiguous count although it is neither counted as a rendering nor coloured.
  if (is_ambiguous && !ambiguous.second)
    if (TokenCounter* a = find_in_set(ambiguous_set, e->text)) ambiguous.record(a);
  if (in_fixed(FixedList::kSumBudaFixed06, w)) return;
  if (entries.record(e) == 2 && set == s::kRenderings) ++seconds_;
  // Kind 2 starts with the word that brings the second ambiguous entry; spans recorded earlier in
  // the example keep kind 1.
  ExampleSpan span{offset, length, is_ambiguous ? (ambiguous.second ? 2 : 1) : 0, 0};
  if (set == s::kRenderings && in_slot(s::kGroup60, e->text) && !in_slot(s::kGroup62, e->text))
    span.sub = in_slot(s::kWithoutGroup60, e->text) ? 2 : 1;
  std::vector<ExampleSpan>& list = spans_[size_t(span_list)];
  // Beyond kMaxSpans a word is still counted but gets no colour.
  if (list.size() < kMaxSpans) list.push_back(span);
}

// Tries each run of Cyrillic letters and hyphens against three sets; only a match in kRenderings
// makes the example found. bulgarian must point into line, because span offsets are taken from the
// start of line.
bool ExampleAnalysis::analyse(const char* line, const char* bulgarian) {
  for (auto& l : spans_) l.clear();
  line_ = line;
  bulgarian_ = bulgarian;
  Recorded r5, r18, r16, r23, r17, r22;
  std::string w;
  const char* p = bulgarian;
  while (*p) {
    if (!ascii_cyrillic.has(*p) && *p != '-') {
      ++p;
      continue;
    }
    const char* b = p;
    while (*p && (ascii_cyrillic.has(*p) || *p == '-')) ++p;
    w.assign(b, size_t(p - b));
    const long offset = long(b - line), length = long(w.size());
    look_up(w.c_str(), offset, length, s::kRenderings, s::kRenderingsAmbiguous, r5, r18, 0);
    look_up(w.c_str(), offset, length, s::kGroup62, s::kGroup62Ambiguous, r16, r23, 2);
    look_up(w.c_str(), offset, length, s::kGroup61, s::kGroup61Ambiguous, r17, r22, 1);
  }
  const bool found = r5.first != nullptr;
  // The text of an example without a rendering is accrued in both orphan slots, that of the others
  // in kOrphansAll only.
  if (!found) {
    ++missing_;
    accrue_missing_bg_lemmas_from_string_to_G4(bulgarian, s::kOrphansGrey, s::kPairAll);
  }
  accrue_missing_bg_lemmas_from_string_to_G4(bulgarian, s::kOrphansAll, s::kPairAll);
  return found;
}

// Needs the spans analyse left for this same line. They are added to pane_offset as they are, so
// each byte has to take one pane position.
void ExampleAnalysis::colour_and_context(Pane pane, const ExampleLine& line, const char* word) {
  const long p = line.pane_offset;
  for (const ExampleSpan& sp : spans_[0]) {
    const long a = p + sp.offset, b = a + sp.length;
    if (sp.kind == 1) tint(pane, a, b, kOrange);
    else if (sp.kind == 2) tint(pane, a, b, kAmber);
    else if (sp.sub == 1) tint(pane, a, b, kDarkRed);
    else if (sp.sub == 2) {
      tint(pane, a, a + sp.length / 2, kDarkRed);
      tint(pane, a + sp.length / 2, b, kRed);
    } else {
      tint(pane, a, b, kRed);
    }
  }
  for (int list : {1, 2}) {
    for (const ExampleSpan& sp : spans_[size_t(list)]) {
      // Tints only the start (list 1) or the end (list 2) of a word, so the earlier colour stays
      // visible between. With 7 letters h is 3 and one letter keeps it, with 8 two do; with 1 or 2
      // letters h is 0.
      const long h = (sp.length + 1) / 2 - 1;
      const long a = p + sp.offset;
      const COLORREF c = sp.kind == 0 ? kViolet : kLightViolet;
      if (list == 1) tint(pane, a, a + h, c);
      else tint(pane, a + sp.length - h, a + sp.length, c);
    }
  }
  // Leaving here also keeps the line's neighbours out of the context slots, so at 0 the context
  // lists of the final report stay empty.
  if (gl_RTF_NEIGHBOR == 0) return;
  context_side(pane, line, word, true);
  context_side(pane, line, word, false);
}

// Walks outwards from the searched word on one side. The nearest three words feed the context
// slots while a single _ parts them, and up to gl_RTF_NEIGHBOR words are matched with the
// Bulgarian side.
void ExampleAnalysis::context_side(Pane pane, const ExampleLine& line, const char* word,
                                   bool right) {
  const char* en = line.english;
  const long len = long(std::strlen(en));
  const long occ_start = line.occurrence, occ_end = occ_start + long(std::strlen(word));
  const int n = gl_RTF_NEIGHBOR;
  int k = 0, tried = 0, matched = 0;
  bool unbroken = true;
  std::string first, w;
  long lower = 0;
  if (!right) {
    const char* us = std::strchr(en, '_');
    if (!us) return;
    // The first _ ends the source text and sentence numbers; the left walk stops there so that
    // these are not taken for words.
    lower = long(us - en) + 1;
  }
  long prev = right ? occ_end : occ_start;
  long i = right ? occ_end : occ_start - 1;
  while (right ? i < len : i >= lower) {
    if (!is_latin_word_byte(en[i])) {
      i += right ? 1 : -1;
      continue;
    }
    long b = i, e = i;
    if (right) {
      while (e < len && is_latin_word_byte(en[e])) ++e;
    } else {
      while (b > lower && is_latin_word_byte(en[b - 1])) --b;
      e = i + 1;
    }
    w.assign(en + b, size_t(e - b));
    ++k;
    // In 001.002_old_big_dog with dog searched, big has e = 15 and prev = 16, so it goes to
    // kLeft1. Then old has e = 11 and prev = 12: it goes to kLeft23, and old_big to kLeftPair.
    // Punctuation between two words breaks the chain for all words further out.
    const bool chained = right ? (b == prev + 1 && en[prev] == '_') : (e == prev - 1 && en[e] == '_');
    if (chained && k == 1) {
      PutInG4(right ? s::kRight1 : s::kLeft1, w.c_str());
      first = w;
    } else if (chained && (k == 2 || k == 3) && unbroken) {
      PutInG4(right ? s::kRight23 : s::kLeft23, w.c_str());
      if (k == 2) {
        const std::string pair = right ? first + "_" + w : w + "_" + first;
        PutInG4(right ? s::kRightPair : s::kLeftPair, pair.c_str());
      }
    }
    if (!chained) unbroken = false;
    // Limits the tries per side: with n = 1 at most 3 words are tried, with n = 2 at most 6, and
    // for larger n only the matches are limited. Words of kFixed07 use up no try.
    if (matched < n && (n != 1 || tried <= 2) && (n != 2 || tried <= 5) &&
        !in_fixed(FixedList::kFixed07, w.c_str())) {
      ++tried;
      make_G4_X(w.c_str(), s::kNeighbour, 0, 0, 1);
      zero_counts(s::kNeighbour);
      const int hit = color_cyrillic_from_array(pane, bulgarian_, line.text, line.pane_offset,
                                                s::kNeighbour, right ? 1 : 0);
      const long at = line.pane_offset + line.label_length + b;
      const COLORREF c = right ? kGreen : kDarkGreen;
      if (hit) {
        ++matched;
        ColorRangeOn(pane, at, at + long(w.size()), platform::CFM_COLOR | platform::CFM_BOLD, c, 0);
      } else {
        ColorRangeOn(pane, at, at + 1, platform::CFM_COLOR | platform::CFM_BOLD, c, 0);
      }
    }
    prev = right ? e : b;
    i = right ? e : b - 1;
  }
}

namespace {

// The orphan words of the examples (all, and those of the grey citations
// alone), each list a line of "word count" items.
std::array<std::string, 2> orphan_lines(const char* word, long hits0, long missing) {
  std::array<std::string, 2> orphans;
  const int orphan_slots[2] = {s::kOrphansAll, s::kOrphansGrey};
  for (int li = 0; li < 2; ++li) {
    std::string budget;
    for (TokenCounter* e = first4(orphan_slots[li]); e && e < end4(orphan_slots[li]); ++e) {
      if (in_fixed(FixedList::kFixed08, e->text) || in_fixed(FixedList::kFixed06b, e->text))
        continue;
      // A word of kFixed06a needs a count above the limit's eleventh: with gl_RTF_TOTAL_LIMIT at
      // 100 the integer division gives 9, so it takes 10. Other words pass with any count.
      if (!(long(e->count) > long(gl_RTF_TOTAL_LIMIT) / 11 ||
            !in_fixed(FixedList::kFixed06a, e->text)))
        continue;
      // budget only measures the list, which ends once budget is longer than 179 bytes. The test
      // comes before an item is added, so the last item may go past that length.
      if (budget.empty()) {
        const double found = hits0 ? double(hits0 - missing) * 100.0 / double(hits0) : 0.0;
        const double share = missing ? double(e->count) * 100.0 / double(missing) : 0.0;
        budget = strf("%s%03i_%s  %d(%.0f)(%.0f)", li == 0 ? "" : "!", int(e->count), word,
                      int(hits0), found, share);
      }
      if (budget.size() > 179) break;
      const char* mark = in_slot(s::kGroup61, e->text) ? "-" : "";
      budget += strf(" %s%s%u", mark, e->text, e->count);
      orphans[size_t(li)] += strf("%s%s%u ", mark, e->text, e->count);
    }
  }
  return orphans;
}

// The statistics pane: the summary, the renderings with their shares, the
// other examples, then the negative groups' renderings.
void statistics(Pane stats, long total_hits, long seconds, long missing) {
  // An example with two renderings adds 2 to renderings and 1 to seconds. Of 10 examples, 7 with
  // one rendering, 2 with two and 1 without give 11 and 2, so the head reads "9 (11-2)/10 90.00%,
  // missing:1".
  long renderings = 0;
  for (TokenCounter* e = first4(s::kRenderings); e && e < end4(s::kRenderings); ++e)
    renderings += long(e->count);
  const double o = double(total_hits);
  std::string head = strf("%d (%d-%d)/%d %.2f%%, missing:%d", int(renderings - seconds),
                          int(renderings), int(seconds), int(total_hits),
                          total_hits ? double(renderings - seconds) * 100.0 / o : 0.0,
                          int(missing));
  long at = append(stats, head, 2);
  tint(stats, at, at + long(head.size()), kBlue);
  sort_slot(s::kRenderings, cmp_g_strcasecmp_ct_nm);
  for (TokenCounter* e = first4(s::kRenderings); e && e < end4(s::kRenderings); ++e) {
    if (in_fixed(FixedList::kSumBudaFixed06, e->text)) continue;
    const bool g60 = in_slot(s::kGroup60, e->text), g21 = in_slot(s::kWithoutGroup60, e->text);
    // A word in kGroup60 alone gets + in front, one that kWithoutGroup60 holds too gets ~ behind.
    // With 12 of 40 hits such a line reads "word~ 12 30.00%".
    const char* m = g60 && !g21 ? "+" : g60 && g21 ? "~" : "";
    const double share = total_hits ? double(e->count) * 100.0 / o : 0.0;
    const long n = count_in(s::kRenderingsAmbiguous, e->text);
    const std::string lead = *m == '+' ? std::string(m) + e->text : std::string(e->text) + m;
    std::string line = strf("%s %u %.2f%%", lead.c_str(), e->count, share);
    if (n != 0) line += strf(" (%d)", int(n));
    at = append(stats, line, 1);
    tint_statistics_line(stats, at, line, lead.size() + 1, std::to_string(e->count).size(),
                         long(e->count));
  }
  const std::string other =
      strf("other: %d %.2f%%", int(missing), total_hits ? double(missing) * 100.0 / o : 0.0);
  at = append(stats, other, 2);
  tint(stats, at, at + long(other.size()), kNearBlack);
  tint(stats, at + 7, at + 7 + long(std::to_string(missing).size()), kRed);
  // Puts the slot in cmp_g_strcasecmp_nm_ct2 order before the loop below looks words up in it
  // through find_in_set.
  sort_slot(s::kRenderings, cmp_g_strcasecmp_nm_ct2);
  for (int slot : {s::kGroup62, s::kGroup61}) {
    sort_slot(slot, cmp_g_strcasecmp_ct_nm);
    const char* mark = slot == s::kGroup62 ? "`" : "-";
    const int amb = slot == s::kGroup62 ? s::kGroup62Ambiguous : s::kGroup61Ambiguous;
    for (TokenCounter* e = first4(slot); e && e < end4(slot); ++e) {
      if (in_slot(s::kRenderings, e->text) || in_fixed(FixedList::kSumBudaFixed06, e->text))
        continue;
      const long n = count_in(amb, e->text);
      std::string line = n ? strf("%s%s %u (%d)", mark, e->text, e->count, int(n))
                           : strf("%s%s %u", mark, e->text, e->count);
      at = append(stats, line, 1);
      tint_statistics_line(stats, at, line, std::strlen(mark) + std::strlen(e->text) + 1,
                           std::to_string(e->count).size(), long(e->count));
    }
    sort_slot(slot, cmp_g_strcasecmp_nm_ct2);
  }
}

// The context words in the result pane: the nearest neighbours at its top,
// every context list at its end.
void context_block(Pane result, Pane stats, long hits0) {
  // Text put in at the top shifts everything below, so this may run only after the last example is
  // coloured. insert_pos moves on by each line, which puts the kRight1 line under the kLeft1 line.
  long insert_pos = 0;
  for (int slot : {s::kLeft1, s::kRight1}) {
    const std::string line = context_line(slot, 16);
    if (line.empty()) continue;
    insert_at(result, insert_pos, line);
    tint(result, insert_pos, insert_pos + long(line.size()),
         slot == s::kLeft1 ? kDarkBlue : kLightBlue);
    insert_pos += long(line.size());
  }
  if (stats != result) append(result, "", 1);
  if (hits0 >= 1) {
    const std::string title =
        "Context words - one left/right, 2nd+3rd count left/right, two left/right:\r";
    const long at = insert_at_end(result, title);
    tint(result, at, at + long(title.size()), kGrey);
  }
  // One colour per slot, picked by slot - kLeft1, so the six slots from kLeft1 to kRightPair must
  // stay consecutive and in this order.
  const COLORREF context_colours[] = {kDarkBlue, kLightBlue, kDarkGreen, kGreen,
                                      RGB(127, 42, 255), kViolet};
  for (int slot = s::kLeft1; slot <= s::kRightPair; ++slot) {
    const std::string line = context_line(slot, slot <= s::kRight23 ? 20 : 16);
    if (line.empty()) continue;
    const long at = insert_at_end(result, line);
    tint(result, at, at + long(line.size()), context_colours[slot - s::kLeft1]);
  }
}

// The orphan words at the end of the result pane and of the second pane.
void orphan_block(Pane result, Pane second, std::array<std::string, 2>& orphans) {
  if (orphans[0].empty() && orphans[1].empty()) return;
  for (std::string& l : orphans)
    if (!l.empty()) l.back() = '\r';
  for (Pane pane : {result, second}) {
    if (!pane) continue;
    const std::string title = "\r---Orphan bg words (in all and in the gray citations only):\r";
    long at = insert_at_end(pane, title);
    tint(pane, at, at + long(title.size()), kGrey);
    if (!orphans[0].empty()) {
      at = insert_at_end(pane, orphans[0]);
      tint(pane, at, at + long(orphans[0].size()), kDarkBlue);
    }
    if (!orphans[1].empty()) {
      at = insert_at_end(pane, orphans[1]);
      tint(pane, at, at + long(orphans[1].size()), kLightBlue);
      if (pane == second) platform::ex_set_sel(pane, at, at);
    }
  }
}

}  // namespace

void ExampleAnalysis::final_report(const char* word, const std::vector<long>& hits, Pane result,
                                   Pane stats, Pane second) {
  // The slots filled word by word during the scan are finished before orphan_lines and
  // context_line walk them.
  FinishGmakeCase4(s::kOrphansAll);
  FinishGmakeCase4(s::kOrphansGrey);
  const long hits0 = hits.empty() ? 0 : hits[0];
  std::array<std::string, 2> orphans = orphan_lines(word, hits0, missing_);
  for (int slot = s::kLeft1; slot <= s::kRightPair; ++slot) FinishGmakeCase4(slot);
  long total_hits = 0;
  for (long h : hits) total_hits += h;
  statistics(stats, total_hits, seconds_, missing_);
  context_block(result, stats, hits0);
  orphan_block(result, second, orphans);
}

}  // namespace wb
