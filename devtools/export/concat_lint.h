// The check of the two stress-concatenation lists (b_str_concat and
// b_str_concat_ERR) that runs before every phrase export: one "Oops!" box
// per finding; nothing is changed and the export goes on.
//
// Per entry, in order: duplicate key (the previous key, without regard to
// case); missing comment (then nothing else is checked); key not starting
// with a digit; a stress mark before a non-vowel; missing stress (the
// main list only); more than 8 words in the key; more than one blank in the
// comment (the ERR list only); a comment ending in something other than a
// letter or digit.
#pragma once

#include <string>
#include <vector>

#include "foundation/word_pair.h"

namespace wb {

enum class ConcatList { main, err };

// The messages (1251) of one list, in the order of the entries.
std::vector<std::string> lint_concat_list(const WordPair* first, long count, ConcatList which);

// Checks both lists of the store and shows each message in a box; returns
// the number of findings.
int check_concat_lists();

}  // namespace wb
