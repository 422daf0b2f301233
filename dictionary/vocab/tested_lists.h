// The five tested-word lists of the vocabulary test and its range file.
//
// Each list is a sorted slice of the store (key: the English word; value:
// how often it was counted, as decimal text) kept as "<list name>.txt" in
// the data folder: Windows-1251, one "word count\r\n" line per entry in the
// list's order (a word alone when it has no count). Every change rewrites
// the whole file through a temporary file and a rename, so the file always
// shows the list as it is in memory; the store reads these plain files back
// at the next start in every mode.
//
// The range file "test_range.txt" holds the lowest and the highest rank of
// the test: "%d\n%d", no line end after the second.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/list_tables.h"

namespace wb {

namespace tested {
inline constexpr int easy = list_tables::b_list_row("b_english_tested_easy");                  // 107
inline constexpr int hard = list_tables::b_list_row("b_english_tested_hard");                  // 108
inline constexpr int session = list_tables::b_list_row("b_english_tested_session");            // 109
inline constexpr int session_easy = list_tables::b_list_row("b_english_tested_session_easy");  // 110
inline constexpr int session_hard = list_tables::b_list_row("b_english_tested_session_hard");  // 111
}  // namespace tested

// A count above this ends the program after a box.
inline constexpr long kTestedCountLimit = 999999;

// Counts the first word of `text` (leading blanks and tabs skipped, up to a
// blank, CR, LF or the end) in the list: a new word gets 1, a counted one
// its count + 1, a word without a count stays as it is; then the list's
// file is rewritten. An empty text changes nothing. A list whose spare room
// is used up refuses a new word with a box naming the list and the word
// (nothing else changes); false then, and when the file could not be
// written (a box says so; the list in memory has the count).
bool add_to_tested(const char* text, int row);

// Empties the list in memory and writes its file empty. A file that cannot
// be written gives the box "Cannot write to %s, reason: %s, (errno = %d)\n";
// the list stays empty in memory.
void erase_english_tested(int row);

// The file text of a list as it is in memory.
std::string tested_list_text(int row);
// The count of a word in a list: 0 when absent, -1 when it has no count.
long tested_count(int row, std::string_view word);

// "%i e:%i h:%i" with the counts of the session lists, and
// "all-e:%i all-h:%i" with those of the all-time easy and hard lists.
std::string session_count_label();
std::string all_count_label();

// The printouts of "show": the session lists with counts ("H A R D: %i",
// "%i. %s %s" lines, an empty line, "E A S Y: %i" ..., "A L L: %i" ...),
// or the all-time hard and easy lists without counts. Empty when the lists
// shown are all empty.
std::vector<std::string> session_lists_lines();
std::vector<std::string> all_lists_lines();

// The range file's text for the two field texts: both numbers as typed, or
// "1\n62000" when either field holds no number.
std::string test_range_text(std::u16string_view from, std::u16string_view to);
// The two lines of the range file in the folder (the first without its line
// end); none when the file does not exist or cannot be read. A file without
// a second line gives an empty second field.
struct TestRangeFields {
  std::u16string from, to;
};
std::optional<TestRangeFields> read_test_range(const std::filesystem::path& data_folder);
// A range file larger than this is named and not read.
inline constexpr std::int64_t kTestRangeFileLimit = std::int64_t{1} << 20;

void reset_tested_lists_state();

}  // namespace wb
