/*
 * Joins subtitle entries that carry one sentence across several cues, and works out how long an
 * entry's speech may last. Two tests decide a join: the pause between neighbours must be short,
 * and punctuation and letter case must let the sentence run on. The margins narrow the gaps
 * between entries, so adding them before joining would make more pairs count as close, and slots
 * are measured on whatever times the list then holds.
 */
#include "murcli/subtitle_slots.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "murcli/icu_library.h"

namespace wb::murcli {

namespace {

constexpr std::u16string_view kSentenceEnds =
    u".?!\u055C\u055E\u0589\u061F\u06D4\u0964\u1803\u3002\uFF01\uFF0E\uFF1F\uFF61";
constexpr std::u16string_view kCommas = u",;\u055D\u060C\u1802\u3001\uFF0C\uFF64\uFF1B\u061B";
constexpr std::u16string_view kOpeningQuotes = u"\"\u00AB\u00BB\u2018\u201C\u201E";
constexpr std::u16string_view kClosingQuotes = u"\"\u00AB\u00BB\u201D\u2019\u201F";
constexpr std::u16string_view kOpeners = u"{<[\u00BF\u00A1-\u2014\u2013";
constexpr std::u16string_view kEllipsis = u"\u2026";

bool in(std::u16string_view set, char16_t c) { return set.find(c) != std::u16string_view::npos; }

bool ends_with(std::u16string_view s, std::u16string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}
bool starts_with(std::u16string_view s, std::u16string_view head) { return s.substr(0, head.size()) == head; }

UChar32 code_point_at(std::u16string_view s, size_t i) {
  UChar32 c;
  U16_GET(s.data(), 0, i, s.size(), c);
  return c;
}

bool lower_letter_at(std::u16string_view s, size_t i) { return i < s.size() && icu().u_islower(code_point_at(s, i)); }

// x × num / 100, rounded to the nearest whole number, halves to even.
int64_t scale_percent(int64_t x, int64_t num) {
  const int64_t p = x * num;
  int64_t q = p / 100, r = p % 100;
  // Division truncates toward zero, so a negative remainder is moved into 0..99 and the quotient
  // lowered to match before rounding.
  if (r < 0) {
    r += 100;
    --q;
  }
  // 2050 at 103 gives 211150: quotient 2111, remainder 50, odd, so 2112; 2150 gives 2214 remainder
  // 50, which is even and stays.
  if (r > 50 || (r == 50 && (q & 1))) ++q;
  return q;
}

}  // namespace

bool CloseInTime(const TSubtitleList& list, size_t i) {
  if (i + 1 >= list.size()) return false;
  return list[i + 1].StartMs - list[i].EndMs < 1600;
}

bool StartsSentence(const TSubtitleList& list, size_t i) {
  const std::u16string_view t = list[i].Text;
  for (size_t k = 0; k < t.size();) {
    UChar32 c;
    U16_NEXT(t.data(), k, t.size(), c);
    if (icu().u_isdigit(c)) return true;
    // Letters of scripts without case are not upper-case, so such text counts as a continuation.
    if (icu().u_isalpha(c)) return icu().u_isupper(c);
  }
  return true;
}

bool MustStaySeparate(const TSubtitleList& list, size_t i) {
  if (i + 1 >= list.size()) return true;
  const std::u16string_view a = list[i].Text, b = list[i + 1].Text;
  if (a.empty() || b.empty() || b == u"..." || b == kEllipsis) return true;
  const bool lower = lower_letter_at(b, 0) || (b.size() >= 2 && in(kOpeningQuotes, b[0]) && lower_letter_at(b, 1));
  if (in(kOpeners, b[0])) return true;
  // Must come before the sentence-end test: "..." also ends in a full stop, yet a lower-case start
  // after it means the sentence goes on.
  if (ends_with(a, u"...") || ends_with(a, u",..") || ends_with(a, u"!..") || ends_with(a, u"?..") ||
      ends_with(a, kEllipsis))
    return !lower;
  const char16_t last = a.back();
  if (in(kSentenceEnds, last)) return true;
  if (a.size() >= 2 && in(kClosingQuotes, last) && in(kSentenceEnds, a[a.size() - 2])) return true;
  if (last == u')' || last == u']') return !lower;
  if (last == u':' || in(kCommas, last)) return false;
  return StartsSentence(list, i + 1);
}

void MergeContinuedEntries(TSubtitleList& list) {
  // Entries are compacted towards the front: w is the next place to fill,
  // r the next entry read. The tests look at entries not yet joined, whose
  // places are unchanged.
  size_t w = 0, r = 0;
  // An entry's text is moved out once its own tests are done, and later tests read from j on, so
  // they still see original texts.
  while (r < list.size()) {
    if (CloseInTime(list, r) && !MustStaySeparate(list, r)) {
      std::u16string t = std::move(list[r].Text);
      size_t j = r + 1;
      for (;;) {
        if (ends_with(t, u"..."))
          t.resize(t.size() - 3);
        else if (ends_with(t, u",..") || ends_with(t, u"!..") || ends_with(t, u"?.."))
          t.resize(t.size() - 2);
        else if (ends_with(t, kEllipsis))
          t.resize(t.size() - 1);
        std::u16string_view u = list[j].Text;
        if (starts_with(u, u"..."))
          u.remove_prefix(3);
        else if (starts_with(u, kEllipsis))
          u.remove_prefix(1);
        std::u16string joined(TrimBlanks(t));
        joined += u' ';
        joined += TrimBlanks(u);
        t = std::move(joined);
        // The length is checked after joining, so the last piece may carry the text past 700.
        if (j + 1 < list.size() && CloseInTime(list, j) && !MustStaySeparate(list, j) && t.size() <= 700) {
          ++j;
          continue;
        }
        break;
      }
      list[w] = {list[r].StartMs, list[j].EndMs, std::move(t)};
      r = j + 1;
    } else {
      if (w != r) list[w] = std::move(list[r]);
      ++r;
    }
    ++w;
  }
  list.resize(w);
}

void AddTimingMargins(TSubtitleList& list) {
  for (TSubtitle& e : list) {
    e.StartMs = std::max<int64_t>(e.StartMs - 50, 0);
    e.EndMs += 50;
  }
}

int64_t SubtitleSlot(const TSubtitleList& list, size_t i, int64_t p, int64_t& slot) {
  const TSubtitle& e = list[i];
  // Speech that would start late uses up part of the pause after the entry; an early start earns
  // nothing.
  const int64_t late = p >= e.StartMs ? p - e.StartMs : 0;
  int64_t gap = i + 1 < list.size() ? list[i + 1].StartMs - e.EndMs : 1000;
  // 200 ms of the pause stay silent. Entry 1000 to 3000, next at 4000, p = 1300: late is 300, the
  // gap goes 1000, 800, 500, the slot is 2500 and the result 2550.
  gap = gap < 200 ? 0 : gap - 200;
  gap = std::min<int64_t>(gap, 1700);
  gap = gap < late ? 0 : gap - late;
  slot = e.EndMs - e.StartMs + gap;
  return scale_percent(slot, late <= 100 ? 103 : 102);
}

}  // namespace wb::murcli
