// Wrong slots of the inflection tables, judged by two word lists made apart
// from them: a flat list of word forms and an affix dictionary expanded
// into its forms. A generated form that not both lists hold, where both
// hold a variant of it by one alternation (я/е, ър/ръ) that no other slot
// of the lemma makes, is a slot the table gets wrong ("виденият" where the
// lists have "видяният"). A form both lists hold is never judged, even
// when it belongs to another word ("видения", the plural of "видение").
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace wb::forms {

// The two lists, Windows-1251, compared in small letters.
class Attested {
 public:
  void add_plain(std::string_view form);
  // The forms one entry of the affix dictionary gives.
  void add_affix_forms(const std::vector<std::string>& forms);

  // In both lists (small letters).
  bool in_both(const std::string& lower) const { return plain_.count(lower) && affix_.count(lower); }
  // In one of them at least.
  bool in_either(const std::string& lower) const { return plain_.count(lower) || affix_.count(lower); }

 private:
  std::unordered_set<std::string> plain_, affix_;
};

// The variants of a form (small letters) by one alternation at one place:
// я for е, е for я, ър for ръ, ръ for ър.
std::vector<std::string> alternations(const std::string& lower);

struct SlotForm {
  int slot = 0;
  std::string form;
};

struct SlotFault {
  std::string lemma;
  int type = 0;
  int slot = 0;
  std::string made;      // what the table gives
  std::string attested;  // what both lists hold
};

// The forms of a lemma of a type that the tables generate.
using FormsOf = std::function<std::vector<SlotForm>(const std::string& lemma, int type)>;

// Every slot of every lemma whose form both lists replace by an
// alternation of it, in the lemmas' order.
std::vector<SlotFault> slot_faults(const std::vector<std::pair<std::string, int>>& lemmas,
                                   const Attested& lists, const FormsOf& forms_of);

}  // namespace wb::forms
