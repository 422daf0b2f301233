// The separator inventory of a report run: every distinct separator of the
// text with its count and a verdict (good, risky, wrong with a
// replacement, wrong, unknown), by the tables of ordinary (press) text or
// of books.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pipeline/run/text_run.h"

namespace wb {

// Verdict classes of a separator.
enum class SeparatorClass : uint8_t {
  unknown = 0,
  good = 1,
  good_structure = 11,  // chapter, tag, title or author mark of a book
  style = 2,
  risky = 21,
  wrong_with_fix = 3,
  wrong = 31,
};

struct SeparatorVerdict {
  std::string tail;  // from " -> " on (1251)
  SeparatorClass cls = SeparatorClass::unknown;
  bool operator==(const SeparatorVerdict&) const = default;
};

// The separator as the inventory shows and judges it: at most 127 bytes,
// CR, LF and FF as "·" (0xB7), TAB as "›" (0x9B).
std::string separator_display_form(std::string_view separator);

SeparatorVerdict press_separator_verdict(std::string_view display);
SeparatorVerdict book_separator_verdict(std::string_view display, uint32_t count);

// The phase: the inventory of G4 slot 3 into the report pane.
void separator_inventory(TextRun& run);

namespace separator_tables {
// A verdict table sorted in byte order.
class Table {
 public:
  explicit Table(std::span<const std::string_view> items) : items_(items.begin(), items.end()) {
    std::sort(items_.begin(), items_.end());
    items_.erase(std::unique(items_.begin(), items_.end()), items_.end());
  }
  bool has(std::string_view s) const { return std::binary_search(items_.begin(), items_.end(), s); }
  size_t size() const { return items_.size(); }

 private:
  std::vector<std::string_view> items_;
};
extern const Table press_good, press_risk, press_error, novel_good, novel_goodL1, novel_goodR1,
    novel_goodL2, novel_goodR2, novel_risk, novel_risk2, novel_error;
extern const std::span<const std::string_view> wrong_sequences;
}  // namespace separator_tables

}  // namespace wb
