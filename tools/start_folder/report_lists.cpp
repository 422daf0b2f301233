/*
 * Turns the closed-class lemmas, data files, word list and country names into seven named lists of
 * Windows-1251 entries. One pass over the closed words fills the preposition and pronoun lists;
 * the capitals list is gathered from three sources, and the other four are copied as they came. A
 * bad line in a data file throws, while the word list just loses entries that do not convert.
 * Sorting and removing duplicates are left to the caller.
 */
#include "tools/start_folder/report_lists.h"

#include <stdexcept>

#include "morphology/inflection_types.h"
#include "text/cp1251.h"
#include "tools/start_folder/text_fields.h"

namespace wb::start_folder {

namespace {

// The closed classes of pronouns: the codes of the personal, reflexive,
// demonstrative, possessive, interrogative, relative, indefinite, negative
// and generalising pronouns.
bool pronoun_code(std::string_view code) {
  // The digits-only test comes first because std::stoi would read a code such as "90a" as 90, and
  // would throw on one that starts with a letter.
  if (code.empty() || code.find_first_not_of("0123456789") != std::string_view::npos) return false;
  const int n = std::stoi(std::string(code));
  return (n >= 90 && n <= 130) || (n >= 301 && n <= 305) || (n >= 901 && n <= 903);
}

// In Windows-1251 the letters А to Я begin at 0xC0, so Latin capitals do not count.
bool capital(char c) { return cp1251::is_upper(c) && uint8_t(c) >= 0xC0; }

}  // namespace

std::vector<ListEntry> parse_list_file(std::string_view utf8, const std::string& name) {
  std::vector<ListEntry> out;
  long number = 0;
  for (std::string_view line : line_views(utf8)) {
    ++number;
    const std::vector<std::string_view> f = fields_of(line);
    if (f.empty() || f[0][0] == '#') continue;
    auto fail = [&](const std::string& what) {
      throw std::runtime_error(name + ":" + std::to_string(number) + ": " + what);
    };
    if (f.size() > 2) fail("more than a key and a value");
    ListEntry e{cp1251::from_utf8(f[0]), f.size() > 1 ? cp1251::from_utf8(f[1]) : std::string()};
    // from_utf8 puts '?' for a letter it cannot convert, so a real question mark in a data file is
    // refused too.
    if (e.first.find('?') != std::string::npos || e.second.find('?') != std::string::npos)
      fail("a letter that Windows-1251 cannot hold");
    out.push_back(std::move(e));
  }
  return out;
}

std::vector<std::string> capitalised_name_keys(std::string_view names) {
  std::vector<std::string> out;
  for (std::string_view line : line_views(names)) {
    // "Корея, Република", "Боливия (Многонационална държава)": each part
    // between commas and brackets is a name of its own.
    std::vector<std::vector<std::string>> parts(1);
    std::string word;
    // The added space ends the last word, which would otherwise never reach its part.
    for (char c : cp1251::from_utf8(line) + " ") {
      if (cp1251::is_upper(c) || cp1251::is_lower(c) || (c == '-' && !word.empty())) {
        word += c;
        continue;
      }
      if (!word.empty()) {
        while (!word.empty() && word.back() == '-') word.pop_back();
        parts.back().push_back(word);
        word.clear();
      }
      if (c == ',' || c == '(' || c == ')') parts.emplace_back();
    }
    for (const std::vector<std::string>& words : parts)
      for (size_t i = 0; i < words.size(); ++i) {
        if (!capital(words[i][0])) continue;
        // "Южна Африка" gives "Южна_Африка" and "Африка": the first word of a longer name is not
        // listed alone. The word after it may be in lower case.
        if (words.size() == 1 || i > 0) out.push_back(words[i]);
        if (i + 1 < words.size()) out.push_back(words[i] + "_" + words[i + 1]);
      }
  }
  return out;
}

std::vector<ReportList> report_lists(const ListSources& in) {
  std::vector<ReportList> out;
  ReportList comma1{"b_bulgarian_comma1", {}}, pronoun{"b_bulgarian_pronoun", {}};
  init_inflection_types();
  std::string form;
  for (const InducedLemma& l : in.closed_words) {
    const std::string_view code = kTypeCodes[size_t(l.type)];
    if (code == "192") comma1.entries.push_back({l.lemma, ""});
    if (!pronoun_code(code)) continue;
    pronoun.entries.push_back({l.lemma, ""});
    // Slots with no ending are passed over, and form is read only after build_form succeeds. The
    // lemma is already in the list, but two slots with the same form add it twice.
    for (int k = 0; k < fixed_suff_ct(l.type); ++k)
      if (!ending_is_none(l.type, k) && build_form(l.lemma, l.type, k, form) && form != l.lemma)
        pronoun.entries.push_back({form, ""});
  }
  ReportList capit{"b_bulgarian_capit", in.capit};
  for (std::string_view w : line_views(in.bulgarian_words)) {
    const std::string word = cp1251::from_utf8(w);
    if (!word.empty() && capital(word[0]) && word.find('?') == std::string::npos)
      capit.entries.push_back({word, ""});
  }
  for (std::string& key : capitalised_name_keys(in.country_names)) capit.entries.push_back({std::move(key), ""});
  out.push_back(std::move(comma1));
  out.push_back({"b_bulgarian_comma2", in.comma2});
  out.push_back(std::move(capit));
  out.push_back(std::move(pronoun));
  out.push_back({"b_bulgarian_two_letters", in.two_letters});
  out.push_back({"b_audio_replace_roman", in.roman});
  out.push_back({"b_bulgarian_secondpart", in.secondpart});
  return out;
}

}  // namespace wb::start_folder
