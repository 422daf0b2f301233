/*
 * Answers questions about the verb readings of a form by testing their form indexes against sets
 * of slots. Each row of kVerbPredicates pairs a slot list with a mode, slot_sets parses the lists
 * into bitsets on first use, and run applies one set to the form's readings. VerbQuery values
 * index both the table and the sets, so the enumerators must stay in row order. The functions at
 * the end only name a query and pass it to verb_form_test.
 */
#include "morphology/queries_verb.h"

#include <array>
#include <bitset>

#include "morphology/queries_core.h"
#include "morphology/type_tables.h"

namespace wb {

namespace {

using M = VerbMode;

// clang-format off
constexpr VerbPredicate kVerbPredicates[] = {
    {"TypeVerbAN", "38-46", M::some},
    {"TypeVerbASHT", "47-55", M::some},
    {"TypeVerbEIKI", "56", M::some},
    {"TypeVerb28_55", "28, 55", M::some},
    {"TypeVerb38_55", "38-55", M::some},
    {"TypeVerb38_56", "38-56", M::some},
    {"TypeVerb20_55", "20-55", M::some},
    {"TypeVerb27_36_45_54", "27, 36, 45, 54", M::some},
    {"TypeVerb_TE_5_11_17_27_36", "5, 11, 17, 27, 36", M::some},
    {"TypeVerbIL", "20-28", M::some},
    {"TypeVerbANAT", "20-28, 38-55", M::some},
    {"TypeVerbImperative", "18, 19", M::some},
    {"TypeVerbImperativeOnly", "18, 19", M::only},
    {"TypeVerb38_55_NE_SEGASHNO", "38-55", M::only},
    {"TypeVerb38_56_NE_SEGASHNO", "38-56", M::only},
    {"TypeVerbANAT_NECHLENUVANO", "20, 23, 25, 27, 38, 41, 43, 45, 47, 50, 52, 54", M::first_qualifying},
    {"TypeVerbSH", "1", M::some},
    {"TypeVerbLI27", "27", M::some},
    {"TypeVerbDA", "0-5", M::some},
    {"TypeVerb_minal_vr_nechlen_prich", "6-17, 20, 23, 25, 27, 29, 32, 34, 36", M::some},
    {"TypeVerb_nechlen_prich", "0-17, 20, 23, 25, 27, 29, 32, 34, 36", M::some},
    {"TypeVerb_CHLEN_IL", "21, 22, 24, 26, 28", M::some},
    {"TypeVerb_0_37", "0-37", M::some},
    {"TypeVerb_0_46", "0-46", M::some},
    {"TypeVerb_PRICH", "20-57", M::some},
    {"TypeVerb_NO_PRICH", "0-19", M::some},
    {"TypeVerb_NO_PRICH_Only", "0-19", M::every},
    {"TypeVerb_shte_ti_se0235", "0, 1, 3, 5", M::some},
};
// clang-format on
static_assert(std::size(kVerbPredicates) == size_t(VerbQuery::kCount));

using SlotSet = std::bitset<72>;

// Built once, on the first call, and only read afterwards. A slot number in the table must stay
// below 72, because bitset::set throws beyond its size. The static_assert catches a missing row
// but not two rows swapped.
const std::array<SlotSet, size_t(VerbQuery::kCount)>& slot_sets() {
  static const auto sets = [] {
    std::array<SlotSet, size_t(VerbQuery::kCount)> s;
    for (size_t i = 0; i < s.size(); ++i)
      for_each_id(kVerbPredicates[i].slots, [&](int k) { s[i].set(size_t(k)); });
    return s;
  }();
  return sets;
}

// Gender and number class of an indefinite participle slot.
int participle_class(int suf) {
  // The blocks starting at 20, 38 and 47 share the offsets 0, 3, 5 and 7 for classes 1 to 4, so 43
  // is 38 + 5 and gives 3. The cases cover the slots of the TypeVerbANAT_NECHLENUVANO row, so a
  // qualifying reading does not fall to 0.
  switch (suf) {
    case 20: case 38: case 47: return 1;
    case 23: case 41: case 50: return 2;
    case 25: case 43: case 52: return 3;
    case 27: case 45: case 54: return 4;
    default: return 0;
  }
}

int run(const SlotSet& set, VerbMode mode, const char* form) {
  const WordForm* r = find_word_form(form);
  if (!r) return 0;
  auto qualifies = [&](const Analysis& a) {
    // The range is checked before test, which throws for a position outside the set; a form index
    // read from an analyses text can be larger than 71.
    return ascii_verb[a.type] && a.suf >= 0 && size_t(a.suf) < set.size() &&
           set.test(size_t(a.suf));
  };
  AnalysisWalk w(r);
  Analysis a;
  // With one reading the modes some, only and every come to the same question, so only
  // first_qualifying needs its own result.
  if (!w.several()) {
    w.next(a);
    if (!qualifies(a)) return 0;
    return mode == M::first_qualifying ? participle_class(a.suf) : 1;
  }
  switch (mode) {
    case M::some:
      while (w.next(a))
        if (qualifies(a)) return 1;
      return 0;
    case M::only:
      return 0;  // a homograph is never the only reading
    case M::every:
      // A reading that is not a verb fails as well. For slots 0-19, verb readings at 3 and 22 give
      // 0, although M::some would give 1.
      while (w.next(a))
        if (!qualifies(a)) return 0;
      return 1;
    case M::first_qualifying:
      // Stored order decides: readings at 41 and then 47 give class 2, and the second is not
      // looked at.
      while (w.next(a))
        if (qualifies(a)) return participle_class(a.suf);
      return 0;
  }
  return 0;
}

}  // namespace

// q must name a row; kCount would index past the end of the table.
const VerbPredicate& verb_predicate(VerbQuery q) { return kVerbPredicates[size_t(q)]; }

// The result is 0 or 1, except for a first_qualifying query, which gives a class from 1 to 4.
int verb_form_test(VerbQuery q, const char* form) {
  return run(slot_sets()[size_t(q)], kVerbPredicates[size_t(q)].mode, form);
}

int TypeVerbSUF_ID(const char* form, int form_index) {
  // Rejected here because set would throw for such a position, and a negative index would turn
  // into a huge one.
  if (form_index < 0 || form_index >= 72) return 0;
  SlotSet s;
  s.set(size_t(form_index));
  return run(s, M::some, form);
}

// fn is the public function name and q the enumerator without its scope. A wrong pairing still
// compiles and quietly answers another question, so check both when adding a row.
#define WB_VERB_MEMBER(fn, q) \
  int fn(const char* form) { return verb_form_test(VerbQuery::q, form); }
WB_VERB_MEMBER(TypeVerbAN, AN)
WB_VERB_MEMBER(TypeVerbASHT, ASHT)
WB_VERB_MEMBER(TypeVerbEIKI, EIKI)
WB_VERB_MEMBER(TypeVerb28_55, V28_55)
WB_VERB_MEMBER(TypeVerb38_55, V38_55)
WB_VERB_MEMBER(TypeVerb38_56, V38_56)
WB_VERB_MEMBER(TypeVerb20_55, V20_55)
WB_VERB_MEMBER(TypeVerb27_36_45_54, V27_36_45_54)
WB_VERB_MEMBER(TypeVerb_TE_5_11_17_27_36, TE_5_11_17_27_36)
WB_VERB_MEMBER(TypeVerbIL, IL)
WB_VERB_MEMBER(TypeVerbANAT, ANAT)
WB_VERB_MEMBER(TypeVerbImperative, Imperative)
WB_VERB_MEMBER(TypeVerbImperativeOnly, ImperativeOnly)
WB_VERB_MEMBER(TypeVerb38_55_NE_SEGASHNO, V38_55_NE_SEGASHNO)
WB_VERB_MEMBER(TypeVerb38_56_NE_SEGASHNO, V38_56_NE_SEGASHNO)
WB_VERB_MEMBER(TypeVerbANAT_NECHLENUVANO, ANAT_NECHLENUVANO)
WB_VERB_MEMBER(TypeVerbSH, SH)
WB_VERB_MEMBER(TypeVerbLI27, LI27)
WB_VERB_MEMBER(TypeVerbDA, DA)
WB_VERB_MEMBER(TypeVerb_minal_vr_nechlen_prich, minal_vr_nechlen_prich)
WB_VERB_MEMBER(TypeVerb_nechlen_prich, nechlen_prich)
WB_VERB_MEMBER(TypeVerb_CHLEN_IL, CHLEN_IL)
WB_VERB_MEMBER(TypeVerb_0_37, V0_37)
WB_VERB_MEMBER(TypeVerb_0_46, V0_46)
WB_VERB_MEMBER(TypeVerb_PRICH, PRICH)
WB_VERB_MEMBER(TypeVerb_NO_PRICH, NO_PRICH)
WB_VERB_MEMBER(TypeVerb_NO_PRICH_Only, NO_PRICH_Only)
WB_VERB_MEMBER(TypeVerb_shte_ti_se0235, shte_ti_se0235)
#undef WB_VERB_MEMBER

}  // namespace wb
