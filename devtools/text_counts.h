// Counts of distinct texts (open addressing, grown at half load), for the
// bulk tokeniser's counting mode: a file's words and separators, and the
// words of a whole folder run before they go to the counting sets.
//
// A counter made with `own_texts` copies each new text into its own store,
// so the texts outlive what they were read from, and gives each followed by
// a NUL (a C string when the text holds none); otherwise it keeps views
// into the caller's text, which must outlive the counter's use. Counts stop
// at UINT32_MAX, as the counting sets' do. Each text may carry a second
// count beside the first (a folder run: in how many files a word is).
#pragma once

#include <array>
#include <cstring>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/large_memory.h"
#include "text/text_hash.h"

namespace wb {

// a + b, stopping at UINT32_MAX.
inline uint32_t saturating_add(uint32_t a, uint32_t b) { return b > UINT32_MAX - a ? UINT32_MAX : a + b; }

namespace text_counts_detail {
// Words are short: compared in place rather than by a library call, the
// last bytes by loads that may overlap the ones before.
inline bool same_bytes(const char* a, const char* b, size_t n) {
  auto load8 = [](const char* p) {
    uint64_t x;
    std::memcpy(&x, p, 8);
    return x;
  };
  auto load4 = [](const char* p) {
    uint32_t x;
    std::memcpy(&x, p, 4);
    return x;
  };
  if (n >= 8) {
    for (size_t i = 0; i + 8 < n; i += 8)
      if (load8(a + i) != load8(b + i)) return false;
    return load8(a + n - 8) == load8(b + n - 8);
  }
  if (n >= 4) return load4(a) == load4(b) && load4(a + n - 4) == load4(b + n - 4);
  for (; n > 0; ++a, ++b, --n)
    if (*a != *b) return false;
  return true;
}

}  // namespace text_counts_detail

// Copies of texts, each followed by a NUL, in blocks that never move.
class TextStore {
 public:
  const char* keep(std::string_view t);
  void clear();

 private:
  std::vector<std::unique_ptr<char[]>> blocks_;
  size_t room_ = 0, used_ = 0;
};

class TextCounts {
 public:
  explicit TextCounts(bool own_texts = false) : own_(own_texts) {}

  // Adds n to the text's count and `also` to its second count (inline: the
  // counting mode calls it for every word and separator).
  [[gnu::always_inline]] void add(std::string_view t, uint32_t n = 1, uint32_t also = 0) {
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
  // The same, a new text copied by `keep` (a function of the text that
  // returns the copy's first byte) rather than by the counter.
  template <class Keep>
  void add_keeping(std::string_view t, uint32_t h, uint32_t n, uint32_t also, Keep&& keep) {
    if (n == 0 && also == 0) return;
    if (t.size() == 1) return add(t, n, also);
    add_slot(t, h, n, also, keep);
  }
  // Fetches the slot of a text with hash `h` into the cache, for a text
  // added a little later (a large counter's slots are far apart).
  void prefetch(uint32_t h) const {
    if (!slots_.empty()) platform::fetch_ahead(&slots_[h & (slots_.size() - 1)]);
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
      if (byte_counts_[b].count != 0) f(byte_text(b), byte_counts_[b].count, 0u);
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
      if (byte_counts_[b].*which != 0) f(byte_text(b), byte_counts_[b].*which);
    for (const Slot& s : slots_)
      if (s.n.*which != 0) f(std::string_view(s.text, s.size), s.n.*which);
  }
  // Every byte value, each followed by a NUL, for views of one-byte texts.
  static constexpr std::array<char, 512> kBytes = [] {
    std::array<char, 512> b{};
    for (int i = 0; i < 256; ++i) b[size_t(2 * i)] = char(i);
    return b;
  }();
  static std::string_view byte_text(size_t b) { return std::string_view(&kBytes[2 * b], 1); }
  // Inline: the counting mode calls these once per word.
  static Slot& find(const platform::LargeArray<Slot>& slots, std::string_view t, uint32_t h) {
    const size_t mask = slots.size() - 1;
    for (size_t i = size_t(h) & mask;; i = (i + 1) & mask) {
      Slot& s = slots[i];
      if (s.n.empty()) {
        s.hash = h;
        return s;
      }
      if (s.hash == h && s.size == t.size() && text_counts_detail::same_bytes(s.text, t.data(), t.size())) return s;
    }
  }
  [[gnu::always_inline]] void add_hashed(std::string_view t, uint32_t h, uint32_t n, uint32_t also) {
    add_slot(t, h, n, also, [this](std::string_view text) { return keep(text); });
  }
  // Adds to the slot of `t`; a new slot's text is the copy `copy` makes.
  template <class Copy>
  [[gnu::always_inline]] void add_slot(std::string_view t, uint32_t h, uint32_t n, uint32_t also, Copy&& copy) {
    if ((used_ + 1) * 2 > slots_.size()) grow();
    Slot& s = find(slots_, t, h);
    if (s.n.empty()) {
      s.text = copy(t);
      s.size = uint32_t(t.size());
      ++used_;
    }
    s.n.count = saturating_add(s.n.count, n);
    s.n.also = saturating_add(s.n.also, also);
  }
  void grow();
  const char* keep(std::string_view t);

  bool own_;
  // Texts of one byte (most separators) are counted by their byte.
  std::array<Counts, 256> byte_counts_{};
  size_t bytes_used_ = 0;
  // Zeroed memory: an all-zero slot is an empty one.
  platform::LargeArray<Slot> slots_;
  size_t used_ = 0;
  // The owned texts.
  TextStore texts_;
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

// The counts of a whole run that several threads add files to at once: the
// texts dealt by their hash into shards, each under its own lock. What the
// shards hold does not depend on the order of the adds (counts are sums,
// stopping at UINT32_MAX); each() gives the texts shard by shard.
class SharedTextCounts {
 public:
  SharedTextCounts();
  // Every spelling of a file with its count and, as its second count, 1 for
  // the kept spelling of each group `taken` marks (the files a word is
  // in). New texts are copied into `store`, which must outlive the counts'
  // use; a thread adds with its own store.
  void add_file(const CaseMerged& merged, const std::vector<uint8_t>& taken, TextStore& store);
  template <class F>
  void each(F f) const {
    for (const auto& s : shards_) s->counts.each(f);
  }
  template <class F>
  void each_also(F f) const {
    for (const auto& s : shards_) s->counts.each_also(f);
  }
  size_t size() const;
  void clear();

 private:
  struct Shard {
    std::mutex lock;
    TextCounts counts;
  };
  std::vector<std::unique_ptr<Shard>> shards_;
};

}  // namespace wb
