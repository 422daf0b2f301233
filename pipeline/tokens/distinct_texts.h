// The distinct texts of a stream with their counts, in the order they first
// come: one flat table of indexes into the distinct texts, no allocation
// per text. The texts are not copied; they must stay alive and unchanged
// while the counts are used.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "foundation/slot_table.h"

namespace wb {

class DistinctTexts {
 public:
  struct Entry {
    const char* text;
    uint32_t len, hash, count;
    std::string_view view() const { return {text, len}; }
  };

  DistinctTexts() { table_.reset(kFirstTable); }

  void add(std::string_view text) {
    uint32_t hash = kHashStart;
    for (char c : text) hash = (hash ^ uint8_t(c)) * kHashFactor;
    count(text.data(), text.size(), hash);
  }
  // A NUL-terminated text, measured while it is hashed.
  void add(const char* text) {
    uint32_t hash = kHashStart;
    size_t len = 0;
    for (; text[len] != 0; ++len) hash = (hash ^ uint8_t(text[len])) * kHashFactor;
    count(text, len, hash);
  }
  // First-come order.
  const std::vector<Entry>& entries() const { return distinct_; }
  bool empty() const { return distinct_.empty(); }
  void clear();

 private:
  static constexpr uint32_t kHashStart = 2166136261u, kHashFactor = 16777619u;
  void count(const char* text, size_t len, uint32_t hash) {
    const auto [k, at] = table_.find(hash, [&](uint32_t i) {
      const Entry& d = distinct_[i];
      return d.hash == hash && d.len == len && std::memcmp(d.text, text, len) == 0;
    });
    if (k != SlotTable::kNone) {
      if (distinct_[k].count < UINT32_MAX) ++distinct_[k].count;
      return;
    }
    distinct_.push_back({text, uint32_t(len), hash, 1});
    table_.put(at, distinct_.size(), [this](uint32_t i) { return distinct_[i].hash; });
  }
  static constexpr size_t kFirstTable = 1024;
  std::vector<Entry> distinct_;
  SlotTable table_;
};

}  // namespace wb
