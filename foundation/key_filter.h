// A filter of a list's keys: may a text be a key, by its hash and by its
// runs of four bytes; may some key be a text with any byte at one place;
// has some key a given byte.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/large_memory.h"

namespace wb {

namespace key_filter_detail {
// 256 fixed 64-bit patterns of five distinct bits each.
constexpr std::array<uint64_t, 256> five_bit_patterns() {
  std::array<uint64_t, 256> patterns{};
  uint64_t x = 0x6A09E667F3BCC909ULL;
  for (uint64_t& p : patterns)
    while (std::popcount(p) < 5) {
      uint64_t z = x += 0x9E3779B97F4A7C15ULL;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
      p |= uint64_t(1) << ((z ^ (z >> 31)) & 63);
    }
  return patterns;
}
}  // namespace key_filter_detail

// A filter of keys by their hashes folded to lower case (cp1251::to_lower,
// as cmp_g compares): may_hold false means no key equal to the text (cmp_g)
// was added. Five bits of one 64-bit word per key, about 12 bits a key: it
// answers in a few nanoseconds where a search reads pairs, and says "maybe"
// for about one absent key in a hundred. One thread at a time, asking too:
// the letter masks of runs_fit_mask are remembered (up to 640 KB).
class KeyFilter {
 public:
  // For `keys` keys; with room for `holes` holes (see below; 0 keeps none)
  // or, with `hole_letters`, for `holes` letters that fill them (the sum
  // of letter_holes_of over the keys).
  explicit KeyFilter(size_t keys, size_t holes = 0, bool hole_letters = false);
  void add(const char* key) { add(key, hash(key)); }
  void add(const char* key, uint64_t hash);  // hash: hash(key)
  bool may_hold(const char* key) const { return may_hold_hash(hash(key)); }
  size_t bytes() const {
    return (words_.size() + holes_.size() + runs_.capacity() + letters_known_.capacity()) * sizeof(uint64_t) +
           letters_.capacity() * sizeof(uint32_t);
  }

  // The filter as bytes, for an image of it (the letter masks made at the
  // first use are left out), and a filter over such bytes: its tables read
  // in place, so `bytes` must stay while the filter is used, be 8-byte
  // aligned and writable (an add writes into it). Null when the bytes are
  // not a filter's.
  std::vector<uint8_t> to_bytes() const;
  static std::unique_ptr<KeyFilter> over_bytes(std::span<uint8_t> bytes);

  // Adds many keys in a row: the table words each key sets are fetched a
  // few dozen writes ahead, so that the cache misses overlap. The keys are
  // all in once the adder is gone.
  class Adder {
   public:
    explicit Adder(KeyFilter& f);
    ~Adder();
    Adder(const Adder&) = delete;
    Adder& operator=(const Adder&) = delete;
    // hash: hash(key); without its holes, the key's holes say "no" unless
    // another key has them.
    void add(const char* key, uint64_t hash, bool with_holes = true);

   private:
    struct Write {
      uint64_t* word;
      uint64_t bits;
    };
    static constexpr size_t kAhead = 32;
    void put(uint64_t* word, uint64_t bits);
    KeyFilter& f_;
    std::array<Write, kAhead> ring_;
    size_t pending_ = 0, next_ = 0;
  };

  // Holes: each key of up to kHoleKeyMax bytes with each of its bytes in
  // turn left out. A text of len bytes but its byte at one place has the
  // hole hole_hash(sum, len), the sum being hash_start() plus byte_term()
  // of each of its other bytes. may_hold_hole false: no key added is such
  // a text with any byte at that place. A filter made without room for
  // holes, or keeping their letters instead, says "maybe" to all.
  // holes_of(key) is a key's count of them, letter_holes_of(key) of those
  // a letter а..я fills (folded).
  static constexpr size_t kHoleKeyMax = 64;
  static size_t holes_of(const char* key);
  static size_t letter_holes_of(const char* key);
  static uint64_t hole_hash(uint64_t sum, size_t len);
  void prefetch_hole(uint64_t h) const {
    if (!holes_.empty()) platform::fetch_ahead(&holes_[hole_slot(h) * hole_stride_]);
  }
  bool may_hold_hole(uint64_t h, size_t len) const {
    if (holes_.empty() || len > kHoleKeyMax || has_hole_letters()) return true;
    const uint64_t b = bits(h);
    return (holes_[hole_slot(h)] & b) == b;
  }
  // A filter made with the holes' letters keeps, in place of each hole,
  // the letters а..я (bit i: 0xE0 + i) that fill it in its keys: a slot of
  // four 32-bit lanes, each letter one bit in every lane, turned by the
  // hole. An absent letter passes where all four of its bits are set by
  // the slot's other holes, about one in fifteen. All 32 from a filter
  // made without them, and for a text too long to have holes.
  static constexpr size_t kLetterWords = 2;  // a slot's words
  bool has_hole_letters() const { return hole_stride_ == kLetterWords; }
  uint32_t hole_letters(uint64_t h, size_t len) const {
    if (!has_hole_letters() || len > kHoleKeyMax) return ~uint32_t(0);
    const uint64_t* slot = &holes_[hole_slot(h) * kLetterWords];
    uint32_t kept = ~uint32_t(0);
    for (size_t w = 0; w < kLetterWords; ++w)
      kept &= std::rotr(uint32_t(slot[w]), lane_turn(h, 2 * w)) &
              std::rotr(uint32_t(slot[w] >> 32), lane_turn(h, 2 * w + 1));
    return kept;
  }

  // hole_letters less those whose whole text the keys' hash words turn
  // away (may_hold_hash): `sum` is the text's sum but its byte at `at`,
  // whose hole is h. A letter passing the holes falsely costs a hash and a
  // read of the words here, where a caller's own test of it costs more.
  uint32_t hole_letters_held(uint64_t h, uint64_t sum, size_t len, size_t at) const;

  // For callers that ask many keys in a row: the key's hash, the word it
  // reads fetched ahead (a filter larger than the caches misses on nearly
  // every key, and misses fetched together overlap), then the answer.
  static uint64_t hash(const char* text);
  // hash() of the first 1, 2, .., len bytes of a text into out[0..len).
  static void hash_prefixes(const char* text, size_t len, uint64_t* out);
  // hash() of `count` texts at once: each is `text` (len bytes, at < len)
  // with letters[i] at byte `at` (the text's own byte there does not count).
  static void hash_letters(const char* text, size_t len, size_t at, const char* letters, size_t count,
                           uint64_t* out);
  // hash() in parts: a text's sum is hash_start() plus the term of each
  // byte at its place; hash_letters from the sum of a text but its byte at
  // `at`, for a caller that keeps the sums of a word's parts.
  static uint64_t hash_start();
  static uint64_t byte_term(char byte, size_t place);
  static void hash_letters_from(uint64_t sum, size_t len, size_t at, const char* letters, size_t count,
                                uint64_t* out);
  void prefetch(uint64_t h) const { platform::fetch_ahead(&words_[slot(h)]); }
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
  // letters_fit(.., 0xE0) of two filters at once, the work on the text
  // shared: into *fit_a for a, *fit_b for b (a null filter's is not written).
  static void letters_fit(const KeyFilter* a, const KeyFilter* b, const char* text, size_t len, size_t at,
                          uint32_t* fit_a, uint32_t* fit_b);
  // The marks of a key's runs: before its first byte, after its last.
  static constexpr uint8_t kRunStartMark = 0x00, kRunEndMark = 0x01;
  // Every run of four of `marked` (count >= 4 bytes: folded, with the marks
  // where a key starts or ends) asked of two filters at once: *in_a false
  // when a run is none of a's keys', the same for b (a null filter's is
  // not written). For a caller that makes a text's changed runs itself.
  static void runs_held(const KeyFilter* a, const KeyFilter* b, const uint8_t* marked, size_t count, bool* in_a,
                        bool* in_b) {
    uint32_t run = uint32_t(marked[0]) << 8 | uint32_t(marked[1]) << 16 | uint32_t(marked[2]) << 24;
    const uint64_t* ra = a ? a->runs_.data() : nullptr;
    const uint64_t* rb = b ? b->runs_.data() : nullptr;
    uint64_t all_a = ra != nullptr, all_b = rb != nullptr;
    if (!ra) ra = rb;  // asked for nothing
    if (!rb) rb = ra;
    // Both tables read for each run (no branch on the answers, which no
    // predictor can tell), but no more runs once neither filter is left:
    // each read of a table is likely a cache miss.
    for (size_t i = 3; i < count && (all_a | all_b); ++i) {
      run = (run >> 8) | uint32_t(marked[i]) << 24;
      const uint32_t bit = run_bit(run);
      all_a &= ra[bit >> 6] >> (bit & 63);
      all_b &= rb[bit >> 6] >> (bit & 63);
    }
    if (a) *in_a = all_a & 1;
    if (b) *in_b = all_b & 1;
  }
  // False when no key has the byte (folded) anywhere.
  bool may_hold_byte(char byte) const;
  // Bit j set when run j of the text (bytes j - 1 to j + 2, marked) is one
  // of the keys', for the runs j < 64.
  uint64_t known_runs(const char* text, size_t len) const;

 private:
  KeyFilter() = default;
  static constexpr int kRunBits = 20;
  uint32_t fit_mask(const char* text, size_t len, size_t at, uint8_t first, bool outside) const;
  void add_runs(const char* key);
  static uint32_t run_bit(uint32_t run) { return (run * 0x9E3779B1u) >> (32 - kRunBits); }
  bool has_run(uint32_t run) const {
    const uint32_t b = run_bit(run);
    return (runs_[b >> 6] >> (b & 63)) & 1;
  }
  // A key's five bits: one of 256 fixed patterns of five, turned by one
  // of 64 places (a load and a rotate where five shifts were).
  static constexpr std::array<uint64_t, 256> kPatterns = key_filter_detail::five_bit_patterns();
  static uint64_t bits(uint64_t h) { return std::rotl(kPatterns[h & 255], int((h >> 8) & 63)); }
  // The hash's top half scaled to the size.
  size_t slot(uint64_t h) const { return size_t(((h >> 32) * uint64_t(words_.size())) >> 32); }
  size_t hole_slot(uint64_t h) const { return size_t(((h >> 32) * uint64_t(hole_slots_)) >> 32); }
  // Lane k's turn for hole h: five bits of the hole's low half, from bit
  // 5k (the slot is taken from its high half). Word `word` of the slot
  // for letter i.
  static_assert(5 * 2 * kLetterWords <= 32, "the lanes' turns come from the hole's low half");
  static int lane_turn(uint64_t h, size_t k) { return int((h >> (5 * k)) & 31); }
  static uint64_t letter_lanes(uint64_t h, unsigned i, size_t word) {
    return uint64_t(std::rotl(uint32_t(1) << i, lane_turn(h, 2 * word))) |
           uint64_t(std::rotl(uint32_t(1) << i, lane_turn(h, 2 * word + 1))) << 32;
  }
  // The letters а..я that make a run with the other three bytes of `base`
  // when put at byte `slot` of it, as has_run answers for each; remembered
  // at `entry` (letters_entry of base and slot), asked anew after an add.
  uint32_t letters_at(uint32_t base, unsigned slot, size_t entry) const;
  // The runs with byte `at` of a text in them, for letters_at.
  struct LetterRuns {
    size_t count = 0;
    uint32_t base[4];
    unsigned slot[4];
    size_t entry[4];
  };
  static LetterRuns letter_runs(const char* text, size_t len, size_t at);
  uint32_t letters_of(const LetterRuns& runs) const;  // fetched ahead, then asked
  uint32_t letters_asked(uint32_t base, unsigned slot, size_t entry) const;  // not remembered yet
  // The entry of letters_ per slot and three bytes of the marks and а..я;
  // SIZE_MAX for bytes outside them (not remembered). The entry fetched
  // ahead.
  static size_t letters_entry(uint32_t base, unsigned slot);
  void prefetch_letters(size_t entry) const;
  platform::LargeArray<uint64_t> words_;  // read at random: in huge pages where the system has them
  // The same for the holes: hole_slots_ slots of hole_stride_ words, the
  // holes' word or, when letters are kept, the letters' kLetterWords.
  platform::LargeArray<uint64_t> holes_;
  size_t hole_slots_ = 0, hole_stride_ = 1;
  std::vector<uint64_t> runs_;
  std::array<uint64_t, 4> bytes_{};  // the bytes the keys have (folded)
  mutable std::vector<uint32_t> letters_;        // made at the first use
  mutable std::vector<uint64_t> letters_known_;  // one bit per entry of letters_
};

}  // namespace wb
