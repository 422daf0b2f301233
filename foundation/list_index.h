// A side index over a large sorted slice of word pairs: the case-folded first
// sixteen bytes of every 16th key with its place and text. A look-up bisects these
// integers (they fit the CPU cache) and then reads only the few pairs
// between two samples, instead of bisecting the whole slice pair by pair.
//
// An index is built on the first look-up of a slice of at least
// kListIndexMinPairs pairs, once the slice is seen to be sorted (cmp_g
// order); an unsorted slice gets none and keeps the plain search. The
// store's checked writers keep an index in step; a slice changed behind
// their back is noticed by its count or its end keys and indexed anew, and
// every answer is checked at the sample bounds, so a stale index costs time,
// never a wrong result. One thread only, like the store itself.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/word_pair.h"

namespace wb {

inline constexpr long kListIndexMinPairs = 32768;
inline constexpr long kListIndexStep = 16;  // pairs between two samples

// The first eight bytes of a text folded to lower case (cp1251::to_lower),
// big-endian, zero after the text's end; a null text counts as empty. If
// cp1251::icmp(a, b) < 0 then folded_prefix(a) <= folded_prefix(b).
uint64_t folded_prefix(const char* text);

// The first sixteen folded bytes the same way: head bytes 0-7, tail 8-15.
struct FoldedPrefix {
  uint64_t head = 0;
  uint64_t tail = 0;
  friend auto operator<=>(const FoldedPrefix&, const FoldedPrefix&) = default;
};
FoldedPrefix folded_prefix16(const char* text);

// A filter of keys by their hashes folded to lower case (cp1251::to_lower,
// as cmp_g compares): may_hold false means no key equal to the text (cmp_g)
// was added. Five bits of one 64-bit word per key, about 12 bits a key: it
// answers in a few nanoseconds where a search reads pairs, and says "maybe"
// for about one absent key in a hundred. One thread at a time, asking too:
// the letter masks of runs_fit_mask are remembered (up to 640 KB).
class KeyFilter {
 public:
  explicit KeyFilter(size_t keys);
  void add(const char* key);
  bool may_hold(const char* key) const { return may_hold_hash(hash(key)); }
  size_t bytes() const {
    return (words_.capacity() + runs_.capacity() + letters_known_.capacity()) * sizeof(uint64_t) +
           letters_.capacity() * sizeof(uint32_t);
  }

  // For callers that ask many keys in a row: the key's hash, the word it
  // reads fetched ahead (a filter larger than the caches misses on nearly
  // every key, and misses fetched together overlap), then the answer.
  static uint64_t hash(const char* text);
  // hash() of `count` texts at once: each is `text` (len bytes, at < len)
  // with letters[i] at byte `at` (the text's own byte there does not count).
  static void hash_letters(const char* text, size_t len, size_t at, const char* letters, size_t count,
                           uint64_t* out);
  void prefetch(uint64_t h) const { __builtin_prefetch(&words_[slot(h)]); }
  bool may_hold_hash(uint64_t h) const {
    const uint64_t b = bits(h);
    return (words_[slot(h)] & b) == b;
  }

  // Every run of four bytes of the keys (folded, each key's start and end
  // marked) in a table of 2^20 bits (128 KB, it stays in the cache): a text
  // with a run no key has is no key. Asks only the runs that overlap bytes
  // [from, to) of the text, which is len bytes long: a caller that changed
  // one place of a word asks about that place.
  bool may_hold_runs(const char* text, size_t len, size_t from, size_t to) const;
  // For 32 texts at once: bit i set when the text with byte first + i at
  // byte `at` (which is not read) may be a key by all its runs.
  uint32_t runs_fit_mask(const char* text, size_t len, size_t at, uint8_t first) const {
    return fit_mask(text, len, at, first, true);
  }
  // The same asking only the runs with byte `at` in them, for a caller that
  // knows the others: those of a word it changed at one place are its own
  // (known_runs tells which of them the keys have).
  uint32_t letters_fit(const char* text, size_t len, size_t at, uint8_t first) const {
    return fit_mask(text, len, at, first, false);
  }
  // Bit j set when run j of the text (bytes j - 1 to j + 2, marked) is one
  // of the keys', for the runs j < 64.
  uint64_t known_runs(const char* text, size_t len) const;

 private:
  static constexpr int kRunBits = 20;
  uint32_t fit_mask(const char* text, size_t len, size_t at, uint8_t first, bool outside) const;
  static uint32_t run_bit(uint32_t run) { return (run * 0x9E3779B1u) >> (32 - kRunBits); }
  bool has_run(uint32_t run) const {
    const uint32_t b = run_bit(run);
    return (runs_[b >> 6] >> (b & 63)) & 1;
  }
  static uint64_t bits(uint64_t h) {
    return (1ULL << (h & 63)) | (1ULL << ((h >> 6) & 63)) | (1ULL << ((h >> 12) & 63)) |
           (1ULL << ((h >> 18) & 63)) | (1ULL << ((h >> 24) & 63));
  }
  // The hash's top half scaled to the size.
  size_t slot(uint64_t h) const { return size_t(((h >> 32) * uint64_t(words_.size())) >> 32); }
  // The letters а..я that make a run with the other three bytes of `base`
  // when put at byte `slot` of it, as has_run answers for each; remembered
  // per slot and three bytes of the marks and а..я, asked anew after an add.
  uint32_t letters_at(uint32_t base, unsigned slot) const;
  // The entry of letters_ for those, SIZE_MAX for bytes outside the marks
  // and а..я (not remembered); and that entry fetched ahead.
  static size_t letters_entry(uint32_t base, unsigned slot);
  void prefetch_letters(uint32_t base, unsigned slot) const;
  std::vector<uint64_t> words_;
  std::vector<uint64_t> runs_;
  mutable std::vector<uint32_t> letters_;        // made at the first use
  mutable std::vector<uint64_t> letters_known_;  // one bit per entry of letters_
};

struct ListIndex {
  const WordPair* first = nullptr;
  long count = 0;                    // pairs of the slice when last in step
  const char* first_key = nullptr;   // first[0].key then
  const char* last_key = nullptr;    // first[count - 1].key then
  bool sorted = false;               // false: no samples, plain search
  bool stale = false;                // rebuild at the next look-up
  long inserted = 0;                 // pairs inserted since the build
  uint64_t last_use = 0;
  // Sample j is the pair at place(j): j * kListIndexStep until an insert
  // moves the samples, then moved[j].
  // The second half of a sample's prefix and its key text side by side: a
  // search that reads one reads the other, in one cache line.
  struct Rest {
    uint64_t tail;
    const char* key;  // fetched ahead of a search
  };
  std::vector<uint64_t> head;        // folded_prefix16 of its key
  std::vector<Rest> rest;
  std::vector<uint32_t> moved;
  std::vector<uint64_t> top;         // head of every 16th sample
  std::vector<uint64_t> top2;        // every 8th of those
  std::shared_ptr<KeyFilter> filter;  // made at its first use (list_key_filter)

  long place(size_t j) const {
    return moved.empty() ? long(j) * kListIndexStep : long(moved[j]);
  }
  size_t bytes() const;
};

// The index of a slice in step with it, built or rebuilt when needed; null
// for a slice below kListIndexMinPairs or one that is not sorted.
ListIndex* list_index_for(const WordPair* first, long count);

// The first place in [lo, hi) whose key is not below `key` (cmp_g), hi when
// none, in a sorted slice; `at_hi` is cmp_g(key, first[hi]) when hi < the
// slice's end and known, else 1. Stores cmp_g(key, first[result]) in *cmp,
// or 1 when the result is hi and at_hi was 1. Uses the index between lo and
// hi; checks the answer at the sample bounds and bisects [lo, hi) in full
// when the index proves stale.
long indexed_lower_bound(ListIndex& index, const WordPair* first, long lo, long hi,
                         int at_hi, const char* key, int* cmp);

// The first place in [lo, hi) whose key is not below `key` (cmp_g) in a
// sorted slice, by plain bisection; *c_hi gets cmp_g(key, first[result]),
// or keeps its value when the result is hi.
long bisect_pairs(const WordPair* first, long lo, long hi, const char* key, int* c_hi);

// The key filter of an indexed slice, for callers that try many keys of
// which few are there (the suggestions): made at the first call for the
// slice (about 1.5 bytes a pair, 128 KB, and up to 640 KB of letter masks
// once asked) and kept in step by the writers' hooks; a caller may hold it
// over a batch of look-ups during which the slice does not change. Unlike the samples it cannot check itself: a slice whose keys
// change behind the writers with its count and end keys unchanged must be
// indexed anew (reset_list_indexes) before it is asked. Null for a slice
// without an index (small or unsorted): then every key may be there.
std::shared_ptr<const KeyFilter> list_key_filter(const WordPair* first, long count);

// The writers' hooks, called after a pair went into the slice: `count` is the
// new count. An index not in step with the old count is dropped.
void list_index_appended(const WordPair* first, long count);
void list_index_inserted(const WordPair* first, long count, long at);

// Drops every index and frees its memory.
void reset_list_indexes();

// For tests and benchmarks: indexes held, their bytes, builds so far.
size_t list_index_count();
size_t list_index_bytes();
long list_index_builds();

}  // namespace wb
