/*
 * Scores a stresser against sentences in which a reader has marked the stress by hand. Each input
 * line is kept twice, as words with their marks and as text without them. Scoring splits the
 * unmarked text again, so its words stand at the same indexes as the marked ones, and hands that
 * same text to the stresser. The stresser's words are then lined up with the plain ones by
 * spelling or rough sound, and only places the reader marked count towards the score.
 */
#include "tools/stress_check/judged_texts.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "foundation/char_classes.h"
#include "text/cp1251.h"
#include "tools/start_folder/stress_lists.h"

namespace wb::stress_check {

namespace {

// Both marks count as letters, so that a marked word is not cut in two at its stress.
bool word_letter(char c) { return ascii_cyrillic.has(c) || c == '`' || c == '\''; }

int vowels(std::string_view w) {
  return int(std::count_if(w.begin(), w.end(), [](char c) { return ascii_cyrillic_vowel.has(c); }));
}

// A letter as said before a voiceless one: voiced consonants as their
// voiceless pairs, lower case.
char unvoiced(char c) {
  // The two strings pair by position, so they must keep the same length and order: "б" at 0 gives
  // "п" at 0.
  constexpr std::string_view kVoiced = "бвгджз"_cp, kVoiceless = "пфктшс"_cp;
  const char l = cp1251::to_lower(c);
  const size_t at = kVoiced.find(l);
  return at == std::string_view::npos ? l : kVoiceless[at];
}

// Whether the stresser's word is the line's: the same letters, or said in
// spoken spelling (книгЪ, ср`ешнах, нощ`Ъ for нощта, фс`еки): the same
// first sound and as many vowels.
bool same_word(const std::string& plain, const std::string& said) {
  std::string bare = said;
  std::erase(bare, '`');
  std::erase(bare, '\'');
  if (cp1251::icmp(bare, plain) == 0) return true;
  return !bare.empty() && !plain.empty() && unvoiced(bare[0]) == unvoiced(plain[0]) && vowels(bare) == vowels(plain);
}

}  // namespace

std::vector<std::string> cyrillic_words(const std::string& text) {
  std::vector<std::string> out;
  std::string w;
  // Runs one step past the end, where a blank stands in for the letter, so that a word ending the
  // text is stored too.
  for (size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : ' ';
    if (word_letter(c) || (c == '-' && !w.empty() && i + 1 < text.size() && word_letter(text[i + 1]))) {
      w += c;
    } else if (!w.empty()) {
      out.push_back(w);
      w.clear();
    }
  }
  return out;
}

std::vector<JudgedLine> read_judged(std::istream& in) {
  std::vector<JudgedLine> out;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Counted before blank and "#" lines are skipped, so the number is the line's place in the
    // file.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::string text = cp1251::from_utf8_nearest(line);
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] == '`' && (i + 1 == text.size() || !ascii_cyrillic_vowel.has(text[i + 1])))
        throw std::runtime_error("line " + std::to_string(number) + ": a mark before no vowel");
    JudgedLine j;
    j.number = number;
    // Must be taken from `text`, since the marks are erased from `j.text` below.
    j.words = cyrillic_words(text);
    j.text = text;
    std::erase(j.text, '`');
    out.push_back(std::move(j));
  }
  return out;
}

std::vector<std::string> pair_words(const std::vector<std::string>& plain, const std::vector<std::string>& stressed) {
  std::vector<std::string> out(plain.size());
  // Word for word when the counts agree; else each word the next one of its
  // letters a few words on.
  if (plain.size() == stressed.size()) {
    for (size_t i = 0; i < plain.size(); ++i)
      if (same_word(plain[i], stressed[i])) out[i] = stressed[i];
    return out;
  }
  // A word without a match leaves `next` where it was. With three plain words and the middle one
  // not given, the first takes 0, the second finds nothing, and the third takes 1.
  constexpr size_t kLookAhead = 4;
  size_t next = 0;
  for (size_t i = 0; i < plain.size(); ++i)
    for (size_t k = next; k < stressed.size() && k < next + kLookAhead; ++k)
      if (same_word(plain[i], stressed[k])) {
        out[i] = stressed[k];
        // Moving past the match keeps the order and uses no stressed word twice.
        next = k + 1;
        break;
      }
  return out;
}

JudgedScore score_judged(const std::vector<JudgedLine>& lines, const Stresser& stresser) {
  JudgedScore score;
  std::map<std::string, bool> types;  // lower-case judged spelling: every place right
  for (const JudgedLine& line : lines) {
    const std::vector<std::string> plain = cyrillic_words(line.text);
    const std::vector<std::string> given = pair_words(plain, stresser(line.text));
    for (size_t i = 0; i < line.words.size() && i < plain.size(); ++i) {
      const std::string& judged = line.words[i];
      if (judged.find('`') == std::string::npos) continue;
      const bool right = !given[i].empty() && start_folder::stress_agrees(given[i], judged);
      ++score.words;
      score.right += right;
      // The key keeps its marks, so one spelling judged with two different stresses makes two
      // types.
      const auto [at, added] = types.emplace(cp1251::to_lower(judged), right);
      // One wrong place settles the type: right, wrong, right ends as wrong.
      if (!added) at->second = at->second && right;
      if (!right)
        score.misses.push_back(cp1251::to_utf8(judged + " -> " + (given[i].empty() ? "(none)" : given[i]) +
                                               " | " + line.text));
    }
  }
  score.types = long(types.size());
  score.types_right = std::count_if(types.begin(), types.end(), [](const auto& t) { return t.second; });
  return score;
}

}  // namespace wb::stress_check
