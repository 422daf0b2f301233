#include "stress/verb_stress.h"

#include <string>
#include <vector>

#include "text/cp1251.h"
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

// What a walk over the readings does with one reading.
enum class Pick { take, skip, fail };

struct Spellings {
  const std::string* first = nullptr;  // the first spelling taken
  bool other = false;                  // a different spelling was taken
  bool failed = false;                 // a reading failed the walk
};

// Walks the readings: the first spelling taken goes to out, the first one
// that differs from it to out2 (the walk ends there with stop_at_other).
template <class PickFn>
Spellings take_spellings(const Readings& r, char* out, char* out2, PickFn pick,
                         bool stop_at_other) {
  Spellings s;
  for (const Reading& x : r.list) {
    const Pick p = pick(x);
    if (p == Pick::skip) continue;
    if (p == Pick::fail) {
      s.failed = true;
      break;
    }
    if (!s.first) {
      s.first = &x.stressed;
      put(out, x.stressed);
    } else if (!s.other && !same(*s.first, x.stressed)) {
      s.other = true;
      put(out2, x.stressed);
      if (stop_at_other) break;
    }
  }
  return s;
}

// The imperative tests: the outputs are cleared; a word of one reading
// gives its imperative form (1) or 0; the readings of any other word are
// walked with `pick` and `finish` gives the answer.
template <class PickFn, class Finish>
int imperative_test(const char* word, char* out, char* out2, PickFn pick, bool stop_at_other,
                    Finish finish) {
  clear(out);
  clear(out2);
  Readings r = readings_of(word);
  if (!r.known || r.list.empty()) return 0;
  if (!r.several) return single_reading(r, out, [](const Reading& x) { return x.imperative(); });
  return finish(r, take_spellings(r, out, out2, pick, stop_at_other));
}

}  // namespace

int is_imperative_only(const char* word, char* out, char* out2) {
  // Every built reading must be an imperative.
  return imperative_test(
      word, out, out2,
      [](const Reading& x) {
        return !x.built ? Pick::skip : x.imperative() ? Pick::take : Pick::fail;
      },
      false, [](const Readings&, const Spellings& s) { return !s.failed && s.first ? 1 : 0; });
}

int get_imperative_stress(const char* word, char* out, char* out2) {
  // Every imperative reading must be built; a second spelling asked for in
  // out2 makes the stress ambiguous; the other readings must be verbs or
  // spelt as the imperative.
  return imperative_test(
      word, out, out2,
      [](const Reading& x) {
        return !x.imperative() ? Pick::skip : x.built ? Pick::take : Pick::fail;
      },
      out2 != nullptr, [out2](const Readings& r, const Spellings& s) {
        if (s.failed || (s.other && out2) || !s.first) return 0;
        for (const Reading& x : r.list)
          if (!x.imperative() && !x.verb() && !(x.built && same(*s.first, x.stressed))) return 0;
        return 1;
      });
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
