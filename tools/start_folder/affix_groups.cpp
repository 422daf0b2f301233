/*
 * Expands each dictionary entry into the forms its suffix classes give. The rule lines are read
 * first into a table indexed by the class byte, because the entries are expanded as they are read
 * and need every rule in place. Fields are converted to Windows-1251 before use, so that one byte
 * is one letter when endings are compared and cut.
 */
#include "tools/start_folder/affix_groups.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cctype>
#include <utility>

#include "text/cp1251.h"
#include "tools/start_folder/text_fields.h"

namespace wb::start_folder {

namespace {

template <typename F>
void for_lines(std::string_view text, F&& f) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    f(line);
    pos = end + 1;
  }
}

// 1251 text of a UTF-8 field, or false when 1251 cannot hold it.
bool to_1251(std::string_view utf8, std::string& out) {
  out = cp1251::from_utf8(utf8);
  // A "?" in the result is taken as a letter lost in conversion, unless the field has one of its
  // own.
  return out.find('?') == std::string::npos || utf8.find('?') != std::string_view::npos;
}

// A condition: one byte set per position, matched against the word's end.
using ByteSet = std::bitset<256>;

bool parse_condition(const std::string& cond, std::vector<ByteSet>& out) {
  out.clear();
  // A lone "." leaves no sets, which puts no demand on the word at all.
  if (cond == ".") return true;
  for (size_t i = 0; i < cond.size(); ++i) {
    ByteSet set;
    if (cond[i] == '.') {
      set.set();
    } else if (cond[i] == '[') {
      size_t close = cond.find(']', i + 1);
      if (close == std::string::npos) return false;
      // "[^ab]y" gives two sets: every byte but a and b, then y alone. A "-" inside the brackets
      // is an ordinary byte, not a range.
      bool negated = i + 1 < close && cond[i + 1] == '^';
      for (size_t k = i + 1 + negated; k < close; ++k) set.set(uint8_t(cond[k]));
      if (negated) set.flip();
      i = close;
    } else {
      set.set(uint8_t(cond[i]));
    }
    out.push_back(set);
  }
  return true;
}

struct Rule {
  std::string strip, add;
  std::vector<ByteSet> condition;
};

bool applies(const Rule& r, const std::string& word) {
  // Both lengths are checked first, since the subtractions below would wrap on a shorter word.
  if (word.size() < r.strip.size() || word.size() < r.condition.size()) return false;
  if (word.compare(word.size() - r.strip.size(), r.strip.size(), r.strip) != 0) return false;
  const size_t start = word.size() - r.condition.size();
  for (size_t i = 0; i < r.condition.size(); ++i)
    if (!r.condition[i].test(uint8_t(word[start + i]))) return false;
  return true;
}

}  // namespace

AffixData read_affix_data(std::string_view aff, std::string_view dic) {
  AffixData data;
  std::array<std::vector<Rule>, 256> rules;
  for_lines(aff, [&](std::string_view line) {
    const std::vector<std::string_view> f = fields_of(line);
    // A class's heading line has four fields and drops out here. Flags of more than one byte are
    // left out too, as the table has one place per byte.
    if (f.size() < 5 || f[0] != "SFX" || f[1].size() != 1) return;
    Rule r;
    std::string cond;
    // "0" stands for an empty strip or addition, and whatever follows a "/" in the addition is
    // dropped. A condition with an unclosed "[" counts as skipped as well.
    if (!to_1251(f[2] == "0" ? "" : f[2], r.strip) ||
        !to_1251(f[3].substr(0, f[3].find('/')) == "0" ? "" : f[3].substr(0, f[3].find('/')), r.add) ||
        !to_1251(f[4], cond) || !parse_condition(cond, r.condition)) {
      ++data.skipped;
      return;
    }
    rules[uint8_t(f[1][0])].push_back(std::move(r));
  });
  bool first = true;
  for_lines(dic, [&](std::string_view line) {
    // exchange clears `first` whatever the line holds, so a number further down is kept as a word.
    if (std::exchange(first, false) && !line.empty() &&
        std::all_of(line.begin(), line.end(), [](char c) { return std::isdigit(uint8_t(c)); }))
      return;
    const std::vector<std::string_view> f = fields_of(line);
    if (f.empty()) return;
    const size_t slash = f[0].find('/');
    AffixEntry e;
    if (!to_1251(f[0].substr(0, slash), e.word) || e.word.empty()) {
      ++data.skipped;
      return;
    }
    if (slash != std::string_view::npos) e.flags = std::string(f[0].substr(slash + 1));
    e.forms.push_back(e.word);
    // Rules are applied to the entry's word, never to a form already made. Strip "y" and add "ies"
    // turns "city" into "cit" and then "cities".
    for (char flag : e.flags)
      for (const Rule& r : rules[uint8_t(flag)])
        if (applies(r, e.word))
          e.forms.push_back(e.word.substr(0, e.word.size() - r.strip.size()) + r.add);
    // unique removes only neighbours that are equal, so the sort must come first.
    std::sort(e.forms.begin(), e.forms.end());
    e.forms.erase(std::unique(e.forms.begin(), e.forms.end()), e.forms.end());
    data.entries.push_back(std::move(e));
  });
  return data;
}

}  // namespace wb::start_folder
