// The pair of a large sorted list slice for each key without regard to case
// (cmp_g), one probe of an open-addressing table away instead of a search
// of the slice: the suggestions ask it for every candidate their key
// filter lets through.
//
// A slot is four bytes: the pair's place + 1 in the low bits and, in the
// bits the place leaves free, a tag of the key's hash that turns most other
// slots away without reading their keys. About 1.6 slots a pair (6.4 bytes
// a pair; 5.5 MB for an 867,000-word list). The hash is the key filter's
// (KeyFilter::hash), which the callers have already made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/list_index.h"
#include "foundation/word_pair.h"

namespace wb {

class ListKeyTable {
 public:
  // Over a slice sorted in cmp_g order. Of keys equal without regard to
  // case it keeps the pair find_pair gives.
  ListKeyTable(const WordPair* first, long count);

  // The pair find_pair(first, count, key) gives; `hash` is
  // KeyFilter::hash(key).
  const WordPair* find(const char* key, uint64_t hash) const;
  void prefetch(uint64_t hash) const { __builtin_prefetch(&slots_[home(hash)]); }
  // The pair of the first slot whose tag fits the hash (null when a free
  // slot comes first), fetched ahead: a caller with several keys to ask
  // fetches their pairs, then their keys' texts, before the first find.
  const WordPair* fetch_pair(uint64_t hash) const;
  size_t bytes() const { return slots_.capacity() * sizeof(uint32_t); }

 private:
  size_t home(uint64_t hash) const { return size_t(((hash >> 32) * uint64_t(slots_.size())) >> 32); }
  uint32_t tag(uint64_t hash) const { return tag_bits_ ? uint32_t(hash >> 8) << place_bits_ : 0; }
  const WordPair* first_;
  std::vector<uint32_t> slots_;  // 0 is free
  unsigned place_bits_ = 0;
  unsigned tag_bits_ = 0;
  uint32_t place_mask_ = 0;
};

// The table of a slice that has a key filter (list_key_filter gave
// `filter`): made at the first call and kept while the slice keeps its
// place, count, end keys and filter (a slice changed through the store's
// writers gets a new table at the next call). Null without a filter.
std::shared_ptr<const ListKeyTable> list_key_table(const WordPair* first, long count,
                                                   const std::shared_ptr<const KeyFilter>& filter);

// Drops every table held; list_key_tables_built counts the builds so far.
void reset_list_key_tables();
long list_key_tables_built();

}  // namespace wb
