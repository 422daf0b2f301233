// The reader of word-list files: one pair per line, a key and an optional
// value, from the plain file or its packed twin.
//
// Line rules: a line ends at LF (a CR before it belongs to the line end);
// CR, LF, blanks and tabs before a line are skipped; a line that begins
// with '/' is a comment; trailing blanks and tabs are cut; the key is the
// leading run of key characters (0x21..0xFF and form feed), the byte that
// ends it becomes NUL and the value starts at the next byte that is not a
// blank or tab; a line that is only a key has no value (null).
//
// The loaded texts stay in memory for the life of the process: keys and
// values point into them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "foundation/word_pair.h"

namespace wb {

// Reads folder / plain_name (a 1251 name such as "b_capit.txt"), or, when
// `packed` is 1, its packed twin (packed_list_name), into the pairs of
// `room`; returns the number of pairs stored (0 for a missing file).
//
// - sort_check 1: checks the order of the keys (without regard to case) and
//   re-sorts the pairs with cmp_alpha2 at the first disorder, with a notice
//   on standard error (and an "Oops!" box for equal keys whose values are
//   out of order).
// - digits_in_key 1: digits are key characters (every caller passes 1).
// - A missing file is created empty under the plain name when the common
//   setting WRITE_ZERO is on.
// - When the pairs stored plus arl_nd reach MAX_TOKENS_IN_ALL_DICTIONARIES
//   (0: no limit) the process ends with exit code -1 after an "Oops!" box.
// - Never writes past `room`: a file with more pairs than that stops at the
//   room's end after an "Oops!" box naming the file.
// - A packed file whose length trailer is missing, not a number or not the
//   unpacked length shows "|name| |unpacked announced|" and keeps what
//   unpacked.
long fl_to_list(std::span<WordPair> room, const std::filesystem::path& folder,
                const char* plain_name, uint8_t sort_check, uint8_t digits_in_key,
                uint8_t packed);

// "_" + the plain name, with a final ".txt" replaced by ".d" when the name is
// longer than three characters and ends in ".txt".
std::string packed_list_name(std::string_view plain_name);

// The pool of loaded texts.
size_t list_text_count();        // texts held
size_t list_text_bytes();        // bytes held, terminators included
void reset_list_texts();         // tests only: frees every text

}  // namespace wb
