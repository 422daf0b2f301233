// A generated lemma list for the word-form benchmarks: the sample lemma of
// every inflection type (type_samples.txt), each given distinct two-letter
// prefixes, the types taken in turn (so verbs, with 57 slots, weigh as much
// as in the table).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/cp1251.h"
#include "morphology/type_data.h"

namespace wb::benchkit {

struct Sample {
  std::string code;
  std::string lemma;  // 1251
};

// The "lemma code" lines of type_samples.txt.
inline std::vector<Sample> type_samples() {
  std::vector<Sample> out;
  std::string_view t = type_data::kSamplesText;
  for (size_t pos = 0; pos < t.size();) {
    size_t nl = t.find('\n', pos);
    if (nl == std::string_view::npos) nl = t.size();
    std::string_view line = t.substr(pos, nl - pos);
    pos = nl + 1;
    if (line.empty() || line[0] == '#') continue;
    size_t b1 = line.find(' ');
    size_t b2 = line.find(' ', b1 + 1);
    if (b1 == std::string_view::npos || b2 == std::string_view::npos) continue;
    out.push_back({std::string(line.substr(0, b1)),
                   cp1251::from_utf8(line.substr(b1 + 1, b2 - b1 - 1))});
  }
  return out;
}

// `count` lines "<prefix><sample lemma> <code>\n" (1251).
inline std::string sample_lemma_lines(int count) {
  const std::vector<Sample> s = type_samples();
  const std::string letters = cp1251::from_utf8("бвгдзклмнпрстфхчш");
  const std::string vowels = cp1251::from_utf8("аеиоу");
  std::string out;
  for (int i = 0; i < count; ++i) {
    const Sample& x = s[size_t(i) % s.size()];
    std::string prefix;
    for (int n = i / int(s.size());;) {
      prefix += letters[size_t(n) % letters.size()];
      n /= int(letters.size());
      prefix += vowels[size_t(n) % vowels.size()];
      n /= int(vowels.size());
      if (n == 0) break;
    }
    out += prefix + x.lemma + " " + x.code + "\n";
  }
  return out;
}

}  // namespace wb::benchkit
