// The prepared reading text: a copy of the main text in which what a speech
// program reads badly is spelled out in Bulgarian words. The number mode
// writes numbers, dates, ordinals, Roman numerals and the e-book marker
// lines as words; the abbreviation mode writes note marks, symbols,
// abbreviations, units and initials as words; mode 2 does both, the number
// rules first.
//
// The text is composed from a token range of the main table (TextToken:
// separator before the word, then the word) exactly as the last pipeline
// run left it; separators keep their line breaks as single CR bytes, and
// everything is Windows-1251. Words and separators that no rule names are
// copied byte for byte; nothing in them is ever interpreted as a format.
//
// Rules read the lists b_audio_replace, b_audio_replace_roman,
// b_audio_replace_num, b_audio_replace_eng, b_audio_replace_latin,
// b_S_miss_fast, b_S_log, b_S_log3 and b_bulgarian, the word-form
// dictionary (names, towns, nouns' gender) and the stress-concatenation
// lists; an empty list simply matches nothing.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/token_bounds.h"

namespace wb {

enum ReadingTextMode : int { kReadNumbers = 0, kReadAbbreviations = 1, kReadBoth = 2 };

// Composes the prepared text of the tokens [first, end) into out (emptied
// first). The tokens must lie in one table with readable guards around it
// (the main table). warnings (may be null) receives, in order, the texts of
// the "Оправете ръчно:" messages for tokens that could only be spelled
// letter by letter.
void prepare_reading_text(const TextToken* first, const TextToken* end, int mode, std::string& out,
                          std::vector<std::string>* warnings = nullptr);

// The whole operation on the main table (sen_floorR .. sen_ndR): composes
// the text and writes it to output, or, with output null, to the file
// "NEW_<opened file>" beside the opened file ("NEW.txt" in the start folder
// when none is opened), saved whole through a temporary file. In maintainer
// mode with unchanged_copy 1 the unchanged text is written as "ORIG..." the
// same way, line breaks as the opened file had them. The warnings are shown
// unless gl_STRESS_SILENT or gl_from_audio_button is set; the closing box
// "Done!" unless gl_cancel or gl_from_audio_button is set. A file that
// cannot be created or written is reported and nothing else is written.
// Returns the name (1251, without folder) of the written file, empty on
// failure or when writing to output.
std::string new_text(int mode, std::FILE* output, int unchanged_copy);

}  // namespace wb
