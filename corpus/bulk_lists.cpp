/*
 * Splits a text of one sentence pair per line into English and Bulgarian halves with their closing
 * marks. read_bulk_list copies the bytes into the result, has bulk_line_fault judge each line, and
 * counts a faulty one instead of storing it. The pairs are cut in place with zero bytes and point
 * into out.text, so that buffer must stay unchanged while they are in use.
 */
#include "corpus/bulk_lists.h"

#include "foundation/char_classes.h"
#include "foundation/list_reader.h"

namespace wb {

namespace {

bool mark_byte(uint8_t c) { return ascii_punct[c] || c == 0x85; }

}  // namespace

BulkLineFault bulk_line_fault(std::string_view line) {
  if (line.size() > kBulkLineMax) return BulkLineFault::kTooLong;
  for (char c : line)
    if (uint8_t(c) < 0x20 && c != '\t' && c != '\f') return BulkLineFault::kControlByte;
  size_t q = 0;
  while (q < line.size() && is_list_key_char(uint8_t(line[q]), true)) ++q;
  if (q == line.size()) return BulkLineFault::kNoBulgarian;
  if (q <= 1) return BulkLineFault::kBadStart;
  // The byte just before the first one the key test refuses must be the English closing mark.
  if (!mark_byte(uint8_t(line[q - 1]))) return BulkLineFault::kNoEnglishMark;
  size_t bg = q;
  while (bg < line.size() && (line[bg] == ' ' || line[bg] == '\t')) ++bg;
  size_t end = line.size();
  while (end > bg && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
  if (end < bg + 2) return BulkLineFault::kBulgarianShort;
  return BulkLineFault::kNone;
}

void read_bulk_list(std::string bytes, BulkList& out) {
  out = BulkList{};
  out.text.assign(bytes.begin(), bytes.end());
  out.text.push_back('\n');
  out.text.push_back('\0');
  char* p = out.text.data();
  // Points at the final zero byte; the added line feed before it closes a last line that has none.
  char* const end = p + out.text.size() - 1;
  while (p < end) {
    char* lf = p;
    while (lf < end && *lf != '\n') ++lf;
    char* le = lf;
    if (le > p && le[-1] == '\r') --le;
    char* b = p;
    while (b < le && (*b == ' ' || *b == '\t')) ++b;
    // Moved on before the checks, so that a skipped line still advances the loop.
    p = lf + 1;
    if (b == le || *b == '/') continue;
    const BulkLineFault fault = bulk_line_fault(std::string_view(b, size_t(le - b)));
    if (fault != BulkLineFault::kNone) {
      ++out.skipped;
      ++out.faults[int(fault)];
      continue;
    }
    while (le > b && (le[-1] == ' ' || le[-1] == '\t')) --le;
    *le = 0;
    char* q = b;
    while (is_list_key_char(uint8_t(*q), true)) ++q;
    SentencePair pair;
    pair.en = b;
    pair.en_mark = uint8_t(q[-1]);
    char* bg = q;
    while (*bg == ' ' || *bg == '\t') ++bg;
    pair.bg = bg;
    if (ascii_punct[uint8_t(le[-1])]) {
      pair.bg_mark = uint8_t(le[-1]);
      le[-1] = 0;
    }
    // Overwrites the English mark, which is already saved in en_mark.
    q[-1] = 0;
    out.pairs.push_back(pair);
  }
}

}  // namespace wb
