// The index of a flat table of entries, probed linearly: a slot holds an
// entry's number + 1, 0 is free. The owner keeps the entries in the order
// they came, with their hashes; the slots double when half full.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace wb {

class SlotTable {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  bool empty() const { return slots_.empty(); }
  // `size` slots, all free; a power of two.
  void reset(size_t size) { slots_.assign(size, 0); }
  void release() { slots_ = {}; }

  // The entry of `hash` that `same(entry)` accepts, or kNone with the free
  // slot where it goes.
  template <class Same>
  std::pair<uint32_t, size_t> find(uint32_t hash, Same&& same) const {
    const size_t mask = slots_.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
      const uint32_t k = slots_[at];
      if (k == 0) return {kNone, at};
      if (same(k - 1)) return {k - 1, at};
    }
  }

  // Puts the newest entry (there are `count`) at the free slot `at` that
  // find gave; `hash_of(entry)` rehashes the entries when the slots double.
  template <class HashOf>
  void put(size_t at, size_t count, HashOf&& hash_of) {
    slots_[at] = uint32_t(count);
    if (count * 2 <= slots_.size()) return;
    slots_.assign(slots_.size() * 2, 0);
    const size_t mask = slots_.size() - 1;
    for (uint32_t i = 0; i < count; ++i) {
      size_t j = hash_of(i) & mask;
      while (slots_[j] != 0) j = (j + 1) & mask;
      slots_[j] = i + 1;
    }
  }

 private:
  std::vector<uint32_t> slots_;
};

}  // namespace wb
