// Verb-form predicates: can this form be read as a verb form of a given
// kind? One routine over a table of {name, accepted form indexes, mode}.
#pragma once

namespace wb {

// How the analyses of a homograph combine.
enum class VerbMode {
  some,             // some verb analysis in the set
  only,             // exactly one analysis, a verb analysis in the set
  every,            // every analysis is a verb analysis in the set
  first_qualifying  // the class of the first verb analysis in the set
};

struct VerbPredicate {
  const char* name;
  const char* slots;  // accepted form indexes, "20-28, 38-55"
  VerbMode mode;
};

// The 28 fixed members (TypeVerbSUF_ID takes its index as an argument).
enum class VerbQuery {
  AN, ASHT, EIKI, V28_55, V38_55, V38_56, V20_55, V27_36_45_54, TE_5_11_17_27_36, IL, ANAT,
  Imperative, ImperativeOnly, V38_55_NE_SEGASHNO, V38_56_NE_SEGASHNO, ANAT_NECHLENUVANO, SH,
  LI27, DA, minal_vr_nechlen_prich, nechlen_prich, CHLEN_IL, V0_37, V0_46, PRICH, NO_PRICH,
  NO_PRICH_Only, shte_ti_se0235, kCount
};

const VerbPredicate& verb_predicate(VerbQuery q);
// The one routine: the answer of a member for a form.
int verb_form_test(VerbQuery q, const char* form);

int TypeVerbAN(const char* form);
int TypeVerbASHT(const char* form);
int TypeVerbEIKI(const char* form);
int TypeVerb28_55(const char* form);
int TypeVerb38_55(const char* form);
int TypeVerb38_56(const char* form);
int TypeVerb20_55(const char* form);
int TypeVerb27_36_45_54(const char* form);
int TypeVerb_TE_5_11_17_27_36(const char* form);
int TypeVerbIL(const char* form);
int TypeVerbANAT(const char* form);
int TypeVerbImperative(const char* form);
int TypeVerbImperativeOnly(const char* form);
int TypeVerb38_55_NE_SEGASHNO(const char* form);
int TypeVerb38_56_NE_SEGASHNO(const char* form);
// 1 masculine, 2 feminine, 3 neuter, 4 plural indefinite participle; else 0.
int TypeVerbANAT_NECHLENUVANO(const char* form);
int TypeVerbSH(const char* form);
int TypeVerbLI27(const char* form);
int TypeVerbDA(const char* form);
int TypeVerb_minal_vr_nechlen_prich(const char* form);
int TypeVerb_nechlen_prich(const char* form);
int TypeVerb_CHLEN_IL(const char* form);
int TypeVerb_0_37(const char* form);
int TypeVerb_0_46(const char* form);
int TypeVerb_PRICH(const char* form);
int TypeVerb_NO_PRICH(const char* form);
int TypeVerb_NO_PRICH_Only(const char* form);
int TypeVerb_shte_ti_se0235(const char* form);
int TypeVerbSUF_ID(const char* form, int form_index);

}  // namespace wb
