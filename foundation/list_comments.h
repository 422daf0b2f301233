// The lines of a list file that are not records (comments, which begin
// with '/', and empty lines) kept where they stood when the file is
// written anew from its records.
//
// The lines read as the list reader reads them (list_reader.h): a line ends
// at LF; leading CR, blanks and tabs are skipped; a record's key is its
// leading run of key bytes. The kept lines before the first record stay at
// the top, those after the last at the end, and every other group of them
// stays right above the record that followed it (above the next remaining
// record when that one is gone). Records are matched by key, equal keys in
// their order.
#pragma once

#include <string>
#include <string_view>

namespace wb {

// The new file text (records only) with the old file's kept lines put
// back; new_text as it is when the old file has none.
std::string keep_comment_lines(std::string_view old_text, std::string_view new_text);

}  // namespace wb
