#include "foundation/list_index.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <cstdint>
#include <limits>
#include <memory>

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
uint64_t g_tick = 0;
long g_builds = 0;

ListIndex* find_index(const WordPair* first) {
  for (auto& ix : g_indexes)
    if (ix->first == first) return ix.get();
  return nullptr;
}

void drop_index(const ListIndex* ix) {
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

// One pass: checks the order and takes every kListIndexStep-th key.
void build(ListIndex& ix, const WordPair* first, long n) {
  ++g_builds;
  ix.first = first;
  ix.count = n;
  ix.first_key = first[0].key;
  ix.last_key = first[n - 1].key;
  ix.stale = false;
  ix.inserted = 0;
  ix.sorted = true;
  release_samples(ix);
  const size_t samples = size_t(n / kListIndexStep + 1);
  ix.head.reserve(samples);
  ix.rest.reserve(samples);
  ix.top.reserve(samples / kTopStep + 1);
  ix.top2.reserve(samples / kTopStep / kTop2Step + 1);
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

// Branch-free bound over rising integers.
size_t prefix_lower_bound(const uint64_t* a, size_t n, uint64_t x) {
  if (n == 0) return 0;
  const uint64_t* base = a;
  while (n > 1) {
    size_t half = n / 2;
    base += half * size_t(base[half - 1] < x);
    n -= half;
  }
  return size_t(base - a) + (*base < x);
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
// step-th of fine) are: a count over one block, without branches.
size_t refine(const std::vector<uint64_t>& fine, size_t step, size_t t, uint64_t x) {
  if (t == 0) return 0;
  size_t a = (t - 1) * step + 1;
  const size_t to = std::min(t * step, fine.size());
  const uint64_t* v = fine.data();
  for (size_t i = a; i < to; ++i) a += v[i] < x;
  return a;
}

// Samples whose head is below x: a bisection of the small top level (it
// stays in the cache), then a count within one block of each level below.
size_t head_lower_bound(const ListIndex& ix, uint64_t x) {
  size_t t = prefix_lower_bound(ix.top2.data(), ix.top2.size(), x);
  t = refine(ix.top, kTop2Step, t, x);
  return refine(ix.head, kTopStep, t, x);
}

// Asks the cache for [from, to) ahead of use (a prefetch never faults).
void prefetch(uintptr_t from, uintptr_t to) {
  for (uintptr_t p = from & ~(kLine - 1); p < to; p += kLine)
    __builtin_prefetch(reinterpret_cast<const void*>(p));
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

FoldedPrefix folded_prefix16(const char* text) {
  uint8_t b[16] = {};
  for (int i = 0; text && i < 16 && text[i]; ++i) b[i] = uint8_t(cp1251::to_lower(text[i]));
  uint64_t head = 0, tail = 0;
  for (int i = 0; i < 8; ++i) head = (head << 8) | b[i];
  for (int i = 8; i < 16; ++i) tail = (tail << 8) | b[i];
  return {head, tail};
}

size_t ListIndex::bytes() const {
  return sizeof(ListIndex) +
         (head.capacity() + top.capacity() + top2.capacity()) * sizeof(uint64_t) +
         (filter ? filter->bytes() : 0) + rest.capacity() * sizeof(ListIndex::Rest) +
         moved.capacity() * sizeof(uint32_t);
}

ListIndex* list_index_for(const WordPair* first, long count) {
  if (!first || count < kListIndexMinPairs || count > long(std::numeric_limits<uint32_t>::max()))
    return nullptr;
  ListIndex* ix = find_index(first);
  if (!ix) {
    if (g_indexes.size() >= kMaxIndexes) {
      auto oldest = std::min_element(
          g_indexes.begin(), g_indexes.end(),
          [](const auto& a, const auto& b) { return a->last_use < b->last_use; });
      g_indexes.erase(oldest);
    }
    g_indexes.push_back(std::make_unique<ListIndex>());
    ix = g_indexes.back().get();
    build(*ix, first, count);
  } else if (!in_step(*ix, first, count)) {
    build(*ix, first, count);
  }
  ix->last_use = ++g_tick;
  return ix->sorted ? ix : nullptr;
}

long indexed_lower_bound(ListIndex& index, const WordPair* first, long lo, long hi, int at_hi,
                         const char* key, int* cmp) {
  const long L = lo, H = hi;
  const size_t samples = index.head.size();
  const FoldedPrefix kp = folded_prefix16(key);
  // Samples below the key's prefix, then those not above it: the pair
  // after the last lower sample up to the first higher sample bound the
  // answer. First by the heads, then by the tails among equal heads.
  size_t a = head_lower_bound(index, kp.head);
  size_t b = a;
  while (b < samples && index.head[b] == kp.head) ++b;
  if (b > a) {
    a += rest_lower_bound(index.rest.data() + a, b - a, kp.tail);
    b = a;
    while (b < samples && index.head[b] == kp.head && index.rest[b].tail == kp.tail) ++b;
  }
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
  long p = bisect_pairs(first, lo, hi, key, &c_hi);
  bool ok = true;
  if (p == lo && lo > L) ok = cmp_g(key, first[lo - 1]) > 0;
  if (ok && c_hi == kUnknown) {
    c_hi = cmp_g(key, first[p]);  // p == hi < H
    ok = c_hi <= 0;
  }
  if (!ok) {
    // The slice changed behind the writers: answer without the index.
    index.stale = true;
    c_hi = at_hi;
    p = bisect_pairs(first, L, H, key, &c_hi);
  }
  *cmp = c_hi;
  return p;
}

KeyFilter::KeyFilter(size_t keys) : words_(keys * 12 / 64 + 1, 0), runs_((size_t(1) << kRunBits) / 64, 0) {}

namespace {

constexpr uint8_t kRunStart = 0x00, kRunEnd = 0x01;  // bytes no key holds

// Byte i of the key with its start and end marked (i = 0 is the start).
uint8_t marked(const char* text, size_t len, size_t i) {
  return i == 0 ? kRunStart : i > len ? kRunEnd : uint8_t(cp1251::to_lower(text[i - 1]));
}

// The run of four marked bytes from marked byte j.
uint32_t run_at(const char* text, size_t len, size_t j) {
  return uint32_t(marked(text, len, j)) | uint32_t(marked(text, len, j + 1)) << 8 |
         uint32_t(marked(text, len, j + 2)) << 16 | uint32_t(marked(text, len, j + 3)) << 24;
}

// The marked bytes of a text of up to kMarkedMax bytes, folded once, so
// that a run is one load: marked byte i at b[i].
struct MarkedText {
  static constexpr size_t kMarkedMax = 120;
  uint8_t b[kMarkedMax + 8];
  // Byte `skip` of the text is not read: marked as 0.
  MarkedText(const char* text, size_t len, size_t skip = SIZE_MAX) {
    b[0] = kRunStart;
    for (size_t i = 0; i < len; ++i) b[i + 1] = i == skip ? 0 : uint8_t(cp1251::to_lower(text[i]));
    b[len + 1] = kRunEnd;
    b[len + 2] = kRunEnd;  // a run read past the end mark never counts
  }
  uint32_t run(size_t j) const {
    uint32_t r;
    std::memcpy(&r, b + j, 4);
    return r;  // byte k of the run in bits 8k (little-endian)
  }
};

}  // namespace

bool KeyFilter::may_hold_runs(const char* text, size_t len, size_t from, size_t to) const {
  if (len < 2) return true;  // no run of four with both marks
  // Run j covers text bytes [j - 1, j + 3).
  const size_t first = from > 2 ? from - 2 : 0, last = std::min(len - 2, to);
  if (first > last) return true;
  // The run slides along in a register, a byte in at the top each step
  // (a load of four bytes just stored one by one would wait on them).
  uint32_t run = run_at(text, len, first);
  for (size_t j = first;; ++j) {
    if (!has_run(run)) return false;
    if (j == last) return true;
    const size_t in = j + 4;  // the marked byte that comes in
    run = (run >> 8) | uint32_t(in <= len ? uint8_t(cp1251::to_lower(text[in - 1])) : kRunEnd) << 24;
  }
}

namespace {

// The hash's steps: a start, a mix per chunk of eight folded bytes, little
// end first (the last one holds what is left, maybe nothing), and an end.
constexpr uint64_t kHashStart = 0x9E3779B97F4A7C15ULL;
uint64_t mix_chunk(uint64_t h, uint64_t chunk) {
  h = (h ^ chunk) * 0xFF51AFD7ED558CCDULL;
  return h ^ (h >> 29);
}
uint64_t end_hash(uint64_t h) {
  h *= 0xC4CEB9FE1A85EC53ULL;
  return h ^ (h >> 32);
}
// The folded bytes [from, from + n) of a text, n <= 8, as one chunk.
uint64_t folded_chunk(const char* text, size_t n) {
  uint64_t chunk = 0;
  for (size_t i = 0; i < n; ++i) chunk |= uint64_t(uint8_t(cp1251::to_lower(text[i]))) << (8 * i);
  return chunk;
}

}  // namespace

uint64_t KeyFilter::hash(const char* text) {
  if (!text) text = "";  // a missing key compares as the empty one
  uint64_t h = kHashStart;
  size_t n = std::strlen(text);
  for (; n >= 8; n -= 8, text += 8) h = mix_chunk(h, folded_chunk(text, 8));
  return end_hash(mix_chunk(h, folded_chunk(text, n)));
}

void KeyFilter::hash_letters(const char* text, size_t len, size_t at, const char* letters, size_t count,
                             uint64_t* out) {
  // The chunks before the letter's are the same for every text; those after
  // it too, though each is mixed into another state.
  const size_t chunks = len / 8 + 1, lettered = at / 8;
  const auto chunk_at = [&](size_t k) { return folded_chunk(text + 8 * k, std::min<size_t>(8, len - 8 * k)); };
  uint64_t head = kHashStart;
  for (size_t k = 0; k < lettered; ++k) head = mix_chunk(head, chunk_at(k));
  const unsigned shift = unsigned(8 * (at % 8));
  const uint64_t base = chunk_at(lettered) & ~(uint64_t(0xFF) << shift);
  uint64_t tail_room[8];
  std::vector<uint64_t> tail_heap;
  uint64_t* tail = tail_room;
  const size_t tails = chunks - lettered - 1;
  if (tails > std::size(tail_room)) {
    tail_heap.resize(tails);
    tail = tail_heap.data();
  }
  for (size_t k = 0; k < tails; ++k) tail[k] = chunk_at(lettered + 1 + k);
  for (size_t i = 0; i < count; ++i) {
    uint64_t h = mix_chunk(head, base | uint64_t(uint8_t(cp1251::to_lower(letters[i]))) << shift);
    for (size_t k = 0; k < tails; ++k) h = mix_chunk(h, tail[k]);
    out[i] = end_hash(h);
  }
}

namespace {

// The marks and а..я as 0..33, anything else -1.
int letters_code(uint32_t byte) {
  return byte == kRunStart ? 0 : byte == kRunEnd ? 1 : byte >= 0xE0 && byte <= 0xFF ? int(byte - 0xDE) : -1;
}
constexpr size_t kCodes = 34;
constexpr size_t kSlotEntries = kCodes * kCodes * kCodes;

}  // namespace

size_t KeyFilter::letters_entry(uint32_t base, unsigned slot) {
  const unsigned shift = 8 * slot;
  base &= ~(uint32_t(0xFF) << shift);
  // The other three bytes, in order.
  const uint32_t low = base & ((uint32_t(1) << shift) - 1), high = slot == 3 ? 0 : base >> (shift + 8);
  const uint32_t three = low | high << shift;
  const int c0 = letters_code(three & 0xFF), c1 = letters_code((three >> 8) & 0xFF),
            c2 = letters_code(three >> 16);
  if (c0 < 0 || c1 < 0 || c2 < 0) return SIZE_MAX;
  return slot * kSlotEntries + (size_t(c0) * kCodes + size_t(c1)) * kCodes + size_t(c2);
}

void KeyFilter::prefetch_letters(uint32_t base, unsigned slot) const {
  const size_t e = letters_entry(base, slot);
  if (e == SIZE_MAX || letters_.empty()) return;
  __builtin_prefetch(&letters_known_[e >> 6]);
  __builtin_prefetch(&letters_[e]);
}

uint32_t KeyFilter::letters_at(uint32_t base, unsigned slot) const {
  const unsigned shift = 8 * slot;
  base &= ~(uint32_t(0xFF) << shift);
  uint32_t ok = 0;
  const auto ask = [&] {
    for (uint32_t i = 0; i < 32; ++i)
      ok |= uint32_t(has_run(base | uint32_t(uint8_t(cp1251::to_lower(char(0xE0 + i)))) << shift)) << i;
  };
  const size_t e = letters_entry(base, slot);
  if (e == SIZE_MAX) {
    ask();
    return ok;
  }
  if (letters_.empty()) {
    letters_.assign(4 * kSlotEntries, 0);
    letters_known_.assign(letters_.size() / 64 + 1, 0);
  }
  if ((letters_known_[e >> 6] >> (e & 63)) & 1) return letters_[e];
  ask();
  letters_[e] = ok;
  letters_known_[e >> 6] |= uint64_t(1) << (e & 63);
  return ok;
}

uint64_t KeyFilter::known_runs(const char* text, size_t len) const {
  uint64_t known = 0;
  if (len < 2) return known;
  const size_t last = std::min<size_t>(len - 2, 63);
  uint32_t run = run_at(text, len, 0);
  for (size_t j = 0;; ++j) {
    known |= uint64_t(has_run(run)) << j;
    if (j == last) return known;
    const size_t in = j + 4;  // the marked byte that comes in
    run = (run >> 8) | uint32_t(in <= len ? uint8_t(cp1251::to_lower(text[in - 1])) : kRunEnd) << 24;
  }
}

uint32_t KeyFilter::fit_mask(const char* text, size_t len, size_t at, uint8_t first, bool outside) const {
  uint32_t fit = ~uint32_t(0);
  if (len < 2) return fit;
  // Runs j with the byte in them: marked byte at + 1 within [j, j + 4).
  const size_t lo = at > 2 ? at - 2 : 0, hi = std::min(len - 2, at + 1);
  const bool folded = len <= MarkedText::kMarkedMax && std::endian::native == std::endian::little;
  if (folded) {
    const MarkedText m(text, len, at);  // the letter's place left 0
    for (size_t j = 0; outside && j <= len - 2; ++j)
      if ((j < lo || j > hi) && !has_run(m.run(j))) return 0;
    if (first == 0xE0) {
      // а..я: each run's letters remembered per the run's other bytes,
      // all asked of the cache first so that the reads overlap.
      for (size_t j = lo; j <= hi; ++j) prefetch_letters(m.run(j), unsigned(at + 1 - j));
      for (size_t j = lo; j <= hi && fit; ++j) fit &= letters_at(m.run(j), unsigned(at + 1 - j));
      return fit;
    }
    uint8_t letter[32];
    for (uint32_t i = 0; i < 32; ++i) letter[i] = uint8_t(cp1251::to_lower(char(first + i)));
    for (size_t j = lo; j <= hi && fit; ++j) {
      const unsigned slot = unsigned(at + 1 - j);
      const uint32_t base = m.run(j);
      uint32_t ok = 0;
      if (j == lo) {
        // Every letter is still in: one pass without branches.
        for (uint32_t i = 0; i < 32; ++i) ok |= uint32_t(has_run(base | uint32_t(letter[i]) << (8 * slot))) << i;
      } else {
        for (uint32_t left = fit; left; left &= left - 1) {
          const unsigned i = unsigned(__builtin_ctz(left));
          ok |= uint32_t(has_run(base | uint32_t(letter[i]) << (8 * slot))) << i;
        }
      }
      fit &= ok;
    }
    return fit;
  }
  // One missing run without the byte turns every letter away.
  for (size_t j = 0; outside && j <= len - 2; ++j)
    if ((j < lo || j > hi) && !has_run(run_at(text, len, j))) return 0;
  for (size_t j = lo; j <= hi && fit; ++j) {
    const unsigned slot = unsigned(at + 1 - j);
    uint32_t base = 0;
    for (unsigned k = 0; k < 4; ++k)
      if (k != slot) base |= uint32_t(marked(text, len, j + k)) << (8 * k);
    // Only the letters the runs before left in are asked.
    uint32_t ok = 0;
    for (uint32_t left = fit; left; left &= left - 1) {
      const unsigned i = unsigned(__builtin_ctz(left));
      const uint32_t byte = uint8_t(cp1251::to_lower(char(first + i)));
      ok |= uint32_t(has_run(base | byte << (8 * slot))) << i;
    }
    fit = ok;
  }
  return fit;
}

void KeyFilter::add(const char* key) {
  std::fill(letters_known_.begin(), letters_known_.end(), 0);  // the runs below may change the answers
  const uint64_t h = hash(key);
  words_[slot(h)] |= bits(h);
  if (!key || !key[0] || !key[1]) return;  // no run with both marks
  // The runs slide over the marked key: the start, the folded bytes, the end.
  uint32_t run = uint32_t(kRunStart) << 24;
  int have = 1;
  auto push = [&](uint8_t byte) {
    run = (run >> 8) | uint32_t(byte) << 24;
    if (++have >= 4) {
      const uint32_t b = run_bit(run);
      runs_[b >> 6] |= uint64_t(1) << (b & 63);
    }
  };
  for (const char* p = key; *p; ++p) push(uint8_t(cp1251::to_lower(*p)));
  push(kRunEnd);
}

std::shared_ptr<const KeyFilter> list_key_filter(const WordPair* first, long count) {
  ListIndex* ix = list_index_for(first, count);
  if (!ix) return nullptr;
  if (!ix->filter) {
    ix->filter = std::make_shared<KeyFilter>(size_t(count));
    for (long i = 0; i < count; ++i) ix->filter->add(first[i].key);
  }
  return ix->filter;
}

void list_index_appended(const WordPair* first, long count) {
  ListIndex* ix = first ? find_index(first) : nullptr;
  if (!ix) return;
  if (count < 2 || ix->count != count - 1 || ix->first_key != first[0].key ||
      ix->last_key != first[count - 2].key) {
    drop_index(ix);
    return;
  }
  if (ix->sorted) {
    if (cmp_g(first[count - 1].key, first[count - 2]) < 0) {
      ix->sorted = false;
      release_samples(*ix);
    } else if (ix->head.empty() || count - 1 - ix->place(ix->head.size() - 1) >= kListIndexStep) {
      add_sample(*ix, first[count - 1].key, count - 1);
    }
    if (ix->filter) ix->filter->add(first[count - 1].key);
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
  if (ix->sorted) {
    if (ix->moved.empty()) {
      ix->moved.resize(ix->head.size());
      for (size_t j = 0; j < ix->moved.size(); ++j) ix->moved[j] = uint32_t(j * kListIndexStep);
    }
    auto from = std::lower_bound(ix->moved.begin(), ix->moved.end(), uint32_t(at));
    for (auto it = from; it != ix->moved.end(); ++it) ++*it;
    if (++ix->inserted > count / kInsertShareForRebuild) ix->stale = true;
    if (ix->filter) ix->filter->add(first[at].key);
  }
  ix->count = count;
  ix->first_key = first[0].key;
  ix->last_key = first[count - 1].key;
}

void reset_list_indexes() {
  std::vector<std::unique_ptr<ListIndex>>().swap(g_indexes);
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
