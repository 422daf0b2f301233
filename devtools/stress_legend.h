// The lists of spellings and stresses that hold a Bulgarian word, as a
// legend of tags for the review files.
#pragma once

#include <string>

namespace wb {

// out (emptied first) = " MISS", " FAST", " RISK", " DIALECT", " BETTER",
// " OBRASHT", then the stress lists (" STRESS_MISS" ... " UNSORT", " NOTF"),
// the speech replacements and logs (" REPL", " LOG", " LOG2", " LOG3",
// " REDUCT"): one tag per list that holds the word, case ignored. A word
// that no list holds but that has the typographic apostrophe 0x92 is
// looked up again with 0x27 in its place, each tag then ending in " 92".
// Returns the number of tags.
int make_stress_legend(const char* word, std::string& out);

}  // namespace wb
