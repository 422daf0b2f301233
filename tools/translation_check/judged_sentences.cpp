/*
 * Turns the text of a judged file into sentences with their accepted renderings, then counts how
 * many of a translator's answers match one. Renderings are squeezed while reading and translations
 * while scoring, so the match is exact but for white space. A heading holds for the sentences
 * below it until the next.
 */
#include "tools/translation_check/judged_sentences.h"

#include <algorithm>
#include <stdexcept>

namespace wb::translation_check {

namespace {

std::string trimmed(const std::string& s) { return squeezed(s); }

// For "a | b", bar is 1, then at is 4 and no bar is left, so min takes the size, 5; at becomes 8
// and the loop ends. Blank pieces are dropped.
std::vector<std::string> split_renderings(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at <= text.size()) {
    const size_t bar = std::min(text.find(" | ", at), text.size());
    std::string r = trimmed(text.substr(at, bar - at));
    if (!r.empty()) out.push_back(std::move(r));
    at = bar + 3;
  }
  return out;
}

}  // namespace

std::string squeezed(const std::string& text) {
  std::string out;
  bool blank = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      // The blank is only noted here and written before the next visible character, so none is
      // left at the end.
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

std::vector<JudgedSentence> read_judged_sentences(std::istream& in) {
  std::vector<JudgedSentence> out;
  std::string line, group;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Tested before the "#" lines are dropped, or headings would be lost with them.
    if (line.rfind("## ", 0) == 0) {
      group = trimmed(line.substr(3));
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    const size_t arrow = line.find(" => ");
    if (arrow == std::string::npos) continue;
    JudgedSentence s{trimmed(line.substr(0, arrow)), split_renderings(line.substr(arrow + 4)), group, number};
    if (s.english.empty() || s.renderings.empty())
      throw std::runtime_error("line " + std::to_string(number) + ": a sentence needs its English and a rendering");
    out.push_back(std::move(s));
  }
  return out;
}

bool accepted(const JudgedSentence& s, const std::string& translation) {
  const std::string t = squeezed(translation);
  return std::find(s.renderings.begin(), s.renderings.end(), t) != s.renderings.end();
}

TranslationScore score_translations(const std::vector<JudgedSentence>& sentences, const Translator& translate) {
  TranslationScore score;
  for (const JudgedSentence& s : sentences) {
    const std::string t = squeezed(translate(s.english));
    const bool right = accepted(s, t);
    // Only the last group is compared: sentences in groups A, B, A give three scores, the second A
    // apart from the first.
    if (score.groups.empty() || score.groups.back().group != s.group) score.groups.push_back({s.group});
    GroupScore& g = score.groups.back();
    ++g.sentences, ++score.sentences;
    if (right) ++g.right, ++score.right;
    score.lines.push_back(std::string(right ? "RIGHT " : "WRONG ") + s.english + " => " + t);
  }
  return score;
}

}  // namespace wb::translation_check
