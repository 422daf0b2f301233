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

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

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
//   unpacked length shows "|name| |unpacked announced|" with the packed
//   file's name and what was expected and found, and keeps what unpacked
//   but a last line without its line end (cut short: a file cut inside its
//   code bytes may end in a blank and digits that pass for a trailer).
long fl_to_list(std::span<WordPair> room, const std::filesystem::path& folder,
                const char* plain_name, uint8_t sort_check, uint8_t digits_in_key,
                uint8_t packed);

// "_" + the plain name, with a final ".txt" replaced by ".d" when the name is
// longer than three characters and ends in ".txt".
std::string packed_list_name(std::string_view plain_name);

// ---- Loading and line walking, shared with the sentence-pair reader ----

// Who loads a text: the two readers differ in a few file rules, and
// sentence texts can be released apart from the others.
enum class ListTextOwner : uint8_t {
  kWordList,     // an empty packed file is missing; WRITE_ZERO creates the plain name
  kSentenceSet,  // an empty packed file is an empty set; WRITE_ZERO creates the name read
};

// A loaded text: `len` bytes, then CR, LF and two NULs, held in the pool.
// Null `data`: the file is missing (or unreadable, or not a regular file).
struct ListText {
  char* data = nullptr;
  size_t len = 0;
};

// Reads folder / plain_name, or its packed twin when `packed` is 1, into
// the pool. A packed text is unpacked within the room its trailer announces
// (capped by what the code bytes can hold), widened when more unpacks; a
// missing or bad trailer or a length mismatch shows "|name| |unpacked
// announced|" in an "Oops!" box, with the file and what of it is used, and
// keeps what unpacked but a last line without its line end. A missing file,
// with the common setting WRITE_ZERO on, is created empty (an existing file
// of that name is left as it is); a file that cannot be created ends the
// process. A file that is there and is no regular file (a FIFO, a device, a
// folder) is never opened for good: it is named in a box and read as
// missing, without being created (platform/regular_file.h). Exhausted
// memory ends the process through mallocexit.
ListText load_list_text(const std::filesystem::path& folder, const char* plain_name,
                        uint8_t packed, ListTextOwner owner = ListTextOwner::kWordList);

// The parse and sort check of fl_to_list over a text already loaded, with
// no store-full test: the caller gives `room` for every line (at least
// list_text_line_bound). Returns the number of pairs.
long parse_list_text(ListText text, std::span<WordPair> room, const char* plain_name,
                     uint8_t sort_check, uint8_t digits_in_key);

// The most pairs (or sentence pairs) a loaded text can hold: its lines.
size_t list_text_line_bound(ListText text);


// Key characters: 0x21..0xFF and form feed; digits only when digits_in_key.
// A list file (plain or packed) larger than this is named in a box and
// passed over: the user's lists grow with use, and none the store can
// hold comes near it.
inline constexpr std::int64_t kListFileLimit = std::int64_t{256} << 20;
inline constexpr auto kListKeyChars = [] {
  std::array<std::array<bool, 256>, 2> t{};  // [digits_in_key][byte]
  for (int b = 0; b < 256; ++b)
    for (int digits = 0; digits < 2; ++digits)
      t[size_t(digits)][size_t(b)] =
          (b >= '0' && b <= '9') ? digits != 0 : (b >= 0x21 || b == 0x0C);
  return t;
}();
constexpr bool is_list_key_char(uint8_t c, bool digits_in_key) {
  return kListKeyChars[digits_in_key ? 1 : 0][c];
}
constexpr bool is_list_gap(char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\t'; }

// The end of the leading run of key characters in [p, end).
inline char* list_key_end(char* p, char* end, bool digits_in_key) {
  while (p < end && is_list_key_char(uint8_t(*p), digits_in_key)) ++p;
  return p;
}

// Splits a cut line [begin, end) into key and value in place: the byte that
// ends the key becomes NUL and the value starts after the blanks and tabs
// behind it; a line that is only a key has no value.
WordPair split_list_line(char* begin, char* end, bool digits_in_key);

// Walks the lines of a loaded text: calls on_line(begin, end) for every
// line that is not a comment, with its line end and trailing blanks and
// tabs cut off (*end is NUL), or on_line(begin, end, line_number) with the
// line's number in the text (from 1). Stops when on_line returns false.
template <class OnLine>
void for_each_list_line(ListText text, OnLine&& on_line) {
  char* p = text.data;
  char* const end = text.data + text.len + 2;  // the appended CR LF included
  long line = 1;
  auto skip_gap = [&] {
    for (; p < end && is_list_gap(*p); ++p) line += *p == '\n';
  };
  skip_gap();
  while (p < end) {
    char* lf = static_cast<char*>(std::memchr(p, '\n', size_t(end - p)));
    if (!lf) break;
    if (*p != '/') {
      char* q = lf;
      if (q > p && q[-1] == '\r') --q;
      while (q > p && (q[-1] == ' ' || q[-1] == '\t')) --q;
      *q = '\0';
      bool go_on;
      if constexpr (std::is_invocable_v<OnLine&, char*, char*, long>) go_on = on_line(p, q, line);
      else go_on = on_line(p, q);
      if (!go_on) return;
    }
    p = lf + 1;
    ++line;
    skip_gap();
  }
}

// Notices of lists found out of order (and sorted) since the start.
long list_order_notices();

// The pool of loaded texts (word lists, settings and sentence sets).
size_t list_text_count();                 // texts held
size_t list_text_bytes();                 // bytes held, terminators included
void release_list_texts(ListTextOwner owner);  // frees the texts of one owner
void reset_list_texts();                  // tests only: frees every text

}  // namespace wb
