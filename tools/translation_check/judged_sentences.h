// English sentences with the Bulgarian renderings a reader accepts, and how
// a translator scores on them (tools/check_translation).
//
// A judged file is UTF-8 text: "## name" starts a group; any other line
// holding " => " is a sentence: the English, " => ", then the accepted
// renderings joined by " | ". Empty lines and other lines starting with "#"
// are left out.
#pragma once

#include <functional>
#include <istream>
#include <string>
#include <vector>

namespace wb::translation_check {

struct JudgedSentence {
  std::string english;                  // UTF-8
  std::vector<std::string> renderings;  // UTF-8, each accepted
  std::string group;
  int line = 0;  // in its file
};

// The sentences of a file's text; throws std::runtime_error naming the
// line of a sentence without an English side or without a rendering.
std::vector<JudgedSentence> read_judged_sentences(std::istream& in);

// Blanks, tabs and line ends squeezed to one blank, none at either end.
std::string squeezed(const std::string& text);

// Whether the translation (UTF-8) is one of the renderings, blanks squeezed.
bool accepted(const JudgedSentence& s, const std::string& translation);

// Gives the translation (UTF-8) of an English sentence (UTF-8).
using Translator = std::function<std::string(const std::string& english)>;

struct GroupScore {
  std::string group;
  long sentences = 0, right = 0;
};

struct TranslationScore {
  long sentences = 0, right = 0;
  std::vector<GroupScore> groups;  // in the file's order
  // "RIGHT|WRONG english => translation", one a sentence, in order.
  std::vector<std::string> lines;
  double percent() const { return sentences ? 100.0 * double(right) / double(sentences) : 0.0; }
};

TranslationScore score_translations(const std::vector<JudgedSentence>& sentences, const Translator& translate);

}  // namespace wb::translation_check
