#include "tools/start_folder/word_ranks.h"

#include <algorithm>
#include <cstdint>

#include "text/cp1251.h"

namespace wb::start_folder {

namespace {

// The text of one quoted PO string ("..."), escapes undone.
std::string unquote(std::string_view s) {
  std::string out;
  size_t a = s.find('"'), b = s.rfind('"');
  if (a == std::string_view::npos || b <= a) return out;
  for (size_t i = a + 1; i < b; ++i) {
    char c = s[i];
    if (c == '\\' && i + 1 < b) {
      char e = s[++i];
      out += e == 'n' ? '\n' : e == 't' ? ' ' : e;
    } else {
      out += c;
    }
  }
  return out;
}

bool starts(std::string_view line, std::string_view word) {
  return line.substr(0, word.size()) == word;
}

bool cyrillic(uint8_t c) { return c >= 0xC0; }
bool ascii_alnum(uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool word_byte(uint8_t c) {
  return cyrillic(c) || ascii_alnum(c) || cp1251::is_lower(char(c)) || cp1251::is_upper(char(c));
}

void add(std::string_view word, WordCounts& into) {
  ++into.counts[cp1251::to_lower(word)];
  ++into.tokens;
}

}  // namespace

std::string po_translations(std::string_view po) {
  std::string out, msgid, msgstr;
  enum { none, in_id, in_str } state = none;
  auto finish = [&] {
    if (!msgid.empty() && !msgstr.empty()) out += msgstr + "\n";
    msgstr.clear();
  };
  size_t pos = 0;
  while (pos < po.size()) {
    size_t end = po.find('\n', pos);
    if (end == std::string_view::npos) end = po.size();
    std::string_view line = po.substr(pos, end - pos);
    pos = end + 1;
    if (starts(line, "msgid ")) {
      finish();
      msgid = unquote(line);
      state = in_id;
    } else if (starts(line, "msgid_plural ")) {
      state = none;
    } else if (starts(line, "msgstr")) {
      if (!msgstr.empty()) msgstr += "\n";  // the next plural form
      msgstr += unquote(line);
      state = in_str;
    } else if (starts(line, "\"")) {
      if (state == in_id) msgid += unquote(line);
      else if (state == in_str) msgstr += unquote(line);
    } else {
      state = none;  // comments, msgctxt, blank lines
      if (starts(line, "msgctxt")) finish();
    }
  }
  finish();
  return out;
}

void count_words(std::string_view text, WordCounts& into,
                 const std::unordered_set<std::string>* known) {
  size_t i = 0;
  while (i < text.size()) {
    if (!word_byte(uint8_t(text[i]))) {
      ++i;
      continue;
    }
    size_t j = i;
    bool foreign = false;
    while (j < text.size()) {
      uint8_t c = uint8_t(text[j]);
      if (word_byte(c)) {
        foreign |= !cyrillic(c);
        ++j;
      } else if (c == '-' && j + 1 < text.size() && word_byte(uint8_t(text[j + 1])) && j > i) {
        ++j;
      } else {
        break;
      }
    }
    std::string_view word = text.substr(i, j - i);
    i = j;
    if (foreign) continue;
    if (word.find('-') == std::string_view::npos || !known ||
        known->count(cp1251::to_lower(word))) {
      add(word, into);
      continue;
    }
    for (size_t a = 0; a <= word.size();) {
      size_t b = word.find('-', a);
      if (b == std::string_view::npos) b = word.size();
      add(word.substr(a, b - a), into);
      a = b + 1;
    }
  }
}

std::unordered_map<std::string, long> rank_words(
    const WordCounts& counts, const std::unordered_set<std::string>& known) {
  std::vector<std::pair<long, const std::string*>> seen;
  for (const auto& [word, n] : counts.counts)
    if (known.count(word)) seen.push_back({n, &word});
  std::sort(seen.begin(), seen.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : *a.second < *b.second;
  });
  std::unordered_map<std::string, long> ranks;
  for (size_t k = 0; k < seen.size(); ++k) {
    long rank = k > 0 && seen[k].first == seen[k - 1].first ? ranks[*seen[k - 1].second] : long(k) + 1;
    ranks[*seen[k].second] = rank;
  }
  return ranks;
}

}  // namespace wb::start_folder
