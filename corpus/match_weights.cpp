/*
 * Two independent weightings of a Bulgarian word. One sums how often the word's inflected forms
 * occur in G4 set 1 and divides by gl_bg_text_token_ct, so both must describe the same text before
 * it is called. The other needs no text and works from the number stored in b_bulgarian. Each
 * turns its figure into a weight by taking the first matching row of an ordered table.
 */
#include "corpus/match_weights.h"

#include <cstdlib>

#include "corpus/fixed_words.h"
#include "corpus/membership.h"
#include "foundation/char_classes.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_core.h"

namespace wb {

long gl_bg_text_token_ct = 0;

namespace {

constexpr int kTextWords = 1;  // G4 set of the Bulgarian text's words

long count_in_text(const char* form) {
  const TokenCounter* e = find_in_set(kTextWords, form);
  return e ? long(e->count) : 0;
}

struct WeightRow {
  double above;  // r must exceed this (the last row has none)
  double once, few, many;
};
// Rows run from frequent to rare, and the first one exceeded wins. Two hits in 1000 tokens give r
// = 0.002, which fails 1/300 but passes 0.0008, so the weight is 0.8.
constexpr WeightRow kWeights[] = {
    {1.0 / 300, 1.0, 0.6, 0.1},   {0.0008, 1.1, 0.8, 0.3},  {1.0 / 3000, 1.2, 0.9, 0.6},
    {0.00016, 1.5, 1.0, 1.0},     {0.00008, 1.7, 1.4, 1.4}, {0.00004, 1.8, 1.6, 1.6},
    {0.00002, 1.9, 1.8, 1.8},     {-1.0, 2.0, 1.9, 1.9},
};

struct AltRow {
  long upto;
  double weight;
};
constexpr AltRow kAltWeights[] = {{0, 0.1},    {7, 0.3},    {30, 0.6},   {4099, 1.0},
                                  {4646, 1.4}, {4899, 1.8}, {4973, 2.2}, {4989, 2.6},
                                  {4997, 3.0}, {4998, 3.2}, {4999, 3.4}};

}  // namespace

double increase_match(const char* word) {
  char lemma[128], form[128];
  const int t = GetBgLemma(word, -1, lemma);
  long n = 0;
  if (t == -1) {
    n = count_in_text(word);
  } else {
    for (int f = 0; f < fixed_suff_ct(t); ++f) {
      if (ending_is_none(t, f)) continue;
      const int flag = ending_flag(t, f);
      if (flag == 1 || flag == 2) continue;
      GetBgForm(lemma, t, f, form);
      n += count_in_text(form);
    }
  }
  if (gl_bg_text_token_ct <= 0) return 0.1;
  const double r = double(n) / double(gl_bg_text_token_ct);
  for (const WeightRow& row : kWeights) {
    if (row.above >= 0 && !(r > row.above)) continue;
    // No hit at all (n = 0) lands in the last row's `many`, giving 1.9.
    return n == 1 ? row.once : (n == 2 || n == 3) ? row.few : row.many;
  }
  return 1.9;
}

double increase_match_alt(const char* word) {
  const WordPair* e = find_in_b(list_tables::b_list_row("b_bulgarian"), word);
  if (!e) return ascii_upper.has(word[0]) ? 1.5 : 2.5;
  if (!e->value) return 3.5;
  if (in_fixed(FixedList::kFixed01, word)) return 0.3;
  if (in_fixed(FixedList::kFixed02, word)) return 0.6;
  if (in_fixed(FixedList::kFixed04, word)) return 0.5;
  long v = 0;
  // The bound on v stops long digit strings before they can overflow.
  for (const char* p = e->value; *p >= '0' && *p <= '9' && v < 1000000; ++p) v = v * 10 + (*p - '0');
  for (const AltRow& row : kAltWeights)
    if (v <= row.upto) return row.weight;
  return 3.4;  // beyond the list's top rank: as rare as the rarest
}

}  // namespace wb
