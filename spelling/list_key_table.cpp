/*
 * Builds an open-addressing hash table over a sorted slice of pairs and holds one such table per
 * slice for reuse. The constructor fills one slot for each run of equal keys; find probes from the
 * hash's home slot until a key matches or a free slot ends the search, and fetch_pair walks the
 * same path without comparing keys. list_key_table hands out the held table while the slice still
 * matches what it was built from. Tables point into the slice and own no pairs, so the slice must
 * outlive their use.
 */
#include "spelling/list_key_table.h"

#include <algorithm>
#include <bit>

#include "foundation/list_store_types.h"
#include "text/cp1251.h"

namespace wb {

namespace {

const char* text_or_empty(const char* key) { return key ? key : ""; }

// The end of the run of keys equal to first[t]'s (without regard to case).
long equal_run_end(const WordPair* first, long count, long t) {
  const char* key = text_or_empty(first[t].key);
  long u = t + 1;
  while (u < count && cp1251::icmp(key, text_or_empty(first[u].key)) == 0) ++u;
  return u;
}

}  // namespace

ListKeyTable::ListKeyTable(const WordPair* first, long count) : first_(first) {
  // Places are stored plus one, so the largest stored number is count itself: 867,000 pairs need
  // 20 bits and leave 12 for the tag.
  place_bits_ = unsigned(std::bit_width(uint64_t(std::max(count, 1L))));
  tag_bits_ = place_bits_ < 32 ? 32 - place_bits_ : 0;
  place_mask_ = place_bits_ >= 32 ? ~uint32_t(0) : (uint32_t(1) << place_bits_) - 1;
  // There are more slots than pairs (100 pairs get 160 slots, 5 get 16), so a free slot remains to
  // end a probe for an absent key.
  slots_.assign(std::max<size_t>(16, size_t(count) + size_t(count) * 3 / 5), 0);
  for (long t = 0, u; t < count; t = u) {
    u = equal_run_end(first, count, t);
    const char* key = text_or_empty(first[t].key);
    // Of a run the pair the search stops at, which need not be its first.
    const long at = u - t == 1 ? t : long(find_pair(first, count, key) - first);
    const uint64_t h = KeyFilter::hash(key);
    size_t s = home(h);
    while (slots_[s])
      if (++s == slots_.size()) s = 0;
    slots_[s] = tag(h) | uint32_t(at + 1);
  }
}

const WordPair* ListKeyTable::find(const char* key, uint64_t hash) const {
  if (!key) return nullptr;
  const uint32_t want = tag(hash), tags = ~place_mask_;
  for (size_t s = home(hash);;) {
    const uint32_t v = slots_[s];
    if (!v) return nullptr;
    if ((v & tags) == want) {
      const WordPair* p = first_ + ((v & place_mask_) - 1);
      if (cp1251::icmp(key, text_or_empty(p->key)) == 0) return p;
    }
    if (++s == slots_.size()) s = 0;
  }
}

// A fitting tag may belong to another key, so the pair is only a hint for prefetching; find must
// still compare the key.
const WordPair* ListKeyTable::fetch_pair(uint64_t hash) const {
  const uint32_t want = tag(hash), tags = ~place_mask_;
  for (size_t s = home(hash);;) {
    const uint32_t v = slots_[s];
    if (!v) return nullptr;
    if ((v & tags) == want) {
      const WordPair* p = first_ + ((v & place_mask_) - 1);
      __builtin_prefetch(p);
      return p;
    }
    if (++s == slots_.size()) s = 0;
  }
}

namespace {

// A slice's table and what it was built from; the filter is held so that
// its address names it alone.
struct HeldTable {
  const WordPair* first = nullptr;
  long count = 0;
  const char* first_key = nullptr;
  const char* last_key = nullptr;
  std::shared_ptr<const KeyFilter> filter;
  std::shared_ptr<const ListKeyTable> table;
};

struct KeyTables {
  std::vector<HeldTable> held;
  long built = 0;
};

KeyTables& key_tables() {
  static KeyTables t;
  return t;
}

// The end keys are compared as pointers, not as text. count must be above zero, because the last
// pair is read.
bool in_step(const HeldTable& h, const WordPair* first, long count, const KeyFilter* filter) {
  return h.count == count && h.first_key == first[0].key && h.last_key == first[count - 1].key &&
         h.filter.get() == filter;
}

}  // namespace

std::shared_ptr<const ListKeyTable> list_key_table(const WordPair* first, long count,
                                                   const std::shared_ptr<const KeyFilter>& filter) {
  if (!filter || !first || count <= 0) return nullptr;
  KeyTables& t = key_tables();
  // A slice is known by the address of its first pair, so a changed slice replaces its own entry
  // instead of adding another.
  auto mine = std::find_if(t.held.begin(), t.held.end(), [&](const HeldTable& h) { return h.first == first; });
  if (mine != t.held.end() && in_step(*mine, first, count, filter.get())) return mine->table;
  if (mine == t.held.end()) mine = t.held.insert(t.held.end(), HeldTable{});
  mine->table.reset();  // the old one's memory first
  mine->table = std::make_shared<ListKeyTable>(first, count);
  *mine = {first, count, first[0].key, first[count - 1].key, filter, mine->table};
  ++t.built;
  return mine->table;
}

void reset_list_key_tables() { key_tables().held.clear(); }
long list_key_tables_built() { return key_tables().built; }

}  // namespace wb
