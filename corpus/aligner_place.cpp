// Where a step's passage renders the word at the step's position: read off
// the window words around it whose renderings the passage holds once.
#include <algorithm>
#include <cmath>
#include <vector>

#include "corpus/aligner.h"
#include "foundation/gmake.h"
#include "text/cp1251.h"

namespace wb {

namespace {

constexpr int kWindowSet = 0;

// The one passage token that renders English token i; -1 when the passage
// holds none or several (a repeated rendering fixes no place). Set 0 holds
// the renderings of token i alone afterwards.
long rendered_at(const AlignRun& run, long i, long first, long last) {
  if (!*run.en[i].word) return -1;
  build_window_set(run.en, AlignWindow{i, i, 1}, nullptr);
  if (g_nd4[kWindowSet] == g_floor4[kWindowSet]) return -1;
  long at = -1;
  for (long b = first; b <= last; ++b) {
    if (!*run.bg[b].word || match_bg_word(run.bg[b].word, run.alt_weights != 0).form.empty()) continue;
    if (at >= 0) return -1;
    at = b;
  }
  return at;
}

// English tokens after a up to b that a Bulgarian text has words for: the
// articles are not among them (Bulgarian joins them to their noun).
long words_between(const TextToken* en, long a, long b) {
  long n = 0;
  for (long i = a + 1; i <= b; ++i)
    n += cp1251::icmp(en[i].word, "the") != 0 && cp1251::icmp(en[i].word, "a") != 0 &&
         cp1251::icmp(en[i].word, "an") != 0;
  return n;
}

}  // namespace

long expected_place(const AlignRun& run) {
  if (!run.en || !run.bg || run.bg_count <= 0 || run.win.n <= 0) return -1;
  const long first = std::clamp(run.best_start, 0L, run.bg_count - 1);
  const long last = std::min(run.bg_count - 1, first + std::min(run.win.n, kAlignRing) - 1);
  long left = -1, left_at = -1, right = -1, right_at = -1;
  for (long i = run.pos - 1; i >= run.win.first && left < 0; --i)
    if (const long b = rendered_at(run, i, first, last); b >= 0) {
      left = i;
      left_at = b;
    }
  for (long i = run.pos + 1; i <= run.win.last && right < 0; ++i)
    if (const long b = rendered_at(run, i, first, last); b >= 0) {
      right = i;
      right_at = b;
    }
  // Set 0 holds the window's renderings again.
  build_window_set(run.en, run.win, nullptr);

  long at;
  const long from_left = left >= 0 ? words_between(run.en, left, run.pos) : 0;
  const long to_right = right >= 0 ? words_between(run.en, run.pos, right) : 0;
  if (left >= 0 && right >= 0 && left_at < right_at && from_left + to_right > 0) {
    const double share = double(from_left) / double(from_left + to_right);
    at = left_at + std::lround(share * double(right_at - left_at));
  } else if (left >= 0 && (right < 0 || from_left <= to_right)) {
    at = left_at + from_left;
  } else if (right >= 0) {
    at = right_at - to_right;
  } else {
    return -1;
  }
  at = std::clamp(at, 0L, run.bg_count - 1);
  // A token without a word (the text's end) gives its place to a word.
  while (at + 1 < run.bg_count && !*run.bg[at].word) ++at;
  while (at > 0 && !*run.bg[at].word) --at;
  return *run.bg[at].word ? at : -1;
}

}  // namespace wb
