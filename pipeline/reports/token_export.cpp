#include "pipeline/reports/token_export.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "foundation/common.h"
#include "foundation/gmake.h"
#include "foundation/pane_output.h"
#include "foundation/result_files.h"
#include "pipeline/tokens/distinct_texts.h"
#include "pipeline/tokens/pipeline_questions.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;

namespace {

constexpr size_t kLineMax = 255;
constexpr size_t kExcerptMax = 255;
constexpr int kExcerptWords = 5;
constexpr long kEchoLongerThan = 5;

bool same_word(const TextToken& a, const TextToken& b) { return cp1251::icmp(a.word, b.word) == 0; }

// Up to five words from `from`, joined with their separators.
std::string excerpt(const TextToken* from, const TextToken* end) {
  std::string out;
  for (int i = 0; i < kExcerptWords && from + i < end; ++i) {
    if (i > 0) out += from[i].separator;
    out += from[i].word;
  }
  if (out.size() > kExcerptMax) out.resize(kExcerptMax);
  return out;
}

// Each distinct text of one field of the tokens put once with its count, in
// the order the texts first come: the set's merges add counts and keep the
// byte-smallest spelling of a word whatever the order, so the set ends as
// with every token put, without the sections' sorts.
void put_counted_texts(const TextToken* first, const TextToken* last, const char* TextToken::*field,
                       const CountedPuts& puts) {
  if (!first || last <= first) return;
  DistinctTexts counts;
  for (const TextToken* t = first; t < last; ++t) counts.add(t->*field);
  for (const DistinctTexts::Entry& e : counts.entries()) puts.put(e.view(), e.count);
}

}  // namespace

void export_sorted_tokens_and_spaces(const TextToken* first, const TextToken* last) {
  const int slot = first != nullptr && first == sen_floor2 ? kBgTextWordsSlot : kTextWordsSlot;
  ResetGmake4(slot);
  put_counted_texts(first, last, &TextToken::word, CountedPuts::set4(slot));
  // Merged without regard to case, the entries stand in that order (then
  // by bytes, which no two of them share).
  FinishGmakeAlphaCase4(slot);
}

void count_separators(const TextToken* first, const TextToken* last, int slot) {
  gmake4(slot);
  put_counted_texts(first, last, &TextToken::separator, CountedPuts::set4_digits(slot));
  FinishGmakeCase4(slot);
}

std::vector<RepeatedPassage> find_repeated_passages(const TextToken* first, const TextToken* last,
                                                    int step, int longer_than) {
  std::vector<RepeatedPassage> out;
  if (step < 1) step = 1;
  const long n = long(last - first);
  if (n < 2) return out;
  long previous_end = -1;
  for (long a = 0; a < n; a += step) {
    long best = 1, best_b = a;
    for (long b = a + 1; b < n; ++b) {
      long count = 0;
      while (b + count < n && same_word(first[a + count], first[b + count])) {
        ++count;
        if (a + count - 1 >= b || b + count >= n) break;  // the first run reached B, or the end
      }
      if (count >= best && count > 0) {
        best = count;
        best_b = b;
      }
    }
    long s = a, s2 = best_b;
    if (step > 1 && a > 0 && best_b != a) {
      while (s > 0 && s2 - 1 > s - 1 && same_word(first[s - 1], first[s2 - 1])) {
        --s;
        --s2;
        ++best;
      }
    }
    const long e = s + best - 1;
    if (e == previous_end) continue;
    if (best > longer_than && best_b != a)
      out.push_back({s, s2, best, previous_end >= 0 && s == previous_end + 2});
    previous_end = e;
  }
  return out;
}

void export_duplicate_strings(const TextToken* first, const TextToken* last) {
  const uint64_t started = wordbench_mdate();
  if (first && last - first >= 2) {
    FILE* f = generate_file_from_dropped_or_predifined("_REPEATED");
    const int step = int(int8_t(gl_REPEATED_CHECK_EACH));
    const int longer = int(int8_t(gl_REPEATED_LONGER_THAN));
    for (const RepeatedPassage& r : find_repeated_passages(first, last, step, longer)) {
      const TextToken* a = first + r.first_start;
      const TextToken* b = first + r.second_start;
      const long end1 = r.first_start + r.count - 1, end2 = r.second_start + r.count - 1;
      const TextToken* tail = first + end1 - (kExcerptWords - 1);
      char line[kLineMax + 1];
      std::snprintf(line, sizeof line,
                    "%sct:%ld, word: %ld to %ld -- %ld to %ld (char: %d to %d -- %d to %d)\r\n... %s "
                    "... %s\r\n",
                    r.joined ? "+" : "", r.count, r.first_start, end1, r.second_start, end2,
                    int(a->offset), int(first[end1].offset + int32_t(std::strlen(first[end1].word)) - 1),
                    int(b->offset), int(first[end2].offset + int32_t(std::strlen(first[end2].word)) - 1),
                    excerpt(a, last).c_str(),
                    tail < first ? "" : excerpt(tail, last).c_str());
      if (f) {
        std::fputs(line, f);
        std::fflush(f);
      }
      if (hBig != 0 && r.count > kEchoLongerThan) {
        WordbenchShowMessage(hBigReBot, line, 0);
        unfreeze2();
      }
    }
    if (f) closefile(f, "fl_cons");
  }
  if (gl_SHOW_CONTROLS) {
    const uint64_t ms = (wordbench_mdate() - started) / 1000;
    char text[96];
    std::snprintf(text, sizeof text, "phase time: %i:%02i:%02i:%03" PRIu64 "\r\n\r\n",
                  int(ms / 3600000), int(ms / 60000 % 60), int(ms / 1000 % 60), ms % 1000);
    pipeline_ask_a(0, text, "Done!", p::MB_OK);
  } else {
    pipeline_ask_a(0, "DONE! Check the file named \"_REPEATED_... .txt\"", "Info", p::MB_OK);
  }
}

}  // namespace wb
