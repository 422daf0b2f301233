/*
 * Reads, filters and rewrites suggestion lists held as plain text with bars between the items.
 * SuggestionItemWalk takes the 1251 lists apart for the first-suggestion look-ups, the ranking and
 * the Bulgarian check, while the two UTF-16 editors search for " | " themselves and work in place.
 * The look-ups run the checker through verdict_list, which overwrites the shared glSug and hands
 * back a pointer into it. The ranking reads glSug as well, so it has to run before another verdict
 * replaces that text.
 */
#include "spelling/suggestion_helpers.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/common.h"
#include "foundation/gmake.h"
#include "foundation/list_store.h"
#include "text/cp1251.h"
#include "morphology/queries_compare.h"
#include "base/live_settings.h"
#include "spelling/bg_verdict.h"

namespace wb {

// Each call reads one item and leaves p_ at the start of the next. With "ab (5) | cd" the scan
// stops at "(", drops the blank before it, skips the note up to the bar and gives "ab" with the
// gap " "; the next call gives "cd". Both views point into the list, so they hold only while that
// text stays unchanged.
bool SuggestionItemWalk::next(std::string_view& item, std::string_view* gap) {
  if (done_ || !*p_) return false;
  const char* start = p_;
  const char* q = start;
  while (*q && *q != '(' && *q != '|') ++q;
  const char* end = q;
  if (*q && end > start && end[-1] == ' ') --end;  // the blank before "(" or "|"
  if (*q == '(') {
    while (*q && *q != '|') ++q;  // the note
  }
  if (*q == '|') {
    ++q;
    const char* g = q;
    while (*q == ' ') ++q;
    if (gap) *gap = std::string_view(g, size_t(q - g));
    if (!*q) done_ = true;  // a list that ends with its bar
  } else {
    if (gap) *gap = {};
    done_ = true;
  }
  p_ = q;
  item = std::string_view(start, std::min(size_t(end - start), kSuggestionItemMax));
  return true;
}

int suggestion_is_splits_only(const char* list) {
  if (!list || !*list) return 0;
  // Items split at the bars only: a note's blank counts as a blank.
  const char* p = list;
  for (;;) {
    const char* bar = std::strchr(p, '|');
    const char* end = bar ? bar : p + std::strlen(p);
    const char* e = end;
    // Without this the separator's own blank would make "ab | cd" look like a split. A list that
    // ends with its bar gives 0, since the empty text after the bar holds no blank.
    if (bar && e > p && e[-1] == ' ') --e;
    if (!std::memchr(p, ' ', size_t(e - p))) return 0;
    if (!bar) return 1;
    p = bar + 1;
    while (*p == ' ') ++p;
  }
}

namespace {

// The verdict list of the word in glSug (after " -> "), or null.
const char* verdict_list(const char* word) {
  if (!word || !*word) return nullptr;
  // The switch is global, so it is put back straight after the call, ahead of the returns below.
  const uint8_t saved = gl_TREAT_AS_UNKNOWN;
  gl_TREAT_AS_UNKNOWN = 0;
  COLORREF colour = 0;
  uint8_t latin = 0, known = 0, upper = 0, user = 0;
  const char* rank = "0";
  const int len = get_lensug(word, glSug, 1, &colour, &latin, &known, &rank, &upper, &user);
  gl_TREAT_AS_UNKNOWN = saved;
  if (!gl_ALLWAYS_SUGGEST && (known || gl_found_risk || gl_found_synonym || gl_found_dialect))
    return nullptr;
  // Four bytes are just the " -> " itself; the same four are skipped in the returned pointer.
  if (len <= 4) return nullptr;
  if (std::strncmp(glSug, " -> no suggestions", 10) == 0) return nullptr;
  if (glSug[0] == ' ' && glSug[1] == '(') return nullptr;
  return glSug + 4;
}

// The item is a view without a terminator, so its size decides the copy and the terminator is
// added here.
void copy_out(std::string_view item, char* out) {
  const size_t n = std::min(item.size(), kFirstSuggestionSize - 1);
  std::memcpy(out, item.data(), n);
  out[n] = 0;
}

}  // namespace

int get_first_suggestion(const char* word, char* out) {
  const char* list = verdict_list(word);
  if (!list || !out) return 0;
  SuggestionItemWalk walk(list);
  std::string_view item;
  if (!walk.next(item)) return 0;
  copy_out(item, out);
  return 1;
}

int get_first_nonsplit_suggestion(const char* word, char* out) {
  const char* list = verdict_list(word);
  if (!list || !out) return 0;
  SuggestionItemWalk walk(list);
  std::string_view item;
  // Splits are passed over: "in the | then" gives "then".
  while (walk.next(item)) {
    if (!item.empty() && item[0] == '(') return 0;
    if (item.find(' ') == std::string_view::npos) {
      copy_out(item, out);
      return 1;
    }
  }
  return 0;
}

int add_rank_to_all_sugg(const char* list, char* out, size_t cap) {
  if (!list || !*list || !out || cap == 0) return 0;
  // These two tests look at glSug, not at list, and return before out is touched.
  if (std::strncmp(glSug, " -> no suggestions", 10) == 0) return 0;
  if (glSug[0] == ' ' && glSug[1] == '(') return 0;
  static constexpr std::string_view kOther = "друга капитализация"_cp;
  size_t len = 0;
  out[0] = 0;
  SuggestionItemWalk walk(list);
  std::string_view item, gap, prev_gap;
  char piece[kSuggestionItemMax + 64];
  bool first = true;
  while (walk.next(item, &gap)) {
    std::string key(item);
    const TokenCounter* e = find_in_g(g_floor, g_nd, key.c_str());
    char count[48];
    if (e)
      format_into(count, sizeof count, "%u", unsigned(e->count));
    else
      format_into(count, sizeof count, "%.*s", int(kOther.size()), kOther.data());
    // The bar is written together with the item after it, so none is left hanging when the loop
    // stops. Its blanks come from prev_gap, because gap already belongs to the bar behind this
    // item. With counts 5 and 7, "in | on" becomes "in (5) | on (7)".
    const int n = format_into(piece, sizeof piece, "%s%.*s%.*s (%s)", first ? "" : " |",
                              first ? 0 : int(prev_gap.size()), prev_gap.data(), int(item.size()),
                              item.data(), count);
    // With cap 10, "in (5)" needs 7 bytes and fits, but " | on (7)" would need 6 + 9 + 1 = 16, so
    // the text ends after the first item.
    if (len + size_t(n) + 1 > cap) break;
    std::memcpy(out + len, piece, size_t(n) + 1);
    len += size_t(n);
    first = false;
    prev_gap = gap;
  }
  return 0;
}

namespace {

size_t u16len(const char16_t* s) { return std::char_traits<char16_t>::length(s); }

// Removes n units at position pos of a terminated text of length len.
void erase_at(char16_t* s, size_t len, size_t pos, size_t n) {
  // The extra unit moves the terminator along; the ranges can overlap, hence memmove.
  std::memmove(s + pos, s + pos + n, (len - pos - n + 1) * sizeof(char16_t));
}

}  // namespace

void remove_word_from_suggestionW(char16_t* list, const char16_t* word) {
  if (!list || !word || !*word) return;
  const std::u16string_view w(word);
  size_t len = u16len(list);
  if (std::u16string_view(list, len) == w) {
    list[0] = 0;
    return;
  }
  const std::u16string mid = u" | " + std::u16string(w) + u" | ";
  std::u16string_view L(list, len);
  if (size_t at = L.find(mid); at != std::u16string_view::npos) {
    // The bar before the word stays to join its neighbours: removing "b" from "a | b | c" erases 4
    // units at position 4 and leaves "a | c".
    erase_at(list, len, at + 3, w.size() + 3);  // the word and the " | " after it
    len -= w.size() + 3;
    L = std::u16string_view(list, len);
  }
  const std::u16string head = std::u16string(w) + u" | ";
  const std::u16string tail = u" | " + std::u16string(w);
  // One middle copy and one copy at an end can go in a call; of "b | b" only the first is removed.
  if (L.starts_with(head))
    erase_at(list, len, 0, head.size());
  else if (L.ends_with(tail))
    list[len - tail.size()] = 0;
}

void remove_split_from_suggestionW(char16_t* list) {
  if (!list) return;
  const size_t len = u16len(list);
  const std::u16string_view L(list, len);
  std::u16string kept;
  size_t pos = 0;
  for (;;) {
    size_t bar = L.find(u" | ", pos);
    std::u16string_view item = L.substr(pos, bar == std::u16string_view::npos ? len - pos : bar - pos);
    // A note's blank counts too, so "word (5)" is dropped like a split.
    if (item.find(u' ') == std::u16string_view::npos) {
      if (!kept.empty()) kept += u" | ";
      kept += item;
    }
    if (bar == std::u16string_view::npos) break;
    pos = bar + 3;
  }
  // The kept items and bars never take more room than they did in the list, so the result fits
  // back in place; it is empty when every item held a blank.
  std::memcpy(list, kept.c_str(), (kept.size() + 1) * sizeof(char16_t));
}

int IsBulgarianExtra(const char* word) {
  for (int row : {11, 33, 34, 38})
    if (find_in_b(row, word)) return 1;
  return 0;
}

int fix_sugg_start_end(const char* list, int pad_start, int pad_end, char* out, size_t cap) {
  if (!out || cap == 0) return 0;
  size_t len = 0;
  bool full = false;
  auto put = [&](char c) {
    // One byte is held back for the terminator, so a cap of 1 gives an empty text.
    if (full || len + 1 >= cap) {
      full = true;
      return;
    }
    out[len++] = c;
  };
  const char* p = list ? list : "";
  if (pad_start) put(' ');
  for (size_t i = 0; p[i]; ++i) {
    const char c = p[i];
    if (pad_end && c == '(') put(' ');
    // A bar after ") " already has its blank from the note. With both pads on, "a | b (5)" becomes
    // " a  |  b  (5)", without a blank at the end because the list closes with ")".
    if (pad_end && c == '|' && !(i >= 2 && p[i - 2] == ')' && p[i - 1] == ' ')) put(' ');
    put(c);
    if (pad_start && c == ' ' && i >= 1 && p[i - 1] == '|') put(' ');
  }
  const size_t n = std::strlen(p);
  if (pad_end && (n == 0 || p[n - 1] != ')')) put(' ');
  out[len] = 0;
  return int(len);
}

int check_missing_bg_in_sugg(const char* list, const char* word, char* out, size_t cap) {
  if (!out || cap == 0) return 0;
  out[0] = 0;
  if (!list || !*list || std::strcmp(list, "no suggestions") == 0) return 0;
  size_t len = 0;
  auto append = [&](const char* piece, int n) {
    if (n > 0 && len + size_t(n) < cap) {
      std::memcpy(out + len, piece, size_t(n) + 1);
      len += size_t(n);
    }
  };
  const bool by_word = word && std::strchr(word, '_');
  char piece[kSuggestionItemMax + 64];
  // The slot is shared, so counts from an earlier call must go before this list is counted; the
  // finishing call comes after the last item and before the entries are read.
  ResetGmake4(kMissingBgSlot);
  SuggestionItemWalk walk(list);
  std::string_view item;
  while (walk.next(item)) {
    const std::string text(item);
    PutInG4(kMissingBgSlot, text.c_str());
    std::vector<std::string> words;
    for (size_t at = 0; at < text.size();) {
      const size_t blank = std::min(text.find(' ', at), text.size());
      if (blank > at) words.push_back(text.substr(at, blank - at));
      at = blank + 1;
    }
    size_t tested = words.size();
    // For "a b c" without "_" in the word, just "a" is looked up and "b c" is then written as one
    // piece.
    if (words.size() >= 3 && !by_word) tested = 1;
    for (size_t i = 0; i < tested; ++i)
      if (!IsBulgarianExtra(po_nai(words[i].c_str())))
        append(piece, format_into(piece, sizeof piece, "%s ", words[i].c_str()));
    if (tested < words.size()) {
      const size_t rest = text.find_first_not_of(' ', text.find(words[0]) + words[0].size());
      append(piece, format_into(piece, sizeof piece, "%s ", text.c_str() + rest));
    }
  }
  FinishGmake4(kMissingBgSlot);
  for (const TokenCounter* e = g_floor4[kMissingBgSlot]; e && e < g_nd4[kMissingBgSlot]; ++e)
    if (e->count > 1) append(piece, format_into(piece, sizeof piece, "(%s  %d) ", e->text, int(e->count)));
  return int(len);
}

}  // namespace wb
