// The "multi" searches of the dictionary window: every entry of the English
// dictionary b_en_bg whose definition (1099) or headword (1101) holds the
// text of the copy field (1079), without regard to case, listed in the
// dictionary pane with each occurrence in bold: red in definitions; in
// headwords red where the headword is the text itself, else blue. The
// list ends with "DONE, <occurrences> found in <entries> headwords".
//
// A definition is shown with its sense and group markers numbered and its
// substitute letters as the IPA characters and stressed vowels they stand
// for; the highlights sit on the shown characters. A text of three
// characters or fewer searches nothing; an empty one, or one longer than
// 1,023 characters, is refused with a box.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/handle_types.h"
#include "platform/rich_pane.h"

namespace wb {

inline constexpr std::size_t kSearchTextMax = 1023;
inline constexpr platform::COLORREF kSearchRed = 0x0000FF, kSearchBlue = 0xFF2A00;

struct SearchCounts {
  int occurrences = 0;
  int entries = 0;
};

// The search over b_en_bg for the 1251 text (four characters or more) into
// the pane, which is emptied first.
SearchCounts search_dictionary_text(Pane out, std::string_view text, bool headwords);

// Commands 1099 (headwords false) and 1101 (true) of the window.
void dictionary_text_search(Window w, bool headwords);

}  // namespace wb
