/*
 * Answers whether a word's stress or spoken ending is open to doubt. Most of the tests build the
 * stressed form of the word, pass it to reduction and look for kReductionUndecidable;
 * is_stress_reduction2 also accepts a word that already carries marks and takes its spelling from
 * expand_stress, the word itself or the form dictionary. Membership in the b_S3 lists and a few
 * fixed words then adds to that answer or overrides it. The functions share no state of their own.
 */
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "foundation/list_store.h"
#include "text/cp1251.h"
#include "stress/inflected_stress.h"
#include "stress/spoken_spelling.h"
#include "stress/stress_marks.h"
#include "stress/stress_sets.h"
#include "stress/verb_stress.h"
#include "text/one_of.h"

namespace wb {

namespace {

bool in_list(int row, const std::string& word) { return find_in_b(row, word.c_str()) != nullptr; }

using cp1251::one_of;

// Forms whose spoken ending always counts as undecidable.
bool always_undecidable(std::string_view word) {
  return one_of(word, {"дела"_cp, "кума"_cp, "сера"_cp, "ора"_cp, "окова"_cp, "намаля"_cp,
                       "раззвъня"_cp, "прозвъня"_cp, "назвъня"_cp, "отзвъня"_cp, "намълча"_cp,
                       "побдя"_cp, "прекова"_cp});
}

// The spoken-spelling result of a stressed spelling read alone.
int reduce_alone(const std::string& stressed) {
  // A copy is handed over, so the caller's spelling stays as it was and only the result code comes
  // back.
  std::string s = stressed;
  return reduction("", "", s);
}

// 1 when the stressed form of the word has a mark and an undecidable
// spoken ending.
bool undecidable_ending(const char* word) {
  char form[kStressWordSize] = "";
  // An unknown word (-1) and a form without a grave mark both count as decided, so reduction is
  // not asked about a spelling with no stress.
  if (get_stress_from_nonlemma(word, form) == -1 || !std::strchr(form, kGrave)) return false;
  return reduce_alone(form) == kReductionUndecidable;
}

// The length test must come first: the sizes are unsigned, and the subtraction would wrap for a
// word shorter than the tail.
bool ends_with(std::string_view w, std::string_view tail) {
  return w.size() >= tail.size() && cp1251::icmp(w.substr(w.size() - tail.size()), tail) == 0;
}

}  // namespace

int is_stress_movable(const char* word) {
  if (!word || !*word) return 0;
  std::string w = word;
  bool variable = in_list(stress_list::b_S3_bulk, w) || in_list(stress_list::b_S3_manual, w);
  // The lists are asked first, so the stressed form is built only for a word that neither list
  // holds.
  if (!variable && !undecidable_ending(word)) return 0;
  // The skip list has the last word: it cancels a list match as well as an undecidable ending.
  return in_list(stress_list::b_S3_skip, w) ? 0 : 1;
}

int is_stress_reduction(const char* word) {
  return word && *word && undecidable_ending(word) ? 1 : 0;
}

int is_stress_reduction_ONLY(const char* word) {
  if (!word || !*word) return 0;
  if (in_list(stress_list::b_S3_bulk, word) || one_of(word, {"окова"_cp, "ора"_cp, "намаля"_cp}))
    return 0;
  return is_stress_reduction(word);
}

int is_stress_reduction2(const char* word) {
  if (!word || !*word) return 0;
  std::string_view W = word;
  std::string E = expand_stress(word);
  // A half-marked word that does not expand is tried again in its full spelling. Dropping the mark
  // from п'от would give пот, so its three capitalisations are mapped to под by hand.
  if (E.empty() && is_in_fixed_drop_stress(word)) {
    std::string plain;
    if (W == "п'от"_cp) plain = "под"_cp;
    else if (W == "П'от"_cp) plain = "Под"_cp;
    else if (W == "П'ОТ"_cp) plain = "ПОД"_cp;
    else
      for (char c : W)
        if (c != kHalfMark) plain += c;
    E = expand_stress(plain.c_str());
  }
  size_t L = W.size();
  // The two-letter endings need a longer word: three-letter бят gives 0, while three-letter бат
  // goes on. The bare vowels have no minimum.
  bool reducible = (L > 3 && ends_with(W, "ят"_cp)) || (L > 2 && ends_with(W, "ат"_cp)) ||
                   ends_with(W, "я"_cp) || ends_with(W, "а"_cp);
  if (!reducible) return 0;
  std::string S;
  if (!E.empty()) {
    // A single variant is taken as it is: it carries the list's mark, which
    // the word may lack.
    size_t bar = E.rfind('|');
    // With several variants the last one is used, starting two characters after the bar: in "x| y"
    // the bar is at 1 and the variant at 3. The min keeps substr from throwing when the bar is the
    // final character.
    S = bar == std::string::npos ? E : E.substr(std::min(E.size(), bar + 2));
  } else if (W.find(kGrave) != std::string_view::npos) {
    S = W;
  } else {
    char form[kStressWordSize] = "";
    // An unknown word leaves S empty; the fixed word list below can still make the result 2.
    if (get_stress_from_nonlemma(word, form) != -1) S = form;
  }
  if (S.size() >= kStressWordSize) S.resize(kStressWordSize - 1);
  int r = reduce_alone(S);
  // The fixed list outranks reduction, so a listed word gives 2 even where reduction reports a
  // decided rule. The grave is removed first because the list holds plain spellings.
  if (r == kReductionUndecidable || always_undecidable(without_grave(W))) return 2;
  return r == kReductionReduced ? 1 : 0;
}

int is_stress_reduction_THREE(const char* word) {
  // Null and empty words already give 0 here, so the code below has a real word to strip.
  if (is_stress_reduction2(word) != 2) return 0;
  std::string plain = without_grave(word);
  if (in_list(stress_list::b_S3_bulk, plain)) return 1;
  return one_of(plain, {"дела"_cp, "кума"_cp, "сера"_cp, "ора"_cp, "окова"_cp, "намаля"_cp}) ? 1
                                                                                           : 0;
}

}  // namespace wb
