#include "foundation/key_filter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "text/cp1251.h"

namespace wb {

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

}  // namespace wb
