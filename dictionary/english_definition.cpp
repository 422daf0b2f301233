/*
 * Looks a word up in English list 2, appends its definition to a pane and colours parts of the
 * text just written. Colour ranges are the pane's end offset before the append plus byte positions
 * in the line, which works because Windows-1251 holds one character per byte. A found word may
 * lead on to the headword its definition refers to; a missing one goes through token_suggest(),
 * whose suggestions are then defined. A word with an apostrophe is finally tried in its derived
 * form.
 */
#include "dictionary/english_definition.h"

#include <cstring>
#include <string>

#include "base/pane_handles.h"
#include "dictionary/dictionary_state.h"
#include "dictionary/text/entry_format.h"
#include "dictionary/text/scratch_buffers.h"
#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/list_store_types.h"
#include "foundation/pane_output.h"
#include "text/cp1251.h"
#include "platform/rich_pane.h"
#include "base/pane_helpers.h"
#include "spelling/english_sets.h"
#include "spelling/token_suggest.h"

namespace wb {

namespace {

namespace p = platform;

constexpr int kWlEnglish2 = 2;
constexpr COLORREF kCopy = 0x7C3816;
constexpr COLORREF kWord = 0x2A00FF;
constexpr COLORREF kSelf = 0xFF5500;
constexpr COLORREF kCodeColours[] = {0x7C3816, 0x277ABD, 0xFF5500, 0x7F007F};  // C S N W
constexpr unsigned kDefinitionHardLimit = 8000;

void colour(Pane pane, long from, long to, COLORREF c, bool bold) {
  // Bold is in the mask even when it is off, so a call with bold false removes bold set earlier on
  // the range.
  if (to > from)
    ColorRangeOn(pane, from, to, p::CFM_COLOR | p::CFM_BOLD, c, bold ? p::CFE_BOLD : 0u);
}

long append(Pane pane, const std::string& text, std::uint8_t breaks) {
  long at = GetReEndOffset(pane);
  WordbenchShowMessage(pane, text.c_str(), breaks);
  return at;
}

const WordPair* in_en2(const char* word) { return find_in_m(kWlEnglish2, word); }

bool latin(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Every whole-word occurrence of the word in the definition (after the
// headword, which keeps its own colour), case ignored.
void colour_self(Pane pane, const std::string& line, long at, const std::string& word) {
  if (word.empty()) return;
  // The search starts at word.size() to pass the headword at the front of the line. For "cat", the
  // start of "Cat's" is coloured but "concatenate" is not, since only Latin letters next to a hit
  // reject it.
  for (size_t i = cp1251::ifind(line, word, word.size()); i != std::string::npos;
       i = cp1251::ifind(line, word, i + 1)) {
    size_t end = i + word.size();
    bool before = i > 0 && latin(line[i - 1]);
    bool after = end < line.size() && latin(line[end]);
    if (!before && !after) colour(pane, at + long(i), at + long(end), kSelf, false);
  }
}

// Later passes overwrite earlier ones where they overlap, so the order of the loops decides the
// final colour. In ") adv " the range runs from i + 2 to i + 5 and covers just "adv".
void highlights(Pane pane, const std::string& line, long at, const std::string& word) {
  for (std::string_view mark : kPartOfSpeechMarks)
    for (size_t i = line.find(mark); i != std::string::npos; i = line.find(mark, i + 1))
      colour(pane, at + long(i + 2), at + long(i + mark.size() - 1), 0, true);
  for (size_t i = line.find(" + "); i != std::string::npos; i = line.find(" + ", i + 1))
    colour(pane, at + long(i + 1), at + long(i + 2), kWord, false);
  colour_self(pane, line, at, word);
  for (size_t i = line.find("(in: "); i != std::string::npos; i = line.find("(in: ", i + 1))
    colour(pane, at + long(i + 1), at + long(i + 4), kWord, false);
  static constexpr char kCodes[] = "CSNW";
  for (size_t i = line.find('('); i != std::string::npos; i = line.find('(', i + 1)) {
    // A code is '(' with one of the four letters and a digit, such as "(S2"; up to five characters
    // from the bracket are coloured.
    if (i + 2 >= line.size() || !(line[i + 2] >= '0' && line[i + 2] <= '9')) continue;
    const char* c = std::strchr(kCodes, line[i + 1]);
    // strchr() also finds the terminating NUL, which would give index 4, past the end of
    // kCodeColours.
    if (c == nullptr || *c == '\0') continue;
    colour(pane, at + long(i), at + long(std::min(i + 5, line.size())), kCodeColours[c - kCodes],
           false);
  }
}

// The print block; returns the line as it stands after '#' became line feeds.
std::string print_block(Pane pane, const std::string& word, const char* value, bool copy) {
  // Shortening works on a copy, so the list's own text stays whole. The line is built before
  // restore_definition() because the shortened text is what gets printed.
  std::string v = value;
  DefinitionCut cut;
  shorten_definition(v.data(), cut, kDefinitionHardLimit);
  std::string line = word + " " + v.c_str();
  restore_definition(cut);
  // This copy is made before '#' turns into line feeds, so hAddReShort3 receives the marks
  // themselves, while the returned line has line feeds.
  if (copy) {
    long at = append(hAddReShort3, line, 1);
    colour(hAddReShort3, at, at + long(word.size()), kCopy, true);
    colour(hAddReShort3, at + long(word.size()), at + long(line.size()), kCopy, false);
  }
  for (char& c : line)
    if (c == '#') c = '\n';
  long at = append(pane, line, 1);
  colour(pane, at, at + long(word.size()), kWord, true);
  colour(pane, at + long(word.size()), at + long(line.size()), 0, false);
  highlights(pane, line, at, word);
  return line;
}

void rule(Pane pane, const std::string& text) {
  long at = append(pane, text, 2);
  colour(pane, at, GetReEndOffset(pane), kCopy, false);
}

// The English definitions of the current suggestions.
std::u16string suggestion_definitions() {
  // Needs a token_suggest() call first, as it defines whatever suggestions that left. The result
  // arrives in the shared buffer bW and is copied out at once.
  const EnglishListInfo& en2 = m_glob[kWlEnglish2];
  define_all_suggestions(en2.first, en2.count);
  return std::u16string(bW, std::char_traits<char16_t>::length(bW));
}

void append_definitions(Pane pane, std::uint8_t breaks, bool coloured) {
  std::u16string defs = suggestion_definitions();
  long at = GetReEndOffset(pane);
  WordbenchShowMessageW(pane, defs.c_str(), breaks);
  if (coloured) colour(pane, at, at + long(defs.size()), kCopy, false);
}

bool has_apostrophe(const char* word) {
  for (const char* c = word; *c != '\0' && ascii_valid.has(*c); ++c)
    if (ascii_apos.has(*c)) return true;
  return false;
}

}  // namespace

void print_English_definition(Pane pane, const char* word, uint8_t flag) {
  if (word == nullptr || m_glob[kWlEnglish2].count <= 0) return;
  if (p::get_text_length(pane) > 0)
    rule(pane, "\r\n-------------------- Eng to Eng ------------------------");
  std::string w(word);
  const WordPair* e = in_en2(word);
  if (e != nullptr && e->value != nullptr) {
    std::string line = print_block(pane, w, e->value, flag != 0);
    std::u16string ww = cp1251::to_utf16(w);
    // Only the last word is remembered: looking up A, A, B, A copies A, then B, then A again.
    // One-letter words are left out.
    if (flag && w.size() > 1 && ww != glob_word_printed_enW) {
      long at = append(hAddReLong, line, 1);
      colour(hAddReLong, at, at + long(w.size()), kCopy, true);
      colour(hAddReLong, at + long(w.size()), at + long(line.size()), kCopy, false);
      glob_word_printed_enW = ww;
    }
    char stem[kStemSize];
    GetStem(e->value, stem);
    if (stem[0] != '\0') {
      append(pane, "", 1);
      const WordPair* s = in_en2(stem);
      if (s != nullptr && s->value != nullptr) {
        print_block(pane, stem, s->value, flag != 0);
      } else if (s != nullptr) {
        append(pane, std::string(stem) + " +en2, no definition", 1);
      } else {
        append(pane, std::string(stem) + " -en2", 1);
        // Called for the suggestions it leaves to append_definitions(); the message in glMsg is
        // not printed in this branch.
        token_suggest(stem, glMsg, kGlMsgSize);
        append_definitions(pane, 0, true);
      }
    }
  } else if (e != nullptr) {
    append(pane, w + " +en2, no definition", 1);
  } else {
    append(pane, w + " -en2", 2);
    char labels[kEnglishLabelSize];
    isinset_out(word, labels);
    token_suggest(w.data(), glMsg, kGlMsgSize);
    if (labels[0] == '\0') append(pane, glMsg, 0);
    append_definitions(pane, 1, true);
  }
  if (has_apostrophe(word)) {
    // isapostrophe() writes a C string into the buffer, which has eight spare bytes beyond the
    // word's length; the resize then cuts it at the NUL. A result of 2 prints no derivative.
    std::string form(w.size() + 8, '\0');
    gl_aposcase = isapostrophe(word, form.data());
    form.resize(std::strlen(form.c_str()));
    if (gl_aposcase != 2) {
      rule(pane, "-------------------- derivative ------------------------");
      const WordPair* f = in_en2(form.c_str());
      if (f != nullptr && f->value != nullptr) {
        print_block(pane, form, f->value, flag != 0);
      } else if (f != nullptr) {
        append(pane, form + " +en2, no definition\r\n", 0);
      } else {
        append(pane, form + " -en2\r\n", 0);
        token_suggest(form.data(), glMsg, kGlMsgSize);
        append(pane, glMsg, 0);
        if (gl_aposcase != 1) append_definitions(pane, 0, false);
      }
    }
  }
  append(pane, "", 1);
}

}  // namespace wb
