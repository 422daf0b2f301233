/*
 * Cuts a line of context around one token of the main table and tests the separators between
 * words. get_context_string_UNFIXED picks a window size through narrow, moves both edges to
 * sentence breaks, trims them by counted breaks and then joins separators and words. A token's
 * separator stands before its word, so a break found at a token makes it the first of a sentence,
 * and the exclusive end supplies the closing separator. The shared sen_floorR and sen_ndR bound
 * the window.
 */
#include "devtools/context_unfixed.h"

#include <cstring>
#include <string>
#include <string_view>

#include "devtools/da_context.h"
#include "foundation/char_classes.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/text_sentence.h"

namespace wb {

std::vector<uint8_t> pocket2;

namespace {

constexpr int kForbiddenVerbs = list_tables::b_list_row("b_str_verb_forbidden");
constexpr int k192Verbs = list_tables::b_list_row("b_bulgarian_192_verb");
constexpr char kEmDash = '\x97';
constexpr size_t kSeparatorCut = 15, kWordCut = 39, kCloseCut = 23;

std::string_view view(const char* s) { return s != nullptr ? std::string_view(s) : std::string_view(); }

bool blank_only(const char* s) { return view(s).find_first_not_of(" \r") == std::string_view::npos; }

bool sentence_end(const TextToken* t) { return IsEndOfSentence(t->separator) != 0; }
// A spaced dash may end a sentence for the window's edges but is not counted when the window is
// trimmed.
bool counted_end(const TextToken* t) { return sentence_end(t) && has_space_m_space(t->separator) == 0; }

bool spaced(char c) { return ascii_space.has(c); }

struct Window {
  long reach_left, reach_right, search, fallback_start, fallback_end;
};
// With kNormal the left search looks at tokens t-7 to t-10 and the right one at t+7 to t+10;
// without a break the window runs from t-9 up to, but not including, t+8.
constexpr Window kNormal{7, 7, 4, 9, 8};
constexpr Window kNarrow{4, 4, 2, 4, 5};

bool narrow(const TextToken* t) {
  const TextToken* first = sen_floorR;
  const bool joined = (t != first && !blank_only(t->separator)) || (t - first >= 2 && blank_only(t[-1].separator));
  if (!joined) return false;
  if (t != first && find_in_b(kForbiddenVerbs, t->word) != nullptr && find_in_b(k192Verbs, t[-1].word) != nullptr)
    return true;
  return stress_after_da(t) != 0;
}

// Only an opening quote, or a spaced dash, of the window's first separator.
std::string_view first_separator(const char* sep) {
  const std::string_view s = view(sep);
  if (s.empty()) return {};
  if (ascii_left_quote.has(s.back())) return s.substr(s.size() - 1);
  if (s.size() > 2) {
    const std::string_view last = s.substr(s.size() - 3);
    if ((spaced(last[0]) || last[0] == '\t') && last[1] == kEmDash && spaced(last[2])) return last;
  }
  return {};
}

// The start of the separator after the window.
std::string_view closing(const char* sep) {
  const std::string_view s = view(sep);
  size_t n = 0;
  while (n < s.size() && !spaced(s[n]) && !ascii_nl.has(s[n])) ++n;
  // Text up to the first blank or line break is kept, so a comma and a blank give the comma alone;
  // n equal to the size also covers the empty separator.
  if (n > 0 || n == s.size()) return s.substr(0, std::min(n, kCloseCut));
  if (s.size() >= 2 && spaced(s[0]) && s[1] == kEmDash) return s.substr(0, 2);
  return {};
}

}  // namespace

int get_context_string_UNFIXED(const TextToken* t, char* out, size_t out_size, uint8_t mode) {
  if (out == nullptr || out_size == 0) return -1;
  // Emptied before the range check, so a rejected token leaves a terminated empty line.
  out[0] = 0;
  const TextToken* first = sen_floorR;
  const TextToken* nd = sen_ndR;
  if (first == nullptr || t < first || t >= nd) return -1;
  const Window w = narrow(t) ? kNarrow : kNormal;

  // Provisional bounds, then a sentence start and end near them.
  const TextToken* start = t - first > w.reach_left ? t - w.reach_left : first;
  const TextToken* prov_end = nd - t >= w.reach_right - 1 ? t + w.reach_right - 1 : nd;
  {
    const TextToken* found = nullptr;
    long looked = 0;
    const TextToken* c = start;
    for (; looked < w.search; ++looked, --c) {
      if (sentence_end(c)) {
        found = c;
        break;
      }
      if (c == first) {
        ++looked;
        break;
      }
    }
    // The fallback is reached only when the first token lies further back than it, so t -
    // w.fallback_start cannot run before first: with kNormal, first is then at least ten tokens
    // back.
    if (found != nullptr)
      start = found;
    else if (c == first && looked < w.search)
      start = first;
    else
      start = t - w.fallback_start;
  }
  const TextToken* end = nullptr;
  {
    long looked = 0;
    const TextToken* c = prov_end;
    bool reached_nd = prov_end == nd;
    while (!reached_nd && looked < w.search) {
      ++c;
      ++looked;
      if (sentence_end(c)) {
        end = c;
        break;
      }
      if (c == nd) reached_nd = true;
    }
    // The text's end before the search was done: the window runs to it.
    if (end == nullptr)
      end = prov_end == nd || (reached_nd && looked < w.search) ? nd + 1 : t + w.fallback_end;
  }

  // No more than three counted sentence ends on either side.
  int count = 0;
  for (const TextToken* r = t; r > start; --r) {
    if (counted_end(r)) ++count;
    // Only a normal window can reach eight tokens back, so a narrow one is never trimmed here. A
    // start that is not at a break moves one or two tokens towards t if a sentence begins there.
    if (count >= 3 && t - r >= 8) {
      if (!sentence_end(r)) {
        if (sentence_end(r + 1))
          r = r + 1;
        else if (sentence_end(r + 2))
          r = r + 2;
      }
      start = r;
      break;
    }
  }
  count = 0;
  for (const TextToken* r = t + 1; r < end; ++r) {
    if (counted_end(r)) ++count;
    if (count >= 3 && r - t >= 7) {
      // The end is exclusive; it steps back one token only when a break lies there and neither r
      // nor r + 1 has one.
      end = !sentence_end(r) && !sentence_end(r + 1) && sentence_end(r - 1) ? r - 1 : r;
      break;
    }
  }

  std::string line;
  for (const TextToken* r = start; r < end; ++r) {
    line += r == start ? first_separator(r->separator) : view(r->separator).substr(0, kSeparatorCut);
    line += view(r->word).substr(0, kWordCut);
    if (mode == 1) {
      const size_t index = size_t(r - first);
      if (index >= pocket2.size()) pocket2.resize(index + 1, 0);
      pocket2[index] = 1;
    }
  }
  line += closing(end->separator);
  if (size_t id = line.find("\t$id = "); id != std::string::npos) line[id + 2] = 'I';
  const size_t n = std::min(line.size(), out_size - 1);
  std::memcpy(out, line.data(), n);
  out[n] = 0;
  return 1;
}

int has_space_m_space(const char* separator) {
  const std::string_view s = view(separator);
  // The dash and a blank on both sides need three bytes. Only the first dash is tested, so a later
  // spaced one does not count.
  if (s.size() <= 2) return 0;
  const size_t p = s.find(kEmDash);
  if (p == std::string_view::npos || p == 0 || p + 1 >= s.size()) return 0;
  return spaced(s[p - 1]) && spaced(s[p + 1]) ? 1 : 0;
}

int has_m_space_space(const char* separator) {
  const std::string_view s = view(separator);
  if (s.size() <= 2) return 0;
  const size_t p = s.find(kEmDash);
  if (p == std::string_view::npos || p == 0 || p + 1 >= s.size()) return 0;
  const char before = s[p - 1];
  return (spaced(before) || before == '\t' || ascii_nl.has(before)) && spaced(s[p + 1]) ? 1 : 0;
}

namespace {

int end_after(std::string_view s, size_t mark) {
  if (mark + 1 >= s.size()) return 0;
  const char c = s[mark + 1];
  // A mark with one blank after it passes, one with two blanks fails, since the blank must be the
  // last byte.
  return (spaced(c) && mark + 2 == s.size()) || ascii_nl.has(c) ? 1 : 0;
}

}  // namespace

int has_sent_end(const char* separator) {
  const std::string_view s = view(separator);
  if (s.size() <= 1) return 0;
  // The first kind of mark present decides alone: in a separator of full stop, question mark and
  // blank, the full stop is tested, finds the question mark after it and gives 0.
  for (char mark : {'.', '?', '!', ':', ';'})
    if (const size_t p = s.rfind(mark); p != std::string_view::npos) return end_after(s, p);
  return 0;
}

int has_sent_end_quest(const char* separator) {
  const std::string_view s = view(separator);
  if (s.size() <= 1) return 0;
  const size_t p = s.rfind('?');
  return p == std::string_view::npos ? 0 : end_after(s, p);
}

}  // namespace wb
