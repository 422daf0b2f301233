/*
 * Measures how far a suggestion lies from the typed word, weighs the kind of slip between them,
 * and moves splits behind suitable single words. Nothing here changes its input: the reordering
 * returns indexes, and candidate_words returns a view into the caller's text, which must outlive
 * it. Comparisons fold case through cp1251, so distances and weights agree on which letters are
 * equal.
 */
#include "spelling/suggestion_order.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "text/cp1251.h"

namespace wb {

int edit_distance(std::string_view a, std::string_view b) {
  // The letters both texts begin and end with take no edit (a swap with
  // one of them would trade equal letters): the table covers the rest.
  const auto same = [](char x, char y) { return cp1251::to_lower(x) == cp1251::to_lower(y); };
  while (!a.empty() && !b.empty() && same(a.front(), b.front())) {
    a.remove_prefix(1);
    b.remove_prefix(1);
  }
  while (!a.empty() && !b.empty() && same(a.back(), b.back())) {
    a.remove_suffix(1);
    b.remove_suffix(1);
  }
  // With one text used up, each letter left in the other is one edit: "hous" and "house" leave ""
  // and "e", giving 1.
  if (a.empty() || b.empty()) return int(a.size() + b.size());
  // Three rows of the table (the one before the previous for swaps) and
  // both texts folded once, on the stack for the usual word lengths.
  const size_t m = a.size(), n = b.size();
  constexpr size_t kStack = 96;
  std::array<int, 3 * kStack> stack_rows;
  std::array<char, 2 * kStack> stack_text;
  std::vector<int> heap_rows;
  std::vector<char> heap_text;
  int* rows = stack_rows.data();
  char* text = stack_text.data();
  // A row has n + 1 cells, so the stack rows serve up to n = 95, while the folded texts fit up to
  // 96 letters each.
  if (n + 1 > kStack) {
    heap_rows.resize(3 * (n + 1));
    rows = heap_rows.data();
  }
  if (m > kStack || n > kStack) {
    heap_text.resize(m + n);
    text = heap_text.data();
  }
  char* x = text;      // a folded
  char* y = text + m;  // b folded
  for (size_t i = 0; i < m; ++i) x[i] = cp1251::to_lower(a[i]);
  for (size_t j = 0; j < n; ++j) y[j] = cp1251::to_lower(b[j]);
  int* before = rows;
  int* previous = rows + (n + 1);
  int* row = rows + 2 * (n + 1);
  std::iota(previous, previous + n + 1, 0);
  for (size_t i = 1; i <= m; ++i) {
    row[0] = int(i);
    const char xi = x[i - 1];
    for (size_t j = 1; j <= n; ++j) {
      const char yj = y[j - 1];
      int best = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + (xi == yj ? 0 : 1)});
      // A swap costs one edit on top of the cell two rows up and two columns back. "hosue" and
      // "house" are trimmed to "su" and "us", and this step brings the last cell from 2 to 1. The
      // test i > 1 also keeps before from being read while it has no values yet.
      if (i > 1 && j > 1 && xi == y[j - 2] && x[i - 2] == yj) best = std::min(best, before[j - 2] + 1);
      row[j] = best;
    }
    // The two swaps turn the rows round without copying; the oldest becomes the next row to fill,
    // and after the last pass the finished row is in previous.
    std::swap(before, previous);
    std::swap(previous, row);
  }
  return previous[n];
}

namespace {

// The keys around each letter of the usual keyboard.
constexpr std::string_view kNeighbours[26] = {
    "qwsz",   "vghn",   "xdfv",   "erfsxc", "wrsd",  "rtdgcv", "tyfhvb", "yugjbn", "uojk",
    "uihknm", "iojlm",  "opk",    "njk",    "bhjm",  "ipkl",   "ol",     "wa",     "etdf",
    "weadzx", "ryfg",   "yihj",   "cfgb",   "qeas",  "zsdc",   "tugh",   "asx"};

int letter_index(char c) {
  const char l = cp1251::to_lower(c);
  return l >= 'a' && l <= 'z' ? l - 'a' : -1;
}

}  // namespace

bool neighbour_keys(char a, char b) {
  const int i = letter_index(a);
  // The index is tested first, because a character outside a to z gives -1 and would read outside
  // the table.
  return i >= 0 && letter_index(b) >= 0 && kNeighbours[i].find(cp1251::to_lower(b)) != std::string_view::npos;
}

double slip_weight(std::string_view typed, std::string_view intended) {
  const size_t n = typed.size(), m = intended.size();
  size_t i = 0;  // the first place where they differ
  while (i < n && i < m && cp1251::to_lower(typed[i]) == cp1251::to_lower(intended[i])) ++i;
  auto same_from = [](std::string_view a, std::string_view b) {
    return a.size() == b.size() && cp1251::icmp(a, b) == 0;
  };
  if (m == n + 1)  // a letter left out
    return same_from(typed.substr(i), intended.substr(i + 1)) ? kLeftOut : kOtherSlip;
  if (n == m + 1) {  // a letter struck too: twice, or with a neighbouring key
    if (!same_from(typed.substr(i + 1), intended.substr(i))) return kOtherSlip;
    const char x = cp1251::to_lower(typed[i]);
    // At i = 0 the index i - 1 wraps to a huge value, which k < n rejects. In "houuse" for "house"
    // i is 3, and the "u" before it matches the extra letter.
    for (size_t k : {i - 1, i + 1})
      if (k < n && (cp1251::to_lower(typed[k]) == x || neighbour_keys(typed[k], x))) return kStruckTwice;
    return kOtherSlip;
  }
  // Equal texts have no slip to weigh, and leaving here keeps substr(i + 1) from starting past the
  // end.
  if (n != m || i == n) return kOtherSlip;
  if (same_from(typed.substr(i + 1), intended.substr(i + 1)))
    return neighbour_keys(typed[i], intended[i]) ? kNeighbourKey : kOtherSlip;
  const bool swapped = i + 1 < n && cp1251::to_lower(typed[i]) == cp1251::to_lower(intended[i + 1]) &&
                       cp1251::to_lower(typed[i + 1]) == cp1251::to_lower(intended[i]) &&
                       same_from(typed.substr(i + 2), intended.substr(i + 2));
  return swapped ? kSwapped : kOtherSlip;
}

std::vector<size_t> splits_after_ranked_words(std::span<const SplitOrderItem> items) {
  std::vector<size_t> order(items.size());
  std::iota(order.begin(), order.end(), 0);
  // Going from the back, a move shifts only places from i onward, so the splits still to be
  // visited stay where they were. With two splits S1 and S2 before a ranked word W that both must
  // follow, S2 moves first and then S1, giving W, S1, S2.
  for (size_t i = order.size(); i-- > 0;) {
    const SplitOrderItem& split = items[order[i]];
    if (!split.split) continue;
    size_t last = i;
    for (size_t j = i + 1; j < order.size(); ++j) {
      const SplitOrderItem& word = items[order[j]];
      if (!word.split && word.ranked && word.edits <= split.edits) last = j;
    }
    // The split goes to place last and everything between moves up by one, unranked words
    // included; when last is still i, nothing moves.
    std::rotate(order.begin() + long(i), order.begin() + long(i) + 1, order.begin() + long(last) + 1);
  }
  return order;
}

std::string_view candidate_words(std::string_view text) {
  const size_t open = text.find(" (");
  return open == std::string_view::npos ? text : text.substr(0, open);
}

}  // namespace wb
