/*
 * Guesses the stressed vowel of a word by counting its vowels and trying several sources in a
 * fixed order, the first answer ending the search. The suggestion text comes first: its first
 * one-word item is looked up, and the stress number of that item is carried over by comparing the
 * two spellings. Then come the ending table, the last-vowel endings, a check on ъ, the learned
 * endings and finally the middle. Numbers from a suggestion or from the middle pass through
 * fix_stress; those returned directly by an ending rule do not. The ending classes at the end
 * judge the spelling alone.
 */
#include "stress/unknown_stress.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/char_classes.h"
#include "foundation/list_compare.h"
#include "foundation/run_boxes.h"
#include "stress/learned_endings.h"
#include "stress/spoken_spelling_tables.h"
#include "stress/stress_marks.h"
#include "stress/word_stress_internal.h"
#include "text/cp1251.h"

namespace wb {

namespace {

using namespace word_stress;

StressSuggestionSource g_source = nullptr;

bool is_vowel(char c) { return ascii_cyrillic_vowel.has(c); }
char lower(char c) { return cp1251::to_lower(c); }
// A zero byte stands for a missing neighbour, as fix_stress passes it at the edges of the word,
// and matches no set. Only c is folded, so sets must be in lower case.
bool lower_in(char c, std::string_view set) {
  return c != 0 && set.find(lower(c)) != std::string_view::npos;
}

// Byte offset of the n-th vowel (1-based) of the class, npos when none.
size_t nth_vowel(std::string_view w, int n, const CharClassTable& cls) {
  int seen = 0;
  for (size_t i = 0; i < w.size(); ++i)
    if (cls.has(w[i]) && ++seen == n) return i;
  return std::string_view::npos;
}

// ------------------------------------------------ the suggestion item

// The first one-word item of a suggestion text; empty when there is none.
std::string first_single_word_item(std::string_view text) {
  constexpr std::string_view kNone = " -> no suggestions";
  if (text.empty() || text.substr(0, 10) == kNone.substr(0, 10) || text.substr(0, 2) == " (")
    return {};
  // Steps over the four-byte lead. In " -> ab cd | ef (x)" the item "ab cd" has a blank and is
  // passed over, and "ef" is returned without its comment.
  size_t p = std::min<size_t>(4, text.size());
  while (p < text.size()) {
    while (p < text.size() && text[p] == ' ') ++p;
    if (p >= text.size() || text[p] == '(') return {};
    size_t b = p;
    while (p < text.size() && text[p] != '|' && text[p] != '(') ++p;
    size_t e = p;
    if (p < text.size() && e > b) --e;  // the blank before "|" or "("
    if (p < text.size() && text[p] == '(') {
      while (p < text.size() && text[p] != '|') ++p;  // a comment
    }
    if (p < text.size()) ++p;  // the bar
    std::string_view item = text.substr(b, e - b);
    if (!item.empty() && item.find(' ') == std::string_view::npos) return std::string(item);
  }
  return {};
}

// The vowel number the candidate gives for the word; 0 for none.
int answer_from_candidate(std::string_view w, const std::string& c, int v) {
  std::string form;
  if (c.size() >= kStressWordSize || nonlemma_form(c.c_str(), form) == -1 || !has_grave(form))
    return 0;
  const int m = get_last_stress(form.c_str());
  if (m == 0) {
    oops_box_once_per_run("DDD", "DDD");
    return 0;
  }
  const int a = get_ct_stress(c.c_str());
  // With equal vowel counts the number carries over unchanged, however much the letters differ.
  // Past this point the counts differ, so a one-letter edit must add, drop or replace a vowel.
  if (a == v) return m;
  const size_t lw = w.size(), lc = c.size();
  if ((lw > lc ? lw - lc : lc - lw) > 1) return 0;
  // The first differing byte fixes the kind of edit: the word (kE) or the candidate (kX) is the
  // start of the other, the candidate (kI) or the word (kD) has an extra letter at i, or one
  // letter is replaced (kS). The rest must match exactly, or the class stays kNone.
  size_t i = 0;
  while (i < lw && i < lc && w[i] == c[i]) ++i;
  enum { kE, kX, kI, kD, kS, kNone } cls = kNone;
  std::string_view cv = c;
  if (i == lw)
    cls = kE;
  else if (i == lc)
    cls = kX;
  else if (lc == lw + 1 && cv.substr(i + 1) == w.substr(i))
    cls = kI;
  else if (lw == lc + 1 && cv.substr(i) == w.substr(i + 1))
    cls = kD;
  else if (lw == lc && cv.substr(i + 1) == w.substr(i + 1))
    cls = kS;
  if (cls == kNone) return 0;
  if (cls == kX) return m;
  // The stressed vowel may be the candidate's extra last one, so the number is held to the word's
  // last vowel: m = 3 with v = 2 gives 2.
  if (cls == kE) return std::min(m, v);
  const int h = get_stressed_char_from_syl(c.c_str(), m);
  const int at = int(i);
  switch (cls) {
    case kI:
      if (at < h) return m - 1;
      if (at == h) return m < v ? m + 1 : v;
      return m;
    case kD:
      return at <= h ? m + 1 : m;
    default:  // kS
      // The stressed vowel itself was replaced by a letter that is no vowel, so the candidate
      // gives no answer and the ending rules take over.
      if (at == h) return 0;
      if (at > h) return m;
      if (v < a) return m >= 2 ? m - 1 : m;
      return m + 1;
  }
}

// ------------------------------------------------ the ending rules

struct EndingRow {
  // Length the word must exceed: 5 admits words of six letters or more.
  size_t longer_than;
  std::string_view endings;  // ";"-separated
  // V is the word's number of vowels, so -1 means the last but one. For "практически" V is 4, and
  // -2 for "ически" gives vowel 2, the first и.
  int delta;                 // V + delta
  bool then_default;         // V is changed and the default rule decides
};

// clang-format off
constexpr EndingRow kEndingRows[] = {
    {5, "ителен;ателен;ически;ачески;ителна;ателна;ическа;аческа;ително;ателно;ическо;аческо;ителни;"
        "ателни;ианеца;ианецо"_cp, -2, false},
    {6, "иански;ианска;ианско"_cp, -1, false},
    {7, "иранията"_cp, -4, false},
    {6, "ителния;ателния;ическия;аческия;ирането;ирания;ацията;ациите"_cp, -3, false},
    // The verbs in -ирам keep the stress on their и: -и́раме, -и́рахме, -и́рали.
    {5, "ираме;ирате;ирахме;ирахте;ираха;ирали;ирала;ирало;ираше;ираща;ирайки"_cp, -2, false},
    {7, "ианският;ианската;ианското;ианските"_cp, -2, false},
    {7, "ителният;ателният;ическият;аческият;ителната;ателната;ическата;аческата;ителното;ателното;"
        "ическото;аческото;ителните;ателните;ическите;аческите;ацийката;ацийките"_cp, -3, false},
    {4, "ионен;иален;ионна;иална;ионно;иално;ионни;иални"_cp, -1, false},
    {6, "ионния;иалния;ионният;иалният;ионната;иалната;ионното;иалното;ионните;иалните;ианския;"
        "ианците;ианецът;ацийка;ацийки;ичния;ивния;алния;ичният;ивният;алният;ичната;ивната;алната;"
        "ичното;ивното;алното;ичните;ивните;алните;оидния;оидната;оидното;оидните;иране;ация;ации;"
        "измите;оидите"_cp, -2, false},
    {3, "ичен;ивен;ален;ична;ивна;ална;ично;ивно;ално;ични;ивни;ални"_cp, -1, false},
    {3, "они;она;онът;изъм;изма;изми;атум;атус;еску"_cp, -1, false},
    {4, "измът;такис;ианец;ианци"_cp, -1, false},
    {4, "ския;ският;ската;ското;ските;оиден;оидна;оидно;оидни;изъма;оида;оидът;оиди"_cp, -2, true},
    {3, "ите;ата;ото;инг"_cp, -1, true},
    {4, "ингс"_cp, -1, true},
};
// clang-format on

// A ";"-separated list of endings in lower case, split once and grouped
// by their last letter: a word is compared only with the endings that end
// in its own last letter.
class Endings {
 public:
  // The views point into the list, so its text must outlive the object. Empty pieces are dropped
  // because back() is taken of each ending below.
  explicit Endings(std::string_view list) {
    for (size_t p = 0; p <= list.size();) {
      size_t e = list.find(';', p);
      if (e == std::string_view::npos) e = list.size();
      if (e > p) endings_.push_back(list.substr(p, e - p));
      p = e + 1;
    }
    std::stable_sort(endings_.begin(), endings_.end(),
                     [](std::string_view a, std::string_view b) { return uint8_t(a.back()) < uint8_t(b.back()); });
    // Walking backwards leaves the lowest index for each letter. A letter without endings keeps 0
    // here, and its zero in count_ stops end() from comparing anything.
    for (size_t i = endings_.size(); i-- > 0;) first_[uint8_t(endings_[i].back())] = uint16_t(i);
    for (std::string_view e : endings_) ++count_[uint8_t(e.back())];
  }
  bool end(std::string_view w) const {
    if (w.empty()) return false;
    const uint8_t last = uint8_t(lower(w.back()));
    const size_t from = first_[last];
    for (size_t i = from; i < from + count_[last]; ++i)
      if (iends_with(w, endings_[i])) return true;
    return false;
  }

 private:
  std::vector<std::string_view> endings_;
  std::array<uint16_t, 256> first_{};  // the first ending with that last letter
  std::array<uint16_t, 256> count_{};  // how many end with it
};

// The same test on a list not split beforehand.
bool ends_with_one_of(std::string_view w, std::string_view endings) {
  if (w.empty()) return false;
  const char last = lower(w.back());
  for (size_t p = 0; p <= endings.size();) {
    size_t e = endings.find(';', p);
    if (e == std::string_view::npos) e = endings.size();
    if (e > p && endings[e - 1] == last && iends_with(w, endings.substr(p, e - p))) return true;
    p = e + 1;
  }
  return false;
}

// Rows whose answer is the last vowel.
bool last_vowel_rows(std::string_view w) {
  static const Endings k3("оа;уа;аж"_cp), k4("ийе;лие;ьор;ьон;ьол;ьой"_cp), k5("онид;врие;ьойо"_cp),
      k6("оазин;оазен"_cp);
  const size_t l = w.size();
  // "он" stands outside the lists because of its exception for "сон"; "дю" counts anywhere in the
  // word, not only at its end.
  if (l > 2 && (k3.end(w) || (iends_with(w, "он"_cp) && !iends_with(w, "сон"_cp)) ||
                cp1251::ifind(w, "дю"_cp) != std::string_view::npos))
    return true;
  if (l > 3 && k4.end(w)) return true;
  if (l > 4 && k5.end(w)) return true;
  if (l > 5 && k6.end(w)) return true;
  return false;
}

int at_least_one(int n) { return n < 1 ? 1 : n; }

// Rounds down for negative v too, where plain division rounds towards zero: 5 gives 2, and -1
// gives -1 instead of 0.
int floor_half(int v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

}  // namespace

// ------------------------------------------------ the guess

void set_stress_suggestion_source(StressSuggestionSource source) { g_source = source; }
StressSuggestionSource stress_suggestion_source() { return g_source; }

int guess_stress_from_suggestion_text(const char* word, const char* suggestion_text) {
  const std::string_view w = view(word);
  int v = get_ct_stress(word ? word : "");
  int n = 0;
  std::string c = first_single_word_item(view(suggestion_text));
  if (!c.empty()) n = answer_from_candidate(w, c, v);
  if (n != 0) return at_least_one(fix_stress(word, n));

  // Split once, on the first call, and kept in the order of kEndingRows, because the loop below
  // uses one index for both.
  static const std::vector<Endings> row_endings = [] {
    std::vector<Endings> out;
    for (const EndingRow& row : kEndingRows) out.emplace_back(row.endings);
    return out;
  }();
  bool to_default = false;
  // The first fitting row decides, so the order of the table is part of the rule: "ическите" must
  // be met before "ските" and "ите", which end the same word but give other answers.
  for (size_t r = 0; r < std::size(kEndingRows); ++r) {
    const EndingRow& row = kEndingRows[r];
    if (w.size() <= row.longer_than || !row_endings[r].end(w)) continue;
    if (!row.then_default) return at_least_one(v + row.delta);
    // The later steps work with the lowered v: five vowels with "ските" leave 3, and the middle
    // rule gives 3 / 2 + 1 = 2 unless a learned ending answers first.
    v += row.delta;
    to_default = true;
    break;
  }
  if (!to_default && last_vowel_rows(w)) return at_least_one(v);

  // v can be 2 because the word has two vowels or because a row lowered it.
  if (v == 2) {
    const size_t second = nth_vowel(w, 2, ascii_cyrillic_vowel);
    if (second != std::string_view::npos && lower(w[second]) == "ъ"_cp[0] &&
        !(second > 0 && lower(w[second - 1]) == "у"_cp[0]))
      return 1;
  }
  // Near the middle, unless the listed words that share the word's ending
  // say where.
  if (const int learned = learned_ending_stress(word)) return learned;
  // Four vowels give 4 / 2 + 1 = 3 before the correction.
  return at_least_one(fix_stress(word, floor_half(v) + 1));
}

int guess_stress_from_suggestion(const char* word) {
  std::string text;
  if (g_source && word && *word) g_source(word, text);
  return guess_stress_from_suggestion_text(word, text.c_str());
}

int guess_stress_from_suggestion_outer(const char* word, std::string& out) {
  out.clear();
  const std::string_view w = view(word);
  // Leaves room for one mark and the closing zero within kStressWordSize bytes.
  if (w.empty() || w.size() >= kStressWordSize - 1) return 0;
  int vowels_before = 0;
  for (size_t k = 0; k < w.size(); ++k) {
    if (k > 0 && is_vowel(w[k - 1])) ++vowels_before;
    int n = guess_stress_from_suggestion(word + k);
    if (n == 0) continue;
    out.assign(w);
    if (add_stress2(out, n + vowels_before) == 1) return 1;
    out.clear();
    return 0;
  }
  return 0;
}

// ------------------------------------------------ the correction

int fix_stress(const char* word, int n) {
  const std::string_view w = view(word);
  const size_t at = n >= 1 ? nth_vowel(w, n, ascii_cyrillic_vowel) : std::string_view::npos;
  // A number outside the word's vowels, 0 included, comes back unchanged.
  if (at == std::string_view::npos) return n;
  const char v = lower(w[at]);
  const char p = at > 0 ? w[at - 1] : 0;
  const char q = at + 1 < w.size() ? w[at + 1] : 0;
  const char u = "у"_cp[0], er = "ъ"_cp[0];
  if (n > 1 && v == u) {
    // Between two vowels у gives way to the next one, otherwise to the one before it: in "шоу" 2
    // becomes 1.
    if (lower_in(p, "аеоуиъя"_cp) && lower_in(q, "аеоия"_cp)) return n + 1;
    if (lower_in(p, "аоуъю"_cp)) return n - 1;
  } else if (n > 1 && v == er && !(at == 1 && lower(w[0]) == u)) {
    const size_t before = nth_vowel(w, n - 1, ascii_cyrillic_vowel);
    // ъ passes the stress back one vowel, or two when the vowel before is ъ as well and n is above
    // 2. If that lands on у after another vowel, it moves back once more.
    const int k = n > 2 && lower(w[before]) == er ? n - 2 : n - 1;
    if (k == 1) return k;
    const size_t kat = nth_vowel(w, k, ascii_cyrillic_vowel);
    if (lower(w[kat]) == u && kat > 0 && lower_in(w[kat - 1], "аоуъю"_cp)) return k - 1;
    return k;
  }
  // Also reached for the first vowel and for у after a consonant: in "едуард" у is vowel 2 with а
  // behind it, so 2 becomes 3.
  if (v == u && lower_in(q, "аеоиъ"_cp)) return n + 1;
  return n;
}

// ------------------------------------------------ ending classes

namespace {

struct ClassTest {
  size_t longer_than;
  std::string_view endings;
  int result;
};

// Tests are tried in the order given, and the first that fits gives the class.
int class_of(std::string_view w, std::initializer_list<ClassTest> tests) {
  for (const ClassTest& t : tests)
    if (w.size() > t.longer_than && ends_with_one_of(w, t.endings)) return t.result;
  return 0;
}

}  // namespace

// At least two letters must stand before the ending: "ски" needs a word of five, "ският" one of
// seven.
int is_ski(const char* word) {
  return class_of(view(word), {{4, "ски;ска;ско"_cp, 1}, {5, "ския"_cp, 1},
                               {6, "ският;ската;ското;ските"_cp, 1}});
}

// The limits grow with the endings, so at least three letters always precede them: five in all for
// "ов", eight for "овият".
int is_ov(const char* word) {
  return class_of(view(word), {{4, "ов"_cp, 2}, {5, "ова;ово;ови"_cp, 3}, {6, "овия"_cp, 4},
                               {7, "овият;овата;овото;овите"_cp, 5}});
}

int is_ovets(const char* word) {
  return class_of(view(word), {{4, "ек;ец;ци"_cp, 1}, {5, "ека;еца;еко;ецо"_cp, 1},
                               {6, "екът;ецът;ците"_cp, 1}});
}

// A limit of 0 asks for no stem, so "ан" alone already gives 2.
int is_an_en(const char* word) {
  return class_of(
      view(word),
      {{0, "ан;ен;ян;ал;ел;ил;ял"_cp, 2},
       {0, "ана;ано;ани;ена;ено;ени;яна;яно;яни;ала;ела;ила;яла;ало;ело;ило;яло;али;ели;или;яли"_cp,
        3},
       {0, "ания;ения;яния;алия;елия;илия;ялия"_cp, 4},
       {0,
        "аната;аното;аните;аният;ената;еното;ените;еният;яната;яното;яните;яният;алата;елата;илата;"
        "ялата;алото;елото;илото;ялото;алите;елите;илите;ялите;алият;елият;илият;ялият"_cp,
        5}});
}

}  // namespace wb
