#include "tools/start_folder/stress_guess.h"

#include <algorithm>

#include "foundation/char_classes.h"
#include "text/cp1251.h"

namespace wb::start_folder {

namespace {

int vowels(std::string_view w) {
  return int(std::count_if(w.begin(), w.end(), [](char c) { return ascii_cyrillic_vowel.has(c); }));
}

std::string key(std::string_view word_class, std::string_view ending) {
  std::string k(word_class);
  k += '|';
  k += ending;
  return k;
}

std::string folded(std::string_view w) {
  std::string out;
  for (char c : w)
    if (c != '`' && c != '\'') out += cp1251::to_lower(c);
  return out;
}

}  // namespace

void EndingStress::learn(std::string_view marked, std::string_view word_class) {
  if (std::count(marked.begin(), marked.end(), '`') != 1 || marked.find('-') != std::string_view::npos) return;
  const size_t mark = marked.find('`');
  if (mark + 1 >= marked.size() || !ascii_cyrillic_vowel.has(marked[mark + 1])) return;
  const std::string plain = folded(marked);
  const int v = vowels(plain);
  const int from_end = v - (vowels(marked.substr(0, mark)) + 1);
  if (v < 2 || from_end < 0 || from_end >= kPlaces) return;
  ++learned_;
  const std::string_view p(plain);
  for (size_t l = 1; l <= std::min(p.size(), kLongestEnding); ++l) {
    ++endings_[key({}, p.substr(p.size() - l))][size_t(from_end)];
    if (!word_class.empty()) ++endings_[key(word_class, p.substr(p.size() - l))][size_t(from_end)];
  }
}

int EndingStress::guess(std::string_view word, std::string_view word_class, double* share_out) const {
  const std::string plain = folded(word);
  const int v = vowels(plain);
  if (v < 2) return v;
  const int places = std::min(v, kPlaces);
  // The share of each place, each ending's counts laid over what the
  // shorter ones gave.
  std::array<double, kPlaces> share{};
  bool any = false;
  const std::string_view p(plain);
  for (size_t l = 1; l <= std::min(p.size(), kLongestEnding); ++l) {
    for (int pass = 0; pass < (word_class.empty() ? 1 : 2); ++pass) {
      const auto it = endings_.find(key(pass == 0 ? std::string_view() : word_class, p.substr(p.size() - l)));
      if (it == endings_.end()) continue;
      double n = 0;
      for (int q = 0; q < places; ++q) n += it->second[size_t(q)];
      if (n == 0) continue;
      const double w = any ? kShorterWeight : 0;
      for (int q = 0; q < places; ++q) share[size_t(q)] = (it->second[size_t(q)] + w * share[size_t(q)]) / (n + w);
      any = true;
    }
  }
  if (!any) return 0;
  const int best = int(std::max_element(share.begin(), share.begin() + places) - share.begin());
  if (share_out) *share_out = share[size_t(best)];
  return v - best;
}

}  // namespace wb::start_folder
