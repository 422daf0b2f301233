// A side index over a large sorted slice of word pairs: the case-folded first
// sixteen bytes of every 16th key with its place and text. A look-up bisects these
// integers (they fit the CPU cache) and then reads only the few pairs
// between two samples, instead of bisecting the whole slice pair by pair.
//
// An index is built on the first look-up of a slice of at least
// kListIndexMinPairs pairs, once the slice is seen to be sorted (cmp_g
// order); an unsorted slice gets none and keeps the plain search. A slice
// as a store's image made it (set_list_sorted_source) takes its samples
// only when a search needs them, not for its filter and places; where
// the image's places are read first, find_pair answers through them
// alone (list_imaged_places). The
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

#include "foundation/key_filter.h"
#include "foundation/word_pair.h"
#include "platform/large_memory.h"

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

// Each distinct key's place in a sorted slice by its filter hash
// (KeyFilter::hash), for a slice under kHashedPlacesMax pairs: made with
// three slots for each two keys, and made anew when inserts fill four in
// five (hashed_places_room); probed in turn from the hash's own, the
// hash's bits 16 to 47 scaled to the slots. A slot holds the place of the
// first key of its equal run plus one (0: empty), a bit set when more keys
// equal it, and seven bits of the hash.
struct HashedPlaces {
  platform::LargeArray<uint32_t> slots;  // in huge pages where the system has them
  size_t filled = 0;
  size_t moves = 0;  // inserts that moved places since they were made
  size_t home(uint64_t hash) const {
    return size_t((uint64_t(uint32_t(hash >> 16)) * uint64_t(slots.size())) >> 32);
  }
  // For callers that ask many keys: the slot a look-up reads first.
  void prefetch(uint64_t hash) const { platform::fetch_ahead(&slots[home(hash)]); }
};

struct ListIndex {
  const WordPair* first = nullptr;
  long count = 0;                    // pairs of the slice when last in step
  const char* first_key = nullptr;   // first[0].key then
  const char* last_key = nullptr;    // first[count - 1].key then
  bool sorted = false;               // false: no samples, plain search
  bool sampled = false;              // the samples below taken
  bool imaged = false;               // as its image made it, no writer since
  bool places_first = false;         // imaged, its places read first
  bool stale = false;                // rebuild at the next look-up
  long inserted = 0;                 // pairs inserted since the build
  uint64_t last_use = 0;
  size_t last_gap = 0;               // samples below the last key looked up
  size_t last_top = 0;               // entries of `top` below its head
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
  std::shared_ptr<HashedPlaces> places;  // made with the filter

  long place(size_t j) const {
    return moved.empty() ? long(j) * kListIndexStep : long(moved[j]);
  }
  size_t bytes() const;
};

// The index of a slice in step with it, built or rebuilt when needed (its
// samples taken); null for a slice below kListIndexMinPairs or one that is
// not sorted.
ListIndex* list_index_for(const WordPair* first, long count);

// The first place in [lo, hi) whose key is not below `key` (cmp_g), hi when
// none, in a sorted slice; `at_hi` is cmp_g(key, first[hi]) when hi < the
// slice's end and known, else 1. Stores cmp_g(key, first[result]) in *cmp,
// or 1 when the result is hi and at_hi was 1. Uses the index between lo and
// hi; checks the answer at the sample bounds and bisects [lo, hi) in full
// when the index proves stale. *next_above (when given) is true when the
// pair after the result was compared on the way and is above the key.
long indexed_lower_bound(ListIndex& index, const WordPair* first, long lo, long hi,
                         int at_hi, const char* key, int* cmp, bool* next_above = nullptr);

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

// The slots places are made with for `keys` distinct keys, and whether
// `slots` slots have room for `filled` keys.
size_t hashed_places_slots(size_t keys);
bool hashed_places_room(size_t filled, size_t slots);

// Slices of this many pairs or more get no places (HashedPlaces).
inline constexpr long kHashedPlacesMax = (long(1) << 24) - 1;

// The places of an indexed slice, made with its key filter (and kept in
// step with it) and held the same way; null for a slice without an index
// or with too many pairs. An insert moves every place after it: after
// kPlacesMovesBeforeRemake of them the places are dropped and made anew
// at the next call, so that many inserts in a row cost one making.
inline constexpr size_t kPlacesMovesBeforeRemake = 64;
std::shared_ptr<const HashedPlaces> list_hashed_places(const WordPair* first, long count);

// The places of a slice while it is exactly as a store's image made it and
// its places there are read first (the places-first source vouched for it
// and no writer changed it since), as the places source gave them, without
// samples; null for any other slice and where the source gave none. Valid
// until the slice changes or another slice is indexed.
const HashedPlaces* list_imaged_places(const WordPair* first, long count);

// The place of the first key equal to `key` (cmp_g) in the slice whose
// places these are, by the key's filter hash; -1 when there is none. *run
// is true when more keys equal it.
long hashed_place(const HashedPlaces& places, const WordPair* first, const char* key, uint64_t hash, bool* run);
// For a caller about to ask many keys, a stage at a time: what a look-up
// by the key's hash reads after its home slot fetched when the slot names
// a key of that hash mark (stage 0: the pair; stage 1: the pair's key
// text). Reads the slot, and at stage 1 the pair: fetch them first.
void prefetch_hashed_pair(const HashedPlaces& places, const WordPair* first, uint64_t hash, int stage);

// A source of ready filters and places (a store's image), asked before a
// filter and its places are made for a slice: true when it filled both for
// exactly this slice as it is now. Null: none.
using ListPlacesSource = bool (*)(const WordPair* first, long count, std::shared_ptr<KeyFilter>& filter,
                                  std::shared_ptr<HashedPlaces>& places);
void set_list_places_source(ListPlacesSource source);
// A source that knows a slice to be sorted as it is now (a store's image
// made from it then): true lets a build take its samples without checking
// the order pair by pair. Null: every build checks.
using ListSortedSource = bool (*)(const WordPair* first, long count);
void set_list_sorted_source(ListSortedSource source);
// A source that knows a slice to be as a store's image made it, and its
// places there to be read by every run anyway (so that answering through
// them costs no memory the samples would not): find_pair answers over it
// through its places (list_imaged_places). Null: none.
using ListPlacesFirstSource = bool (*)(const WordPair* first, long count);
void set_list_places_first_source(ListPlacesFirstSource source);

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
