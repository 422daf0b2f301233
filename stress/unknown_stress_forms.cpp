// Stressed forms of unknown words made of known pieces: names with a
// foreign ending, compounds, and the listing of every admissible stress.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/char_classes.h"
#include "foundation/list_compare.h"
#include "foundation/run_boxes.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_core.h"
#include "stress/splitting_table.h"
#include "stress/spoken_spelling_tables.h"
#include "stress/stress_marks.h"
#include "stress/stress_sets.h"
#include "stress/stress_sets_internal.h"
#include "stress/stressed_queries.h"
#include "stress/unknown_stress.h"
#include "stress/unknown_stress_tables.h"
#include "stress/word_stress_internal.h"
#include "text/cp1251.h"

namespace wb {

// Holds pointers into the strings owned by tables(), not copies. Both lists must stay in
// cmp_simple order, since in_sorted searches them by halving.
std::vector<const char*> gl_fixed_foreign_suffix;
std::vector<const char*> gl_fixed_foreign_suffix_always;

namespace {

using namespace word_stress;
using namespace stress_rows;

// Tested before a variant is added, so the text can run past this size by one variant.
constexpr size_t kVariantOutMax = 512;
constexpr size_t kNameMax = 64;
constexpr size_t kCompoundMin = 6;

// ------------------------------------------------ tables

struct Tables {
  std::vector<std::string> foreign, always;
  std::vector<std::pair<std::string, std::string>> prefixes;  // in the order tried
};

// cmp_simple takes the addresses of the two pointers, in the manner of a qsort comparison.
// in_sorted has to order by the same function.
void sort_pointers(std::vector<const char*>& v) {
  std::sort(v.begin(), v.end(),
            [](const char* const& a, const char* const& b) { return cmp_simple(&a, &b) < 0; });
}

std::vector<std::string> words_of(std::string_view utf8) {
  std::vector<std::string> v;
  for (std::string_view w : spoken::split_word_list(utf8)) v.push_back(cp1251::from_utf8(w));
  return v;
}

const Tables& tables() {
  // Built on the first call and constant afterwards. The pointer lists depend on that: adding to
  // these vectors later could move the strings and leave the pointers dangling.
  static const Tables t = [] {
    Tables t;
    t.foreign = words_of(unknown_tables::foreign_bases());
    t.always = words_of(unknown_tables::foreign_always_bases());
    for (const unknown_tables::Family& f : unknown_tables::families()) {
      const std::vector<std::string> not_always = words_of(f.not_always);
      for (const std::string& base : words_of(f.bases)) {
        // Endings of a base missing from not_always go into both lists; those of a base named
        // there go into foreign only.
        const bool always =
            std::find(not_always.begin(), not_always.end(), base) == not_always.end();
        for (const std::string& end : words_of(f.endings)) {
          t.foreign.push_back(base + end);
          if (always) t.always.push_back(base + end);
        }
      }
    }
    for (const std::string& row : words_of(unknown_tables::prefix_text())) {
      // Only the first blank splits the row. Row order is kept because first_part_spelling takes
      // the first prefix that matches.
      size_t blank = row.find(' ');
      t.prefixes.emplace_back(row.substr(0, blank), row.substr(blank + 1));
    }
    return t;
  }();
  return t;
}

void build_pointer_tables() {
  // A filled list means the work is done, so start-up and every look-up can call this.
  if (!gl_fixed_foreign_suffix.empty()) return;
  const Tables& t = tables();
  auto fill = [](const std::vector<std::string>& words, std::vector<const char*>& out) {
    out.clear();
    for (const std::string& w : words) out.push_back(w.c_str());
    sort_pointers(out);
  };
  fill(t.foreign, gl_fixed_foreign_suffix);
  fill(t.always, gl_fixed_foreign_suffix_always);
}

bool in_sorted(const std::vector<const char*>& table, const std::string& word) {
  // This call may be the one that fills the table, which is why the table is passed by reference.
  build_pointer_tables();
  const char* w = word.c_str();
  auto it = std::lower_bound(table.begin(), table.end(), w,
                             [](const char* a, const char* b) { return cmp_simple(&a, &b) < 0; });
  // lower_bound stops at the first entry not below the word, so equality needs its own test.
  return it != table.end() && cmp_simple(&*it, &w) == 0;
}

// ------------------------------------------------ marks

// A grave mark before the n-th vowel of the class; false when there is no
// such vowel.
bool mark_vowel(std::string& w, int n, const CharClassTable& cls, char mark = kGrave) {
  // On success w grows by one byte; on false it is left as it was.
  int seen = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    if (!cls.has(w[i])) continue;
    if (++seen == n) {
      w.insert(i, 1, mark);
      return true;
    }
  }
  return false;
}

int syllables(const std::string& w) { return get_ct_stress(w.c_str()); }

// The buffer has a fixed size and its length is not passed on, so callers hold words to 127 bytes
// beforehand.
std::string folded(const std::string& w) {
  char out[kStressWordSize];
  fix_russian_charecters(w.c_str(), out);
  return out;
}

// ------------------------------------------------ names

// Name stems that always take the stress on their first vowel.
constexpr std::string_view kFirstVowelStems =
    "вели;андер;робин;питер;ричард;хендер;дейвид;уилям;ник;джефер;стивън;емер"_cp;
constexpr std::string_view kNounStems = "казино;сафари;одеон;полицай"_cp;

// Searched in this order. The first set with an entry for the stem settles the matter, even when
// that entry has no mark.
constexpr int kNameSets[] = {kSingle,   kRisk, kSf, kMisspelling, kMissFast,
                             kUnsorted, kAlt,  kNotFound};

// Picks the type under which the stem's paradigm is asked for: proper first, then "trans", and
// noun only for stems of more than four vowels or those in kNounStems. -1 leaves the stem to the
// first-vowel rule.
int name_type(const char* stem) {
  int t = TypeHasAscii(stem, ascii_proper);
  if (t >= 0) return t;
  const int trans = type_id_of_code("trans");
  if (trans >= 0 && TypeHas(stem, trans)) return trans;
  if (get_ct_stress(stem) > 4 || one_of(stem, kNounStems)) return TypeHasAscii(stem, ascii_noun);
  return -1;
}

// Tries the listed stems, the name sets, the stem's paradigm and, failing those, the first vowel.
// That vowel is still corrected: in "уилям" у has и behind it, so 1 becomes 2 and the mark goes
// before и.
std::string stressed_stem(const std::string& stem) {
  const char* s = stem.c_str();
  auto first_vowel_rule = [&] {
    std::string r = stem;
    add_stress(r, fix_stress(s, 1));
    return r;
  };
  if (one_of(stem, kFirstVowelStems)) return first_vowel_rule();
  for (int row : kNameSets) {
    const WordPair* e = entry(row, s);
    if (!e) continue;
    // The value is returned as the set spells it. An entry without a grave mark is reported and
    // ends the search with the stem unmarked; the paradigm is not tried.
    if (e->value.get() && has_grave(e->value.get())) return e->value.get();
    std::string text = "Missing stress! ";
    text += e->value ? e->value : "";
    oops_box_once_per_run("Missing stress! %s", text);
    return stem;
  }
  const int t = name_type(s);
  if (t >= 0) {
    char lemma[kStressWordSize] = "";
    GetBgLemma(s, t, lemma);
    // The form is built from the lemma, so a stem that is itself an inflected form is refused here
    // and falls to the first-vowel rule.
    if (ieq(lemma, stem)) {
      std::u16string stem16 = cp1251::to_utf16(stem);
      char form[kStressWordSize] = "";
      if (get_stress_from_lemma_type_and_suff(stem16.c_str(), form, t, 0) != -1) return form;
    }
  }
  return first_vowel_rule();
}

}  // namespace

int has_foreign_suffix(const char* word, std::string* ending) {
  const std::string_view w = view(word);
  if (w.find('-') != std::string_view::npos) return 0;
  // Growing from two letters makes the shortest ending win. The sum is compared instead of size -
  // 3, which would wrap round for words under three letters.
  for (size_t len = 2; len + 3 <= w.size(); ++len) {
    std::string e(w.substr(w.size() - len));
    if (in_sorted(gl_fixed_foreign_suffix, e)) {
      if (ending) *ending = e.substr(0, kForeignEndingSize - 1);
      return 1;
    }
  }
  return 0;
}

void make_word_with_foreign_siffix_with_stress(const char* word, const char* ending,
                                               std::string& out) {
  out.clear();
  const std::string_view w = view(word), e = view(ending);
  if (w.size() > kNameMax || e.size() > w.size() || !iends_with(w, e)) return;
  const int vw = get_ct_stress(word);
  const std::string stem(w.substr(0, w.size() - e.size()));
  if (get_ct_stress(stem.c_str()) == 0) return;

  out = stressed_stem(stem);
  out += e;
  if (out.size() >= kStressWordSize) out.resize(kStressWordSize - 1);

  const std::string end(e);
  // The vowel to mark, counted within the ending: its first one unless fix_stress moves it.
  const int j = fix_stress(end.c_str(), 1);
  // vw - ve + j turns j into a number in the whole word: vw = 4, ve = 2 and j = 1 give vowel 3.
  // Counting one vowel fewer for "гебирге" moves the half stress to its second vowel.
  const int ve = get_ct_stress(end.c_str()) - (ieq(end, "гебирге"_cp) ? 1 : 0);
  // More than two vowels bring a half stress, except with "ингъм" and "ингам"; an ending in the
  // always list gets it regardless of either test.
  if ((vw > 2 && !ieq(end, "ингъм"_cp) && !ieq(end, "ингам"_cp)) ||
      in_sorted(gl_fixed_foreign_suffix_always, end))
    add_stress_half(out, vw - ve + j);
}

// ------------------------------------------------ compounds

namespace {

constexpr std::string_view kNeverSecond =
    "аз;ли;на;не;се;си;ще;кани;кове;нея;ням;това;тук;вица;сак;сака;дек;дано;сова;сови;совата;"
    "совите;нова;новата;ново;новото;нови;новите;новия;новият;лови;ловите"_cp;
constexpr std::string_view kNeverFirst = "льо;ле;да"_cp;

// The stressed spelling of a first part, or "" when it cannot be one.
std::string first_part_spelling(const std::string& part) {
  // A part that nonlemma_form knows is decided in this branch alone. The learned prefixes are
  // tried only for unknown parts, so a known word without a mark is refused even if a prefix is
  // spelt the same.
  std::string form;
  if (nonlemma_form(part.c_str(), form) != -1) {
    if (!has_grave(form) || one_of(part, kNeverFirst)) return {};
    // As first parts these three take the mark on their first vowel, whatever form was found.
    if (ieq(part, "теле"_cp)) return std::string("т`еле"_cp);
    if (ieq(part, "мета"_cp)) return std::string("м`ета"_cp);
    if (ieq(part, "поли"_cp)) return std::string("п`оли"_cp);
    return form;
  }
  for (const auto& [prefix, spelling] : tables().prefixes)
    if (ieq(prefix, part)) return spelling;
  return {};
}

std::string second_part_spelling(const std::string& part) {
  std::string form;
  if (nonlemma_form(part.c_str(), form) == -1 || !has_grave(form)) return {};
  // Being a known, marked word is not enough: these pieces would otherwise pass as second parts.
  if (in_fixed_splitting(part.c_str()) || one_of(part, kNeverSecond)) return {};
  return form;
}

}  // namespace

void make_complex_word_with_stress(const char* word, std::string& out) {
  out.clear();
  const std::string_view w = view(word);
  if (w.size() < kCompoundMin || w.size() > kNameMax || w.find('-') != std::string_view::npos)
    return;
  std::string found;
  // Each part keeps at least two letters, so a word of six is tried after letters 2, 3 and 4.
  for (size_t split = 2; split + 2 <= w.size(); ++split) {
    const std::string first(w.substr(0, split)), second(w.substr(split));
    std::string b = second_part_spelling(second);
    if (b.empty()) continue;
    std::string a = first_part_spelling(first);
    if (a.empty()) continue;
    // out is filled only after the loop, so returning here leaves it empty.
    if (!found.empty()) return;  // a second split: ambiguous
    found = capitalised_like(word, a + b);
  }
  out = found;
}

// ------------------------------------------------ every admissible stress

namespace {

// The variants of one placement per vowel (ascii_cyrillic_vowel_stress),
// each built by `make`, joined by " | " and stopped past the output limit.
template <class Make>
int list_variants(const std::string& w, std::string& out, Make make) {
  // Appends to what out already holds, and that text counts towards the limit but not in the
  // result. A separator stays after the last variant for the caller to drop.
  int count = 0;
  for (int n = 1; n <= syllables(w); ++n) {
    if (out.size() > kVariantOutMax) break;
    std::string v = w;
    if (!mark_vowel(v, n, ascii_cyrillic_vowel_stress)) break;
    out += make(v);
    out += kVariantSeparator;
    ++count;
  }
  return count;
}

void drop_last_separator(std::string& out) {
  if (out.size() >= kVariantSeparator.size() &&
      std::string_view(out).substr(out.size() - kVariantSeparator.size()) == kVariantSeparator)
    out.resize(out.size() - kVariantSeparator.size());
}

struct PartStress {
  std::string text;
  bool sure = false;
};

// Two degrees of doubt are kept. sure is false whenever the part's stress is open, while
// word_unsure is raised only when no marked spelling was found at all.
PartStress stress_part(const std::string& p, int fold, bool& word_unsure) {
  const std::string f = fold ? folded(p) : p;
  const char* k = p.c_str();
  // One syllable leaves a single place for the mark, so no look-up is needed.
  if (syllables(f) == 1) {
    std::string s = f;
    mark_vowel(s, 1, ascii_cyrillic_vowel_stress);
    return {s, true};
  }
  std::string form;
  if (nonlemma_form(f.c_str(), form) != -1) {
    if (has_grave(form)) return {capitalised_like(k, form), true};
    // A marked replacement for a known word without a mark is used but not taken as sure, so in a
    // two-part word the other placements are still listed.
    const char* r = value_of(kAudioReplace, k);
    if (r && has_grave(r)) return {capitalised_like(k, r), false};
    word_unsure = true;
    return {p, false};
  }
  // A number has nothing to mark and must not make the word doubtful.
  if (IsDigitsOnlyStrict(k)) return {p, true};
  const WordPair* e = is_in_stress_sets(k);
  if (!e) e = entry(kAudioReplace, k);
  if (e && e->value.get() && has_grave(e->value.get())) return {capitalised_like(k, e->value.get()), true};
  word_unsure = true;
  return {p, false};
}

// The caller passes only words with a hyphen, so there are at least two parts and stressed[1]
// exists.
int make_all_stress_hyphenated(const std::string& w, std::string& out, int fold) {
  std::vector<std::string> parts;
  size_t p = 0;
  for (;;) {
    size_t e = w.find('-', p);
    parts.push_back(w.substr(p, e == std::string::npos ? std::string::npos : e - p));
    if (e == std::string::npos) break;
    p = e + 1;
  }
  for (const std::string& part : parts) {
    if (part.size() > 127) {
      out = w;
      return 0;
    }
  }
  bool unsure = false;
  std::vector<PartStress> stressed;
  for (const std::string& part : parts) stressed.push_back(stress_part(part, fold, unsure));
  std::string joined;
  for (const PartStress& s : stressed) joined += s.text + "-";
  joined.pop_back();

  // From three parts on, no variants are listed. Three parts give 0 only when each is sure; longer
  // words go by word_unsure.
  if (parts.size() >= 3) {
    out = joined;
    if (parts.size() == 3)
      return stressed[0].sure && stressed[1].sure && stressed[2].sure ? 0 : -1;
    return unsure ? -1 : 0;
  }
  const PartStress &a = stressed[0], &b = stressed[1];
  if (a.sure && b.sure) {
    out = joined;
    return 0;
  }
  // Only the doubtful part is varied, and the sure one is repeated in each text: a second part of
  // three vowels gives three texts and the result 3.
  if (a.sure) {
    const std::string second = fold ? folded(parts[1]) : parts[1];
    int n = list_variants(second, out, [&](const std::string& v) { return a.text + "-" + v; });
    drop_last_separator(out);
    return n;
  }
  if (b.sure) {
    const std::string first = fold ? folded(parts[0]) : parts[0];
    int n = list_variants(first, out, [&](const std::string& v) { return v + "-" + b.text; });
    drop_last_separator(out);
    return n;
  }
  // With both parts in doubt the combinations are not listed.
  out = joined;
  return -1;
}

}  // namespace

int make_all_stress(const char* word, std::string& out, int fold) {
  out.clear();
  const std::string_view wv = view(word);
  if (wv.empty() || wv.size() > 127) return 0;
  const std::string w(wv);
  if (w.find('-') != std::string::npos) return make_all_stress_hyphenated(w, out, fold);

  const std::string f = fold ? folded(w) : w;
  // With one vowel the list below already has the only placement. Name and compound spellings come
  // first and are not counted: a three-vowel word with a marked compound reading can return 3 with
  // five texts in out.
  if (syllables(f) != 1) {
    std::string ending;
    if (has_foreign_suffix(f.c_str(), &ending)) {
      std::string form;
      make_word_with_foreign_siffix_with_stress(f.c_str(), ending.c_str(), form);
      if (!form.empty()) out += form + std::string(kVariantSeparator);
    }
    std::string compound;
    make_complex_word_with_stress(f.c_str(), compound);
    if (!compound.empty()) {
      out += compound + std::string(kVariantSeparator);
      // The compound is offered a second time with its last grave mark, the one in the second
      // part, lowered to a half mark.
      size_t last = compound.rfind(kGrave);
      if (last != std::string::npos) {
        compound[last] = kHalfMark;
        out += compound + std::string(kVariantSeparator);
      }
    }
  }
  int n = list_variants(f, out, [](const std::string& v) { return v; });
  drop_last_separator(out);
  return n;
}

void init_foreign_suffix_tables() { build_pointer_tables(); }

}  // namespace wb
