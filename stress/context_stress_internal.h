// What the context-stress look-up shares with its log writer.
#pragma once

#include <string>
#include <string_view>

#include "foundation/token_bounds.h"
#include "foundation/word_pair.h"

namespace wb {

constexpr char kBreakMark = char(0xB6);  // a run of line breaks in a key
constexpr char kTabMark = char(0x9B);

// The separator of a token as keys write it (its blanks not yet "_"): the
// first rule it contains applied, line breaks and tabs marked. The view
// lasts until the next call.
std::string_view key_separator_view(std::string_view s);

// A word of the text as keys write it: without grave marks, and a spoken
// form in its written spelling.
std::string conc_key_word(std::string_view word);
// The same into `out` (its room kept).
void conc_key_word_into(std::string_view word, std::string& out);
// The same as a view: of the word itself when nothing changes it (most
// words), else of `room`, written as conc_key_word_into does.
std::string_view conc_key_word_view(std::string_view word, std::string& room);

// Writes a log-mode decision: the concordance logs that are open and the
// five files below the log folder.
void write_conc_log(const WordPair& entry, const TextToken* token);

// Drops the window text kept from the last look-up: the next one builds it
// afresh (checks that a reused window decides alike).
void forget_context_window();

// Whether a look-up stops reading its window where the text no longer
// begins any key (on by default); off, the window reaches as far as the
// longest key does (checks that both decide alike).
void use_key_prefix_walks(bool on);

// 1 when the name may stand as one folder or file name below the log
// folder: not empty, not ".", no "..", no separator, no control byte.
bool conc_log_name_allowed(std::string_view name);

}  // namespace wb
