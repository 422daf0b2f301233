/*
 * Answers two kinds of question about a Bulgarian word: whether it is used to address someone, and
 * which genders and numbers its noun readings offer. The address tests go from curated lists
 * through the word's inflection type and form index to single fixed words, and the first test that
 * applies decides. The noun tests share one path: noun_readings collects the readings with gender
 * and number, and each test then asks a small question of that result. Nothing is kept between
 * calls, so the tests may be called in any order.
 */
#include "morphology/address_forms.h"

#include <cstdint>
#include <iterator>

#include "foundation/list_store.h"
#include "text/cp1251.h"
#include "morphology/queries_agreement.h"
#include "morphology/queries_core.h"
#include "morphology/queries_lemmas.h"

namespace wb {

namespace {

// Masculine noun types whose form index 6 is the vocative: the 41 classes
// of the address check, and 10, 17, 32b, 35b and 38c, whose vocatives
// (брате, колего, чорбаджийо, зетьо, човече) address someone just as well.
constexpr int kMasculineVocativeTypes[] = {
    1,  2,  4,  12, 19, 20, 23, 24, 26, 28, 29, 31, 34, 35, 39, 40, 42, 45, 48, 52, 54,
    57, 58, 60, 61, 62, 63, 64, 70, 73, 76, 78, 80, 81, 83, 85, 86, 93, 94, 97, 98,
    36, 51, 79, 87, 95,
};
static_assert(std::size(kMasculineVocativeTypes) == 46);
constexpr int kMasculineVocative = 6;
// Feminine noun types whose form index 4 is the vocative.
constexpr int kFeminineVocativeTypes[] = {104, 105, 115, 120, 121};
constexpr int kFeminineVocative = 4;
constexpr int kAddressFormType = 494;  // 306
constexpr int kPluraliaTantum31b = 74;

constexpr const char* kFixedAddressWords[] = {
    "миличка"_cp.data(), "миличък"_cp.data(),  "миличко"_cp.data(),      "мила"_cp.data(),
    "мили"_cp.data(),    "мило"_cp.data(),     "скъпа"_cp.data(),        "скъпи"_cp.data(),
    "ск`ъпи"_cp.data(),  "драга"_cp.data(),    "драги"_cp.data(),        "братле"_cp.data(),
    "господин"_cp.data(), "бебчо"_cp.data(),   "глупчо"_cp.data(),       "захарче"_cp.data(),
    "дами"_cp.data(),    "уважаеми"_cp.data(), "уважаема"_cp.data(),     "многоуважаеми"_cp.data(),
    "многоуважаема"_cp.data(), "везире"_cp.data(), "везирю"_cp.data(),   "сладурче"_cp.data(),
};
static_assert(sizeof(kFixedAddressWords) / sizeof(kFixedAddressWords[0]) == 24);

template <size_t N>
bool has_any_type(const char* word, const int (&types)[N]) {
  for (int t : types)
    if (TypeHas(word, t)) return true;
  return false;
}

// Null and "" count alike as no word, so the lookups below get at least one character.
bool empty(const char* word) { return !word || !*word; }

}  // namespace

// The order matters: the curated list wins over the type rules, and a word that has one of the
// vocative types is settled by its form index alone. With a masculine type, index 6 gives 1 and
// index 0 gives 0, without trying the feminine types or the last two tests.
int is_obrasht(const char* word) {
  if (empty(word)) return 0;
  if (find_in_b(kListObrasht, word)) return 1;
  if (has_any_type(word, kMasculineVocativeTypes))
    return GetFirstTypeSuf(word) == kMasculineVocative ? 1 : 0;
  if (has_any_type(word, kFeminineVocativeTypes)) {
    // This word is refused before its form index is looked at, so a feminine vocative type cannot
    // make it an address form; only the curated list above can.
    if (cp1251::icmp(word, "писано"_cp.data()) == 0) return 0;
    return GetFirstTypeSuf(word) == kFeminineVocative ? 1 : 0;
  }
  // Reached only by words with none of the vocative types above.
  if (IsOnlyType(word, kAddressFormType)) return 1;
  return cp1251::icmp(word, "мадам"_cp.data()) == 0 ? 1 : 0;
}

// A plain scan of the fixed words without regard to case; it consults neither the curated list nor
// the inflection types, so its answer can differ from is_obrasht.
int is_obrasht2(const char* word) {
  if (empty(word)) return 0;
  for (const char* w : kFixedAddressWords)
    if (cp1251::icmp(word, w) == 0) return 1;
  return 0;
}

// ------------------------------------------------------ noun availability

namespace {

// More slots than accepted readings, which leaves room for a count above four to show up and be
// refused.
constexpr int kReadingSlots = 6;
constexpr int kMostReadings = 4;

// Entries 0 to n - 1 of info and type belong together and keep the order of the lookup; the
// predicates take an index below n.
struct NounReadings {
  int n = 0;
  AgreementInfo info[kReadingSlots];
  int type[kReadingSlots] = {};

  bool masc(int i) const { return info[i].gender == 0; }
  bool fem(int i) const { return info[i].gender == 1; }
  bool neut(int i) const { return info[i].gender == 2; }
  bool plural(int i) const { return info[i].plural != 0; }
  template <class P>
  bool any(P p) const {
    // With n = 0 the loop does not run, so a word without usable readings answers false.
    for (int i = 0; i < n; ++i)
      if (p(i)) return true;
    return false;
  }
};

// The readings, or n = 0 for none and for five or more.
NounReadings noun_readings(const char* word) {
  NounReadings r;
  if (empty(word)) return r;
  LemmaSlot lemmas[kReadingSlots];
  int32_t types[kReadingSlots];
  const int n = GetLemmasSamePosExclusive(word, ascii_noun, lemmas, types, kReadingSlots);
  if (n < 1 || n > kMostReadings) return r;
  for (int i = 0; i < n; ++i) {
    r.type[i] = types[i];
    // One reading without noun data discards them all, since a partial set could give a wrong yes
    // or no.
    if (!GetNounInfo(&r.info[i], types[i], word)) return NounReadings{};
  }
  // Set only after each reading is filled in, so a nonzero n means complete entries.
  r.n = n;
  return r;
}

}  // namespace

int has_noun_plural(const char* word) {
  const NounReadings r = noun_readings(word);
  // A sole reading of type 74 at form index 0 counts as plural even when its plural flag is not
  // set. Among two or more readings only the flag counts.
  if (r.n == 1) return r.plural(0) || (r.type[0] == kPluraliaTantum31b && r.info[0].suf == 0);
  return r.any([&](int i) { return r.plural(i); });
}

int has_noun_male_singular(const char* word) {
  const NounReadings r = noun_readings(word);
  return r.any([&](int i) { return r.masc(i) && !r.plural(i); });
}

int has_noun_female_singular(const char* word) {
  const NounReadings r = noun_readings(word);
  return r.any([&](int i) { return r.fem(i) && !r.plural(i); });
}

int has_noun_neut_singular(const char* word) {
  const NounReadings r = noun_readings(word);
  return r.any([&](int i) { return r.neut(i) && !r.plural(i); });
}

int has_noun_both_male_plural(const char* word) {
  const NounReadings r = noun_readings(word);
  if (r.n < 2) return 0;
  // The two searches are independent, so one masculine plural reading satisfies both, as long as
  // the word has a second reading of some kind.
  return r.any([&](int i) { return r.plural(i); }) && r.any([&](int i) { return r.masc(i); });
}

int has_noun_both_female_plural(const char* word) {
  const NounReadings r = noun_readings(word);
  if (r.n < 2) return 0;
  return r.any([&](int i) { return r.plural(i); }) && r.any([&](int i) { return r.fem(i); });
}

// With four readings the two middle ones follow the rule of the middle
// reading of three: masculine or feminine.
int has_noun_both_male_female_edinstveno_chislo(const char* word) {
  const NounReadings r = noun_readings(word);
  if (r.n < 2) return 0;
  if (r.any([&](int i) { return r.plural(i); })) return 0;
  // Depends on the order of the readings: masculine first, feminine last. With two readings the
  // loop below has nothing to check.
  if (!r.masc(0) || !r.fem(r.n - 1)) return 0;
  for (int i = 1; i < r.n - 1; ++i)
    if (!r.masc(i) && !r.fem(i)) return 0;
  return 1;
}

}  // namespace wb
