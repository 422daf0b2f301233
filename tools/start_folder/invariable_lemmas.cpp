// Invariable words and proper names of the lemma induction.
#include "tools/start_folder/invariable_lemmas.h"

#include "text/cp1251.h"

namespace wb::start_folder::induction {

void add_adverbs(const AffixData& affix, const InvariableWordSources& s, InductionResult& result) {
  const int adverb = type_id_of_code("188");
  const std::string vowels = cp1251::from_utf8("аоеиуъюя");
  const std::string verb_ends = cp1251::from_utf8("хштжлая");
  auto listed = [&](std::string_view w) { return index_of(s.known, w) >= 0; };
  // A form of a word that inflects: the list holds it without its last
  // vowel (режещо), it ends as verb forms and feminine words do (млях,
  // млят, мля, побягнел, марихуана), it is a plural or imperative beside a word in
  // -а/-я (наполеонки, удържи), or a person's form beside its stem
  // (измелете), or a plural in -ове beside its singular (клонове).
  auto lone_form = [&](const std::string& w) {
    const std::string_view v(w);
    const char last = w.back();
    if (verb_ends.find(last) != std::string::npos) return true;
    if (vowels.find(last) != std::string::npos && listed(v.substr(0, w.size() - 1))) return true;
    const std::string stem(v.substr(0, w.size() - 1));
    if (last == cp1251::from_utf8("и")[0] &&
        (listed(stem + cp1251::from_utf8("а")) || listed(stem + cp1251::from_utf8("я"))))
      return true;
    // An imperfect beside its first person (мелеше, мелех), a plural first
    // person beside the second (поденем, поденеш).
    if (cp1251::iends_with(w, cp1251::from_utf8("ше")) &&
        listed(std::string(v.substr(0, w.size() - 2)) + cp1251::from_utf8("х")))
      return true;
    if (last == cp1251::from_utf8("м")[0] && listed(stem + cp1251::from_utf8("ш"))) return true;
    // A plural in -ове/-еве beside its singular (клонове, клон).
    if ((cp1251::iends_with(w, cp1251::from_utf8("ове")) || cp1251::iends_with(w, cp1251::from_utf8("еве"))) &&
        w.size() > 5 && listed(v.substr(0, w.size() - 3)))
      return true;
    return w.size() > 4 && (cp1251::iends_with(w, cp1251::from_utf8("те")) ||
                            cp1251::iends_with(w, cp1251::from_utf8("ме"))) &&
           listed(v.substr(0, w.size() - 2));
  };
  // The verb type that makes w as its citation form with the most forms
  // the list holds (at least one more than w); -1 when none does.
  auto verb_type = [&](const std::string& w) {
    int best = -1, best_found = 1;
    std::string form;
    for (int t = 0; t < kFixedTypeCount; ++t) {
      if (!ascii_verb[t] || !build_form(w, t, 0, form) || form != w) continue;
      int found = 0;
      for (int k = 0; k < fixed_suff_ct(t); ++k)
        if (!ending_is_none(t, k) && ending_flag(t, k) != 2 && build_form(w, t, k, form) && listed(form)) ++found;
      if (found > best_found) best = t, best_found = found;
    }
    return best;
  };
  std::unordered_set<std::string> lemmas, adverbs;
  for (const InducedLemma& l : result.lemmas) lemmas.insert(l.lemma);
  for (const AffixEntry& e : affix.entries) {
    const std::string& w = e.word;
    if (!e.flags.empty() || w.size() < 2 || cp1251::to_lower(w) != w || !encodable(w) || s.given_words.count(w))
      continue;
    const long id = index_of(s.known, w);
    if (id < 0 || s.as_form[size_t(id)] || s.strong.count(w)) continue;
    if (lone_form(w)) continue;
    if (s.verbs && s.verbs->count(w))
      if (const int t = verb_type(w); t >= 0) {
        result.lemmas.push_back({w, t, 1, 1});
        ++result.invariable_verbs;
        continue;
      }
    adverbs.insert(w);
  }
  // A bare word in -я beside a bare word in -й taken as an adverb is that
  // adverb's variant (накрая beside накрай), no lone verb form.
  const std::string ya = cp1251::from_utf8("я"), yi = cp1251::from_utf8("й");
  for (const AffixEntry& e : affix.entries) {
    const std::string& w = e.word;
    if (!e.flags.empty() || w.size() < 3 || w.back() != ya[0] || adverbs.count(w) || s.given_words.count(w)) continue;
    const long id = index_of(s.known, w);
    if (id < 0 || s.as_form[size_t(id)] || s.strong.count(w)) continue;
    if (adverbs.count(w.substr(0, w.size() - 1) + yi)) adverbs.insert(w);
  }
  if (s.attested) {
    const std::string o = cp1251::from_utf8("о"), e = cp1251::from_utf8("е");
    for (const InducedLemma& l : result.lemmas) {
      if (!ascii_adj[l.type] || fixed_suff_ct(l.type) != 9 || ending_is_none(l.type, 5)) continue;
      std::string neuter;
      if (!build_form(l.lemma, l.type, 5, neuter) || neuter.empty()) continue;
      if ((neuter.back() == o[0] || neuter.back() == e[0]) && s.attested->count(neuter) &&
          !s.given_words.count(neuter) && !s.strong.count(neuter))
        adverbs.insert(neuter);
    }
  }
  std::erase_if(result.lemmas, [&](const InducedLemma& l) {
    return adverbs.count(l.lemma) != 0 && !s.strong.count(l.lemma);
  });
  for (const std::string& w : adverbs) result.lemmas.push_back({w, adverb, 1, 1});
  result.adverbs = long(adverbs.size());
}

void add_names(const AffixData& affix, InductionResult& result) {
  std::unordered_set<std::string_view> names;
  for (const AffixEntry& e : affix.entries)
    if (cp1251::is_upper(e.word[0])) names.insert(e.word);
  auto has = [&](const std::string& w) { return names.count(w) != 0; };
  auto ends = [](const std::string& w, const char* utf8) {
    const std::string t = cp1251::from_utf8(utf8);
    return w.size() > t.size() + 1 && w.compare(w.size() - t.size(), t.size(), t) == 0;
  };
  const std::string a = cp1251::from_utf8("а");
  const int abbr = type_id_of_code("abbr"), surname_m = type_id_of_code("203"),
            surname_f = type_id_of_code("204"), given_m = type_id_of_code("206"),
            given_f = type_id_of_code("207"), other = type_id_of_code("name_place");
  for (const AffixEntry& e : affix.entries) {
    const std::string& w = e.word;
    if (!cp1251::is_upper(w[0]) || !encodable(w)) continue;
    int type = other;
    const std::string bare = w.substr(0, w.size() - 1);
    if (w.size() > 1 && cp1251::to_upper(w) == w) type = abbr;
    else if ((ends(w, "ов") || ends(w, "ев")) && has(w + a)) type = surname_m;
    else if ((ends(w, "ова") || ends(w, "ева")) && has(bare)) type = surname_f;
    else if (has(w + cp1251::from_utf8("ов")) || has(w + cp1251::from_utf8("ев")) || has(w + a))
      type = given_m;
    else if (ends(w, "а") && has(bare)) type = given_f;
    result.lemmas.push_back({w, type, 1, 1});
    ++result.names;
  }
}

}  // namespace wb::start_folder::induction
