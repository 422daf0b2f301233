#include "foundation/key_filter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>

#include "text/cp1251.h"

namespace wb {

namespace {
// Bits of the holes' table per hole: about one absent hole in fourteen
// passes, and the table stays small enough to be read at random.
constexpr size_t kHoleBits = 6;
// The same per letter a hole keeps: about one absent letter in fifteen
// passes, and hole_letters_held turns most of those away by the hash
// words (a hash and a read each), where twice the bits would spare them
// for a table twice the size.
constexpr size_t kLetterHoleBits = 6;
// The first word of a filter's bytes: its layout.
constexpr uint64_t kBytesLayout = 0x314C4B2D5245544CULL;
constexpr size_t kHeadWords = 9;
}  // namespace

KeyFilter::KeyFilter(size_t keys, size_t holes, bool hole_letters)
    : words_(platform::LargeArray<uint64_t>::zeroed(keys * 12 / 64 + 1)), runs_((size_t(1) << kRunBits) / 64, 0) {
  if (words_.empty()) throw std::bad_alloc();
  // Without the memory the holes say "maybe": slower, the same answers.
  if (holes > 0) {
    hole_slots_ = hole_letters ? holes * kLetterHoleBits / (64 * kLetterWords) + 1 : holes * kHoleBits / 64 + 1;
    hole_stride_ = hole_letters ? kLetterWords : 1;
    holes_ = platform::LargeArray<uint64_t>::zeroed(hole_slots_ * hole_stride_);
    if (holes_.empty()) {
      hole_slots_ = 0;
      hole_stride_ = 1;
    }
  }
}

std::vector<uint8_t> KeyFilter::to_bytes() const {
  const uint64_t head[kHeadWords] = {kBytesLayout, words_.size(), hole_slots_, hole_stride_, runs_.size(),
                                     bytes_[0],    bytes_[1],     bytes_[2],   bytes_[3]};
  std::vector<uint8_t> out(sizeof head + (words_.size() + holes_.size() + runs_.size()) * sizeof(uint64_t));
  uint8_t* p = out.data();
  const auto put = [&](const void* from, size_t n) {
    if (n) std::memcpy(p, from, n);
    p += n;
  };
  put(head, sizeof head);
  put(words_.get(), words_.size() * sizeof(uint64_t));
  put(holes_.get(), holes_.size() * sizeof(uint64_t));
  put(runs_.data(), runs_.size() * sizeof(uint64_t));
  return out;
}

std::unique_ptr<KeyFilter> KeyFilter::over_bytes(std::span<uint8_t> bytes) {
  uint64_t head[kHeadWords];
  if (bytes.size() < sizeof head || reinterpret_cast<uintptr_t>(bytes.data()) % alignof(uint64_t) != 0) return nullptr;
  std::memcpy(head, bytes.data(), sizeof head);
  if (head[0] != kBytesLayout) return nullptr;  // another layout's
  const uint64_t words = head[1], slots = head[2], stride = head[3], runs = head[4];
  const uint64_t most = bytes.size() / sizeof(uint64_t);
  if (words == 0 || words > most || slots > most || (stride != 1 && stride != kLetterWords) ||
      runs != (uint64_t(1) << kRunBits) / 64)
    return nullptr;
  const uint64_t holes = slots * stride;
  if (holes > most || kHeadWords + words + holes + runs != most || bytes.size() % sizeof(uint64_t) != 0)
    return nullptr;
  std::unique_ptr<KeyFilter> f(new KeyFilter());
  auto* table = reinterpret_cast<uint64_t*>(bytes.data()) + kHeadWords;
  f->words_ = platform::LargeArray<uint64_t>::borrowed(table, size_t(words));
  f->holes_ = platform::LargeArray<uint64_t>::borrowed(holes ? table + words : nullptr, size_t(holes));
  f->hole_slots_ = holes ? size_t(slots) : 0;
  f->hole_stride_ = holes ? size_t(stride) : 1;
  f->runs_.assign(table + words + holes, table + words + holes + runs);
  for (size_t i = 0; i < 4; ++i) f->bytes_[i] = head[5 + i];
  return f;
}

namespace {

constexpr uint8_t kRunStart = KeyFilter::kRunStartMark, kRunEnd = KeyFilter::kRunEndMark;  // bytes no key holds

// Byte i of the key with its start and end marked (i = 0 is the start).
uint8_t marked(const char* text, size_t len, size_t i) {
  return i == 0 ? kRunStart : i > len ? kRunEnd : uint8_t(cp1251::to_lower(text[i - 1]));
}

uint32_t folded(char byte) { return uint8_t(cp1251::to_lower(byte)); }

// The run of four marked bytes from marked byte j.
uint32_t run_at(const char* text, size_t len, size_t j) {
  if (j >= 1 && j + 3 <= len)  // four bytes of the text, no mark
    return folded(text[j - 1]) | folded(text[j]) << 8 | folded(text[j + 1]) << 16 | folded(text[j + 2]) << 24;
  return uint32_t(marked(text, len, j)) | uint32_t(marked(text, len, j + 1)) << 8 |
         uint32_t(marked(text, len, j + 2)) << 16 | uint32_t(marked(text, len, j + 3)) << 24;
}

// The marked bytes lo..lo + 7 of a text (those past the end mark read as
// it), marked byte `skip` (in that range) left 0, little end first: run j
// from marked byte j in [lo, lo + 4] is the window shifted by 8 * (j - lo).
uint64_t marked_window(const char* text, size_t len, size_t lo, size_t skip) {
  static_assert(kRunStart == 0 && kRunEnd == 1);
  uint64_t window = 0;
  const size_t stop = std::min(lo + 8, len + 1);  // the end mark's place, or the window's end
  for (size_t i = std::max<size_t>(lo, 1); i < stop; ++i)
    window |= uint64_t(uint8_t(cp1251::to_lower(text[i - 1]))) << (8 * (i - lo));
  if (len + 1 < lo + 8) window |= 0x0101010101010101ULL << (8 * (len + 1 - lo));
  return window & ~(uint64_t(0xFF) << (8 * (skip - lo)));
}

}  // namespace

bool KeyFilter::may_hold_runs(const char* text, size_t len, size_t from, size_t to) const {
  if (len < 2) return true;  // no run of four with both marks
  // Run j covers text bytes [j - 1, j + 3).
  const size_t first = from > 2 ? from - 2 : 0, last = std::min(len - 2, to);
  if (first > last) return true;
  // The run slides along in a register, a byte in at the top each step
  // (a load of four bytes just stored one by one would wait on them).
  uint32_t run = run_at(text, len, first);
  if (last - first < 8) {
    // A few runs (an edit's): all asked, with no branch on their answers,
    // which no predictor can tell.
    bool all = has_run(run);
    for (size_t j = first; j < last; ++j) {
      const size_t in = j + 4;  // the marked byte that comes in
      run = (run >> 8) | uint32_t(in <= len ? uint8_t(cp1251::to_lower(text[in - 1])) : kRunEnd) << 24;
      all &= has_run(run);
    }
    return all;
  }
  for (size_t j = first;; ++j) {
    if (!has_run(run)) return false;
    if (j == last) return true;
    const size_t in = j + 4;  // the marked byte that comes in
    run = (run >> 8) | uint32_t(in <= len ? uint8_t(cp1251::to_lower(text[in - 1])) : kRunEnd) << 24;
  }
}

namespace {

// The hash: a start, plus (folded byte + 1) times the weight of its place
// for every byte, plus the length times its own weight, then mixed. A text
// changed at one place is its sum changed by one term.
constexpr uint64_t kHashStart = 0x9E3779B97F4A7C15ULL;
constexpr uint64_t kLengthWeight = 0xD6E8FEB86659FD93ULL;
constexpr std::array<uint64_t, 64> kPlaceWeight = [] {
  std::array<uint64_t, 64> weight{};
  uint64_t x = 0x2545F4914F6CDD1DULL;
  for (uint64_t& w : weight) {
    uint64_t z = x += 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    w = (z ^ (z >> 31)) | 1;  // odd: a change of a byte always changes the sum
  }
  return weight;
}();
uint64_t place_weight(size_t i) { return i < 64 ? kPlaceWeight[i] : kPlaceWeight[i % 64] * (2 * (i / 64) + 1); }
uint64_t folded_term(char byte, uint64_t weight) { return (uint64_t(uint8_t(cp1251::to_lower(byte))) + 1) * weight; }
uint64_t term(char byte, size_t i) { return folded_term(byte, place_weight(i)); }
// The start plus every byte's term of text[0, len): the first 64 places
// read their weight straight from the table.
uint64_t weighted_sum(const char* text, size_t len) {
  uint64_t sum = kHashStart;
  const size_t weighed = std::min(len, kPlaceWeight.size());
  for (size_t i = 0; i < weighed; ++i) sum += folded_term(text[i], kPlaceWeight[i]);
  for (size_t i = weighed; i < len; ++i) sum += term(text[i], i);
  return sum;
}
uint64_t mixed(uint64_t h) {
  h = (h ^ (h >> 33)) * 0xFF51AFD7ED558CCDULL;
  h = (h ^ (h >> 33)) * 0xC4CEB9FE1A85EC53ULL;
  return h ^ (h >> 33);
}
uint64_t end_hash(uint64_t sum, size_t len) { return mixed(sum + len * kLengthWeight); }

}  // namespace

uint64_t KeyFilter::hash(const char* text) {
  if (!text) text = "";  // a missing key compares as the empty one
  // weighted_sum in the same pass that finds the end.
  uint64_t sum = kHashStart;
  size_t i = 0;
  for (; i < kPlaceWeight.size() && text[i]; ++i) sum += folded_term(text[i], kPlaceWeight[i]);
  for (; text[i]; ++i) sum += term(text[i], i);
  return end_hash(sum, i);
}

void KeyFilter::hash_prefixes(const char* text, size_t len, uint64_t* out) {
  uint64_t sum = kHashStart;
  for (size_t i = 0; i < len; ++i) out[i] = end_hash(sum += term(text[i], i), i + 1);
}

void KeyFilter::hash_letters(const char* text, size_t len, size_t at, const char* letters, size_t count,
                             uint64_t* out) {
  // The sum of every byte, less the one at `at`, then each letter's term.
  hash_letters_from(weighted_sum(text, len) - term(text[at], at), len, at, letters, count, out);
}

uint64_t KeyFilter::hash_start() { return kHashStart; }

uint32_t KeyFilter::hole_letters_held(uint64_t h, uint64_t sum, size_t len, size_t at) const {
  uint32_t kept = hole_letters(h, len);
  if (!has_hole_letters() || len > kHoleKeyMax) return kept;
  // end_hash of each text, its sum and length taken in once.
  const uint64_t weight = place_weight(at), base = sum + len * kLengthWeight;
  for (uint32_t left = kept; left; left &= left - 1) {
    const unsigned i = unsigned(std::countr_zero(left));
    if (!may_hold_hash(mixed(base + folded_term(char(0xE0 + i), weight)))) kept &= ~(uint32_t(1) << i);
  }
  return kept;
}

uint64_t KeyFilter::byte_term(char byte, size_t place) { return term(byte, place); }

void KeyFilter::hash_letters_from(uint64_t sum, size_t len, size_t at, const char* letters, size_t count,
                                  uint64_t* out) {
  const uint64_t weight = place_weight(at);
  for (size_t i = 0; i < count; ++i) out[i] = end_hash(sum + folded_term(letters[i], weight), len);
}

namespace {

// The marks and а..я as 0..33, anything else -1.
constexpr std::array<int8_t, 256> kLettersCode = [] {
  std::array<int8_t, 256> code{};
  for (int b = 0; b < 256; ++b) code[size_t(b)] = b == kRunStart ? 0 : b == kRunEnd ? 1 : b >= 0xE0 ? int8_t(b - 0xDE) : -1;
  return code;
}();
constexpr size_t kCodes = 34;
constexpr size_t kSlotEntries = kCodes * kCodes * kCodes;

}  // namespace

inline size_t KeyFilter::letters_entry(uint32_t base, unsigned slot) {
  // The other three bytes in order weigh kCodes^2, kCodes and 1; the slot's none.
  static constexpr size_t kWeight[4][4] = {{0, kCodes * kCodes, kCodes, 1},
                                           {kCodes * kCodes, 0, kCodes, 1},
                                           {kCodes * kCodes, kCodes, 0, 1},
                                           {kCodes * kCodes, kCodes, 1, 0}};
  base &= ~(uint32_t(0xFF) << (8 * slot));  // read as a mark: code 0, weight 0
  const int c0 = kLettersCode[base & 0xFF], c1 = kLettersCode[(base >> 8) & 0xFF],
            c2 = kLettersCode[(base >> 16) & 0xFF], c3 = kLettersCode[base >> 24];
  if ((c0 | c1 | c2 | c3) < 0) return SIZE_MAX;
  const size_t* w = kWeight[slot];
  return slot * kSlotEntries + size_t(c0) * w[0] + size_t(c1) * w[1] + size_t(c2) * w[2] + size_t(c3) * w[3];
}

inline void KeyFilter::prefetch_letters(size_t entry) const {
  if (entry == SIZE_MAX || letters_.empty()) return;
  platform::fetch_ahead(&letters_known_[entry >> 6]);
  platform::fetch_ahead(&letters_[entry]);
}

uint32_t KeyFilter::letters_asked(uint32_t base, unsigned slot, size_t e) const {
  const unsigned shift = 8 * slot;
  base &= ~(uint32_t(0xFF) << shift);
  uint32_t ok = 0;
  for (uint32_t i = 0; i < 32; ++i)
    ok |= uint32_t(has_run(base | uint32_t(uint8_t(cp1251::to_lower(char(0xE0 + i)))) << shift)) << i;
  if (e == SIZE_MAX) return ok;
  if (letters_.empty()) {
    letters_.assign(4 * kSlotEntries, 0);
    letters_known_.assign(letters_.size() / 64 + 1, 0);
  }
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

inline uint32_t KeyFilter::letters_at(uint32_t base, unsigned slot, size_t e) const {
  if (e != SIZE_MAX && !letters_.empty() && ((letters_known_[e >> 6] >> (e & 63)) & 1)) return letters_[e];
  return letters_asked(base, slot, e);
}

KeyFilter::LetterRuns KeyFilter::letter_runs(const char* text, size_t len, size_t at) {
  // Runs j with the byte in them: marked byte at + 1 within [j, j + 4).
  LetterRuns runs;
  const size_t lo = at > 2 ? at - 2 : 0, hi = std::min(len - 2, at + 1);
  const uint64_t window = marked_window(text, len, lo, at + 1);  // the letter's place left 0
  for (size_t j = lo; j <= hi; ++j, ++runs.count) {
    const size_t r = runs.count;
    runs.base[r] = uint32_t(window >> (8 * (j - lo)));
    runs.slot[r] = unsigned(at + 1 - j);
    runs.entry[r] = letters_entry(runs.base[r], runs.slot[r]);
  }
  return runs;
}

uint32_t KeyFilter::letters_of(const LetterRuns& runs) const {
  // Each run's letters remembered per the run's other bytes, all asked
  // of the cache first so that the reads overlap.
  for (size_t r = 0; r < runs.count; ++r) prefetch_letters(runs.entry[r]);
  uint32_t fit = ~uint32_t(0);
  for (size_t r = 0; r < runs.count && fit; ++r) fit &= letters_at(runs.base[r], runs.slot[r], runs.entry[r]);
  return fit;
}

void KeyFilter::letters_fit(const KeyFilter* a, const KeyFilter* b, const char* text, size_t len, size_t at,
                            uint32_t* fit_a, uint32_t* fit_b) {
  if (len < 2) {
    if (a) *fit_a = ~uint32_t(0);
    if (b) *fit_b = ~uint32_t(0);
    return;
  }
  const LetterRuns runs = letter_runs(text, len, at);
  if (a) *fit_a = a->letters_of(runs);
  if (b) *fit_b = b->letters_of(runs);
}

uint32_t KeyFilter::fit_mask(const char* text, size_t len, size_t at, uint8_t first, bool outside) const {
  uint32_t fit = ~uint32_t(0);
  if (len < 2) return fit;
  // Runs j with the byte in them: marked byte at + 1 within [j, j + 4).
  const size_t lo = at > 2 ? at - 2 : 0, hi = std::min(len - 2, at + 1);
  // One missing run without the byte turns every letter away.
  if (outside && ((lo > 0 && !may_hold_runs(text, len, 0, lo - 1)) ||
                  (hi + 2 <= len && !may_hold_runs(text, len, hi + 3, len))))
    return 0;
  if (first == 0xE0) return letters_of(letter_runs(text, len, at));  // а..я: remembered
  const uint64_t window = marked_window(text, len, lo, at + 1);  // the letter's place left 0
  const auto run = [&](size_t j) { return uint32_t(window >> (8 * (j - lo))); };
  uint8_t letter[32];
  for (uint32_t i = 0; i < 32; ++i) letter[i] = uint8_t(cp1251::to_lower(char(first + i)));
  for (size_t j = lo; j <= hi && fit; ++j) {
    const unsigned slot = unsigned(at + 1 - j);
    // Only the letters the runs before left in are asked.
    uint32_t ok = 0;
    for (uint32_t left = fit; left; left &= left - 1) {
      const unsigned i = unsigned(__builtin_ctz(left));
      ok |= uint32_t(has_run(run(j) | uint32_t(letter[i]) << (8 * slot))) << i;
    }
    fit = ok;
  }
  return fit;
}

size_t KeyFilter::holes_of(const char* key) {
  const size_t len = key ? strnlen(key, kHoleKeyMax + 1) : 0;
  return len <= kHoleKeyMax ? len : 0;
}

size_t KeyFilter::letter_holes_of(const char* key) {
  if (!key) return 0;
  size_t letters = 0, len = 0;
  for (; key[len] && len <= kHoleKeyMax; ++len) letters += folded(key[len]) >= 0xE0;
  return len <= kHoleKeyMax ? letters : 0;
}

uint64_t KeyFilter::hole_hash(uint64_t sum, size_t len) { return end_hash(sum, len); }

void KeyFilter::add(const char* key, uint64_t h) {
  Adder adder(*this);
  adder.add(key, h);
}

KeyFilter::Adder::Adder(KeyFilter& f) : f_(f) {
  std::fill(f.letters_known_.begin(), f.letters_known_.end(), 0);  // the runs added may change the answers
}

KeyFilter::Adder::~Adder() {
  for (size_t i = (next_ + kAhead - pending_) % kAhead; pending_ > 0; --pending_, i = (i + 1) % kAhead)
    *ring_[i].word |= ring_[i].bits;
}

void KeyFilter::Adder::put(uint64_t* word, uint64_t bits) {
  platform::fetch_ahead(word, true);
  Write& oldest = ring_[next_];
  if (pending_ == kAhead) *oldest.word |= oldest.bits;
  else ++pending_;
  oldest = {word, bits};
  next_ = (next_ + 1) % kAhead;
}

void KeyFilter::Adder::add(const char* key, uint64_t h, bool with_holes) {
  put(&f_.words_[f_.slot(h)], bits(h));
  const size_t holes = f_.holes_.empty() || !with_holes ? 0 : holes_of(key);
  if (holes > 0) {
    const uint64_t sum = weighted_sum(key, holes);
    // Read once: the writes below may alias the filter's own fields.
    const size_t stride = f_.hole_stride_;
    const bool letters = f_.has_hole_letters();
    for (size_t p = 0; p < holes; ++p) {
      const uint64_t hole = hole_hash(sum - term(key[p], p), holes);
      uint64_t* slot = &f_.holes_[f_.hole_slot(hole) * stride];
      if (!letters) {
        put(slot, bits(hole));
        continue;
      }
      const unsigned letter = folded(key[p]);
      if (letter < 0xE0) continue;  // only the letters are asked
      for (size_t w = 0; w < kLetterWords; ++w) put(slot + w, letter_lanes(hole, letter - 0xE0, w));
    }
  }
  f_.add_runs(key);
}

bool KeyFilter::may_hold_byte(char byte) const {
  const uint8_t b = uint8_t(cp1251::to_lower(byte));
  return (bytes_[b >> 6] >> (b & 63)) & 1;
}

void KeyFilter::add_runs(const char* key) {
  for (const char* p = key; p && *p; ++p) {
    const uint8_t b = uint8_t(cp1251::to_lower(*p));
    bytes_[b >> 6] |= uint64_t(1) << (b & 63);
  }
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
