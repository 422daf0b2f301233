#include "stress/verb_stress.h"

#include <string>
#include <vector>

#include "foundation/text/cp1251.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_core.h"
#include "morphology/word_forms.h"
#include "stress/inflected_stress.h"
#include "stress/stress_marks.h"

namespace wb {

namespace {

// One analysis of the word with its stressed form (built = false when the
// form cannot be built).
struct Reading {
  int type = 0;
  int suf = 0;
  bool built = false;
  std::string stressed;
  bool verb() const { return ascii_verb[type] != 0; }
  bool imperative() const { return suf == 18 || suf == 19; }
  bool present() const { return suf >= 0 && suf <= 5; }
};

struct Readings {
  bool known = false;
  bool several = false;
  std::vector<Reading> list;
};

Readings readings_of(const char* word) {
  Readings r;
  if (!word || !*word) return r;
  const WordForm* rec = find_word_form(word);
  if (!rec) return r;
  r.known = true;
  AnalysisWalk walk(rec);
  r.several = walk.several();
  Analysis a;
  while (walk.next(a)) {
    Reading x;
    x.type = a.type;
    x.suf = a.suf;
    std::u16string lemma = cp1251::to_utf16(a.lemma);
    char out[kStressWordSize];
    x.built = stressed_form_of_lemma(lemma.c_str(), out, a.type, a.suf) == 1;
    if (x.built) x.stressed = out;
    r.list.push_back(std::move(x));
  }
  return r;
}

bool same(const std::string& a, const std::string& b) { return cp1251::icmp(a, b) == 0; }

void put(char* out, const std::string& s) {
  if (out) copy_text(s, out, kStressWordSize);
}

void clear(char* out) {
  if (out) out[0] = 0;
}

bool word_is(const char* word, std::string_view w) { return cp1251::icmp(word, w) == 0; }

// The one spelling that every reading passing `take` gives: 1 with out
// filled, 0 when none passes, a form fails or two spellings differ.
template <class Take>
int unique_spelling(const Readings& r, char* out, Take take) {
  const std::string* first = nullptr;
  for (const Reading& x : r.list) {
    if (!take(x)) continue;
    if (!x.built) return 0;
    if (!first)
      first = &x.stressed;
    else if (!same(*first, x.stressed))
      return 0;
  }
  if (!first) return 0;
  put(out, *first);
  return 1;
}

// The single reading of a word with one analysis, when it passes.
template <class Take>
int single_reading(const Readings& r, char* out, Take take) {
  const Reading& x = r.list.front();
  if (!take(x) || !x.built) return 0;
  put(out, x.stressed);
  return 1;
}

}  // namespace

int is_imperative_only(const char* word, char* out, char* out2) {
  clear(out);
  clear(out2);
  Readings r = readings_of(word);
  if (!r.known || r.list.empty()) return 0;
  if (!r.several) return single_reading(r, out, [](const Reading& x) { return x.imperative(); });
  const std::string* first = nullptr;
  bool second = false;
  for (const Reading& x : r.list) {
    if (!x.built) continue;
    if (!x.imperative()) return 0;
    if (!first) {
      first = &x.stressed;
      put(out, x.stressed);
    } else if (!second && !same(*first, x.stressed)) {
      second = true;
      put(out2, x.stressed);
    }
  }
  return first ? 1 : 0;
}

int get_imperative_stress(const char* word, char* out, char* out2) {
  clear(out);
  clear(out2);
  Readings r = readings_of(word);
  if (!r.known || r.list.empty()) return 0;
  if (!r.several) return single_reading(r, out, [](const Reading& x) { return x.imperative(); });
  const std::string* first = nullptr;
  bool second = false;
  for (const Reading& x : r.list) {
    if (!x.imperative()) continue;
    if (!x.built) return 0;
    if (!first) {
      first = &x.stressed;
      put(out, x.stressed);
    } else if (!second && !same(*first, x.stressed)) {
      second = true;
      put(out2, x.stressed);
      if (out2) return 0;
    }
  }
  if (!first) return 0;
  for (const Reading& x : r.list)
    if (!x.imperative() && !x.verb() && !(x.built && same(*first, x.stressed))) return 0;
  return 1;
}

int is_verb_stress_unique(const char* word, char* out) {
  clear(out);
  Readings r = readings_of(word);
  if (!r.known || r.list.empty()) return 0;
  if (!r.several) {
    if (word_is(word, "разгласят"_cp) || word_is(word, "разглася"_cp)) return 0;
    return single_reading(r, out, [](const Reading& x) { return x.verb(); });
  }
  return unique_spelling(r, out, [](const Reading& x) { return x.verb(); });
}

namespace {

int verb_da(const char* word, char* out, bool strict) {
  clear(out);
  Readings r = readings_of(word);
  if (!r.known || r.list.empty()) return 0;
  auto present_verb = [](const Reading& x) { return x.verb() && x.present(); };
  char spelling[kStressWordSize] = "";
  int found;
  if (!r.several) {
    if (word_is(word, "разгласят"_cp) || (!strict && word_is(word, "разглася"_cp))) return 0;
    found = single_reading(r, spelling, present_verb);
  } else {
    found = unique_spelling(r, spelling, present_verb);
  }
  if (!found) return 0;
  if (strict)
    for (const Reading& x : r.list)
      if (!x.verb() && !(x.built && same(spelling, x.stressed))) return 0;
  put(out, spelling);
  return 1;
}

}  // namespace

int is_verb_da(const char* word, char* out) { return verb_da(word, out, false); }

int is_verb_da_strict(const char* word, char* out) { return verb_da(word, out, true); }

}  // namespace wb
