/*
 * Finds which stress list knows a Bulgarian word and appends one coloured line about it to a pane.
 * The lists are tried in the order of a fixed table, and the first match supplies the entry, label
 * and colour. The line is then built as plain text, with the spoken form made from a copy of the
 * entry's value. Colouring comes last, from byte offsets computed from the lengths of the same
 * pieces, so the text and the offsets must change together.
 */
#include "dictionary/print_stress_setname.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "foundation/list_store.h"
#include "foundation/list_tables.h"
#include "foundation/pane_output.h"
#include "foundation/rank_lookup.h"
#include "foundation/settings.h"
#include "platform/box_title.h"
#include "text/cp1251.h"
#include "platform/message_box.h"
#include "base/pane_helpers.h"
#include "stress/spoken_spelling.h"
#include "stress/stress_marks.h"
#include "stress/stress_sets.h"

namespace wb {

namespace {

// Lists of the store.
constexpr int kDialect = list_tables::b_list_row("b_bulgarian_dialect");
constexpr int kSynonym = list_tables::b_list_row("b_bulgarian_synonym");
constexpr int kObrasht = list_tables::b_list_row("b_bulgarian_obrasht");

constexpr COLORREF kWordColour = 0x020202;
constexpr COLORREF kLabelColour = 0x2A00FF;
constexpr COLORREF kRestColour = 0x878787;
constexpr std::uint32_t kColourMask = platform::CFM_COLOR | platform::CFM_BOLD;

bool holds(int row, const char* key) { return find_in_b(row, key) != nullptr; }

}  // namespace

// The order matters: a word held by several lists is reported only under the earliest row that is
// loaded and allowed. The "dial" row shows "dial+" when b_bulgarian_dialect holds the word too.
const StressSetRow kStressSetRows[14] = {
    {33, "single", 0xFF3800},
    {34, "risk", 0xFF3800},
    {35, "sf", 0xFF3800},
    {43, "log", 0x878787},
    {45, "log3", 0x878787},
    {44, "log2", 0x797979},
    {39, "alt", 0x020202},
    {40, "broken", 0xFF3800},
    {41, "dial", 0xFF3800, kDialect, "dial+"},
    {36, "misspelling", 0xFF0099},
    {37, "miss_fast", 0xFF0099},
    {38, "unsorted", 0x020202, kSynonym, "unsorted + synonym"},
    {93, "reduct", 0x878787},
    {42, "not_found", 0x020202, -1, nullptr, true},
};

int8_t print_stress_setname(Pane pane, const char* word) {
  if (!word || !*word) return 0;
  const WordPair* entry = nullptr;
  const StressSetRow* row = nullptr;
  for (const StressSetRow& r : kStressSetRows) {
    if (r.maintainer_only && !is_maintainer_mode()) continue;
    if (b_glob[size_t(r.b_row)].count <= 0) continue;
    if ((entry = find_in_b(r.b_row, word))) {
      row = &r;
      break;
    }
  }
  if (!row) return 0;
  std::string label = row->label;
  if (row->also_row >= 0 && holds(row->also_row, word)) label = row->label_also;

  // The search has already stopped at this row, so an entry without a value ends the call; later
  // lists are not tried.
  if (!entry->value) {
    std::string msg = "Comment missing in " + label + "! " + entry->key.get();
    platform::message_box_a(0, msg.c_str(), platform::kOopsTitle, platform::MB_OK | platform::MB_ICONERROR);
    return 0;
  }

  // The spoken spelling of the stressed form (its result is not needed).
  char spoken[kStressWordSize];
  // The spelling is worked out in a copy, because the stored value is still printed unchanged in
  // the line.
  copy_text(entry->value.get(), spoken, sizeof spoken);
  reduction("", "", spoken);

  std::string_view w(word), v(entry->value);
  char count[kRankTextSize] = "";
  bool in_corpus = rank5000corpus(word, count) == 1;

  std::string line(w);
  line += ' ';
  if (in_corpus) line.append(count).append(" ");
  line.append(v).append(" (").append(label).append(") (").append(spoken).append(")");
  if (holds(kObrasht, word)) line += " (обръщение)"_cp;
  if (is_in_fixed_without_stress(word)) line += " (КЛИТИКА)"_cp;
  if (line.size() > kStressLineMax) line.resize(kStressLineMax);

  // Ranges, cut to the line.
  const long n = long(line.size());
  // The offsets come from the uncut lengths, so each is limited to the 127 characters that may
  // remain. Example: a 4-letter word, count "12", a 5-byte value and label "sf" give word_end 4,
  // value_end 4+1+3+5+1 = 14 and label_end 14+2+2 = 18, just past "(sf)".
  auto at = [n](size_t x) { return std::min(long(x), n); };
  size_t word_end = w.size();
  size_t value_end = word_end + 1 + (in_corpus ? std::string_view(count).size() + 1 : 0) +
                     v.size() + 1;
  size_t label_end = value_end + label.size() + 2;

  platform::CHARRANGE start;
  // The end position is taken before the append, since that is where the new line starts.
  SelectReEnd(pane, &start);
  WordbenchShowMessage(pane, line.c_str(), 1);
  long s = start.cpMin;
  ColorRangeOn(pane, s, s + at(word_end), kColourMask, kWordColour, 0);
  ColorRangeOn(pane, s + at(word_end), s + at(value_end), kColourMask, row->colour, 0);
  ColorRangeOn(pane, s + at(value_end), s + at(label_end), kColourMask, kLabelColour, 0);
  ColorRangeOn(pane, s + at(label_end), s + n, kColourMask, kRestColour, 0);
  return 1;
}

}  // namespace wb
