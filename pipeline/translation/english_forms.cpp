/*
 * Answers questions about English word forms from two compiled-in word lists and from spelling
 * rules. The lists are parsed once, on first use, into the lower-cased sets and maps of Tables,
 * which the look-ups then share read-only. The functions for -ed and -ing work from the ending
 * alone and return candidates, some of which are not words, so a caller has to check them against
 * a vocabulary. simple_past goes the other way and consults the irregular verbs before its
 * spelling rules.
 */
#include "pipeline/translation/english_forms.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "text/cp1251.h"

namespace wb {

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = cp1251::to_lower(c);
  return out;
}

// The lines of a list file without its comments: the fields of each.
std::vector<std::vector<std::string>> rows_of(std::string_view text) {
  std::vector<std::vector<std::string>> rows;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    // A comment needs its # in the first column; after a blank it would be read as a field.
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    size_t f = 0;
    while (f < line.size()) {
      while (f < line.size() && (line[f] == ' ' || line[f] == '\t' || line[f] == '\r')) ++f;
      size_t e = f;
      while (e < line.size() && line[e] != ' ' && line[e] != '\t' && line[e] != '\r') ++e;
      if (e > f) fields.emplace_back(line.substr(f, e - f));
      f = e;
    }
    if (!fields.empty()) rows.push_back(std::move(fields));
  }
  return rows;
}

// Splits a field such as "got/gotten" at the slashes into lower-case spellings, dropping empty
// pieces. The order is kept, since the first spelling is the one simple_past returns.
std::vector<std::string> spellings(const std::string& field) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at <= field.size()) {
    const size_t slash = std::min(field.find('/', at), field.size());
    if (slash > at) out.push_back(lower(field.substr(at, slash - at)));
    at = slash + 1;
  }
  return out;
}

struct Tables {
  std::unordered_set<std::string> past, participle;
  std::unordered_map<std::string, std::string> past_of;  // base -> its first past
  std::unordered_map<std::string, std::string> plurals;  // plural -> singular
  Tables() {
    std::unordered_set<std::string> base;
    for (const auto& r : rows_of(english_forms_data::kIrregularVerbsText)) {
      if (r.size() < 3) continue;
      for (const std::string& b : spellings(r[0])) {
        base.insert(b);
        // If a base stands in several rows, the first row with a past wins.
        if (const auto p = spellings(r[1]); !p.empty()) past_of.try_emplace(b, p.front());
      }
      for (const std::string& w : spellings(r[1])) past.insert(w);
      for (const std::string& w : spellings(r[2])) participle.insert(w);
    }
    // Bases are removed only after the whole list is read, because a past may be the base of a
    // later row. Participles keep theirs, so "read" stays in that set.
    for (const std::string& b : base) past.erase(b);
    for (const auto& r : rows_of(english_forms_data::kIrregularNounsText)) {
      if (r.size() < 2) continue;
      for (const std::string& p : spellings(r[1]))
        if (p != lower(r[0])) plurals.try_emplace(p, lower(r[0]));
    }
  }
};

const Tables& tables() {
  static const Tables t;
  return t;
}

bool vowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }

}  // namespace

bool irregular_past(std::string_view word) { return tables().past.count(lower(word)) > 0; }
bool irregular_participle(std::string_view word) { return tables().participle.count(lower(word)) > 0; }

std::vector<std::string> regular_past_bases(std::string_view word) {
  const std::string w = lower(word);
  std::vector<std::string> out;
  if (w.size() < 4 || !w.ends_with("ed")) return out;
  const std::string stem = w.substr(0, w.size() - 2);
  // The length test keeps "died" from giving "dy"; it gives "di" and "die". "studied" gives
  // "study", "studi" and "studie".
  if (w.ends_with("ied") && w.size() > 4) out.push_back(w.substr(0, w.size() - 3) + "y");
  out.push_back(stem);
  out.push_back(w.substr(0, w.size() - 1));  // agreed: agree, liked: like
  const size_t n = stem.size();
  // A doubled consonant may belong to the base or come from the ending, so both are offered:
  // "stopped" gives "stopp", "stoppe" and "stop".
  if (n >= 2 && stem[n - 1] == stem[n - 2] && !vowel(stem[n - 1])) out.push_back(stem.substr(0, n - 1));
  return out;
}

std::vector<std::string> ing_bases(std::string_view word) {
  const std::string w = lower(word);
  std::vector<std::string> out;
  if (w.size() < 5 || !w.ends_with("ing")) return out;
  const std::string stem = w.substr(0, w.size() - 3);
  const size_t n = stem.size();
  // Only short stems turn y into ie: "lying" has the stem "ly" and gives "lie" first, while
  // "studying" with its five-letter stem does not. The length check above leaves at least two
  // letters in the stem, so stem[n - 1] exists.
  if (stem.ends_with("y") && n >= 2 && !vowel(stem[n - 2]) && n <= 3) out.push_back(stem.substr(0, n - 1) + "ie");
  out.push_back(stem);
  if (n >= 2 && stem[n - 1] == stem[n - 2] && !vowel(stem[n - 1])) out.push_back(stem.substr(0, n - 1));
  // "making" gives "mak", then "make"; a stem ending in a vowel gets no added e.
  if (!vowel(stem[n - 1])) out.push_back(stem + "e");
  return out;
}

std::string simple_past(std::string_view base) {
  const std::string w = lower(base);
  // The irregular verbs must come first, or "go" would end as "goed".
  if (const auto it = tables().past_of.find(w); it != tables().past_of.end()) return it->second;
  if (w.ends_with("e")) return w + "d";
  const size_t n = w.size();
  // "study" becomes "studied", but "play" has a vowel before the y and falls through to "played".
  // The length tests guard the indexing, and an empty base comes out as "ed".
  if (n >= 2 && w.back() == 'y' && !vowel(w[n - 2])) return w.substr(0, n - 1) + "ied";
  // One vowel between two consonants in a word of one syllable doubles the
  // last (stop: stopped; not fix, play, rain).
  const bool one_vowel = std::count_if(w.begin(), w.end(), vowel) == 1;
  if (n >= 3 && one_vowel && !vowel(w[n - 1]) && vowel(w[n - 2]) && !vowel(w[n - 3]) &&
      std::string_view("wxy").find(w.back()) == std::string_view::npos)
    return w + w.back() + "ed";
  return w + "ed";
}

std::string irregular_singular(std::string_view word) {
  const auto& p = tables().plurals;
  const auto it = p.find(lower(word));
  return it == p.end() ? std::string() : it->second;
}

}  // namespace wb
