/*
 * Supplies the rule hooks that decide whether W is an imperative, working on the tokens of W's
 * clause from cstart up to cend. The two actions write w.chosen: nonimperative takes a listed form
 * when another finite verb or the context speaks against the imperative, and bih_mogal takes
 * w.generated when the readings of W are distinct enough. The two predicates look before and after
 * W for a verb listed as imperative only. add_imperative_hooks enters all four in the caller's
 * table.
 */
#include "pipeline/stress/clause_imperatives.h"

#include <string>

#include "foundation/list_tables.h"
#include "morphology/context_patterns.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_core.h"
#include "morphology/queries_lemmas.h"
#include "morphology/queries_verb.h"
#include "text/cp1251.h"

namespace wb {

namespace {

const int kNonImperative = list_tables::b_list_row("b_str_verb_nonimperative");
const int kNonImperativeNonVerb = list_tables::b_list_row("b_str_verb_nonimperative_nonverb");
const int kImperativeOnly = list_tables::b_list_row("b_str_verb_imperative_only");

const char* word_of(const TextToken* t) { return t && t->word ? t->word : ""; }

bool imperative_only(const TextToken* t) { return clause_list_value(kImperativeOnly, word_of(t)) != nullptr; }

// The three wrappers add a null check and copy the view, since the matchers need a terminated
// string.
bool iz2s(const TextToken* t, std::string_view p) {
  const std::string s(p);
  return t && iz2(t, s.c_str());
}
bool iz1s(const TextToken* t, std::string_view p) {
  const std::string s(p);
  return t && iz1(t, s.c_str());
}
bool iz3s(const TextToken* t, std::string_view p) {
  const std::string s(p);
  return t && iz3(t, s.c_str());
}

bool is_adverb(const TextToken* t) {
  const char* w = word_of(t);
  return *w && TypeHas(w, 480);
}

// A finite indicative reading: every present, aorist and imperfect slot but
// the third singular of the aorist and the imperfect.
bool finite_indicative(const char* w) {
  // The slots run in blocks of six: present 0 to 5, aorist 6 to 11, imperfect 12 to 17. The third
  // singular is 2, 8 and 14, and of these only the present one counts.
  for (int n = 0; n <= 17; ++n)
    if (n != 8 && n != 14 && TypeVerbSUF_ID(w, n)) return true;
  return false;
}

// Group 2: another finite verb in the clause (or the context) says that W
// is not an imperative.
void nonimperative(ClauseWindow& w) {
  const char* n = clause_list_value(kNonImperative, w.W);
  if (!n) n = clause_list_value(kNonImperativeNonVerb, w.W);
  if (!n) return;
  // This choice stands whatever the loop finds: the early returns below don't take it back.
  if (forbidden_imperative(w.t0)) w.chosen = n;
  for (const TextToken* x = w.cstart; x && x < w.cend; ++x) {
    if (x == w.t0) continue;
    // The scan runs left to right, so such a word ends the search only for the verbs after it; a
    // fitting verb before it has already decided.
    if (iz2s(x, "да|д'а|д-да|как|кога|къде|кой|защо"_cp)) return;
    // Only the first word of the clause or one right after "и" may be the other predicate. The
    // order of the test matters: x - 1 is not read at the clause start.
    const bool opens = x == w.cstart || iz2s(x - 1, "и"_cp);
    const char* xw = word_of(x);
    if (!opens || !*xw || !IsTypeVerbOnly(xw) || !finite_indicative(xw)) continue;
    const bool last = x + 1 == w.cend;
    // Slots 18 and 19 are the imperative. A verb that could be one itself is no evidence against W
    // unless its context forbids that reading.
    const bool imperative = TypeVerbSUF_ID(xw, 18) || TypeVerbSUF_ID(xw, 19);
    if ((last || !iz2s(x + 1, "ли"_cp)) && cp1251::icmp(xw, "трябва"_cp) != 0 &&
        (!imperative || forbidden_imperative(x))) {
      w.chosen = n;
      return;
    }
  }
}

// Group 4: "и" later in the clause joins W to an imperative-only verb.
bool imperative_only_after(const ClauseWindow& w) {
  const TextToken* end = w.cend;
  // Bounds every look ahead, so that a verb of the next clause is never joined to W.
  auto in = [&](const TextToken* t) { return t && t < end; };
  auto only = [&](const TextToken* t) { return in(t) && imperative_only(t); };
  const std::string_view cl1 = "ми|м'и|й|и`|му|ни|н'и|им|ме|го|я|'я|се|си"_cp;
  const std::string_view cl2 = "ми|м'и|й|и`|му|ни|н'и|им|си се|го|я|'я"_cp;
  for (const TextToken* x = w.t0 + 1; in(x); ++x) {
    if (!iz2s(x, "и"_cp)) continue;
    const TextToken* x1 = x + 1;
    if (!in(x1)) continue;
    // The verb may follow "и" directly or after clitics, and each form fixes its distance: one
    // clitic puts it at x + 2, a pair at x + 3, "не" with a pair at x + 4.
    if (only(x1)) return true;
    if (iz1s(x1, cl1) && only(x + 2)) return true;
    if (iz3s(x1, cl2) && only(x + 3)) return true;
    if (iz1s(x1, "не ми|м`и|й|и`|му|ни|н`и|им|ме|го|я|`я|се|си"_cp) && only(x + 3)) return true;
    if (iz1s(x1, "не ми|м`и|й|и`|му|ни|н`и|им|си се|го|я|'я"_cp) && only(x + 4)) return true;
    // An adverb after "и" moves the same search one token on, here without the "не" forms.
    if (is_adverb(x1)) {
      if (only(x + 2)) return true;
      if (in(x + 2) && iz1s(x + 2, cl1) && only(x + 3)) return true;
      if (in(x + 2) && iz3s(x + 2, cl2) && only(x + 4)) return true;
    }
  }
  return false;
}

bool imperative_only_before(const ClauseWindow& w) {
  if (!w.cstart) return false;
  // T-1 is left out: with W at index 4 of the clause, indices 0 to 2 are tried. The type must be
  // signed, since the value is negative when W is first or second.
  const ptrdiff_t last = (w.t0 - w.cstart) - 2;
  for (ptrdiff_t i = 0; i <= last; ++i)
    if (imperative_only(w.cstart + i)) return true;
  return false;
}

// Group 1: after "бих могъл да", the first person of a verb whose readings
// tell it apart. (The developer boxes of the second case are not shown.)
void bih_mogal(ClauseWindow& w) {
  LemmaSlot v[4], a[4];
  int32_t vt[4] = {}, at[4] = {};
  // Room for four analyses lets a count of exactly 2 or 3 be told from a larger one.
  const int nv = GetLemmasSamePosExclusive(w.W.c_str(), ascii_verb, v, vt, 4);
  const int na = GetLemmasAllExclusive(w.W.c_str(), a, at, 4);
  char form[256];
  // Both readings are verbs and nothing else. Slot 0, the first person singular present, must give
  // W back, and the lemmas must differ, or there would be no second verb to tell apart.
  if (nv == 2 && na == 2) {
    GetBgForm(v[0], vt[0], 0, form);
    if (cp1251::icmp(w.W, form) == 0 && cp1251::icmp(v[0], v[1]) != 0) w.chosen = w.generated;
    return;
  }
  const TypeFlagTable& verbs = ascii_verb;
  // Here one further reading comes first, so the two verbs are at places 1 and 2 of the full list.
  if (nv == 2 && na == 3 && verbs[int(at[1])] && verbs[int(at[2])]) {
    GetBgForm(a[1], at[1], 0, form);
    if (cp1251::icmp(w.W, form) == 0 && cp1251::icmp(a[1], a[2]) != 0) w.chosen = w.generated;
  }
}

}  // namespace

void add_imperative_hooks(RuleHooks& hooks) {
  hooks.actions["nonimperative"] = [](ClauseWindow& w, const std::vector<RuleArg>&) { nonimperative(w); };
  hooks.actions["bih_mogal"] = [](ClauseWindow& w, const std::vector<RuleArg>&) { bih_mogal(w); };
  hooks.predicates["imperative_only_before"] = [](const ClauseWindow& w, const std::vector<RuleArg>&) {
    return imperative_only_before(w);
  };
  hooks.predicates["imperative_only_after"] = [](const ClauseWindow& w, const std::vector<RuleArg>&) {
    return imperative_only_after(w);
  };
}

}  // namespace wb
