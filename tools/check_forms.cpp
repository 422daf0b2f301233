// check_forms: how many generated word forms a list of real Bulgarian word
// forms knows.
//
//   check_forms [word-list [lemma-list]] [--all]
//   check_forms --support [N] [word-list]
//   check_forms --reference FILE LEMMAS
//   check_forms --slot-faults LEMMAS [WORD-LIST AFF DIC]
//   check_forms --dump LEMMAS
//   check_forms --verbs [N] FOLDER [WORD-LIST AFF DIC] [--given FILE]...
//
// word-list: one form per line, UTF-8 or Windows-1251 (default
//   /usr/share/dict/bulgarian). Compared without regard to case.
// lemma-list: "<code> <lemma> : <forms>" lines (type_samples.txt, the
//   compiled-in default) or "<lemma> <code>" lines, UTF-8 or 1251.
// Forms of slots with flag 0 or 1 are checked; every missing one is
// printed (UTF-8) under its lemma, then the coverage figure. --all prints
// the found forms too.
//
// --support takes every word of the list as a lemma of every type whose
// citation form it is, and counts the words whose flag-0 forms are all in
// the list: a class no real word fits points at a rare class or a wrong
// table. The N types with the least support are printed (default 50).
//
// --reference checks a lemma list (LEMMAS: "<lemma> <code>" lines, or a
// start folder, whose alt/bgtypes2/_a2.txt is read) against lemmas whose
// every form is written out (FILE, UTF-8: "<lemma> <class> : <forms>",
// class n, a, v, m, d, c, r, t, i or name; "~form" may be there or not).
// A lemma is right when one of the list's types of its class generates
// every form it needs and no other form (slots with flag 0 or 1). Every
// lemma that is not is printed with its wrong and missing forms, then the
// share of lemmas with every form right.
//
// --slot-faults judges the tables by two lists made apart from them (by
// default Debian's /usr/share/dict/bulgarian and hunspell-bg's bg_BG
// dictionary expanded with its affixes): a generated form not both lists
// hold, where both hold a variant of it by one alternation (я/е, ър/ръ)
// that no other slot of the lemma makes, is a wrong slot. Printed by type and
// slot with examples, then the count of lemmas. LEMMAS: "<lemma> <code>"
// lines, or a start folder.
//
// --verbs takes the N verb lemmas of a start folder (default 3,000) whose
// best-ranked form (alt/b_bulgarian.txt) ranks best and prints every form
// their tables make (slots with flag 0 or 1) that neither list holds (by
// default as for --slot-faults), not even as a variant by one alternation
// (я/е, ър/ръ), with its reason: "better table" (other types of the class
// make every form listed), "lists lack" (no type makes a listed form for
// the slot: a form the lists leave out), or "no table" (the lists hold the
// slot's form another type makes, but no type makes it with the lemma's
// other forms); a lemma with its type in a --given file ("<lemma> <code>"
// first on a line: tools/lists/irregular_lemmas.txt,
// tools/closed_class_words.txt) is "given by hand" whatever the lists say.
// Then the counts.
//
// --dump prints every generated form, "<lemma> <code> <slot> <form>": two
// dumps taken before and after a change of the tables show the lemmas it
// changed.
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/fatal_error.h"
#include "text/cp1251.h"
#include "morphology/inflection_types.h"
#include "morphology/type_data.h"
#include "tools/forms/slot_faults.h"
#include "tools/forms/unlisted_forms.h"
#include "tools/start_folder/affix_groups.h"

using namespace wb;

namespace {

bool valid_utf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = uint8_t(s[i]);
    size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((uint8_t(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// The file as 1251 text.
bool read_1251(const char* path, std::string& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::stringstream ss;
  ss << f.rdbuf();
  out = ss.str();
  if (valid_utf8(out)) out = cp1251::from_utf8(out);
  return true;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string::npos) nl = text.size();
    std::string line = text.substr(pos, nl - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
    pos = nl + 1;
  }
  return out;
}

std::vector<std::string> words_of(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

struct LemmaEntry {
  std::string lemma;
  std::string code;
};

struct Support {
  int id = 0;
  long candidates = 0, supported = 0;
  std::string example;  // the first supported word, or the first candidate
};

// Every type with more than one slot, against every word of the list.
int report_support(const std::vector<std::string>& words,
                   const std::unordered_set<std::string>& known, size_t shown) {
  // Words by their last letter: a citation ending that ends in a fixed
  // letter only needs the words that end in it.
  std::map<char, std::vector<const std::string*>> by_last;
  for (const std::string& w : words) by_last[w.back()].push_back(&w);
  std::vector<Support> rows;
  std::string form;
  for (int id = 0; id < kTypeCount; ++id) {
    if (fixed_suff_ct(id) < 2) continue;
    int first = get_first_valid_idsuff(uint16_t(id));
    if (first >= fixed_suff_ct(id)) continue;
    std::string_view e0 = bgtype_ar[size_t(id)].endings[first].ending_a;
    std::vector<const std::string*> all;
    const std::vector<const std::string*>* pool = nullptr;
    if (!e0.empty() && e0.back() != '?') {
      auto it = by_last.find(e0.back());
      if (it == by_last.end()) continue;
      pool = &it->second;
    } else {
      for (const std::string& w : words) all.push_back(&w);
      pool = &all;
    }
    Support row;
    row.id = id;
    for (const std::string* w : *pool) {
      if (!build_form(*w, id, first, form) || form != *w) continue;
      ++row.candidates;
      bool every = true;
      for (int k = 0; k < fixed_suff_ct(id) && every; ++k) {
        if (ending_is_none(id, k) || ending_flag(id, k) != 0) continue;
        every = build_form(*w, id, k, form) && known.count(form) > 0;
      }
      if (every && (row.supported++ == 0 || row.example.empty())) row.example = *w;
      if (row.example.empty()) row.example = *w;
    }
    rows.push_back(row);
  }
  std::stable_sort(rows.begin(), rows.end(), [](const Support& a, const Support& b) {
    return a.supported != b.supported ? a.supported < b.supported : a.candidates < b.candidates;
  });
  std::printf("support: words of the list whose every flag-0 form is in the list,\n"
              "taken as lemmas of each type (least supported first)\n");
  std::printf("%-10s %10s %10s  %s\n", "type", "supported", "lemmas", "example");
  for (size_t i = 0; i < rows.size() && i < shown; ++i)
    std::printf("%-10s %10ld %10ld  %s\n", kTypeCodes[rows[i].id], rows[i].supported,
                rows[i].candidates, cp1251::to_utf8(rows[i].example).c_str());
  long zero = std::count_if(rows.begin(), rows.end(), [](const Support& r) { return r.supported == 0; });
  std::printf("\n%zu types with more than one slot, %ld without any supported word\n", rows.size(),
              zero);
  return 0;
}

struct Reference {
  std::string lemma, cls;
  std::unordered_set<std::string> needed, allowed;  // lower case; allowed holds needed too
};

// Whether a type id belongs to the class of a reference line.
bool of_class(int id, const std::string& cls) {
  const std::string code = kTypeCodes[size_t(id)];
  if (cls == "n") return ascii_noun[id] != 0;
  if (cls == "a") return ascii_adj[id] != 0;
  if (cls == "v") return ascii_verb[id] != 0;
  if (cls == "m") return ascii_numeral[id] != 0 || code == "140" || code == "141";  // ordinals
  if (cls == "d") return code == "188";
  if (cls == "c") return code == "189";
  if (cls == "i") return code == "190";
  if (cls == "t") return code == "191";
  if (cls == "r") return code == "192";
  if (cls == "name") return ascii_proper[id] != 0 || code == "abbr" || code == "cult" || code == "trans";
  return false;
}

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += " " + cp1251::to_utf8(w);
  return out;
}

int report_reference(const std::string& ref_text, const std::string& lemma_text) {
  std::vector<Reference> refs;
  int line_no = 0;
  for (const std::string& line : lines_of(ref_text)) {
    ++line_no;
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> w = words_of(line);
    if (w.size() < 3 || w[2] != ":") {
      std::fprintf(stderr, "check_forms: reference line %d is not \"<lemma> <class> : <forms>\"\n", line_no);
      return 2;
    }
    Reference r{w[0], w[1], {}, {}};
    for (size_t i = 3; i < w.size(); ++i) {
      const bool optional = w[i][0] == '~';
      const std::string form = cp1251::to_lower(optional ? w[i].substr(1) : w[i]);
      r.allowed.insert(form);
      if (!optional) r.needed.insert(form);
    }
    r.needed.insert(cp1251::to_lower(r.lemma));
    r.allowed.insert(cp1251::to_lower(r.lemma));
    refs.push_back(std::move(r));
  }
  std::multimap<std::string, int> types;  // lemma -> type id
  for (const std::string& line : lines_of(lemma_text)) {
    std::vector<std::string> w = words_of(line);
    if (w.size() != 2) continue;
    int id = type_id_of_code(w[1]);
    if (id >= 0) types.emplace(w[0], id);
  }
  long right = 0;
  for (const Reference& r : refs) {
    std::string best;
    size_t best_errors = SIZE_MAX;
    bool ok = false, any = false;
    std::string others;
    for (auto [it, end] = types.equal_range(r.lemma); it != end && !ok; ++it) {
      const int id = it->second;
      if (!of_class(id, r.cls)) {
        others += std::string(" ") + kTypeCodes[size_t(id)];
        continue;
      }
      any = true;
      std::set<std::string> made;
      for (int k = 0; k < fixed_suff_ct(id); ++k) {
        std::string form;
        if (ending_is_none(id, k) || ending_flag(id, k) == 2 || !build_form(r.lemma, id, k, form)) continue;
        made.insert(cp1251::to_lower(form));
      }
      std::vector<std::string> wrong, missing;
      for (const std::string& f : made)
        if (!r.allowed.count(f)) wrong.push_back(f);
      for (const std::string& f : r.needed)
        if (!made.count(f)) missing.push_back(f);
      std::sort(missing.begin(), missing.end());
      ok = wrong.empty() && missing.empty();
      if (wrong.size() + missing.size() < best_errors) {
        best_errors = wrong.size() + missing.size();
        best = std::string(kTypeCodes[size_t(id)]) + ": wrong" + (wrong.empty() ? " none" : joined(wrong)) +
               "; missing" + (missing.empty() ? " none" : joined(missing));
      }
    }
    right += ok;
    if (ok) continue;
    // The types of the class that would give every form right: what a
    // better choice could reach.
    std::string fitting;
    for (int id = 0; id < kTypeCount; ++id) {
      if (!of_class(id, r.cls)) continue;
      std::set<std::string> made;
      bool citation = false;
      for (int k = 0; k < fixed_suff_ct(id); ++k) {
        std::string form;
        if (ending_is_none(id, k) || ending_flag(id, k) == 2 || !build_form(r.lemma, id, k, form)) continue;
        form = cp1251::to_lower(form);
        citation = citation || (k == get_first_valid_idsuff(uint16_t(id)) && form == cp1251::to_lower(r.lemma));
        made.insert(form);
      }
      if (!citation) continue;
      bool right_forms = std::all_of(made.begin(), made.end(), [&](const std::string& f) { return r.allowed.count(f) > 0; }) &&
                         std::all_of(r.needed.begin(), r.needed.end(), [&](const std::string& f) { return made.count(f) > 0; });
      if (right_forms) fitting += std::string(" ") + kTypeCodes[size_t(id)];
    }
    if (fitting.empty()) fitting = " none";
    if (any)
      std::printf("%s %s %s (right:%s)\n", cp1251::to_utf8(r.lemma).c_str(), r.cls.c_str(), best.c_str(),
                  fitting.c_str());
    else
      std::printf("%s %s: no lemma of the class (types:%s; right:%s)\n", cp1251::to_utf8(r.lemma).c_str(),
                  r.cls.c_str(), others.empty() ? " none" : others.c_str(), fitting.c_str());
  }
  std::printf("\n%ld of %zu lemmas with every form right (%.1f%%)\n", right, refs.size(),
              refs.empty() ? 0.0 : 100.0 * double(right) / double(refs.size()));
  return 0;
}

// "<lemma> <code>" lines (or a start folder's lemma file) with known codes.
bool read_lemmas(std::string path, std::vector<std::pair<std::string, int>>& out) {
  if (std::filesystem::is_directory(path)) path += "/alt/bgtypes2/_a2.txt";
  std::string text;
  if (!read_1251(path.c_str(), text)) {
    std::fprintf(stderr, "check_forms: cannot read the lemma list %s\n", path.c_str());
    return false;
  }
  for (const std::string& line : lines_of(text)) {
    std::vector<std::string> w = words_of(line);
    if (w.size() != 2) continue;
    const int id = type_id_of_code(w[1]);
    if (id >= 0) out.emplace_back(w[0], id);
  }
  return true;
}

// The forms of slots with flag 0 or 1.
std::vector<forms::SlotForm> generated(const std::string& lemma, int id) {
  std::vector<forms::SlotForm> out;
  std::string form;
  for (int k = 0; k < fixed_suff_ct(id); ++k)
    if (!ending_is_none(id, k) && ending_flag(id, k) != 2 && build_form(lemma, id, k, form))
      out.push_back({k, form});
  return out;
}

int report_dump(const std::vector<std::pair<std::string, int>>& lemmas) {
  for (const auto& [lemma, id] : lemmas)
    for (const forms::SlotForm& f : generated(lemma, id))
      std::printf("%s %s %d %s\n", cp1251::to_utf8(lemma).c_str(), kTypeCodes[size_t(id)], f.slot,
                  cp1251::to_utf8(f.form).c_str());
  return 0;
}

// The two lists of --slot-faults and --verbs.
bool read_attested(const char* word_path, const char* aff_path, const char* dic_path, forms::Attested& lists) {
  std::string words;
  if (!read_1251(word_path, words)) {
    std::fprintf(stderr, "check_forms: cannot read the word list %s\n", word_path);
    return false;
  }
  std::ifstream a(aff_path, std::ios::binary), d(dic_path, std::ios::binary);
  if (!a || !d) {
    std::fprintf(stderr, "check_forms: cannot read %s or %s\n", aff_path, dic_path);
    return false;
  }
  std::stringstream as, ds;
  as << a.rdbuf();
  ds << d.rdbuf();
  for (const std::string& w : lines_of(words))
    if (!w.empty()) lists.add_plain(w);
  for (const start_folder::AffixEntry& e : start_folder::read_affix_data(as.str(), ds.str()).entries)
    lists.add_affix_forms(e.forms);
  return true;
}

int report_slot_faults(const std::vector<std::pair<std::string, int>>& lemmas, const char* word_path,
                       const char* aff_path, const char* dic_path) {
  forms::Attested lists;
  if (!read_attested(word_path, aff_path, dic_path, lists)) return 2;
  const std::vector<forms::SlotFault> faults = forms::slot_faults(lemmas, lists, generated);
  // By type and slot, with the lemmas and a few examples.
  std::map<std::pair<int, int>, std::vector<const forms::SlotFault*>> by_slot;
  std::set<std::string> lemmas_hit;
  for (const forms::SlotFault& f : faults) {
    by_slot[{f.type, f.slot}].push_back(&f);
    lemmas_hit.insert(f.lemma + " " + kTypeCodes[size_t(f.type)]);
  }
  // Lemmas of the same type and slot whose made form both lists hold: the
  // ending is right for them.
  std::map<std::pair<int, int>, long> right;
  for (const auto& [lemma, id] : lemmas)
    for (const forms::SlotForm& f : generated(lemma, id))
      if (by_slot.count({id, f.slot}) && lists.in_both(cp1251::to_lower(f.form))) ++right[{id, f.slot}];
  std::printf("%-10s %4s %7s %7s  %s\n", "type", "slot", "wrong", "right", "made -> both lists (examples)");
  for (const auto& [key, list] : by_slot) {
    std::printf("%-10s %4d %7zu %7ld ", kTypeCodes[size_t(key.first)], key.second, list.size(), right[key]);
    for (size_t k = 0; k < list.size() && k < 3; ++k)
      std::printf(" %s -> %s", cp1251::to_utf8(list[k]->made).c_str(), cp1251::to_utf8(list[k]->attested).c_str());
    std::printf("\n");
  }
  std::printf("\n%zu lemmas, %zu wrong slots in %zu lemmas\n", lemmas.size(), faults.size(), lemmas_hit.size());
  return 0;
}

// The verb types whose citation form a lemma is, but `type`.
std::vector<int> verb_rivals(const std::string& lemma, int type) {
  std::vector<int> out;
  std::string form;
  for (int id = 0; id < kTypeCount; ++id) {
    if (id == type || !ascii_verb[id]) continue;
    const int citation = get_first_valid_idsuff(uint16_t(id));
    if (citation < fixed_suff_ct(id) && build_form(lemma, id, citation, form) && form == lemma) out.push_back(id);
  }
  return out;
}

int report_verbs(const std::string& folder, size_t count, const forms::Attested& lists,
                 const std::vector<const char*>& given_files) {
  std::set<std::pair<std::string, int>> given;
  for (const char* path : given_files) {
    std::string text;
    if (!read_1251(path, text)) {
      std::fprintf(stderr, "check_forms: cannot read %s\n", path);
      return 2;
    }
    for (const std::string& line : lines_of(text)) {
      std::vector<std::string> w = words_of(line);
      if (w.size() >= 2 && w[0][0] != '#') given.emplace(w[0], type_id_of_code(w[1]));
    }
  }
  std::vector<std::pair<std::string, int>> lemmas;
  if (!read_lemmas(folder, lemmas)) return 2;
  std::string ranks_text;
  const std::string ranks_path = folder + "/alt/b_bulgarian.txt";
  if (!read_1251(ranks_path.c_str(), ranks_text)) {
    std::fprintf(stderr, "check_forms: cannot read the ranks %s\n", ranks_path.c_str());
    return 2;
  }
  std::unordered_map<std::string, long> rank;
  for (const std::string& line : lines_of(ranks_text)) {
    std::vector<std::string> w = words_of(line);
    if (w.size() == 2 && w[1][0] >= '1' && w[1][0] <= '9') rank[cp1251::to_lower(w[0])] = std::stol(w[1]);
  }
  // Each verb lemma by its best-ranked form.
  std::vector<std::tuple<long, std::string, int>> ranked;
  for (const auto& [lemma, id] : lemmas) {
    if (!ascii_verb[id]) continue;
    long best = LONG_MAX;
    for (const forms::SlotForm& f : generated(lemma, id))
      if (auto it = rank.find(cp1251::to_lower(f.form)); it != rank.end()) best = std::min(best, it->second);
    if (best != LONG_MAX) ranked.emplace_back(best, lemma, id);
  }
  std::sort(ranked.begin(), ranked.end());
  if (ranked.size() > count) ranked.resize(count);
  std::vector<std::pair<std::string, int>> chosen;
  for (const auto& [r, lemma, id] : ranked) chosen.emplace_back(lemma, id);
  const std::vector<forms::UnlistedForm> unlisted = forms::unlisted_forms(chosen, lists, generated, verb_rivals);
  std::map<forms::Unlisted, long> by_reason;
  long by_hand = 0;
  std::set<std::string> lemmas_hit;
  long made = 0;
  for (const auto& [lemma, id] : chosen) made += long(generated(lemma, id).size());
  for (const forms::UnlistedForm& u : unlisted) {
    std::string reason;
    if (given.count({u.lemma, u.type})) {
      reason = "given by hand";
      ++by_hand;
    } else if (u.why == forms::Unlisted::better_table) {
      reason = "better table:";
      for (int t : u.tables) reason += std::string(" ") + kTypeCodes[size_t(t)];
    } else if (u.why == forms::Unlisted::no_table) {
      reason = "no table: the lists hold" + joined(u.listed);
    } else {
      reason = "lists lack: no type makes a listed form for the slot";
    }
    std::printf("%s %s %d %s: %s\n", cp1251::to_utf8(u.lemma).c_str(), kTypeCodes[size_t(u.type)], u.slot,
                cp1251::to_utf8(u.form).c_str(), reason.c_str());
    if (!given.count({u.lemma, u.type})) ++by_reason[u.why];
    lemmas_hit.insert(u.lemma + " " + kTypeCodes[size_t(u.type)]);
  }
  std::printf("\n%zu verb lemmas, %ld forms made, %zu outside the lists in %zu lemmas "
              "(given by hand %ld, better table %ld, lists lack %ld, no table %ld)\n",
              chosen.size(), made, unlisted.size(), lemmas_hit.size(), by_hand,
              by_reason[forms::Unlisted::better_table],
              by_reason[forms::Unlisted::lists_lack], by_reason[forms::Unlisted::no_table]);
  return 0;
}

}  // namespace

namespace {

constexpr const char* kWordList = "/usr/share/dict/bulgarian";
constexpr const char* kAffixes = "/usr/share/hunspell/bg_BG.aff";
constexpr const char* kAffixWords = "/usr/share/hunspell/bg_BG.dic";

struct Options {
  std::vector<const char*> args;
  bool all = false, support = false, slot_faults = false, dump = false, verbs = false, help = false;
  const char* reference = nullptr;
  std::vector<const char*> given_files;
  size_t shown = 50, verb_count = 3000;
};

Options parse_options(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--all") == 0) {
      o.all = true;
    } else if (std::strcmp(argv[i], "--support") == 0) {
      o.support = true;
      if (i + 1 < argc && argv[i + 1][0] >= '0' && argv[i + 1][0] <= '9')
        o.shown = size_t(std::strtoul(argv[++i], nullptr, 10));
    } else if (std::strcmp(argv[i], "--reference") == 0 && i + 1 < argc) {
      o.reference = argv[++i];
    } else if (std::strcmp(argv[i], "--slot-faults") == 0) {
      o.slot_faults = true;
    } else if (std::strcmp(argv[i], "--dump") == 0) {
      o.dump = true;
    } else if (std::strcmp(argv[i], "--given") == 0 && i + 1 < argc) {
      o.given_files.push_back(argv[++i]);
    } else if (std::strcmp(argv[i], "--verbs") == 0) {
      o.verbs = true;
      if (i + 1 < argc && argv[i + 1][0] >= '1' && argv[i + 1][0] <= '9')
        o.verb_count = size_t(std::strtoul(argv[++i], nullptr, 10));
    } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      o.help = true;
    } else {
      o.args.push_back(argv[i]);
    }
  }
  return o;
}

int show_usage() {
  std::printf("usage: check_forms [word-list [lemma-list]] [--all]\n"
              "       check_forms --support [N] [word-list]\n"
              "       check_forms --reference FILE LEMMAS\n"
              "       check_forms --slot-faults LEMMAS [WORD-LIST AFF DIC]\n"
              "       check_forms --dump LEMMAS\n"
              "       check_forms --verbs [N] FOLDER [WORD-LIST AFF DIC] [--given FILE]...\n");
  return 0;
}

// --verbs: the verb tables of the folder's most used verbs against the lists.
int run_verbs(const Options& o) {
  const std::vector<const char*>& args = o.args;
  if ((args.size() != 1 && args.size() != 4) || !std::filesystem::is_directory(args[0])) {
    std::fprintf(stderr, "check_forms: --verbs [N] FOLDER [WORD-LIST AFF DIC] takes a start folder\n");
    return 2;
  }
  forms::Attested lists;
  if (!read_attested(args.size() == 4 ? args[1] : kWordList, args.size() == 4 ? args[2] : kAffixes,
                     args.size() == 4 ? args[3] : kAffixWords, lists))
    return 2;
  init_inflection_types();
  return report_verbs(args[0], o.verb_count, lists, o.given_files);
}

// --slot-faults and --dump, on a lemma list.
int run_slot_faults_or_dump(const Options& o) {
  const std::vector<const char*>& args = o.args;
  if (args.empty() || (o.dump && args.size() != 1) || (o.slot_faults && args.size() != 1 && args.size() != 4)) {
    std::fprintf(stderr, "check_forms: --slot-faults LEMMAS [WORD-LIST AFF DIC] or --dump LEMMAS\n");
    return 2;
  }
  init_inflection_types();
  std::vector<std::pair<std::string, int>> lemmas;
  if (!read_lemmas(args[0], lemmas)) return 2;
  if (o.dump) return report_dump(lemmas);
  return report_slot_faults(lemmas, args.size() == 4 ? args[1] : kWordList, args.size() == 4 ? args[2] : kAffixes,
                            args.size() == 4 ? args[3] : kAffixWords);
}

// --reference: a lemma list or start folder against a reference file.
int run_reference(const Options& o) {
  if (o.args.size() != 1) {
    std::fprintf(stderr, "check_forms: --reference FILE takes one lemma list or start folder\n");
    return 2;
  }
  std::string lemmas_path = o.args[0];
  if (std::filesystem::is_directory(lemmas_path)) lemmas_path += "/alt/bgtypes2/_a2.txt";
  std::string ref_text, lemma_text;
  if (!read_1251(o.reference, ref_text) || !read_1251(lemmas_path.c_str(), lemma_text)) {
    std::fprintf(stderr, "check_forms: cannot read %s or %s\n", o.reference, lemmas_path.c_str());
    return 2;
  }
  init_inflection_types();
  return report_reference(ref_text, lemma_text);
}

// The lemma list's entries ("lemma code" or "code lemma :"); the samples
// built in when no list is named. False when the named list cannot be read.
bool read_lemma_entries(const std::vector<const char*>& args, std::vector<LemmaEntry>& lemmas) {
  std::string lemma_text;
  if (args.size() > 1) {
    if (!read_1251(args[1], lemma_text)) {
      std::fprintf(stderr, "check_forms: cannot read the lemma list %s\n", args[1]);
      return false;
    }
  } else {
    lemma_text = cp1251::from_utf8(type_data::kSamplesText);
  }
  int line_no = 0;
  for (const std::string& line : lines_of(lemma_text)) {
    ++line_no;
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> w = words_of(line);
    if (w.size() >= 3 && w[2] == ":")
      lemmas.push_back({w[1], w[0]});
    else if (w.size() == 2)
      lemmas.push_back({w[0], w[1]});
    else
      std::fprintf(stderr, "check_forms: line %d skipped\n", line_no);
  }
  return true;
}

// Each lemma's generated forms against the word list: the missing ones
// (all of them with --all), then the totals.
int report_coverage(const std::vector<LemmaEntry>& lemmas, const std::unordered_set<std::string>& known, bool all) {
  long total = 0, found = 0, unknown_types = 0;
  for (const LemmaEntry& e : lemmas) {
    int id = type_id_of_code(e.code);
    if (id < 0) {
      std::printf("%s: unknown type %s\n", cp1251::to_utf8(e.lemma).c_str(), e.code.c_str());
      ++unknown_types;
      continue;
    }
    std::string missing, present;
    for (int k = 0; k < fixed_suff_ct(id); ++k) {
      if (ending_is_none(id, k) || ending_flag(id, k) == 2) continue;
      std::string form;
      if (!build_form(e.lemma, id, k, form)) continue;
      ++total;
      bool ok = known.count(cp1251::to_lower(form)) > 0;
      found += ok;
      std::string item = " " + std::to_string(k) + ":" + cp1251::to_utf8(form);
      (ok ? present : missing) += item;
    }
    if (!missing.empty() || all)
      std::printf("%s %s\n  missing:%s\n%s", e.code.c_str(), cp1251::to_utf8(e.lemma).c_str(),
                  missing.empty() ? " none" : missing.c_str(),
                  all ? ("  found:" + present + "\n").c_str() : "");
  }
  std::printf("\n%zu lemmas, %ld generated forms, %ld in the word list (%.1f%%), %ld missing",
              lemmas.size(), total, found, total ? 100.0 * double(found) / double(total) : 0.0,
              total - found);
  if (unknown_types) std::printf(", %ld unknown types", unknown_types);
  std::printf("\n");
  return 0;
}

int run_tool(int argc, char** argv) {
  const Options o = parse_options(argc, argv);
  if (o.help) return show_usage();
  if (o.verbs) return run_verbs(o);
  if (o.slot_faults || o.dump) return run_slot_faults_or_dump(o);
  if (o.reference) return run_reference(o);
  const char* word_path = o.args.size() > 0 ? o.args[0] : kWordList;
  std::string words_text;
  if (!read_1251(word_path, words_text)) {
    std::fprintf(stderr, "check_forms: cannot read the word list %s\n", word_path);
    return 2;
  }
  std::unordered_set<std::string> known;
  for (const std::string& w : lines_of(words_text))
    if (!w.empty()) known.insert(cp1251::to_lower(w));
  if (o.support) {
    init_inflection_types();
    std::vector<std::string> words(known.begin(), known.end());
    std::sort(words.begin(), words.end());
    return report_support(words, known, o.shown);
  }
  std::vector<LemmaEntry> lemmas;
  if (!read_lemma_entries(o.args, lemmas)) return 2;
  init_inflection_types();
  return report_coverage(lemmas, known, o.all);
}

}  // namespace

// A fatal error of the libraries shows its box and ends the tool.
int main(int argc, char** argv) {
  return wb::platform::run_or_exit([&] { return run_tool(argc, argv); });
}
