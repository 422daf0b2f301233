/*
 * Sorts each form missing from the lists by what the lemma's rival types make. A lemma's own forms
 * are tested first; only if some are missing are the rivals' forms generated, once, and shared by
 * those missing forms. A rival whose forms all pass settles the reason for the whole lemma,
 * otherwise each slot is decided by itself.
 */
#include "tools/forms/unlisted_forms.h"

#include <algorithm>

#include "text/cp1251.h"

namespace wb::forms {

// One list is enough here, for the form or its variant, while slot_faults asks for both.
bool listed_or_variant(const Attested& lists, const std::string& lower) {
  if (lists.in_either(lower)) return true;
  const std::vector<std::string> variants = alternations(lower);
  return std::any_of(variants.begin(), variants.end(), [&](const std::string& v) { return lists.in_either(v); });
}

std::vector<UnlistedForm> unlisted_forms(const std::vector<std::pair<std::string, int>>& lemmas,
                                         const Attested& lists, const FormsOf& forms_of,
                                         const RivalsOf& rivals_of) {
  std::vector<UnlistedForm> out;
  for (const auto& [lemma, type] : lemmas) {
    std::vector<SlotForm> missing;
    for (SlotForm& f : forms_of(lemma, type))
      if (!listed_or_variant(lists, cp1251::to_lower(f.form))) missing.push_back(std::move(f));
    if (missing.empty()) continue;
    // The other tables: the ones that make every form listed, and what
    // each makes in the slots this one gets wrong.
    std::vector<int> better;
    std::vector<std::vector<SlotForm>> rival_forms;
    for (int rival : rivals_of(lemma, type)) {
      std::vector<SlotForm> made = forms_of(lemma, rival);
      if (std::all_of(made.begin(), made.end(),
                      [&](const SlotForm& f) { return listed_or_variant(lists, cp1251::to_lower(f.form)); }))
        better.push_back(rival);
      // Kept even when the rival fails the test, as a single slot of it may still be listed; moved
      // only after the test has read it.
      rival_forms.push_back(std::move(made));
    }
    for (const SlotForm& f : missing) {
      // lists_lack stands unless a branch below replaces it. With rivals 7 and 9, of which only 7
      // passes whole, tables is {7} and listed stays empty.
      UnlistedForm u{lemma, type, f.slot, f.form, Unlisted::lists_lack, better, {}};
      if (!better.empty()) {
        u.why = Unlisted::better_table;
      } else {
        for (const std::vector<SlotForm>& made : rival_forms)
          for (const SlotForm& r : made) {
            const std::string lower = cp1251::to_lower(r.form);
            // Stricter than the test above: the form itself must be listed, a listed variant does
            // not count.
            if (r.slot == f.slot && lists.in_either(lower) &&
                std::find(u.listed.begin(), u.listed.end(), lower) == u.listed.end())
              u.listed.push_back(lower);
          }
        std::sort(u.listed.begin(), u.listed.end());
        if (!u.listed.empty()) u.why = Unlisted::no_table;
      }
      out.push_back(std::move(u));
    }
  }
  return out;
}

}  // namespace wb::forms
