/*
 * Gathers the lemmas of a form into fixed 64-byte slots, recognises certain sequences of lemma
 * types, and tests conditions that all readings must meet. The list functions share collect, the
 * fixed patterns mostly share match_pattern, and the "only" predicates mostly share every. Repeats
 * are judged against the reading just before, so the stored order of the analyses affects the
 * results. Slots may be partly filled even when a pattern function answers 0, so they mean
 * something only after a 1.
 */
#include "morphology/queries_lemmas.h"

#include <algorithm>
#include <functional>

#include "text/cp1251.h"
#include "morphology/queries_core.h"

namespace wb {

namespace {

constexpr int kMaxCollected = 127;  // the count is a signed 8-bit value

// Readings that differ only in form index count as the same pair.
bool same_pair(const Analysis& a, const Analysis& b) {
  return a.type == b.type && cp1251::icmp(a.lemma, b.lemma) == 0;
}

// The lemma as a slot would hold it.
std::string_view slot_view(std::string_view lemma) { return lemma.substr(0, 63); }

// The candidate is cut as a slot would cut it; otherwise a lemma longer than 63 characters would
// not match its own stored copy.
bool slots_hold(const LemmaSlot* slots, int n, std::string_view lemma) {
  for (int i = 0; i < n; ++i)
    if (cp1251::icmp(std::string_view(slots[i]), slot_view(lemma)) == 0) return true;
  return false;
}

void put_slot(LemmaSlot* slots, int i, std::string_view text) { copy_cut(text, slots[i], 64); }

// A negative slot count becomes 0, so nothing is written.
int limit(int slot_ct) { return std::clamp(slot_ct, 0, kMaxCollected); }

// The lemmas of a form's analyses (of the flagged ones when table is
// given), each left out that repeats the pair just before it; with
// distinct also each lemma already collected. types (optional) gets the
// type of each slot. A form not found gives itself when form_when_missing.
int collect(const char* form, const TypeFlagTable* table, bool distinct, LemmaSlot* slots,
            int32_t* types, int slot_ct, bool form_when_missing) {
  int cap = limit(slot_ct), n = 0;
  Analysis prev;
  bool first = true;
  bool found = walk_analyses(form, [&](const Analysis& a) {
    // prev moves on for readings the table rejects as well. With a noun table and no distinct, the
    // readings noun x, verb x, noun x therefore give x twice.
    bool differs = first || !same_pair(a, prev);
    first = false;
    prev = a;
    if (differs && (!table || (*table)[a.type]) && !(distinct && slots_hold(slots, n, a.lemma))) {
      // The walk stops at the first lemma that has no room, so the result does not exceed cap.
      if (n == cap) return true;
      put_slot(slots, n, a.lemma);
      if (types) types[n] = a.type;
      ++n;
    }
    return false;
  });
  // The form itself takes slot 0, but types is left unwritten because there is no reading to take
  // a type from.
  if (!found && form_when_missing) {
    if (cap == 0) return 0;
    put_slot(slots, 0, form);
    return 1;
  }
  return n;
}


bool is_noun(int t) { return ascii_noun[t] != 0; }
bool is_adj(int t) { return ascii_adj[t] != 0; }
bool is_verb(int t) { return ascii_verb[t] != 0; }
bool adj_160_175_176(int t) { return t == 160 || t == 175 || t == 176; }

// The two- and three-lemma patterns.
struct LemmaPattern {
  // How many different lemmas the form may have; one more makes the match fail.
  int most;
  // Tested on the type of the reading just before the second lemma appears, which need not be the
  // first reading.
  bool (*before)(int);
  // Tested on the type of the reading that brings the second lemma.
  bool (*adding)(int);
  bool (*second)(int);  // null for the two-lemma member
};

int match_pattern(const char* form, const LemmaPattern& p, LemmaSlot* slots, int slot_ct) {
  const WordForm* r = find_word_form(form);
  if (!r || !r->analyses()) return 0;
  AnalysisWalk w(r);
  Analysis a, prev;
  // n goes on counting when the slots are full, but a lemma is compared only with those that got a
  // slot. The caller therefore needs a slot for each lemma of the pattern if n is to count
  // different lemmas.
  int n = 0;
  bool first_ok = false, second_ok = false;
  while (w.next(a)) {
    if (n == 0) {
      if (slot_ct > 0) put_slot(slots, 0, a.lemma);
      n = 1;
    } else if (!same_pair(a, prev) && !slots_hold(slots, std::min(n, slot_ct), a.lemma)) {
      if (n < slot_ct) put_slot(slots, n, a.lemma);
      ++n;
      if (n > p.most) return 0;
      // For noun, adjective, verb with three lemmas, the second lemma checks the noun before it
      // and its own adjective type, and the third checks the verb. The same lemma under another
      // type adds nothing to n but does become prev.
      if (n == 2) first_ok = p.before(prev.type) && p.adding(a.type);
      if (n == 3) second_ok = first_ok && p.second && p.second(a.type);
    }
    prev = a;
  }
  // A three-lemma pattern that ends after two lemmas leaves second_ok false and gives 0.
  return (p.second ? second_ok : first_ok) ? 1 : 0;
}

// Every analysis satisfies the test (0 for a form not found).
int every(const char* form, const std::function<bool(const Analysis&)>& test) {
  // The first failing reading sets 0 and ends the walk. A missing form never reaches the test, so
  // the false from walk_analyses is what turns this starting 1 into 0.
  int result = 1;
  if (!walk_analyses(form, [&](const Analysis& a) {
        if (test(a)) return false;
        result = 0;
        return true;
      }))
    return 0;
  return result;
}

// These are the ranges of the TypeVerbANAT row in the verb predicates; 29 to 37 and 56 are
// outside. Keep the two in step.
bool participle_slot(int suf) { return (suf >= 20 && suf <= 28) || (suf >= 38 && suf <= 55); }

}  // namespace

int GetLemmasAll(const char* form, LemmaSlot* slots, int slot_ct) {
  return collect(form, nullptr, true, slots, nullptr, slot_ct, true);
}

// Only adjacent repeats are dropped: readings A, B, A fill three slots here but two in
// GetLemmasAll.
int GetLemmasAllExclusive(const char* form, LemmaSlot* slots, int32_t* types, int slot_ct) {
  return collect(form, nullptr, false, slots, types, slot_ct, true);
}

// Unlike GetLemmasAll, a form that is not found gives 0 and not the form itself.
int GetLemmasSamePos(const char* form, const TypeFlagTable& table, LemmaSlot* slots,
                     int slot_ct) {
  return collect(form, &table, true, slots, nullptr, slot_ct, false);
}

int GetLemmasSamePosExclusive(const char* form, const TypeFlagTable& table, LemmaSlot* slots,
                              int32_t* types, int slot_ct) {
  return collect(form, &table, false, slots, types, slot_ct, false);
}

int GetLemmasAdjAdvPairs(const char* form, LemmaSlot* slots, int slot_ct) {
  const WordForm* r = find_word_form(form);
  if (!r || !r->analyses()) return 0;
  AnalysisWalk w(r);
  Analysis a, prev;
  int n = 0, answer = 0;
  while (w.next(a)) {
    // A change of type alone counts here, unlike in match_pattern, so an adjective and an adverb
    // sharing one lemma fill two slots.
    if (n == 0 || !same_pair(a, prev)) {
      if (n < slot_ct) put_slot(slots, n, a.lemma);
      ++n;
      if (n == 2 && a.type == kTypeAdverb188 && is_adj(prev.type)) answer = 1;
      // A third pair cancels an answer already set.
      if (n == 3) return 0;
    }
    prev = a;
  }
  return answer;
}

int GetLemmasAdjVerbPairs(const char* form, LemmaSlot* slots, int slot_ct) {
  const WordForm* r = find_word_form(form);
  if (!r || !r->analyses()) return 0;
  // One such reading anywhere in the record rules the form out, whatever the order.
  if (TypeHas(form, kTypeAdverb188) || TypeHas(form, 169) || TypeHasAscii(form, ascii_noun) != -1)
    return 0;
  AnalysisWalk w(r);
  Analysis a;
  bool adjective = false;
  while (w.next(a)) {
    // A later adjective overwrites slot 0, so the pair holds the last adjective before the
    // participle. A verb reading stored ahead of the adjective is passed over.
    if (a.type == 160 || a.type == 175 || a.type == 176 || a.type == 183) {
      if (slot_ct > 0) put_slot(slots, 0, a.lemma);
      adjective = true;
    } else if (adjective && is_verb(a.type) && participle_slot(a.suf)) {
      if (slot_ct > 1) put_slot(slots, 1, a.lemma);
      return 1;
    }
  }
  return 0;
}

int GetLemmasAdj79VerbPairs(const char* form, LemmaSlot* slots, int slot_ct) {
  static const LemmaPattern p{2, [](int t) { return t == 169; }, is_verb, nullptr};
  return match_pattern(form, p, slots, slot_ct);
}
int GetLemmas_3_AdjVerbAdvPairs(const char* form, LemmaSlot* slots, int slot_ct) {
  static const LemmaPattern p{3, adj_160_175_176, is_verb,
                              [](int t) { return t == kTypeAdverb188; }};
  return match_pattern(form, p, slots, slot_ct);
}
int GetLemmas_3_AdjVerbVerbPairs(const char* form, LemmaSlot* slots, int slot_ct) {
  // Both verbs need lemmas of their own, since a repeated lemma is not counted again.
  static const LemmaPattern p{3, adj_160_175_176, is_verb, is_verb};
  return match_pattern(form, p, slots, slot_ct);
}
int GetLemmas_3_NounAdjVerb(const char* form, LemmaSlot* slots, int slot_ct) {
  static const LemmaPattern p{3, is_noun, is_adj, is_verb};
  return match_pattern(form, p, slots, slot_ct);
}
int GetLemmas_3_NounNounVerb(const char* form, LemmaSlot* slots, int slot_ct) {
  static const LemmaPattern p{3, is_noun, is_noun, is_verb};
  return match_pattern(form, p, slots, slot_ct);
}
int GetLemmas_3_NounVerbVerb(const char* form, LemmaSlot* slots, int slot_ct) {
  static const LemmaPattern p{3, is_noun, is_verb, is_verb};
  return match_pattern(form, p, slots, slot_ct);
}

// Returns the type of the first reading whose lemma is the form itself, or -1; type 0 is a valid
// answer.
int IsLemma(const char* form) {
  int type = -1;
  walk_analyses(form, [&](const Analysis& a) {
    if (cp1251::icmp(a.lemma, form) != 0) return false;
    type = a.type;
    return true;
  });
  return type;
}

int LemmaInHowManyTypes(const char* form) {
  const WordForm* r = find_word_form(form);
  // A form with a single reading gives 0 even when it is its own lemma.
  if (!r || !r->analyses()) return 0;
  int n = 0;
  walk_analyses(form, [&](const Analysis& a) {
    if (cp1251::icmp(a.lemma, form) == 0 && a.suf == get_first_valid_idsuff(uint16_t(a.type)))
      ++n;
    return false;
  });
  return n;
}

// Gives 1 only when one lemma is shared and the type changes at least once; several readings of
// one lemma in one type give 0.
int AreAllLemmasTheSame(const char* form) {
  const WordForm* r = find_word_form(form);
  if (!r || !r->analyses()) return 0;
  AnalysisWalk w(r);
  Analysis a, first, prev;
  bool any = false, types_change = false;
  while (w.next(a)) {
    if (!any) {
      first = a;
      any = true;
    } else {
      if (cp1251::icmp(a.lemma, first.lemma) != 0) return 0;
      if (a.type != prev.type) types_change = true;
    }
    prev = a;
  }
  return types_change ? 1 : 0;
}

int IsOnlyType(const char* form, int type_id) {
  return every(form, [&](const Analysis& a) { return a.type == type_id; });
}
int IsOnlyAsciiType(const char* form, const TypeFlagTable& table) {
  return every(form, [&](const Analysis& a) { return table[a.type] != 0; });
}
int IsTypeProperOnly(const char* form) { return IsOnlyAsciiType(form, ascii_proper); }
int IsTypeNameOnly(const char* form) { return IsOnlyAsciiType(form, ascii_name); }
int IsTypeVerbOnly(const char* form) { return IsOnlyAsciiType(form, ascii_verb); }
int IsTypeVerbSHTOnly(const char* form) {
  return every(form, [](const Analysis& a) { return is_verb(a.type) && a.suf == 47; });
}
int IsTypeVerbSHTOnlyAll(const char* form) {
  return every(form,
               [](const Analysis& a) { return is_verb(a.type) && a.suf >= 47 && a.suf <= 55; });
}
int IsTypeVerbNotAdjOnly(const char* form) {
  return every(form, [](const Analysis& a) { return is_verb(a.type) && !participle_slot(a.suf); });
}
int IsLemmaProperOnly(const char* form) {
  const WordForm* r = find_word_form(form);
  if (!r) return 0;
  // A single reading must be of a proper type even when the form is not the type's first valid
  // one.
  if (!r->analyses()) return ascii_proper[r->type()] ? 1 : 0;
  return every(form, [](const Analysis& a) {
    // Readings at other form indexes are passed over, so a form with no reading at a first valid
    // index gives 1.
    return a.suf != get_first_valid_idsuff(uint16_t(a.type)) || ascii_proper[a.type] != 0;
  });
}

}  // namespace wb
