#include "pipeline/reports/token_export.h"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "foundation/common.h"
#include "foundation/file_replace.h"
#include "foundation/gmake.h"
#include "foundation/pane_output.h"
#include "foundation/result_files.h"
#include "pipeline/tokens/distinct_texts.h"
#include "pipeline/tokens/pipeline_questions.h"
#include "spelling/suggestion_results.h"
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

uint64_t g_recounted = 0;

// The texts of one field of a slot's last table (its words or its
// separators) and the entries they make: a run compares its texts with the
// last ones from both ends and counts again only those in between, and the
// slot is written from the kept entries in their order, not sorted again.
class KeptTextCounts {
 public:
  // by_count: the entries by count, then without regard to case
  // (FinishGmakeCase4); else without regard to case (FinishGmakeAlphaCase4).
  KeptTextCounts(const char* TextToken::*field, bool digits, bool by_count)
      : field_(field), digits_(digits), by_count_(by_count) {}

  // True: `slot` holds what the puts and the case-merging finish make of
  // the texts. False: nothing kept fits (the set would overflow); the
  // caller fills the slot itself.
  bool fill(int slot, const TextToken* first, const TextToken* last) {
    CountedPuts puts = digits_ ? CountedPuts::set4_digits(slot) : CountedPuts::set4(slot);
    if (!filter_ || !filter_->same_filter(puts)) rebuild(first, last, puts);
    else update(first, last);
    filter_.emplace(std::move(puts));
    // The finish grows a set the puts overflow, and logs it: left to it.
    if (spellings_ >= uint64_t(std::max(MAX4[slot], 0)) ||
        bytes_ > uint64_t(std::max(MAX4[slot], 0)) * uint64_t(std::max(AVER4[slot], 0)))
      return false;
    if (by_count_) gmake4(slot);
    else ResetGmake4(slot);
    for (const Group& g : groups_) {
      uint32_t count = 0;
      for (const Spelling& sp : g.spellings) count = count > UINT32_MAX - sp.count ? UINT32_MAX : count + sp.count;
      filter_->put(g.spellings.front().text, count);
    }
    if (groups_.empty()) return true;
    bigarray_base4[slot] = uint32_t(g_nd4[slot] - g_floor4[slot]);
    // The texts stay in the pool in the case order, as the finish leaves them.
    if (by_count_)
      std::stable_sort(g_floor4[slot], g_nd4[slot],
                       [](const TokenCounter& a, const TokenCounter& b) { return a.count > b.count; });
    return true;
  }
  void clear() {
    filter_.reset();
    std::string().swap(words_);
    std::vector<size_t>().swap(ends_);
    std::vector<Group>().swap(groups_);
    spellings_ = bytes_ = 0;
  }

 private:
  struct Spelling {
    std::string text;
    uint32_t count;
  };
  // The spellings of one word without regard to case, in byte order, none
  // counted 0: the first is the one the set shows.
  struct Group {
    std::vector<Spelling> spellings;
  };

  std::string_view old_word(size_t i) const {
    const size_t from = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(words_).substr(from, ends_[i] - from);
  }
  size_t old_start(size_t i) const { return i == 0 ? 0 : ends_[i - 1]; }
  static bool same(const char* w, std::string_view kept) {
    return std::strncmp(w, kept.data(), kept.size()) == 0 && w[kept.size()] == 0;
  }

  std::vector<Group>::iterator group_of(std::string_view w) {
    return std::lower_bound(groups_.begin(), groups_.end(), w, [](const Group& g, std::string_view x) {
      return cp1251::icmp(g.spellings.front().text, x) < 0;
    });
  }
  bool is(std::vector<Group>::iterator it, std::string_view w) const {
    return it != groups_.end() && cp1251::icmp(it->spellings.front().text, w) == 0;
  }

  void add(std::string_view w) {
    if (filter_->refuses(w)) return;
    auto g = group_of(w);
    if (!is(g, w)) g = groups_.insert(g, Group{});
    auto& sp = g->spellings;
    auto it = std::lower_bound(sp.begin(), sp.end(), w, [](const Spelling& a, std::string_view x) { return a.text < x; });
    if (it != sp.end() && it->text == w) {
      if (it->count < UINT32_MAX) ++it->count;
      return;
    }
    sp.insert(it, Spelling{std::string(w), 1});
    ++spellings_;
    bytes_ += w.size() + 1;
  }
  // False: the word was not counted (the kept state is wrong).
  bool remove(std::string_view w) {
    if (filter_->refuses(w)) return true;
    const auto g = group_of(w);
    if (!is(g, w)) return false;
    auto& sp = g->spellings;
    const auto it = std::find_if(sp.begin(), sp.end(), [&](const Spelling& a) { return a.text == w; });
    if (it == sp.end() || it->count == 0 || it->count == UINT32_MAX) return false;
    if (--it->count > 0) return true;
    sp.erase(it);
    --spellings_;
    bytes_ -= w.size() + 1;
    if (sp.empty()) groups_.erase(g);
    return true;
  }

  // Every word counted afresh: the distinct spellings sorted once.
  void rebuild(const TextToken* first, const TextToken* last, const CountedPuts& puts) {
    groups_.clear();
    words_.clear();
    ends_.clear();
    spellings_ = bytes_ = 0;
    for (const TextToken* t = first; t && t < last; ++t) {
      words_ += t->*field_;
      ends_.push_back(words_.size());
    }
    // Views into words_, which no longer grows.
    DistinctTexts counts;
    for (size_t i = 0; i < ends_.size(); ++i) counts.add(old_word(i));
    std::vector<const DistinctTexts::Entry*> order;
    for (const DistinctTexts::Entry& e : counts.entries())
      if (!puts.refuses(e.view())) order.push_back(&e);
    std::sort(order.begin(), order.end(), [](const DistinctTexts::Entry* a, const DistinctTexts::Entry* b) {
      const int c = cp1251::icmp(a->view(), b->view());
      return c != 0 ? c < 0 : a->view() < b->view();
    });
    for (const DistinctTexts::Entry* e : order) {
      if (groups_.empty() || cp1251::icmp(groups_.back().spellings.front().text, e->view()) != 0)
        groups_.emplace_back();
      groups_.back().spellings.push_back({std::string(e->view()), e->count});
      ++spellings_;
      bytes_ += e->len + 1;
    }
  }

  void update(const TextToken* first, const TextToken* last) {
    const size_t n_old = ends_.size(), n_new = first && last > first ? size_t(last - first) : 0;
    const size_t common = std::min(n_old, n_new);
    size_t head = 0, tail = 0;
    while (head < common && same(first[head].*field_, old_word(head))) ++head;
    while (tail < common - head && same(first[n_new - 1 - tail].*field_, old_word(n_old - 1 - tail))) ++tail;
    // Many words changed (a text pasted or replaced): counted afresh.
    const size_t changed = (n_old - tail - head) + (n_new - tail - head);
    if (changed > 64 && changed > n_new / 4) return rebuild(first, last, *filter_);
    for (size_t i = head; i < n_old - tail; ++i)
      if (!remove(old_word(i))) return rebuild(first, last, *filter_);
    std::string middle;
    std::vector<size_t> middle_ends;
    g_recounted += n_new - tail - head;
    for (size_t i = head; i < n_new - tail; ++i) {
      add(first[i].*field_);
      middle += first[i].*field_;
      middle_ends.push_back(middle.size());
    }
    const size_t cut_from = old_start(head), cut_to = old_start(n_old - tail);
    words_.replace(cut_from, cut_to - cut_from, middle);
    std::vector<size_t> kept_tail(ends_.begin() + long(n_old - tail), ends_.end());
    ends_.resize(head);
    for (const size_t e : middle_ends) ends_.push_back(cut_from + e);
    for (const size_t e : kept_tail) ends_.push_back(e - cut_to + cut_from + middle.size());
  }

  const char* TextToken::*field_;
  bool digits_, by_count_;
  std::optional<CountedPuts> filter_;  // the puts' filter the groups were counted under
  std::string words_;                  // the last table's words, one after another
  std::vector<size_t> ends_;           // where each of them ends in words_
  std::vector<Group> groups_;          // in the order the set shows them
  uint64_t spellings_ = 0, bytes_ = 0;  // distinct spellings counted, their bytes with terminators
};

// The words of the two word slots, the separators of the main run's slot.
struct Kept {
  std::array<KeptTextCounts, 2> words{KeptTextCounts(&TextToken::word, false, false),
                                      KeptTextCounts(&TextToken::word, false, false)};
  int separator_slot = -1;
  KeptTextCounts separators{&TextToken::separator, true, true};
};
Kept& kept() {
  static Kept k;
  return k;
}

// Used only by runs that share a memo: a lone run's text is met once (what
// is kept stays for the next run that shares one).
bool keeps_counts() { return suggestion_memo_era() != 0 && suggestion_memo_held(); }

}  // namespace

void export_sorted_tokens_and_spaces(const TextToken* first, const TextToken* last) {
  const int slot = first != nullptr && first == sen_floor2 ? kBgTextWordsSlot : kTextWordsSlot;
  KeptTextCounts& words = kept().words[slot == kBgTextWordsSlot ? 0 : 1];
  if (keeps_counts() && words.fill(slot, first, last)) return;
  ResetGmake4(slot);
  put_counted_texts(first, last, &TextToken::word, CountedPuts::set4(slot));
  // Merged without regard to case, the entries stand in that order (then
  // by bytes, which no two of them share).
  FinishGmakeAlphaCase4(slot);
}

uint64_t kept_words_recounted() { return g_recounted; }

void reset_kept_word_counts() {
  for (KeptTextCounts& k : kept().words) k.clear();
  kept().separators.clear();
  kept().separator_slot = -1;
  g_recounted = 0;
}

void count_separators(const TextToken* first, const TextToken* last, int slot) {
  Kept& k = kept();
  if (k.separator_slot != slot) k.separators.clear();
  k.separator_slot = slot;
  if (keeps_counts() && k.separators.fill(slot, first, last)) return;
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
    FILE* f = said_unless_open(generate_file_from_dropped_or_predifined("_REPEATED"), "_REPEATED");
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
