/*
 * Strips, measures and checks hyphenated "най-" and "по-" prefixes, counting bytes of Windows-1251
 * text, where each Cyrillic letter is one byte. The checked functions count leading "най-" first,
 * try a single "по-" only when there is none, and pass what follows to proper_comparative_rest.
 * That test and the b_ list look-ups decide between a length or rank and a refusal code.
 */
#include "morphology/queries_compare.h"

#include <cstring>

#include "foundation/list_store.h"
#include "foundation/rank_lookup.h"
#include "text/cp1251.h"
#include "morphology/queries_core.h"
#include "morphology/queries_verb.h"

namespace wb {

namespace {

bool either(char c, char lower) { return c == lower || c == cp1251::to_upper(lower); }

const char kN = "н"_cp[0], kA = "а"_cp[0], kJ = "й"_cp[0], kP = "п"_cp[0], kO = "о"_cp[0];

// "най-" at w; `strict` takes а and й in lower case only.
bool nai_at(const char* w, bool strict) {
  if (!either(w[0], kN)) return false;
  if (strict ? w[1] != kA : !either(w[1], kA)) return false;
  if (strict ? w[2] != kJ : !either(w[2], kJ)) return false;
  return w[3] == '-';
}
bool po_at(const char* w) { return either(w[0], kP) && either(w[1], kO) && w[2] == '-'; }

// Leading "най-" prefixes, each while the text from it is longer than 5.
int count_nai(const char* w) {
  // "най-най-добър" gives 2: its lengths of 13 and then 9 exceed 5, and "добър" no longer matches.
  int n = 0;
  while (std::strlen(w) > 5 && nai_at(w, false)) ++n, w += 4;
  return n;
}

bool in_b(int row, const char* key) { return find_in_b(row, key) != nullptr; }

}  // namespace

bool proper_comparative_rest(const char* r) {
  // TypeHasAscii answers with a type id, for which 0 is a hit, so it is compared with -1; the
  // other tests answer 0 for no.
  return TypeHasAscii(r, ascii_adj) != -1 || TypeHas(r, kTypeAdverb188) || TypeVerbANAT(r) ||
         TypeHas(r, 207);
}

const char* po_nai(const char* word) {
  size_t len = std::strlen(word);
  if (len > 5 && nai_at(word, true)) return word + 4;
  if (len > 4 && po_at(word)) return word + 3;
  return word;
}

int nai_ct(const char* word) { return 4 * count_nai(word); }

int po_ct(const char* word) {
  int n = 0;
  while (std::strlen(word) > 4 && po_at(word)) ++n, word += 3;
  return 3 * n;
}

int po_once_ct(const char* word) { return std::strlen(word) >= 5 && po_at(word) ? 3 : 0; }

int nai_many_po_once(const char* word) {
  int n = nai_ct(word);
  return n > 0 ? n : po_once_ct(word);
}

int nai_many_po_once_WITH_CHECKS(const char* word) {
  int n = count_nai(word);
  if (n >= 1) return proper_comparative_rest(word + 4 * n) ? 4 * n : 0;
  if (std::strlen(word) < 5 || !po_at(word)) return -1;
  const char* rest = word + 3;
  if (in_b(morph_list::b_bulgarian_po_nai, rest)) return 0;
  return proper_comparative_rest(rest) ? 3 : 0;
}

int nai_many_po_once_CONCAT(const char* word) {
  char joined[64];
  int n = count_nai(word);
  if (n >= 1) {
    const char* rest = word + 4 * n;
    // Only one prefix is put back, without its hyphen, so "най-най-добър" is looked up as
    // "найдобър".
    std::string j = std::string("най"_cp).append(rest);
    copy_cut(j, joined, sizeof joined);
    if (!in_b(morph_list::b_bulgarian, joined)) return -2;
    return proper_comparative_rest(rest) ? rank5000Int(joined) : -2;
  }
  if (std::strlen(word) < 5 || !po_at(word)) return -3;
  const char* rest = word + 3;
  std::string j = std::string("по"_cp).append(rest);
  copy_cut(j, joined, sizeof joined);
  // Each list has its own key: the joined word, the bare rest, and the word with its hyphen.
  if (!in_b(morph_list::b_bulgarian, joined) || in_b(morph_list::b_bulgarian_po_nai, rest) ||
      in_b(morph_list::b_bulgarian_risk, word))
    return -2;
  return proper_comparative_rest(rest) ? rank5000Int(joined) : -2;
}

}  // namespace wb
