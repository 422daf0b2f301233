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

#include "foundation/slot_table.h"
#include "text/text_hash.h"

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
    slots_.release();
  }

  // The value of `key`, or null. Valid until the next add or clear.
  const Value* find(std::string_view key) const {
    if (slots_.empty()) return nullptr;
    const uint32_t h = hash(key);
    const uint32_t k = slots_.find(h, [&](uint32_t i) { return same(entries_[i], h, key); }).first;
    return k == SlotTable::kNone ? nullptr : &entries_[k].value;
  }

  // Sets the value of `key`, adding the key when it is new.
  void insert_or_assign(std::string_view key, Value value) {
    if (slots_.empty()) slots_.reset(kFirstTable);
    const uint32_t h = hash(key);
    const auto [k, at] = slots_.find(h, [&](uint32_t i) { return same(entries_[i], h, key); });
    if (k != SlotTable::kNone) {
      entries_[k].value = std::move(value);
      return;
    }
    entries_.push_back({std::string(key), h, std::move(value)});
    slots_.put(at, entries_.size(), [this](uint32_t i) { return entries_[i].hash; });
  }

 private:
  struct Entry {
    std::string key;
    uint32_t hash;
    Value value;
  };
  static constexpr size_t kFirstTable = 1024;

  static bool same(const Entry& e, uint32_t h, std::string_view key) {
    return e.hash == h && e.key.size() == key.size() && std::memcmp(e.key.data(), key.data(), key.size()) == 0;
  }
  static uint32_t hash(std::string_view key) { return uint32_t(text_hash(key)); }

  std::vector<Entry> entries_;
  SlotTable slots_;
};

}  // namespace wb
