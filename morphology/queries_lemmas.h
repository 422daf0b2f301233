// Lemma lists of a form and the single-reading predicates.
//
// Lemma slots are the caller's 64-byte text slots; `slot_ct` is how many
// the caller has (never written past). A lemma is cut to 63 characters.
// Collecting members yield at most 127 entries.
#pragma once

#include <cstdint>

#include "morphology/inflection_types.h"

namespace wb {

using LemmaSlot = char[64];

int GetLemmasAll(const char* form, LemmaSlot* slots, int slot_ct);
int GetLemmasAllExclusive(const char* form, LemmaSlot* slots, int32_t* types, int slot_ct);
int GetLemmasSamePos(const char* form, const TypeFlagTable& table, LemmaSlot* slots,
                     int slot_ct);
int GetLemmasSamePosExclusive(const char* form, const TypeFlagTable& table, LemmaSlot* slots,
                              int32_t* types, int slot_ct);

// Two- and three-lemma patterns; slots: 3 (4 for the three-lemma members)
// are always enough.
int GetLemmasAdjAdvPairs(const char* form, LemmaSlot* slots, int slot_ct);
int GetLemmasAdjVerbPairs(const char* form, LemmaSlot* slots, int slot_ct);
int GetLemmasAdj79VerbPairs(const char* form, LemmaSlot* slots, int slot_ct);
int GetLemmas_3_AdjVerbAdvPairs(const char* form, LemmaSlot* slots, int slot_ct);
int GetLemmas_3_AdjVerbVerbPairs(const char* form, LemmaSlot* slots, int slot_ct);
int GetLemmas_3_NounAdjVerb(const char* form, LemmaSlot* slots, int slot_ct);
int GetLemmas_3_NounNounVerb(const char* form, LemmaSlot* slots, int slot_ct);
int GetLemmas_3_NounVerbVerb(const char* form, LemmaSlot* slots, int slot_ct);

int IsLemma(const char* form);
int LemmaInHowManyTypes(const char* form);
int AreAllLemmasTheSame(const char* form);

// Every analysis satisfies the condition (0 for a form not found).
int IsOnlyType(const char* form, int type_id);
int IsOnlyAsciiType(const char* form, const TypeFlagTable& table);
int IsTypeProperOnly(const char* form);
int IsTypeNameOnly(const char* form);
int IsTypeVerbOnly(const char* form);
int IsTypeVerbSHTOnly(const char* form);
int IsTypeVerbSHTOnlyAll(const char* form);
int IsTypeVerbNotAdjOnly(const char* form);
int IsLemmaProperOnly(const char* form);

}  // namespace wb
