// The one process-wide set of suggestion results that every checker writes
// (English and Bulgarian) and its callers read right after their call, with
// the candidate record and comparators the checkers share.
//
// Both texts hold at most kSuggestionTextSize bytes with the terminator. A
// writer that runs out of room stops adding: later candidates are dropped
// and only what was written is counted (put_suggestion does this).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wb {

inline constexpr size_t kSuggestionTextSize = 16384;

// The short list (candidate words joined by " | ") and the long list (one
// numbered entry per candidate, with its annotation and score).
extern char spelling_sh[kSuggestionTextSize];
extern char spelling_long[kSuggestionTextSize];
// Number of candidates written; 0 when there is none.
extern int gl_suggest_ct;
// 1 when the English checker found the word itself to be a regular
// formation of a known word.
extern uint8_t false_positive;

// A writer's first step: both texts empty, the count and the flag 0.
void clear_suggestion_results();

// Appends one candidate: `short_item` to spelling_sh (after " | " unless the
// short list is empty) and `long_entry` to spelling_long (after a blank
// unless the long list is empty); either may be left out. Both parts go in
// or neither; on success gl_suggest_ct grows by one. Returns false, and
// refuses every later candidate until the next clear, when they do not fit.
bool put_suggestion(std::optional<std::string_view> short_item,
                    std::optional<std::string_view> long_entry);
// ------------------------------------------------------------ memo
// While one lives (a report run), the checkers keep their results per word,
// list slice and option values (the key each checker makes) and hand a
// repeated request the same results without checking again: the phases of
// a run ask for the same words, and a text repeats its words. The lists,
// ranks and word forms are taken not to change meanwhile (a slice that
// grows is a new key). Scopes nest; the outermost one's end forgets
// everything. Memory is bounded: at kSuggestionMemoBytes the results that
// no request since the newest scope began has used are dropped (once per
// scope: an outer scope held over many runs keeps what the latest run
// asks for); past it, new results are computed, not kept.
inline constexpr size_t kSuggestionMemoBytes = size_t(96) << 20;
class SuggestionMemo {
 public:
  SuggestionMemo();
  ~SuggestionMemo();
  SuggestionMemo(const SuggestionMemo&) = delete;
  SuggestionMemo& operator=(const SuggestionMemo&) = delete;
};
bool suggestion_memo_active();
// Sets the memo aside while it lives: the calls meanwhile find none (a
// scope they open is an outermost one, with a number of its own), and at
// its end the memo and its scopes are back as they were. A run from
// scratch beside runs that share a memo.
class SuggestionMemoAside {
 public:
  SuggestionMemoAside();
  ~SuggestionMemoAside();
  SuggestionMemoAside(const SuggestionMemoAside&) = delete;
  SuggestionMemoAside& operator=(const SuggestionMemoAside&) = delete;
};
// The number of the outermost scope alive now (each one's differs), 0 when
// none lives: results of other kinds kept under one number hold while it
// lasts.
uint64_t suggestion_memo_era();
// A number that moves whenever a scope starts or ends or the memo is set
// aside or back: a run's calls share one. Results kept for an era can look
// again at what they rest on once per number, not at every request.
uint64_t suggestion_memo_tick();
// True while an outer scope holds the memo beyond the innermost one (runs
// that share it); a lone run's memo ends with the run.
bool suggestion_memo_held();
// The results kept under `key` made the current results: true; else false
// and the results are left alone.
bool recall_suggestions(const std::string& key);
// Keeps the current results (all of them, the refusal state too) under `key`.
void remember_suggestions(std::string key);
// Appends the bytes of a value to a memo key.
template <typename T>
void add_to_memo_key(std::string& key, const T& value) {
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}
// While an outer scope holds the memo over many runs: the results that no
// request of the newest scope has used are dropped once they take more
// than kSuggestionMemoUnusedBytes (the words typed on the way to the
// text's own go; what the latest run asked for stays). The caller calls it
// after a run that asked for all it needed (not one that gave way).
inline constexpr size_t kSuggestionMemoUnusedBytes = size_t(4) << 20;
void drop_unused_suggestions();
// Results held now and their bytes, and the checks spared so far (tests,
// benchmarks).
size_t suggestion_memo_entries();
size_t suggestion_memo_bytes();
uint64_t suggestion_memo_hits();

// True once put_suggestion refused a candidate for lack of room.
bool suggestion_results_full();

// One candidate: the suggested text with its annotation, and its score
// (lower is better).
struct SuggestionCandidate {
  std::string text;
  int32_t score = 0;
};

// qsort-shaped comparators over SuggestionCandidate. They never report
// equality: cmp_lar is 1 when a's score is greater (ascending order),
// cmp_lar_corpus is 1 when b's score is greater (descending order).
int cmp_lar(const void* a, const void* b);
int cmp_lar_corpus(const void* a, const void* b);
// The same orders as strict comparisons, for std::stable_sort (equal scores
// keep the order in which the candidates were found).
inline bool lar_before(const SuggestionCandidate& a, const SuggestionCandidate& b) {
  return a.score < b.score;
}
inline bool lar_corpus_before(const SuggestionCandidate& a, const SuggestionCandidate& b) {
  return a.score > b.score;
}

// Appends pieces to a fixed result buffer. A piece that does not fit whole
// (with room for the terminator and `reserve` more bytes) is refused and the
// text stays as it was; the buffer is always terminated.
class ResultText {
 public:
  ResultText(char* buffer, size_t capacity) : buf_(buffer), cap_(capacity) {
    if (cap_) buf_[0] = '\0';
  }
  bool fits(size_t extra, size_t reserve = 0) const { return len_ + extra + reserve < cap_; }
  bool append(std::string_view piece, size_t reserve = 0);
  // Drops the last n bytes (no more than the text holds).
  void drop_back(size_t n);
  size_t size() const { return len_; }

 private:
  char* buf_;
  size_t cap_;
  size_t len_ = 0;
};

}  // namespace wb
