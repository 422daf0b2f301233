/*
 * Finds generated forms that one letter change would turn into a form both lists hold. The lists
 * are folded to small letters as they are filled, so slot_faults folds each generated form before
 * it asks them. It then tries the variants in the order alternations gives them, left to right,
 * and reports the first that passes.
 */
#include "tools/forms/slot_faults.h"

#include <algorithm>

#include "text/cp1251.h"

namespace wb::forms {

void Attested::add_plain(std::string_view form) { plain_.insert(cp1251::to_lower(form)); }

void Attested::add_affix_forms(const std::vector<std::string>& forms) {
  for (const std::string& f : forms) affix_.insert(cp1251::to_lower(f));
}

std::vector<std::string> alternations(const std::string& w) {
  static const std::string ya = cp1251::from_utf8("я"), e = cp1251::from_utf8("е"),
                           a_r = cp1251::from_utf8("ър"), r_a = cp1251::from_utf8("ръ");
  std::vector<std::string> out;
  for (size_t i = 0; i < w.size(); ++i) {
    if (w[i] == ya[0] || w[i] == e[0]) {
      std::string v = w;
      v[i] = w[i] == ya[0] ? e[0] : ya[0];
      out.push_back(std::move(v));
    }
    // The bound keeps a pair from starting at the last letter. "първи" matches at i = 1 and gives
    // "пръви".
    if (i + 1 < w.size() && (w.compare(i, 2, a_r) == 0 || w.compare(i, 2, r_a) == 0)) {
      std::string v = w;
      std::swap(v[i], v[i + 1]);
      out.push_back(std::move(v));
    }
  }
  return out;
}

std::vector<SlotFault> slot_faults(const std::vector<std::pair<std::string, int>>& lemmas,
                                   const Attested& lists, const FormsOf& forms_of) {
  std::vector<SlotFault> out;
  for (const auto& [lemma, type] : lemmas) {
    const std::vector<SlotForm> made = forms_of(lemma, type);
    // Filled before any form is judged, since the variant of an early slot may be the form of a
    // later one.
    std::unordered_set<std::string> all;
    for (const SlotForm& f : made) all.insert(cp1251::to_lower(f.form));
    for (const SlotForm& f : made) {
      const std::string form = cp1251::to_lower(f.form);
      if (lists.in_both(form)) continue;
      for (const std::string& v : alternations(form)) {
        if (all.count(v) || !lists.in_both(v)) continue;
        out.push_back({lemma, type, f.slot, f.form, v});
        break;
      }
    }
  }
  return out;
}

}  // namespace wb::forms
