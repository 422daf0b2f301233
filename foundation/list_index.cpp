#include "foundation/list_index.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

#include "foundation/list_compare.h"
#include "text/cp1251.h"

namespace wb {

namespace {

// Slices indexed at a time; the least recently used one makes room.
constexpr size_t kMaxIndexes = 8;
// An index is rebuilt once inserts have added this share of its pairs
// (the gaps between samples grow with every insert).
constexpr long kInsertShareForRebuild = 8;  // 1/8
constexpr size_t kTopStep = 16;   // samples between two entries of `top`
constexpr size_t kTop2Step = 8;   // entries of `top` between two of `top2`
constexpr uintptr_t kLine = 64;
constexpr uintptr_t kTextAhead = 1024;  // most text fetched ahead of a search

constexpr int kUnknown = 2;  // not a cmp_g result

std::vector<std::unique_ptr<ListIndex>> g_indexes;
ListIndex* g_last = nullptr;  // the one asked last: most look-ups ask it again
uint64_t g_tick = 0;
long g_builds = 0;
ListSortedSource g_sorted_source = nullptr;
ListPlacesFirstSource g_places_first_source = nullptr;

ListIndex* find_index(const WordPair* first) {
  if (g_last && g_last->first == first) return g_last;
  for (auto& ix : g_indexes)
    if (ix->first == first) return ix.get();
  return nullptr;
}

void drop_index(const ListIndex* ix) {
  if (g_last == ix) g_last = nullptr;
  std::erase_if(g_indexes, [ix](const std::unique_ptr<ListIndex>& p) { return p.get() == ix; });
}

template <class T>
void release(std::vector<T>& v) {
  std::vector<T>().swap(v);
}

void release_samples(ListIndex& ix) {
  release(ix.head);
  release(ix.rest);
  release(ix.moved);
  release(ix.top);
  release(ix.top2);
  ix.filter.reset();
  ix.places.reset();
}

void add_sample(ListIndex& ix, const char* key, long place) {
  const FoldedPrefix p = folded_prefix16(key);
  if (ix.head.size() % kTopStep == 0) {
    if (ix.top.size() % kTop2Step == 0) ix.top2.push_back(p.head);
    ix.top.push_back(p.head);
  }
  if (!ix.moved.empty()) ix.moved.push_back(uint32_t(place));
  ix.head.push_back(p.head);
  ix.rest.push_back({p.tail, key});
}

// The entry taken anew for the slice: no samples yet, no filter or places;
// its order known when a source vouches for it (as imaged), else unknown
// until the samples are taken.
void start(ListIndex& ix, const WordPair* first, long n) {
  ix.first = first;
  ix.count = n;
  ix.first_key = first[0].key;
  ix.last_key = first[n - 1].key;
  ix.stale = false;
  ix.inserted = 0;
  release_samples(ix);
  ix.sampled = false;
  ix.imaged = g_sorted_source && g_sorted_source(first, n);
  ix.places_first = ix.imaged && g_places_first_source && g_places_first_source(first, n);
  ix.sorted = ix.imaged;
}

// One pass: checks the order (unless the slice is as imaged) and takes
// every kListIndexStep-th key. An entry found unsorted loses its filter
// and places too.
void take_samples(ListIndex& ix, const WordPair* first, long n) {
  ++g_builds;
  ix.inserted = 0;
  ix.sampled = true;
  ix.sorted = true;
  release(ix.head);
  release(ix.rest);
  release(ix.moved);
  release(ix.top);
  release(ix.top2);
  const size_t samples = size_t(n / kListIndexStep + 1);
  ix.head.reserve(samples);
  ix.rest.reserve(samples);
  ix.top.reserve(samples / kTopStep + 1);
  ix.top2.reserve(samples / kTopStep / kTop2Step + 1);
  if (ix.imaged) {
    for (long i = 0; i < n; i += kListIndexStep) add_sample(ix, first[i].key, i);
    return;
  }
  for (long i = 0; i < n; ++i) {
    if (i > 0 && cmp_g(first[i - 1].key, first[i]) > 0) {
      ix.sorted = false;
      release_samples(ix);
      return;
    }
    if (i % kListIndexStep == 0) add_sample(ix, first[i].key, i);
  }
}

bool in_step(const ListIndex& ix, const WordPair* first, long n) {
  return !ix.stale && ix.count == n && ix.first_key == first[0].key &&
         ix.last_key == first[n - 1].key;
}

// Entries of a[0, n) below x (a rising), n < 2 * top, top a power of two:
// one step per bit of the count.
size_t count_below(const uint64_t* a, size_t n, size_t top, uint64_t x) {
  size_t i = 0;
  for (size_t step = top; step; step >>= 1) {
    const size_t k = i + step;
    if (k <= n) i = a[k - 1] < x ? k : i;
  }
  return i;
}

// The same over the tails of a run of samples with equal heads.
size_t rest_lower_bound(const ListIndex::Rest* a, size_t n, uint64_t x) {
  if (n == 0) return 0;
  const ListIndex::Rest* base = a;
  while (n > 1) {
    size_t half = n / 2;
    base += half * size_t(base[half - 1].tail < x);
    n -= half;
  }
  return size_t(base - a) + (base->tail < x);
}

// Entries of `fine` below x, knowing that `t` entries of `coarse` (every
// step-th of fine) are: fine[(t - 1) * step] is below x, fine[t * step] is
// not, so only the block between is searched.
size_t refine(const std::vector<uint64_t>& fine, size_t step, size_t t, uint64_t x) {
  if (t == 0) return 0;
  const size_t a = (t - 1) * step + 1;
  const size_t to = std::min(t * step, fine.size());
  return a + count_below(fine.data() + a, to - a, step / 2, x);
}

// Samples whose head is below x: a bisection of the small top level (it
// stays in the cache), then one block of each level below. The block of
// `top` the last look-up ended in is tried first.
size_t head_lower_bound(ListIndex& ix, uint64_t x) {
  const std::vector<uint64_t>& top = ix.top;
  size_t t = ix.last_top;
  if (t > top.size() || (t > 0 && top[t - 1] >= x) || (t < top.size() && top[t] < x)) {
    const size_t n = ix.top2.size();
    t = n == 0 ? 0 : count_below(ix.top2.data(), n, std::bit_floor(n), x);
    t = refine(top, kTop2Step, t, x);
    ix.last_top = t;
  }
  return refine(ix.head, kTopStep, t, x);
}

FoldedPrefix sample_prefix(const ListIndex& ix, size_t j) { return {ix.head[j], ix.rest[j].tail}; }

// Whether the samples below a prefix are the `at` first ones and no sample
// equals it (the samples rise, even in a stale index).
bool between_samples(const ListIndex& ix, size_t at, const FoldedPrefix& p) {
  const size_t samples = ix.head.size();
  return at <= samples && (at == 0 || sample_prefix(ix, at - 1) < p) &&
         (at == samples || p < sample_prefix(ix, at));
}

// Samples below the key's prefix (*a), then those not above it (*b): the
// pair after the last lower sample up to the first higher sample bound the
// answer. The gap of the last look-up is tried first (one word's
// candidates are neighbours), then the heads, then the tails among equal
// heads.
void sample_bounds(ListIndex& ix, const FoldedPrefix& kp, size_t* a_out, size_t* b_out) {
  if (between_samples(ix, ix.last_gap, kp)) {
    *a_out = *b_out = ix.last_gap;
    return;
  }
  const size_t samples = ix.head.size();
  size_t a = head_lower_bound(ix, kp.head);
  size_t b = a;
  while (b < samples && ix.head[b] == kp.head) ++b;
  if (b > a) {
    a += rest_lower_bound(ix.rest.data() + a, b - a, kp.tail);
    b = a;
    while (b < samples && ix.head[b] == kp.head && ix.rest[b].tail == kp.tail) ++b;
  }
  if (a == b) ix.last_gap = a;
  *a_out = a;
  *b_out = b;
}

// Asks the cache for [from, to) ahead of use (a prefetch never faults).
void prefetch(uintptr_t from, uintptr_t to) {
  for (uintptr_t p = from & ~(kLine - 1); p < to; p += kLine)
    platform::fetch_ahead(reinterpret_cast<const void*>(p));
}

// cmp_g for a key that is never null, without the calls around it.
int cmp_pair(const char* key, const WordPair& pair) {
  const char* k = pair.key;
  return cp1251::icmp(key, k ? k : "");
}

// bisect_pairs that also tells whether the pair after the result was
// compared and found above the key.
long bisect_window(const WordPair* first, long lo, long hi, const char* key, int* c_hi,
                   bool* next_above) {
  long above = -1;  // the last place found above the key
  while (lo < hi) {
    const long mid = lo + (hi - lo) / 2;
    const int c = cmp_pair(key, first[mid]);
    if (c > 0) {
      lo = mid + 1;
    } else {
      hi = mid;
      *c_hi = c;
      if (c < 0) above = mid;
    }
  }
  *next_above = above == lo + 1;
  return lo;
}

}  // namespace

long bisect_pairs(const WordPair* first, long lo, long hi, const char* key, int* c_hi) {
  while (lo < hi) {
    long mid = lo + (hi - lo) / 2;
    int c = cmp_g(key, first[mid]);
    if (c > 0) {
      lo = mid + 1;
    } else {
      hi = mid;
      *c_hi = c;
    }
  }
  return lo;
}

uint64_t folded_prefix(const char* text) { return folded_prefix16(text).head; }

namespace {

// Up to eight bytes of text folded, big-endian, zero after its end; *len
// gets the bytes taken (fewer than eight: the text ended).
uint64_t folded_word(const char* text, int* len) {
  uint64_t w = 0;
  int i = 0;
  for (; i < 8 && text[i]; ++i) w = (w << 8) | uint8_t(cp1251::to_lower(text[i]));
  *len = i;
  return i == 0 ? 0 : w << (8 * (8 - i));
}

}  // namespace

FoldedPrefix folded_prefix16(const char* text) {
  if (!text) return {};
  int len = 0;
  const uint64_t head = folded_word(text, &len);
  if (len < 8) return {head, 0};
  return {head, folded_word(text + 8, &len)};
}

size_t ListIndex::bytes() const {
  return sizeof(ListIndex) +
         (head.capacity() + top.capacity() + top2.capacity()) * sizeof(uint64_t) +
         (filter ? filter->bytes() : 0) + rest.capacity() * sizeof(ListIndex::Rest) +
         (moved.capacity() + (places ? places->slots.size() : 0)) * sizeof(uint32_t);
}

namespace {

// The entry of a slice in step with it, made or made anew when needed,
// with its samples taken when `samples` or when no source vouches for its
// order; null for a slice below kListIndexMinPairs or one that is not
// sorted.
ListIndex* entry_for(const WordPair* first, long count, bool samples) {
  if (!first || count < kListIndexMinPairs || count > long(std::numeric_limits<uint32_t>::max()))
    return nullptr;
  ListIndex* ix = find_index(first);
  bool fresh = false;
  if (!ix) {
    if (g_indexes.size() >= kMaxIndexes) {
      auto oldest = std::min_element(
          g_indexes.begin(), g_indexes.end(),
          [](const auto& a, const auto& b) { return a->last_use < b->last_use; });
      drop_index(oldest->get());
    }
    g_indexes.push_back(std::make_unique<ListIndex>());
    ix = g_indexes.back().get();
    fresh = true;
  }
  if (fresh || !in_step(*ix, first, count)) {
    start(*ix, first, count);
    // Its order unknown: told by the samples' pass.
    if (!ix->imaged) take_samples(*ix, first, count);
  }
  if (samples && ix->sorted && !ix->sampled) take_samples(*ix, first, count);
  ix->last_use = ++g_tick;
  g_last = ix;
  return ix->sorted ? ix : nullptr;
}

}  // namespace

ListIndex* list_index_for(const WordPair* first, long count) { return entry_for(first, count, true); }

long indexed_lower_bound(ListIndex& index, const WordPair* first, long lo, long hi, int at_hi,
                         const char* key, int* cmp, bool* next_above) {
  const long L = lo, H = hi;
  const size_t samples = index.head.size();
  const FoldedPrefix kp = folded_prefix16(key);
  size_t a = 0, b = 0;
  sample_bounds(index, kp, &a, &b);
  const long from = a > 0 ? index.place(a - 1) + 1 : 0;
  const long to = b < samples ? index.place(b) : index.count;
  lo = std::clamp(from, L, H);
  hi = std::clamp(to, lo, H);
  if (hi - lo <= 2 * kListIndexStep && hi > lo) {
    // The pairs of the range and, as a list's keys lie in order in its
    // text, the texts between the two bounding samples, all at once.
    prefetch(reinterpret_cast<uintptr_t>(first + lo), reinterpret_cast<uintptr_t>(first + hi));
    const auto t0 = reinterpret_cast<uintptr_t>(index.rest[a > 0 ? a - 1 : 0].key);
    const auto t1 = b < samples ? reinterpret_cast<uintptr_t>(index.rest[b].key) : t0 + kLine;
    if (t0 && t0 < t1) prefetch(t0, std::min(t1, t0 + kTextAhead));
  }

  int c_hi = hi == H ? at_hi : kUnknown;
  bool above = false;
  long p = bisect_window(first, lo, hi, key, &c_hi, &above);
  bool ok = true;
  if (p == lo && lo > L) ok = cmp_pair(key, first[lo - 1]) > 0;
  if (ok && c_hi == kUnknown) {
    c_hi = cmp_pair(key, first[p]);  // p == hi < H
    ok = c_hi <= 0;
  }
  if (!ok) {
    // The slice changed behind the writers: answer without the index.
    index.stale = true;
    c_hi = at_hi;
    above = false;
    p = bisect_pairs(first, L, H, key, &c_hi);
  }
  if (next_above) *next_above = above;
  *cmp = c_hi;
  return p;
}

namespace {

// A slot of the places: the place plus one in the low bits, then the run
// bit, then seven bits of the hash.
constexpr uint32_t kPlaceBits = 24;
constexpr uint32_t kPlaceMask = (uint32_t(1) << kPlaceBits) - 1;
constexpr uint32_t kEqualRunBit = uint32_t(1) << kPlaceBits;
static_assert(kHashedPlacesMax == long(kPlaceMask));

uint32_t hash_mark(uint64_t hash) { return uint32_t(hash >> 57) << (kPlaceBits + 1); }

// The slot of the key's equal run, or the empty slot where it goes.
size_t slot_of(const HashedPlaces& p, const WordPair* first, const char* key, uint64_t hash) {
  const uint32_t mark = hash_mark(hash);
  const size_t n = p.slots.size();
  for (size_t i = p.home(hash);; i = i + 1 == n ? 0 : i + 1) {
    const uint32_t s = p.slots[i];
    if (s == 0) return i;
    if ((s & ~(kPlaceMask | kEqualRunBit)) == mark && cmp_pair(key, first[(s & kPlaceMask) - 1]) == 0) return i;
  }
}

// Puts the key at `place` into the places: a new slot, or the slot of
// the keys equal to it, whose first it may now be. False when the places
// are too full.
bool place_key(HashedPlaces& p, const WordPair* first, long place) {
  if (!hashed_places_room(p.filled + 1, p.slots.size())) return false;
  const char* key = first[place].key;
  const uint64_t hash = KeyFilter::hash(key);
  uint32_t& s = p.slots[slot_of(p, first, key ? key : "", hash)];
  if (s == 0) {
    s = hash_mark(hash) | uint32_t(place + 1);
    ++p.filled;
  } else {
    const long was = long(s & kPlaceMask) - 1;
    s = (s & ~kPlaceMask) | kEqualRunBit | uint32_t(std::min(was, place) + 1);
  }
  return true;
}

ListPlacesSource g_places_source = nullptr;

// The places of a sorted slice (none for too many pairs), and its filter
// when `filter`, in one pass.
void make_places(ListIndex& ix, const WordPair* first, long count, bool filter) {
  if (filter && g_places_source && g_places_source(first, count, ix.filter, ix.places)) return;
  if (filter) {
    // Room for the holes' letters а..я alone: keys of other bytes (a
    // Latin list's) need next to none.
    size_t letters = 0;
    for (long i = 0; i < count; ++i) letters += KeyFilter::letter_holes_of(first[i].key);
    ix.filter = std::make_shared<KeyFilter>(size_t(count), letters, true);
  }
  ix.places.reset();
  std::shared_ptr<HashedPlaces> places;
  if (count < kHashedPlacesMax) {
    places = std::make_shared<HashedPlaces>();
    // A random probe per look-up: in huge pages it seldom misses the TLB.
    places->slots = platform::LargeArray<uint32_t>::zeroed(hashed_places_slots(size_t(count)));
    if (places->slots.empty()) places.reset();  // no memory: the sorted search serves
  }
  if (!filter && !places) return;
  // The writes land all over the tables: the hashes are taken a few keys
  // ahead and the places' slots fetched meanwhile (the filter's adder
  // fetches its own).
  constexpr long kAhead = 16;
  uint64_t ahead[kAhead];
  const auto fetch = [&](long i) {
    const uint64_t h = ahead[i % kAhead] = KeyFilter::hash(first[i].key);
    if (places) places->prefetch(h);
  };
  std::optional<KeyFilter::Adder> adder;
  if (filter) adder.emplace(*ix.filter);
  for (long i = 0; i < std::min(count, kAhead); ++i) fetch(i);
  size_t run_slot = 0;  // the slot of the last key's run
  for (long i = 0; i < count; ++i) {
    const char* key = first[i].key;
    const uint64_t hash = ahead[i % kAhead];
    if (i + kAhead < count) fetch(i + kAhead);
    if (adder) adder->add(key, hash);
    if (!places) continue;
    // Equal keys are neighbours.
    if (i > 0 && cmp_g(key, first[i - 1]) == 0) {
      places->slots[run_slot] |= kEqualRunBit;
      continue;
    }
    run_slot = slot_of(*places, first, key ? key : "", hash);
    places->slots[run_slot] = hash_mark(hash) | uint32_t(i + 1);
    ++places->filled;
  }
  ix.places = std::move(places);
}

// After a pair went in at `at`: the places from there moved up one, and
// the new key. Places too full are made anew, for the keys there are now.
void place_inserted(ListIndex& ix, const WordPair* first, long count, long at) {
  if (!ix.places) return;
  HashedPlaces& p = *ix.places;
  if (at < count - 1) {
    if (++p.moves > kPlacesMovesBeforeRemake) {
      ix.places.reset();  // made anew when next asked for
      return;
    }
    for (uint32_t& s : p.slots)
      if (s != 0 && long(s & kPlaceMask) - 1 >= at) ++s;
  }
  if (count >= kHashedPlacesMax || !place_key(p, first, at)) make_places(ix, first, count, false);
}

}  // namespace

size_t hashed_places_slots(size_t keys) { return keys + keys / 2 + 16; }
bool hashed_places_room(size_t filled, size_t slots) { return 5 * filled <= 4 * slots; }

long hashed_place(const HashedPlaces& places, const WordPair* first, const char* key, uint64_t hash, bool* run) {
  const uint32_t s = places.slots[slot_of(places, first, key, hash)];
  if (s == 0) return -1;
  *run = (s & kEqualRunBit) != 0;
  return long(s & kPlaceMask) - 1;
}

void prefetch_hashed_pair(const HashedPlaces& places, const WordPair* first, uint64_t hash, int stage) {
  const uint32_t s = places.slots[places.home(hash)];
  if (s == 0 || (s & ~(kPlaceMask | kEqualRunBit)) != hash_mark(hash)) return;
  const WordPair* pair = first + (s & kPlaceMask) - 1;
  if (stage == 0) platform::fetch_ahead(pair);
  else if (const char* key = pair->key) platform::fetch_ahead(key);
}

void set_list_places_source(ListPlacesSource source) { g_places_source = source; }
void set_list_sorted_source(ListSortedSource source) { g_sorted_source = source; }
void set_list_places_first_source(ListPlacesFirstSource source) { g_places_first_source = source; }

namespace {

// The entry of an indexed slice with its filter and places made (the
// places null for too many pairs); its samples only when taken before.
ListIndex* entry_with_places(const WordPair* first, long count) {
  ListIndex* ix = entry_for(first, count, false);
  if (!ix) return nullptr;
  if (!ix->filter) make_places(*ix, first, count, true);
  else if (!ix->places && count < kHashedPlacesMax) make_places(*ix, first, count, false);
  return ix;
}

}  // namespace

std::shared_ptr<const KeyFilter> list_key_filter(const WordPair* first, long count) {
  ListIndex* ix = entry_with_places(first, count);
  return ix ? ix->filter : nullptr;
}

std::shared_ptr<const HashedPlaces> list_hashed_places(const WordPair* first, long count) {
  ListIndex* ix = entry_with_places(first, count);
  return ix ? ix->places : nullptr;
}

const HashedPlaces* list_imaged_places(const WordPair* first, long count) {
  if (!first || count < kListIndexMinPairs || count >= kHashedPlacesMax) return nullptr;
  ListIndex* ix = find_index(first);
  if (!ix || !in_step(*ix, first, count)) {
    if (!g_places_first_source || !g_places_first_source(first, count)) return nullptr;
    ix = entry_for(first, count, false);
    // Taken from the source, never made for this: where it fails, the
    // samples serve.
    if (ix && !ix->filter && g_places_source) g_places_source(first, count, ix->filter, ix->places);
  }
  if (!ix || !ix->imaged || !ix->places_first || !ix->places) return nullptr;
  ix->last_use = ++g_tick;
  g_last = ix;
  return ix->places.get();
}

void list_index_appended(const WordPair* first, long count) {
  ListIndex* ix = first ? find_index(first) : nullptr;
  if (!ix) return;
  if (count < 2 || ix->count != count - 1 || ix->first_key != first[0].key ||
      ix->last_key != first[count - 2].key) {
    drop_index(ix);
    return;
  }
  ix->imaged = ix->places_first = false;
  if (ix->sorted) {
    if (cmp_g(first[count - 1].key, first[count - 2]) < 0) {
      ix->sorted = false;
      release_samples(*ix);
    } else if (ix->sampled && (ix->head.empty() || count - 1 - ix->place(ix->head.size() - 1) >= kListIndexStep)) {
      add_sample(*ix, first[count - 1].key, count - 1);
    }
    if (ix->filter) {
      ix->filter->add(first[count - 1].key);
      place_inserted(*ix, first, count, count - 1);
    }
  }
  ix->count = count;
  ix->last_key = first[count - 1].key;
}

void list_index_inserted(const WordPair* first, long count, long at) {
  ListIndex* ix = first ? find_index(first) : nullptr;
  if (!ix) return;
  if (count < 2 || at < 0 || at >= count || ix->count != count - 1 ||
      ix->first_key != first[at == 0 ? 1 : 0].key ||
      ix->last_key != first[at == count - 1 ? count - 2 : count - 1].key) {
    drop_index(ix);
    return;
  }
  ix->imaged = ix->places_first = false;
  if (ix->sorted) {
    if (ix->sampled) {
      if (ix->moved.empty()) {
        ix->moved.resize(ix->head.size());
        for (size_t j = 0; j < ix->moved.size(); ++j) ix->moved[j] = uint32_t(j * kListIndexStep);
      }
      auto from = std::lower_bound(ix->moved.begin(), ix->moved.end(), uint32_t(at));
      for (auto it = from; it != ix->moved.end(); ++it) ++*it;
      if (++ix->inserted > count / kInsertShareForRebuild) ix->stale = true;
    }
    if (ix->filter) {
      ix->filter->add(first[at].key);
      place_inserted(*ix, first, count, at);
    }
  }
  ix->count = count;
  ix->first_key = first[0].key;
  ix->last_key = first[count - 1].key;
}

void reset_list_indexes() {
  std::vector<std::unique_ptr<ListIndex>>().swap(g_indexes);
  g_last = nullptr;
  g_tick = 0;
}

size_t list_index_count() { return g_indexes.size(); }

size_t list_index_bytes() {
  size_t n = 0;
  for (const auto& ix : g_indexes) n += ix->bytes();
  return n;
}

long list_index_builds() { return g_builds; }

}  // namespace wb
