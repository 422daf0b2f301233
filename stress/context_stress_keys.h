// The index of the positive context lists' keys, in lower case: what the
// look-up asks before it reads a list. Built at the first look-up after a
// list changed its slots or size.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/word_pair.h"

namespace wb::conc_keys {

// The letters of a key's words (the bytes between its separators).
bool word_byte(char c);

// The key's word at position n (1-based) of the key text (the text after
// its digit) into `word`; the result is the number of words.
int indexed_word(std::string_view key_text, int n, std::string_view& word);

// A set of texts held elsewhere, in one flat table of 8-byte slots (open
// addressing): a look-up reads one slot and compares the text only when the
// hash tags agree.
class TextSet {
 public:
  bool empty() const { return texts_.empty(); }
  bool contains(std::string_view t) const { return find(t) != 0; }
  // 1 + the text's place in insertion order; 0 when the set lacks it.
  uint32_t find(std::string_view t) const;
  size_t size() const { return texts_.size(); }
  std::string_view text(uint32_t id) const { return texts_[id - 1]; }
  void insert(std::string_view t);

 private:
  struct Slot {
    uint32_t tag = 0;   // the hash's upper half
    uint32_t text = 0;  // 1 + index in texts_; 0: empty
  };
  void put(uint64_t h, uint32_t text);
  void grow();
  std::vector<std::string_view> texts_;
  std::vector<Slot> slots_;
  size_t mask_ = 0;
};

// Every prefix of every key whose digit is 1-9 (the digit and one or more
// bytes), as a filter that may answer yes for a text that is no prefix but
// never no for one that is. A prefix is hashed a byte at a time, so that a
// candidate start reads its window once and learns where its bytes stop
// being the beginning of any key.
class PrefixFilter {
 public:
  static uint64_t start(char digit) { return step(0x243F6A8885A308D3ull, digit); }
  static uint64_t step(uint64_t h, char c) {
    h = (h ^ uint8_t(c)) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
  }
  // The hash after start(digit) and step() over each following byte.
  bool may_hold(uint64_t h) const {
    const uint64_t w = words_[size_t(h >> 32) & mask_];
    return ((w >> (h & 63)) & (w >> ((h >> 6) & 63)) & 1) != 0;
  }
  // Room for `prefixes` prefixes (about 16 bits each); empties the filter.
  void reset(size_t prefixes);
  void add(std::string_view key);

 private:
  void set(uint64_t h) { words_[size_t(h >> 32) & mask_] |= uint64_t(1) << (h & 63) | uint64_t(1) << ((h >> 6) & 63); }
  std::vector<uint64_t> words_ = std::vector<uint64_t>(1, ~uint64_t(0));
  size_t mask_ = 0;
};

// What the positive lists hold, in lower case: the decided word of every
// entry (a token whose word is none of them cannot be decided, which spares
// the span search for most tokens of a text), every key (a span key that is
// none of them needs no list search), the keys' prefixes and the longest
// key.
struct KeyIndex {
  std::array<const WordPair*, 3> first{};
  std::array<long, 3> count{};
  std::array<uint64_t, 3> stamp{};
  std::vector<std::string> texts;  // owns what the sets point into
  TextSet words, keys;
  PrefixFilter prefixes;
  size_t longest = 0;
  // The longest key of each digit (0: no key has it), the longest of the
  // digits 1-9 and the largest of those digits (0: none).
  std::array<size_t, 10> longest_of_digit{};
  size_t longest_span_key = 0;
  int deepest_digit = 0;
  bool built = false;
  // A bit per (length, first and last bytes) of the keys: a candidate whose
  // bit is clear is no key, found out without hashing the whole text.
  static constexpr size_t kSketchBits = size_t(1) << 18;
  std::vector<uint64_t> sketch = std::vector<uint64_t>(kSketchBits / 64);
  static size_t sketch_bit(std::string_view k) { return sketch_bit(k[0], k.substr(1)); }
  // The bit of the key digit + body, without writing the key: its length,
  // first three and last two bytes packed into one word and mixed once.
  static size_t sketch_bit(char digit, std::string_view body) {
    const size_t m = body.size();
    const auto b = [](char c) { return uint64_t(uint8_t(c)); };
    const uint64_t first = b(digit);
    uint64_t u = uint64_t(m + 1) | first << 8;
    if (m > 0) u |= b(body[0]) << 16 | b(body[m - 1]) << 32;
    if (m > 1) u |= b(body[1]) << 24 | b(body[m - 2]) << 40;
    else u |= first << 40;
    return size_t((u * 0x9E3779B97F4A7C15ULL) >> (64 - 18)) & (kSketchBits - 1);
  }
  bool may_hold(char digit, std::string_view body) const {
    const size_t bit = sketch_bit(digit, body);
    return (sketch[bit / 64] >> (bit % 64)) & 1;
  }
  void add(std::string_view k);
  // The entry of the first positive list that holds the key (id: its place
  // in `keys`). One of the first list is kept while it is still there under
  // that key: no list comes before it. The others are looked up each time.
  mutable std::vector<const WordPair*> entries;
  const WordPair* entry(uint32_t id, const std::string& key) const;
};

// The index of the lists as they are now.
const KeyIndex& current_key_index();
void reset_key_index();

}  // namespace wb::conc_keys
