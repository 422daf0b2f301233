/*
 * Builds a sorted table of 1251 words from a UTF-8 list in the program and answers look-ups by
 * binary search. The strings live in store(), while the public vector holds only pointers into
 * them, so the two are filled and emptied together. An empty vector means the table is not built,
 * and the next look-up rebuilds it.
 */
#include "stress/clitic_tables.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "foundation/list_compare.h"
#include "stress/spoken_spelling_tables.h"
#include "text/cp1251.h"

namespace wb {

std::vector<const char*> gl_fixed_without_stress_ne;
long gl_fixed_without_stress_ne_ct = 0;

namespace {

// 78 words
constexpr std::string_view kWithoutStressNeText =
    "ви; в-ви; виии; ви-се; ги; ги-и-и; го; г-го; г-г-о; г-г-г-о; г-г-го; "
    "г-о-о; г-г-г-о-о-о; е; й; и`; им; им-се; ме; м-ме; ми; м-ми; миии; "
    "мииии; миииии; мииииии; ми-и; ми-и-и; ми-и-и-и; ми-и-и-и-и; ми-е; "
    "ми-се; м-му; му; му-се; мъ; мя; ни; са; се; сеее; сееее; сеееее; "
    "с-се; се-е; се-е-е; се-е-е-е; с-с-се; си; с-си; си-и; си-и-и; "
    "си-и-и-и; сме; сме-е; сме-е-е; шме; жме; съ; сте; зте; стеее; стееее; "
    "съм; сьм; зъм; тъ; шъм; с-съм; я; ще; ште; щее; щеее; щееее; ш’те; "
    "щъ; 6те";

std::vector<std::string>& store() {
  static std::vector<std::string> words;
  return words;
}

}  // namespace

void init_fixed_without_stress_ne() {
  store().clear();
  for (std::string_view w : spoken::split_word_list(kWithoutStressNeText))
    store().push_back(cp1251::from_utf8(w));
  gl_fixed_without_stress_ne.clear();
  // Pointers are taken only after the last word is stored: growing the store moves its strings and
  // would leave earlier pointers dangling.
  for (const std::string& w : store()) gl_fixed_without_stress_ne.push_back(w.c_str());
  // cmp_simple takes the addresses of the two text pointers. The look-up searches with the same
  // comparison, so both places must change together.
  std::sort(gl_fixed_without_stress_ne.begin(), gl_fixed_without_stress_ne.end(),
            [](const char* const& a, const char* const& b) { return cmp_simple(&a, &b) < 0; });
  gl_fixed_without_stress_ne_ct = long(gl_fixed_without_stress_ne.size());
}

void reset_fixed_without_stress_ne() {
  gl_fixed_without_stress_ne.clear();
  gl_fixed_without_stress_ne_ct = 0;
  store().clear();
}

int is_in_fixed_without_stress_ne(const char* word) {
  if (!word || !*word) return 0;
  if (gl_fixed_without_stress_ne.empty()) init_fixed_without_stress_ne();
  auto it = std::lower_bound(gl_fixed_without_stress_ne.begin(), gl_fixed_without_stress_ne.end(), word,
                             [](const char* a, const char* w) { return cmp_simple(&a, &w) < 0; });
  return it != gl_fixed_without_stress_ne.end() && cmp_simple(&*it, &word) == 0 ? 1 : 0;
}

}  // namespace wb
