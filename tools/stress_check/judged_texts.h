// Texts judged word by word by a reader, and how a stresser scores on them.
//
// A judged file is UTF-8 text: each line a sentence; a word with a grave
// accent (`) before a vowel is judged, that vowel carrying its stress (one
// mark per hyphen part at most; a part left unmarked is not judged); words
// without a mark are not judged. Empty lines and lines starting with "#"
// are left out.
//
// A stresser gets a line's plain text (1251, the marks taken out) and gives
// its stressed words; they are paired with the line's words by their
// letters, in order (a word it respelled or left out pairs with nothing and
// counts as a miss). A judged word is right when each part the reader
// marked carries that stress (stress_agrees: a one-vowel part may carry a
// mark of its own).
#pragma once

#include <functional>
#include <istream>
#include <string>
#include <vector>

namespace wb::stress_check {

struct JudgedLine {
  std::string text;                 // 1251, the marks taken out
  std::vector<std::string> words;   // the line's words as the reader wrote them (1251, marks kept)
  int number = 0;                   // the line's number in its file
};

// The judged lines of a file's text; throws std::runtime_error naming the
// line of a mark that stands before no vowel.
std::vector<JudgedLine> read_judged(std::istream& in);

// The Cyrillic words of a text (letters, marks, inner hyphens), in order.
std::vector<std::string> cyrillic_words(const std::string& text);

// The stresser's words for each word of `plain` (its cyrillic_words), in
// order: a word it gave with the same letters (case and marks aside), or
// empty where it gave none.
std::vector<std::string> pair_words(const std::vector<std::string>& plain, const std::vector<std::string>& stressed);

using Stresser = std::function<std::vector<std::string>(const std::string& line)>;

struct JudgedScore {
  long words = 0, right = 0;   // judged places
  long types = 0, types_right = 0;  // distinct judged spellings (case aside): right when each place is
  std::vector<std::string> misses;  // UTF-8: "judged -> given | line"
  double percent() const { return words ? 100.0 * double(right) / double(words) : 0.0; }
  double type_percent() const { return types ? 100.0 * double(types_right) / double(types) : 0.0; }
};

JudgedScore score_judged(const std::vector<JudgedLine>& lines, const Stresser& stresser);

}  // namespace wb::stress_check
