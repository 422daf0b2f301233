/*
 * Writes the stress of the best-ranked words as text lines and compares two such sets. The words
 * come from the global list tables, so the result depends on what those hold at the time of the
 * call. Each word is stressed once alone and once per analysis, giving one line per word. The text
 * form adds a "#" header that reading skips, so lines survive writing and reading back unchanged.
 * The comparison matches lines by their unmarked word, not by their position.
 */
#include "tools/stress_check/stress_snapshot.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

#include "foundation/char_classes.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "morphology/queries_core.h"
#include "stress/phrase_stress.h"
#include "stress/stress_marks.h"
#include "stress/stressed_queries.h"
#include "text/cp1251.h"

namespace wb::stress_check {

namespace {

int vowels_of(const std::string& w) {
  return int(std::count_if(w.begin(), w.end(), [](char c) { return ascii_cyrillic_vowel.has(c); }));
}

// The word's key in a snapshot line: its letters before the first blank,
// the marks taken out.
std::string line_word(const std::string& line) {
  // Without a blank, find gives npos and the whole line is the word. Taking the marks out lets a
  // word whose stress moved still meet its older line.
  std::string w = line.substr(0, line.find(' '));
  std::erase(w, '`');
  return w;
}

// The word with the marks the phrase stress put on its spoken spelling
// (Вашинкт`он, зат`овЪ), on the same vowels of its written one; the said
// text where their vowels do not pair.
std::string written_marks(const std::string& word, const std::string& said) {
  // Numbers of the stressed vowels, counted from 0. Вашинкт`он gives {2}, which puts the mark
  // before the third vowel of Вашингтон: Вашингт`он.
  std::vector<int> marked;
  int vowel = 0;
  for (size_t i = 0; i < said.size(); ++i) {
    // Tested before the count goes up, so the mark gets the number of the vowel that follows it.
    if (said[i] == '`' && i + 1 < said.size() && ascii_cyrillic_vowel.has(said[i + 1])) marked.push_back(vowel);
    if (ascii_cyrillic_vowel.has(said[i])) ++vowel;
  }
  if (vowel != vowels_of(word)) return said;
  std::string out;
  vowel = 0;
  for (char c : word) {
    if (ascii_cyrillic_vowel.has(c)) {
      if (std::find(marked.begin(), marked.end(), vowel) != marked.end()) out += '`';
      ++vowel;
    }
    out += c;
  }
  return out;
}

}  // namespace

std::vector<std::string> snapshot_lines(size_t words) {
  const ListInfo& list = b_glob[size_t(list_tables::b_list_row("b_bulgarian"))];
  struct Ranked {
    long rank;
    std::string word;
  };
  std::vector<Ranked> ranked;
  for (long i = 0; i < list.count; ++i) {
    const WordPair& p = list.first[i];
    if (!p.key || !p.value) continue;
    const long rank = std::atol(p.value.get());
    const std::string word = p.key.get();
    // atol gives 0 for a value that does not start with a number, so such entries drop out along
    // with zero and negative ranks.
    if (rank <= 0 || vowels_of(word) < 2) continue;
    ranked.push_back({rank, word});
  }
  // Words may share a rank; the spelling breaks the tie, so that the cut below takes the same
  // words whatever order the list has.
  std::sort(ranked.begin(), ranked.end(),
            [](const Ranked& a, const Ranked& b) { return a.rank != b.rank ? a.rank < b.rank : a.word < b.word; });
  if (ranked.size() > words) ranked.resize(words);
  // The map puts the lines in order of their 1251 spelling, so a word that only changes its rank
  // does not move in the snapshot. A key listed twice leaves one line, and the result can then be
  // shorter than `words`.
  std::map<std::string, std::string> by_word;  // the unmarked spelling (1251) -> the line (UTF-8)
  for (const Ranked& r : ranked) {
    std::string alone;
    put_stress_on_phrase(r.word.c_str(), alone, -1, 1, nullptr);
    std::vector<std::string> readings;
    walk_analyses(r.word.c_str(), [&](const Analysis& a) {
      char built[kStressWordSize] = {};
      const std::u16string lemma = cp1251::to_utf16(std::string(a.lemma));
      get_stress_from_lemma_type_and_suff(lemma.c_str(), built, a.type, a.suf);
      // Analyses that agree on the stress, case aside, count as one reading. Three analyses with
      // two different results leave two entries, and the line gets its "=" part; with one entry it
      // gets none.
      if (std::none_of(readings.begin(), readings.end(), [&](const std::string& r) { return cp1251::icmp(r, built) == 0; }))
        readings.emplace_back(built);
      return false;
    });
    std::string line = cp1251::to_utf8(written_marks(r.word, alone));
    if (readings.size() > 1) {
      line += " =";
      for (const std::string& s : readings) line += " " + cp1251::to_utf8(s);
    }
    by_word[r.word] = line;
  }
  std::vector<std::string> out;
  out.reserve(by_word.size());
  // The lines are moved out of the map, which is not used again.
  for (auto& [word, line] : by_word) out.push_back(std::move(line));
  return out;
}

std::string snapshot_text(const std::vector<std::string>& lines) {
  std::string out =
      "# The stress of the start folder's most used word forms (build/data_real): the\n"
      "# best-ranked words of b_bulgarian with two or more vowels, each as said alone,\n"
      "# and after \"=\" each reading's stress where its readings differ. Made by\n"
      "# `cmake --build build --target stress_snapshot` (tools/stress_snapshot);\n"
      "# the test RealFolderStressSnapshot fails where the folder differs from it.\n";
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// Takes back what snapshot_text writes: the header and blank lines go, and a carriage return
// before the line break is dropped, so that a file with Windows line ends compares equal.
std::vector<std::string> read_snapshot(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == '#') continue;
    out.push_back(line);
  }
  return out;
}

std::vector<std::string> snapshot_diff(const std::vector<std::string>& kept, const std::vector<std::string>& made) {
  // An empty string on either side means the word is missing there. If a word has several lines in
  // one set, the last one counts.
  std::map<std::string, std::pair<std::string, std::string>> by_word;  // word -> kept, made
  for (const std::string& l : kept) by_word[line_word(l)].first = l;
  for (const std::string& l : made) by_word[line_word(l)].second = l;
  std::vector<std::string> out;
  for (const auto& [word, pair] : by_word) {
    // A changed word gives its "-" line and then its "+" line next to each other; a word found in
    // one set only gives a single line. Equal sets give an empty result.
    if (pair.first == pair.second) continue;
    if (!pair.first.empty()) out.push_back("- " + pair.first);
    if (!pair.second.empty()) out.push_back("+ " + pair.second);
  }
  return out;
}

}  // namespace wb::stress_check
