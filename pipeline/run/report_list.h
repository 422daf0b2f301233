// The list form of the report sections: an empty line, a magenta heading,
// rows "prefix entry  count tail" coloured part by part, an empty line
// after the last row.
//
// Positions are those of the pane: one position per 1251 byte, one per
// paragraph break. Rows hold no line breaks of their own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/handle_types.h"
#include "foundation/string_format.h"
#include "pipeline/run/colours.h"

namespace wb {

// Where a row's parts start in the pane.
struct ListRowAt {
  long start = 0;  // the prefix
  long entry = 0;  // the entry text
  long tail = 0;   // the tail
};

struct ListRow {
  unsigned number = 0;      // 0: no prefix
  std::string_view entry;   // 1251
  uint32_t count = 0;
  bool with_count = false;  // "%s  %-u"
  std::string_view tail;
  colour::Colour entry_colour = colour::kReported;
  colour::Colour tail_colour = colour::kNeutral;
  colour::Colour count_colour = colour::kCount;
};

// A numbered row of a counted list: entry, its count, and a suggestion
// after it.
inline ListRow counted_row(unsigned number, std::string_view entry, uint32_t count, std::string_view tail) {
  ListRow row;
  row.number = number;
  row.entry = entry;
  row.count = count;
  row.with_count = true;
  row.tail = tail;
  row.tail_colour = colour::kSuggestion;
  return row;
}

class ReportList {
 public:
  explicit ReportList(Pane pane);
  ~ReportList();  // redraw back on
  ReportList(const ReportList&) = delete;
  ReportList& operator=(const ReportList&) = delete;

  // One empty line.
  void blank_line();
  // The heading (UTF-16) with `breaks` line breaks, magenta over its length.
  void heading(std::u16string_view text, uint8_t breaks, bool bold);
  // Appends one row and one line break; the caret goes to start + 1.
  ListRowAt row(const ListRow& r);
  // A row written as one text with its own colour ranges (offsets in it).
  long raw_line(std::string_view text);
  // One empty line when a row was written.
  void close();
  unsigned rows() const { return rows_; }

 private:
  Pane pane_;
  unsigned rows_ = 0;
  bool closed_ = false;
};

// Whether rows are numbered: off by MISSING_LIST_IS_NOT_NUMBERED, and only
// for lists of 4 entries or more.
bool list_numbered(size_t entries);

// The interface text of a slot (UTF-16), "-" when unset.
std::u16string lang(int slot);

// The lists whose words are held in a counting set of fixed token size
// (MAX_TOKEN_LENGTH, MAX_TOKEN_LENGTH4).
enum class HeldList : uint8_t { unknown_words, latin_words, outside_letters };
// The line after such a list that names, by their places in the text, the
// words too long for it (`max` bytes), in the report's language
// (Bulgarian, English in the English edition); nothing without any.
void unlisted_long_note(Pane report, HeldList list, int64_t max, const std::vector<long>& places);

// A list entry that holds letters outside 1251 (written as 0x7F) is left
// out of the lists unless control characters are shown.
constexpr char kOutsideLetter = '\x7F';
bool holds_outside(const char* s);
bool left_out_of_lists(const char* s);

// Long lists: let the window breathe every 500 entries and show
// "fmt" with (i, n) on the main status line every 200.
void list_pump(unsigned i);
void list_counter(const char* fmt, unsigned i, unsigned n);
void clear_list_counter();

// Colours [first, end) of a pane: colour and bold masks.
void paint(Pane pane, long first, long end, colour::Colour c, bool bold);

}  // namespace wb
