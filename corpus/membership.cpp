/*
 * Looks Bulgarian words up in the G4 sets and runs two text scans on top of that lookup.
 * find_in_set is the plain search within one set's bounds; check_in_G4_X repeats it with one
 * reading of the word after another and stops at the first hit. Both scans split their text with
 * for_each_cyrillic_word. The colouring scan accepts a word through check_in_G4_X, while the
 * collecting scan compares lemmas through find_in_set and writes to the target set only after
 * every lemma of the word has been checked.
 */
#include "corpus/membership.h"

#include <cstring>
#include <string>

#include "base/live_settings.h"
#include "base/pane_helpers.h"
#include "corpus/fixed_words.h"
#include "corpus/translation_forms.h"
#include "foundation/char_classes.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_agreement.h"
#include "morphology/queries_compare.h"
#include "morphology/queries_core.h"
#include "morphology/queries_lemmas.h"
#include "text/cp1251.h"

namespace wb {

namespace {

constexpr int kWorkBuf = 128;
constexpr platform::COLORREF kForwardGreen = 0x00C000;
constexpr platform::COLORREF kBackwardGreen = 0x006800;

bool is_word_byte(char c) { return ascii_cyrillic.has(c) || c == '-'; }

// Keeps a run made only of hyphens, such as a dash typed as "--", from being visited as a word.
bool has_letter(const char* b, const char* e) {
  for (; b < e; ++b)
    if (ascii_cyrillic.has(*b)) return true;
  return false;
}

// Calls visit(begin, end) for every run of Cyrillic letters and hyphens
// that holds a letter.
template <class Visit>
void for_each_cyrillic_word(const char* text, Visit&& visit) {
  const char* p = text;
  while (*p) {
    if (!is_word_byte(*p)) {
      ++p;
      continue;
    }
    const char* b = p;
    while (*p && is_word_byte(*p)) ++p;
    if (has_letter(b, p)) visit(b, p);
  }
}

// Scans in set order, so the first fitting entry wins, not the longest. An entry of exactly 3
// bytes also matches a longer word that starts with it; entries of other lengths must themselves
// begin with the whole word.
TokenCounter* prefix_match(const char* word, int slot) {
  const size_t n = std::strlen(word);
  for (TokenCounter* e = g_floor4[slot]; e < g_nd4[slot]; ++e) {
    if (!e->text || !*e->text) continue;
    if (cp1251::icmp_n(e->text, word, n) == 0 && std::strlen(e->text) >= n) return e;
    if (std::strlen(e->text) == 3 && n >= 3 && cp1251::icmp_n(e->text, word, 3) == 0) return e;
  }
  return nullptr;
}

}  // namespace

TokenCounter* find_in_set(int slot, const char* text) {
  if (slot < 0 || slot >= kGmake4Slots || !gl_fg_gmake4_created[slot] || !text) return nullptr;
  return find_case_in_g(g_floor4[slot], g_nd4[slot], text);
}

TokenCounter* check_in_G4_X(const char* word, uint8_t prefix, int slot) {
  if (!word || !*word) return nullptr;
  if (slot < 0 || slot >= kGmake4Slots || !gl_fg_gmake4_created[slot]) return nullptr;
  if (prefix && std::strlen(word) > 2) {
    if (TokenCounter* e = prefix_match(word, slot)) return e;
  }
  if (TokenCounter* e = find_in_set(slot, word)) return e;
  if (const FixedPair* f = find_fixed(FixedPairs::kForcedBg, word)) {
    if (TokenCounter* e = find_in_set(slot, std::string(f->value).c_str())) return e;
  }
  char lemma[kWorkBuf], form[kWorkBuf];
  // Noun: the text its builder stored.
  const int noun = TypeHasAscii(word, ascii_noun);
  if (noun != -1) {
    GetBgLemma(word, noun, lemma);
    AgreementInfo info;
    // The loose setting accepts the lemma for whatever form the word has. The strict one looks for
    // a single text: form 3 for gender 0 with suf 4, form 2 for gender 1 or 2 with suf 3,
    // otherwise the lemma. A miss falls through to the other readings.
    if (!gl_CORPUS_STRICT_NOUN) {
      if (TokenCounter* e = find_in_set(slot, lemma)) return e;
    } else if (GetNounInfo(&info, noun, word)) {
      const bool masc = info.gender == 0;
      const bool fem_neu = info.gender == 1 || info.gender == 2;
      const char* wanted = lemma;
      if (masc && info.suf == 4) {
        GetBgForm(lemma, noun, 3, form);
        wanted = form;
      } else if (fem_neu && info.suf == 3) {
        GetBgForm(lemma, noun, 2, form);
        wanted = form;
      }
      if (TokenCounter* e = find_in_set(slot, wanted)) return e;
    }
  }
  // Adjective, then adverb, of the word without its comparative prefix.
  const char* s = strip_comparative(word);
  const int adj = TypeHasAscii(s, ascii_adj);
  if (adj != -1) {
    // This one word is searched as it stands, because its adjective lemma would be a different
    // text to look for.
    if (cp1251::icmp(s, "ми"_cp.data()) == 0) {
      if (TokenCounter* e = find_in_set(slot, s)) return e;
    } else {
      GetBgLemma(s, adj, lemma);
      if (TokenCounter* e = find_in_set(slot, lemma)) return e;
    }
  }
  if (TypeHas(s, kTypeAdverb188)) {
    if (TokenCounter* e = find_in_set(slot, s)) return e;
  }
  for (const TypeFlagTable* table : {&ascii_verb_az, &ascii_verb_da}) {
    const int t = TypeHasAscii(word, *table);
    if (t == -1) continue;
    GetBgLemma(word, t, lemma);
    if (TokenCounter* e = find_in_set(slot, lemma)) return e;
  }
  if (GetBgLemma(word, -1, lemma) != -1) {
    if (TokenCounter* e = find_in_set(slot, lemma)) return e;
  }
  return nullptr;
}

int color_cyrillic_from_array(Pane pane, const char* text, const char* buffer_start, long offset,
                              int slot, uint8_t forward) {
  if (gl_RTF_NEIGHBOR == 0 || !text) return 0;
  int result = 0;
  std::string w;
  for_each_cyrillic_word(text, [&](const char* b, const char* e) {
    w.assign(b, size_t(e - b));
    if (!check_in_G4_X(w.c_str(), 0, slot) || in_fixed(FixedList::kSumBudaFixed06, w.c_str()))
      return;
    // With offset 500 and a 4-byte word 20 bytes into the buffer, the word covers 520 to 524.
    // Forward colours 521 to 524 and underlines 520 to 521; backward colours 520 to 523 and
    // underlines 523 to 524. A one-letter word takes both marks on the same letter, since the
    // shortened colour range would be empty.
    const long start = offset + long(b - buffer_start);
    const long end = start + long(w.size());
    const bool one = w.size() == 1;
    if (forward) {
      ColorRangeOn(pane, one ? start : start + 1, end, platform::CFM_COLOR, kForwardGreen, 0);
      ColorRangeOn(pane, start, start + 1, platform::CFM_UNDERLINE, 0, platform::CFE_UNDERLINE);
    } else {
      ColorRangeOn(pane, start, one ? end : end - 1, platform::CFM_COLOR, kBackwardGreen, 0);
      ColorRangeOn(pane, end - 1, end, platform::CFM_UNDERLINE, 0, platform::CFE_UNDERLINE);
    }
    result = 1;
  });
  return result;
}

void accrue_missing_bg_lemmas_from_string_to_G4(const char* text, int target, int reference) {
  if (!text) return;
  std::string w;
  for_each_cyrillic_word(text, [&](const char* b, const char* e) {
    w.assign(b, size_t(e - b));
    const char* base = po_nai(w.c_str());
    // The lemmas below come from `base` alone, so a word that po_nai shortened is first looked up
    // whole.
    if (base != w.c_str() && find_in_set(reference, w.c_str())) return;
    LemmaSlot lemmas[6];
    // The cap keeps the loops inside the array should the returned count exceed its size.
    const int n = std::min(GetLemmasAll(base, lemmas, 6), 6);
    if (n <= 0) return;
    for (int i = 0; i < n; ++i)
      if (in_fixed(FixedList::kSumBudaFixed06, lemmas[i])) return;
    std::string preferred;
    for (int i = 0; i < n; ++i) {
      // One lemma found in the reference set is enough to drop the word, even when its other
      // lemmas are absent.
      if (find_in_set(reference, lemmas[i])) return;
      if (n >= 2)
        if (const FixedPair* p = find_fixed(FixedPairs::kPreferredLemma, lemmas[i]))
          preferred.assign(p->value);
    }
    // A preferred lemma counts only if it is among the word's own lemmas; otherwise the first
    // lemma is added.
    if (n >= 2 && !preferred.empty()) {
      for (int i = 0; i < n; ++i)
        if (cp1251::icmp(preferred.c_str(), lemmas[i]) == 0) {
          PutInG4(target, preferred.c_str());
          return;
        }
    }
    PutInG4(target, lemmas[0]);
  });
}

}  // namespace wb
