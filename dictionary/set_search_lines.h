// What the searches of the translation and sentence sets share: the colour
// of a set's label, the sets no full walk visits, a case-insensitive word
// finder that reads whole values without copying them, and the coloured
// line appended at the end of a pane.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rich_pane.h"
#include "base/handle_types.h"

namespace wb {

using platform::COLORREF;

namespace set_colour {
inline constexpr COLORREF kKey = 0x010101;       // English key or sentence
inline constexpr COLORREF kBulgarian = 0xFF3800;  // Bulgarian text
inline constexpr COLORREF kGrey = 0x878787;       // appended lists, titles
inline constexpr COLORREF kHeader = 0x0000FF;     // the searched word's header
}  // namespace set_colour

// The colour of a set's label by its group and the parity of its sense.
COLORREF c_set_colour(int group, int sense);

// The sets of groups 39 to 41 (all_fem, all_neu, all_pl) and 66 to 68
// (hard, hard2, hard3), which the walks over all sets pass over.
bool is_never_searched_set(int c_row);

// The label the set searches print after a translation that a stress list
// holds ("single", "диалект" ...; 1251), null for any other list. Each
// search keeps its own order of the lists.
const char* translation_stress_label(int b_row);

// Finds a word in a text without regard to case (folded by cp1251), over
// the whole text. With `whole`, a hit must have no letter of
// ascii_latin_cyrillic right before or after it. With `stressed_vowels`,
// the dictionary's stressed-vowel substitutes in the text match their plain
// vowels (a search for "птица" finds "птџца", stressed и).
class WordFinder {
 public:
  WordFinder(std::string_view needle, bool whole, bool stressed_vowels = false);
  // The first hit at or after `from`; npos when none (or an empty needle).
  size_t find(std::string_view text, size_t from = 0) const;
  bool in(const char* text) const { return text && find(text) != std::string_view::npos; }
  size_t size() const { return folded_.size(); }

 private:
  std::string folded_;
  uint8_t fold_[256];
  bool letter_[256];
  char starts_[3];  // the bytes that fold to the needle's first byte
  int start_ct_ = 0;
  bool whole_;
};

// Appends the line and one line break at the end of the pane; with
// `underscores_as_blanks` every '_' is shown as a blank. Returns the
// position where the line starts.
long append_set_line(Pane pane, std::string line, bool underscores_as_blanks = true);
// Colours [from, to) and clears bold; makes [from, to) bold, colour kept.
void colour_range(Pane pane, long from, long to, COLORREF colour);
void bold_range(Pane pane, long from, long to);
// An empty line at the end of the pane.
void append_empty_line(Pane pane);

// The stage text of a search in the main window's status line (when the
// main window exists).
void show_stage_text(const char* text);

}  // namespace wb
