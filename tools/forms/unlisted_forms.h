// The forms the tables make for a lemma that neither word list holds, each
// with the reason a reader can act on: another table of the class would
// make every form listed (the table is the wrong choice), the lists hold
// no form of that slot by any table (a gap of the lists: a rare form), or
// they hold one no table makes together with the lemma's other forms (a
// class the tables lack). A form whose variant by one alternation (я/е,
// ър/ръ) a list holds counts as listed.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tools/forms/slot_faults.h"

namespace wb::forms {

enum class Unlisted {
  better_table,  // `tables` make every form of the lemma listed
  lists_lack,    // no table makes a listed form for the slot
  no_table,      // the lists hold `listed` for the slot, which no table of every listed form makes
};

struct UnlistedForm {
  std::string lemma;
  int type = 0;
  int slot = 0;
  std::string form;
  Unlisted why = Unlisted::lists_lack;
  std::vector<int> tables;          // better_table: the types that would do
  std::vector<std::string> listed;  // no_table: the slot's listed forms other types make
};

// Whether a list holds the form (small letters) or a variant of it by one
// alternation.
bool listed_or_variant(const Attested& lists, const std::string& lower);

// The types a lemma could take instead of `type` (the same class, whose
// citation form is the lemma).
using RivalsOf = std::function<std::vector<int>(const std::string& lemma, int type)>;

// Every unlisted form of every lemma, in the lemmas' order, then by slot.
std::vector<UnlistedForm> unlisted_forms(const std::vector<std::pair<std::string, int>>& lemmas,
                                         const Attested& lists, const FormsOf& forms_of,
                                         const RivalsOf& rivals_of);

}  // namespace wb::forms
