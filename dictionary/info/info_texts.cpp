/*
 * Supplies text rules for Bulgarian words: codes, search spellings, paradigm forms and status
 * lines. The functions do not call one another and touch no pane; callers pass in text and get
 * text or numbers back. Only searched_bg_forms depends on a loaded table, bgtype_ar, and it makes
 * sure of that table before reading it.
 */
#include "dictionary/info/info_texts.h"

#include <algorithm>

#include "morphology/inflection_types.h"
#include "morphology/queries_core.h"
#include "stress/unknown_stress.h"
#include "text/cp1251.h"

namespace wb {

std::string non_lemma_type_code(std::string_view plain) {
  if (plain.size() > 3 && cp1251::iends_with(plain, "че"_cp)) return "65";
  if (plain.size() > 2 && cp1251::iends_with(plain, "а"_cp)) return "41";
  return {};
}

int stress_ending_class(const char* word) {
  if (is_ski(word)) return 1;
  if (is_ov(word)) return 2;
  if (is_ovets(word)) return 3;
  return 0;
}

const std::array<std::string_view, kExplanatoryEndingCount>& explanatory_endings() {
  static const std::array<std::string_view, kExplanatoryEndingCount> endings = {
      "",         ",",         ".",         "1",         "1,",        "1.",        "2",
      "2,",       "2.",        "3",         "3,",        "3.",        "4",         "4,",
      "4.",       "5",         "5,",        "5.",        "_СЕ"_cp,    "_СЕ,"_cp,   "_СЕ."_cp,
      "_СЕ1"_cp,  "_СЕ1,"_cp,  "_СЕ1."_cp,  "_СЕ2"_cp,   "_СЕ2,"_cp,  "_СЕ2."_cp,  "_СЕ3"_cp,
      "_СЕ3,"_cp, "_СЕ3."_cp,  "_СИ"_cp,    "_СИ,"_cp,   "_СИ."_cp};
  return endings;
}

std::vector<std::string> explanatory_variants(std::string_view candidate) {
  constexpr size_t kAccentedMax = 39;
  std::vector<std::string> out;
  out.reserve(candidate.size() + 2);
  out.emplace_back(candidate);
  for (size_t i = 0; i <= candidate.size(); ++i) {
    std::string v(candidate.substr(0, i));
    v += '`';
    v += candidate.substr(i);
    // A candidate of 39 bytes grows to 40 with the accent and loses its last byte. With the accent
    // at the end, the cut restores the plain candidate; such repeats are kept.
    if (v.size() > kAccentedMax) v.resize(kAccentedMax);
    out.push_back(std::move(v));
  }
  return out;
}

void prepare_explanation(std::string& text) {
  // Starts at 1 because the byte before is overwritten. The length never changes: "x 1. y" becomes
  // "x", a CR and "#. y".
  for (size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '#' || c == '@') {
      text[i - 1] = '\r';
    } else if (c == '1' && i + 1 < text.size() && text[i + 1] == '.' && text[i - 1] == ' ') {
      text[i - 1] = '\r';
      text[i] = '#';
    }
  }
}

std::vector<ParadigmForm> searched_bg_forms(const char* word, bool verb_forms) {
  std::vector<ParadigmForm> out;
  char lemma[128] = {};
  const int t = GetBgLemma(word, -1, lemma);
  // Both bounds are checked before t is used as an index.
  if (t < 0 || t >= kTypeCount) return out;
  ensure_bgtype_ar();
  const InflectionType& ty = bgtype_ar[size_t(t)];
  if (!ty.endings) return out;
  for (int i = 0; i < ty.suff_ct; ++i) {
    const InflectionEnding& e = ty.endings[i];
    const std::u16string_view ending = e.ending ? e.ending : u"";
    const int flag = e.flag & 0xFF;
    if (ending == u"-" || flag == 1 || flag == 2) continue;
    if (ty.suff_ct > 10 && !verb_forms && i > 11 && i != 20 && i != 38 && i != 47 && i != 56) continue;
    char form[128] = {};
    GetBgForm(lemma, t, i, form);
    if (!form[0] || cp1251::icmp(form, word) == 0) continue;
    out.push_back({form, int(ending.size())});
  }
  return out;
}

std::string form_search_status(std::string_view form, int ending_length, int k) {
  std::string s(form);
  s += ' ';
  // An ending of 3 gets 5 blanks and one of 9 counts as 7 and gets 1, so at least one extra blank
  // remains.
  s.append(size_t(8 - std::clamp(ending_length, 0, 7)), ' ');
  s.append(size_t(std::max(k, 0)), '\x95');
  return s;
}

}  // namespace wb
