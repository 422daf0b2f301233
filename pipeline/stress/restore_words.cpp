#include "pipeline/stress/restore_words.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "foundation/char_classes.h"
#include "morphology/context_patterns.h"
#include "pipeline/stress/clause_pass.h"
#include "stress/stress_marks.h"
#include "text/cp1251.h"

namespace wb {

namespace {

struct Code {
  std::string_view code;
  std::string_view replacement;
};
// In this order; the first code found is the one replaced.
constexpr Code kPhrasingCodes[] = {
    {",-,", ","}, {",,-", ","}, {",-", ","},  {",/", ","},  {",;", ","},  {".-.", ""},
    {",+", ""},   {".+", ""},   {".-", ""},   {",,:::", ""}, {",,::", ""}, {",,:", ""},
    {",,", ""},   {",:::", ","}, {",::", ","}, {",:", ","},  {",.", ","}};

struct Ending {
  std::string_view ending;  // compared without regard to case
  size_t min_length;        // bytes of the word
  std::string_view plain;
};
constexpr Ending kStressedEndings[] = {
    {"`Ят"_cp, 4, "ят"_cp}, {"`Я"_cp, 3, "я"_cp},   {"`А"_cp, 3, "а"_cp},  {"`Ат"_cp, 4, "ат"_cp},
    {"Й`Ъ"_cp, 4, "я"_cp},  {"Й`Ът"_cp, 5, "ят"_cp}, {"`Ъ"_cp, 3, "а"_cp}};

// Unstressed spoken endings: capitals, compared byte for byte.
constexpr Ending kUnstressedEndings[] = {
    {"ЙЪТ"_cp, 4, "ят"_cp}, {"ЙЪ"_cp, 3, "я"_cp}, {"ЪТ"_cp, 3, "ат"_cp}, {"Ъ"_cp, 2, "а"_cp}};

bool is_mark(char c) { return c == kGrave || c == kHalfMark; }
bool has_mark(std::string_view w) { return w.find_first_of("`'") != std::string_view::npos; }

// The letters before `end` (marks skipped) are two or more capitals.
bool capital_stem(std::string_view w, size_t end) {
  size_t letters = 0;
  for (size_t i = 0; i < end; ++i) {
    if (is_mark(w[i])) continue;
    if (!cp1251::is_upper(w[i])) return false;
    ++letters;
  }
  return letters >= 2;
}

std::string with_ending(std::string_view w, size_t cut, std::string_view plain) {
  std::string out(w.substr(0, cut));
  if (capital_stem(w, cut))
    out += cp1251::to_upper(plain);
  else
    out += plain;
  return out;
}

// The sound of a word as far as a respelling may change it: small
// letters, no marks, spoken endings back, voiceless consonants as their
// voiced pairs.
std::string sound_key(std::string_view text) {
  std::string s(text);
  std::erase_if(s, is_mark);
  cp1251::lower_in_place(s);
  for (auto [from, to] : {std::pair{"йът"_cp, "ят"_cp}, std::pair{"йъ"_cp, "я"_cp}, std::pair{"ът"_cp, "ат"_cp},
                          std::pair{"ъ"_cp, "а"_cp}})
    if (s.size() > from.size() && s.compare(s.size() - from.size(), from.size(), from) == 0) {
      s.replace(s.size() - from.size(), from.size(), to);
      break;
    }
  constexpr std::string_view voiceless = "птсфкш"_cp, voiced = "бдзвгж"_cp;
  for (char& c : s)
    if (size_t k = voiceless.find(c); k != std::string_view::npos) c = voiced[k];
  return s;
}

// Respelt form (small letters) -> written word, for the respellings of the
// clause rules that say the same word (стой`ъ, истърв`ъ). The rules'
// corrections of misread words (ла -> д'а) are not among them: their form
// is the corrected word, and it stays.
const std::unordered_map<std::string, std::string>& respellings() {
  static const std::unordered_map<std::string, std::string> m = [] {
    std::unordered_map<std::string, std::string> r;
    for (const auto& [word, form] : clause_rule_book().letter_rewrites()) {
      if (sound_key(word) != sound_key(form)) continue;
      std::string key = form;
      cp1251::lower_in_place(key);
      r.emplace(key, word);
    }
    return r;
  }();
  return m;
}

// The written word in the capitalisation of the respelt form: all
// capitals, a first capital, or small letters.
std::string in_case_of(std::string_view form, std::string word) {
  size_t letters = 0, capitals = 0;
  char first = 0;
  for (char c : form) {
    if (is_mark(c)) continue;
    if (!first) first = c;
    ++letters;
    capitals += cp1251::is_upper(c);
  }
  if (letters >= 2 && capitals == letters) return cp1251::to_upper(word);
  if (first && cp1251::is_upper(first) && !word.empty()) word[0] = cp1251::to_upper(word[0]);
  return word;
}

}  // namespace

std::string restore_separator(std::string_view separator) {
  std::string s(separator);
  for (const Code& c : kPhrasingCodes) {
    if (s.find(c.code) == std::string::npos) continue;
    std::string out;
    size_t at = 0;
    for (size_t hit; (hit = s.find(c.code, at)) != std::string::npos; at = hit + c.code.size())
      out.append(s, at, hit - at).append(c.replacement);
    out.append(s, at, std::string::npos);
    return out;
  }
  return s;
}

namespace {

// Spoken endings back to their letters; marks elsewhere are left.
std::string plain_endings(std::string_view word) {
  for (const Ending& e : kStressedEndings)
    if (word.size() >= e.min_length && cp1251::iends_with(word, e.ending))
      return with_ending(word, word.size() - e.ending.size(), e.plain);
  if (has_mark(word)) {
    for (const Ending& e : kUnstressedEndings) {
      if (word.size() < e.min_length || word.substr(word.size() - e.ending.size()) != e.ending) continue;
      const char before = word[word.size() - e.ending.size() - 1];
      if (ascii_cyrillic.has(before) && cp1251::is_lower(before))
        return with_ending(word, word.size() - e.ending.size(), e.plain);
      break;
    }
  }
  return std::string(word);
}

}  // namespace

std::string restore_spelling(std::string_view word) {
  if (word == "п'от"_cp || word == "п`от"_cp) return std::string("под"_cp);
  if (word == "П'от"_cp || word == "П`от"_cp) return std::string("Под"_cp);
  if (word == "П'ОТ"_cp || word == "П`ОТ"_cp) return std::string("ПОД"_cp);
  std::string plain = plain_endings(word);
  if (!has_mark(word)) return plain;
  std::string key(word);
  cp1251::lower_in_place(key);
  const auto& r = respellings();
  if (auto it = r.find(key); it != r.end()) return in_case_of(word, it->second);
  return plain;
}

std::string restore_word(const TextToken* token, const MisplacedMarkQuestion& ask) {
  const std::string_view word = token->word ? token->word : "";
  // Marks are put on Cyrillic words only: an apostrophe of "don't" stays.
  if (std::none_of(word.begin(), word.end(), [](char c) { return ascii_cyrillic_rus.has(c); }))
    return std::string(word);
  std::string w = restore_spelling(word);
  if (!has_mark(w)) return w;
  if (is_stress_wrong(w.c_str())) {
    if (ask && ask(w)) std::erase_if(w, is_mark);
    return w;
  }
  std::erase(w, kHalfMark);
  if (!iz2(token, "кр`ай на бележката"_cp.data())) std::erase(w, kGrave);
  return w;
}

std::string restore_tokens(const TextToken* first, const TextToken* end,
                           const MisplacedMarkQuestion& ask) {
  std::string out;
  for (const TextToken* t = first; t < end; ++t) {
    const char* sep = t->separator ? t->separator : "";
    if (!t->word || !t->word[0]) {
      out += sep;
      continue;
    }
    out += sep[0] ? restore_separator(sep) : std::string();
    out += restore_word(t, ask);
  }
  return out;
}

}  // namespace wb

namespace wb {

namespace {

struct Span {
  const TextToken* token;
  size_t sep_at;   // offset of the separator in the tokens' text
  size_t word_at;  // offset of the word
};

// The newest record applied to the tokens' text.
std::string restore_with(const TextToken* first, const TextToken* end,
                         const MisplacedMarkQuestion& ask, const StressRecord& r) {
  std::string s;
  std::vector<Span> spans;
  for (const TextToken* t = first; t < end; ++t) {
    const char* sep = t->separator ? t->separator : "";
    const char* word = t->word ? t->word : "";
    const size_t sep_at = s.size();
    s += sep;
    spans.push_back({t, sep_at, s.size()});
    s += word;
  }
  const std::string& o = r.output;
  if (s == o) return r.input;

  size_t prefix = 0;
  while (prefix < s.size() && prefix < o.size() && s[prefix] == o[prefix]) ++prefix;
  const size_t room = std::min(s.size(), o.size()) - prefix;
  size_t suffix = 0;
  while (suffix < room && s[s.size() - 1 - suffix] == o[o.size() - 1 - suffix]) ++suffix;

  auto word_starts_at = [&](size_t at) {
    auto it = std::lower_bound(spans.begin(), spans.end(), at,
                               [](const Span& p, size_t v) { return p.word_at < v; });
    for (; it != spans.end() && it->word_at == at; ++it)
      if (it->token->word && it->token->word[0]) return true;
    return false;
  };

  // The last recorded word start inside the common beginning that is a
  // word start of the tokens too.
  size_t x = 0, input_x = 0;
  bool head = false;
  auto a = std::upper_bound(r.anchors.begin(), r.anchors.end(), std::pair{prefix, SIZE_MAX});
  while (a != r.anchors.begin()) {
    --a;
    if (word_starts_at(a->first)) {
      x = a->first;
      input_x = a->second;
      head = true;
      break;
    }
  }
  // The first recorded word start inside the common end, likewise.
  const size_t shift_from = o.size() - suffix;
  size_t y = s.size(), input_y = r.input.size();
  bool tail = false;
  for (auto b = std::lower_bound(r.anchors.begin(), r.anchors.end(), std::pair{shift_from, size_t(0)});
       b != r.anchors.end(); ++b) {
    const size_t at = b->first - o.size() + s.size();
    if (at < x) continue;
    if (word_starts_at(at)) {
      y = at;
      input_y = b->second;
      tail = true;
      break;
    }
  }

  std::string out;
  if (head) out.append(r.input, 0, input_x);
  for (const Span& p : spans) {
    const TextToken* t = p.token;
    const char* sep = t->separator ? t->separator : "";
    const bool has_word = t->word && t->word[0];
    if (p.sep_at >= x && p.word_at <= y) {
      if (!has_word) out += sep;
      else if (sep[0]) out += restore_separator(sep);
    }
    if (has_word && p.word_at >= x && p.word_at < y) out += restore_word(t, ask);
  }
  if (tail) out.append(r.input, input_y, std::string::npos);
  return out;
}

}  // namespace

std::string restore_recorded(const TextToken* first, const TextToken* end,
                             const MisplacedMarkQuestion& ask,
                             const std::vector<StressRecord>& records) {
  if (records.empty()) return restore_tokens(first, end, ask);
  std::string text = restore_with(first, end, ask, records.back());
  for (size_t k = records.size() - 1; k-- > 0;) {
    if (text != records[k].output) break;
    text = records[k].input;
  }
  return text;
}

}  // namespace wb
