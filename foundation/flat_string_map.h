// A map from strings to values in two flat arrays: the entries in the
// order they came and a table of their indexes, probed linearly. A look-up
// hashes the key's bytes once and compares at most the entries whose hash
// matches; no node per entry. For caches asked once a word: entries are
// only added, replaced or all cleared (no erase). Sizes: up to 2^32 - 2
// entries; the table doubles when half full.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wb {

template <class Value>
class FlatStringMap {
 public:
  FlatStringMap() = default;

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // Empties the map and gives its memory back.
  void clear() {
    entries_ = {};
    table_ = {};
  }

  // The value of `key`, or null. Valid until the next add or clear.
  const Value* find(std::string_view key) const {
    if (table_.empty()) return nullptr;
    const uint32_t h = hash(key);
    const size_t mask = table_.size() - 1;
    for (size_t at = h & mask;; at = (at + 1) & mask) {
      const uint32_t k = table_[at];
      if (k == 0) return nullptr;
      const Entry& e = entries_[k - 1];
      if (e.hash == h && e.key.size() == key.size() && std::memcmp(e.key.data(), key.data(), key.size()) == 0)
        return &e.value;
    }
  }

  // Sets the value of `key`, adding the key when it is new.
  void insert_or_assign(std::string_view key, Value value) {
    if (table_.empty()) table_.assign(kFirstTable, 0);
    const uint32_t h = hash(key);
    const size_t mask = table_.size() - 1;
    size_t at = h & mask;
    for (;; at = (at + 1) & mask) {
      const uint32_t k = table_[at];
      if (k == 0) break;
      Entry& e = entries_[k - 1];
      if (e.hash == h && e.key.size() == key.size() && std::memcmp(e.key.data(), key.data(), key.size()) == 0) {
        e.value = std::move(value);
        return;
      }
    }
    entries_.push_back({std::string(key), h, std::move(value)});
    table_[at] = uint32_t(entries_.size());
    if (entries_.size() * 2 > table_.size()) rehash();
  }

 private:
  struct Entry {
    std::string key;
    uint32_t hash;
    Value value;
  };
  static constexpr size_t kFirstTable = 1024;

  static uint32_t hash(std::string_view key) {
    uint32_t h = 2166136261u;
    for (char c : key) h = (h ^ uint8_t(c)) * 16777619u;
    return h;
  }
  void rehash() {
    table_.assign(table_.size() * 2, 0);
    const size_t mask = table_.size() - 1;
    for (uint32_t i = 0; i < entries_.size(); ++i) {
      size_t j = entries_[i].hash & mask;
      while (table_[j] != 0) j = (j + 1) & mask;
      table_[j] = i + 1;
    }
  }

  std::vector<Entry> entries_;
  std::vector<uint32_t> table_;  // index + 1 into entries_; 0 is free
};

}  // namespace wb
