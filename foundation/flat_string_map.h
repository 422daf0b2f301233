// A map from strings to values in flat arrays: the entries in the order
// they came, their keys' bytes one after another in one buffer, and a table
// of the entries' indexes, probed linearly. A look-up hashes the key's
// bytes once and compares at most the entries whose hash matches; no node
// and no string per entry. For caches asked once a word: entries are only
// added, replaced or all cleared (no erase). Sizes: up to 2^32 - 2 entries,
// keys of up to 2^32 - 1 bytes each; the table doubles when half full.
#pragma once

#include <cstdint>
#include <cstring>
#include <stdexcept>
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
    keys_ = {};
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
    if (key.size() > UINT32_MAX) throw std::length_error("FlatStringMap: key too long");
    entries_.push_back({keys_.size(), uint32_t(key.size()), h, std::move(value)});
    keys_.append(key);
    slots_.put(at, entries_.size(), [this](uint32_t i) { return entries_[i].hash; });
  }

 private:
  struct Entry {
    size_t key_at;  // in keys_
    uint32_t key_size;
    uint32_t hash;
    Value value;
  };
  static constexpr size_t kFirstTable = 1024;

  bool same(const Entry& e, uint32_t h, std::string_view key) const {
    return e.hash == h && e.key_size == key.size() &&
           (key.empty() || std::memcmp(keys_.data() + e.key_at, key.data(), key.size()) == 0);
  }
  static uint32_t hash(std::string_view key) { return uint32_t(text_hash(key)); }

  std::vector<Entry> entries_;
  std::string keys_;
  SlotTable slots_;
};

}  // namespace wb
