// Counts of distinct texts (open addressing, grown at half load), for the
// bulk tokeniser's counting mode: a file's words and separators, and the
// words of a whole folder run before they go to the counting sets.
//
// A counter made with `own_texts` copies each new text into its own store,
// so the texts outlive what they were read from; otherwise it keeps views
// into the caller's text, which must outlive the counter's use. Counts stop
// at UINT32_MAX, as the counting sets' do. Each text may carry a second
// count beside the first (a folder run: in how many files a word is).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/text_hash.h"

namespace wb {

// a + b, stopping at UINT32_MAX.
inline uint32_t saturating_add(uint32_t a, uint32_t b) { return b > UINT32_MAX - a ? UINT32_MAX : a + b; }

class TextCounts {
 public:
  explicit TextCounts(bool own_texts = false) : own_(own_texts) {}

  // Adds n to the text's count and `also` to its second count.
  void add(std::string_view t, uint32_t n = 1, uint32_t also = 0) {
    if (n == 0 && also == 0) return;
    if (t.size() == 1) {
      Counts& c = byte_counts_[uint8_t(t[0])];
      if (c.empty()) ++bytes_used_;
      c.count = saturating_add(c.count, n);
      c.also = saturating_add(c.also, also);
      return;
    }
    add_hashed(t, hash(t), n, also);
  }
  // The same, for a text whose hash() is known.
  void add(std::string_view t, uint32_t h, uint32_t n, uint32_t also) {
    if (t.size() == 1)
      add(t, n, also);
    else if (n != 0 || also != 0)
      add_hashed(t, h, n, also);
  }
  // Every text of `other` with its counts.
  void add_all(const TextCounts& other);
  size_t size() const { return used_ + bytes_used_; }
  // Empties the counter (the slots and the store are kept for reuse).
  void clear();

  // f(text, count) for every text whose count is not 0.
  template <class F>
  void each(F f) const {
    each_of(&Counts::count, f);
  }
  // f(text, second count) for every text whose second count is not 0.
  template <class F>
  void each_also(F f) const {
    each_of(&Counts::also, f);
  }
  // f(text, count, hash) for every text whose count is not 0 (the hash of
  // a one-byte text is 0: add() does not need it).
  template <class F>
  void each_hashed(F f) const {
    for (size_t b = 0; b < 256; ++b)
      if (byte_counts_[b].count != 0) f(std::string_view(&kBytes[b], 1), byte_counts_[b].count, 0u);
    for (const Slot& s : slots_)
      if (s.n.count != 0) f(std::string_view(s.text, s.size), s.n.count, s.hash);
  }

  static uint32_t hash(std::string_view t) { return uint32_t(text_hash(t)); }

 private:
  struct Counts {
    uint32_t count = 0, also = 0;
    bool empty() const { return count == 0 && also == 0; }
  };
  struct Slot {
    const char* text = nullptr;
    uint32_t size = 0;
    uint32_t hash = 0;
    Counts n;
  };
  template <class F>
  void each_of(uint32_t Counts::*which, F f) const {
    for (size_t b = 0; b < 256; ++b)
      if (byte_counts_[b].*which != 0) f(std::string_view(&kBytes[b], 1), byte_counts_[b].*which);
    for (const Slot& s : slots_)
      if (s.n.*which != 0) f(std::string_view(s.text, s.size), s.n.*which);
  }
  // Every byte value, for views of one-byte texts.
  static constexpr std::array<char, 256> kBytes = [] {
    std::array<char, 256> b{};
    for (int i = 0; i < 256; ++i) b[size_t(i)] = char(i);
    return b;
  }();
  Slot& find(std::vector<Slot>& slots, std::string_view t, uint32_t h);
  void add_hashed(std::string_view t, uint32_t h, uint32_t n, uint32_t also);
  void grow();
  const char* keep(std::string_view t);

  bool own_;
  // Texts of one byte (most separators) are counted by their byte.
  std::array<Counts, 256> byte_counts_{};
  size_t bytes_used_ = 0;
  std::vector<Slot> slots_;
  size_t used_ = 0;
  // The owned texts: blocks that never move once filled.
  std::vector<std::unique_ptr<char[]>> blocks_;
  size_t block_room_ = 0, block_used_ = 0;
};

// A file's distinct words as a case-insensitive counting set finishes them:
// spellings that differ only in case made one, under the byte-smallest
// spelling with the counts added (stopping at UINT32_MAX), in
// case-insensitive order (cp1251::icmp).
struct CaseMerged {
  struct Spelling {
    std::string_view text;
    uint32_t count, hash;
  };
  // Every spelling, each group's in byte order, the groups in
  // case-insensitive order.
  std::vector<Spelling> spellings;
  // Per group: its kept (first) spelling and the group's count.
  struct Group {
    uint32_t first, count;
  };
  std::vector<Group> groups;
  std::string_view kept(const Group& g) const { return spellings[g.first].text; }
};
CaseMerged case_merged(const TextCounts& counts);

}  // namespace wb
