/*
 * Writes report lists into a pane line by line: text is appended at the end, then its parts are
 * coloured by positions worked out from byte lengths. A ReportList keeps the pane's redraw off
 * while it lives, and row() and raw_line() share the counter that close() reads. The free
 * functions serve the loops that fill such lists, with numbering, filtering, pauses and
 * status-line progress.
 */
#include "pipeline/run/report_list.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/interface_texts.h"
#include "base/live_settings.h"
#include "base/pane_helpers.h"
#include "base/window_handles.h"
#include "foundation/common.h"
#include "foundation/pane_output.h"
#include "platform/rich_pane.h"
#include "pipeline/run/text_run.h"
#include "platform/status_label.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;

namespace {
// List entries between two pauses of a watched run (each costs a look at
// the clock: the run pauses no more often than its pause interval).
constexpr unsigned kWatchedPauseEvery = 16;
}  // namespace

ReportList::ReportList(Pane pane) : pane_(pane) {
  // Held off until the destructor, so a long list is not repainted row by row.
  if (pane_) pane_->set_redraw(false);
}

ReportList::~ReportList() {
  if (!pane_) return;
  // Nothing was painted while redraw was off, so the pane is invalidated once it is back on.
  pane_->set_redraw(true);
  pane_->invalidate();
}

void ReportList::blank_line() { WordbenchShowMessage(pane_, "", 1); }

void ReportList::heading(std::u16string_view text, uint8_t breaks, bool bold) {
  append_coloured_w(pane_, text, breaks, colour::kHeading, bold);
}

ListRowAt ReportList::row(const ListRow& r) {
  ListRowAt at;
  // Without a pane the positions stay 0 and the row is not counted, so close() adds no line for
  // it.
  if (!pane_) return at;
  CHARRANGE end{};
  // Read before the append, because all positions below are counted from the old end.
  SelectReEnd(pane_, &end);
  at.start = end.cpMin;
  std::string prefix = r.number ? strf("%u. ", r.number) : std::string();
  std::string count = r.with_count ? strf("  %-u", r.count) : std::string();
  std::string line;
  line.reserve(prefix.size() + r.entry.size() + count.size() + r.tail.size());
  line.append(prefix).append(r.entry).append(count).append(r.tail);
  WordbenchShowMessage(pane_, line.c_str(), 1);
  // With start 100, number 12, entry "abc" and count 7, the prefix "12. " puts the entry at 104,
  // the count at 107 and the tail at 110.
  at.entry = at.start + long(prefix.size());
  const long count_at = at.entry + long(r.entry.size());
  at.tail = count_at + long(count.size());
  if (!prefix.empty()) paint(pane_, at.start, at.entry, colour::kNeutral, false);
  paint(pane_, at.entry, count_at, r.entry_colour, true);
  if (!count.empty()) paint(pane_, count_at, at.tail, r.count_colour, false);
  if (!r.tail.empty()) paint(pane_, at.tail, at.tail + long(r.tail.size()), r.tail_colour, false);
  p::ex_set_sel(pane_, at.start + 1, at.start + 1);
  ++rows_;
  return at;
}

long ReportList::raw_line(std::string_view text) {
  if (!pane_) return 0;
  CHARRANGE end{};
  SelectReEnd(pane_, &end);
  WordbenchShowMessage(pane_, std::string(text).c_str(), 1);
  ++rows_;
  return end.cpMin;
}

void ReportList::close() {
  if (closed_) return;
  closed_ = true;
  // Headings are not counted, so a heading without rows gets no closing line.
  if (rows_ > 0) blank_line();
}

bool list_numbered(size_t entries) { return !gl_MISSING_LIST_IS_NOT_NUMBERED && entries >= 4; }

std::u16string lang(int slot) {
  if (slot < 0 || slot >= kLangSlots || gl_lang[size_t(slot)].empty()) return u"-";
  return gl_lang[size_t(slot)];
}

void unlisted_long_note(Pane report, HeldList list, int64_t max, const std::vector<long>& places) {
  if (places.empty() || report == nullptr) return;
  struct Words {
    std::string_view bulgarian, english;
  };
  // Indexed by the value of HeldList, so the order must follow that enum.
  static constexpr Words kWords[] = {
      {"Непознатите думи"_cp, "Unknown words"},
      {"Думите на латиница"_cp, "Latin words"},
      {"Думите с букви извън Windows-1251"_cp, "Words with letters outside Windows-1251"},
  };
  const Words& w = kWords[size_t(list)];
  std::string line = gl_ENGLISH_VERSION
                         ? strf("%.*s longer than %lld bytes are not in the list. At:", int(w.english.size()),
                                w.english.data(), static_cast<long long>(max))
                         : std::string(w.bulgarian) + strf(", по-дълги от %lld байта, не са в списъка. Места:"_cp.data(),
                                                           static_cast<long long>(max));
  for (long at : places) line += strf(" %ld", at);
  append_coloured(report, line, 2, colour::kNeutral, false);
}

bool holds_outside(const char* s) { return std::strchr(s, kOutsideLetter) != nullptr; }
bool left_out_of_lists(const char* s) { return !gl_SHOW_CONTROLS && holds_outside(s); }

void list_pump(unsigned i) {
  if (i > 0 && i % 500 == 0 && !gl_REAL_TIME) unfreeze2();
  // A run watched for the user's edits pauses in its lists too (at most
  // as often as its other pauses).
  if (gl_REAL_TIME && i % kWatchedPauseEvery == 0) pause_watched_run();
}
// fmt is 1251 text and must take i and n, both unsigned, in that order.
void list_counter(const char* fmt, unsigned i, unsigned n) {
  if (i % 200 == 0)
    platform::status_labels().set_text(hBig, kBigStatusLine, cp1251::to_utf16(strf(fmt, i, n)));
}
void clear_list_counter() { platform::status_labels().set_text(hBig, kBigStatusLine, u""); }

void paint(Pane pane, long first, long end, colour::Colour c, bool bold) {
  // An end of -1, used elsewhere for the whole pane, paints nothing here.
  if (!pane || end <= first) return;
  // Bold stays in the mask even when it is not wanted, so that it is cleared from the range.
  ColorRangeOn(pane, first, end, p::CFM_COLOR | p::CFM_BOLD, c, bold ? p::CFE_BOLD : 0u);
}

}  // namespace wb
