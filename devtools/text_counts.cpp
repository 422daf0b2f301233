#include "devtools/text_counts.h"

#include <algorithm>
#include <cstring>

#include "text/cp1251.h"

namespace wb {

namespace {

constexpr size_t kFirstSlots = 1024;
constexpr size_t kBlockBytes = 1 << 16;

// Words are short: compared in place rather than by a library call.
bool same_bytes(const char* a, const char* b, size_t n) {
  for (; n >= 8; a += 8, b += 8, n -= 8) {
    uint64_t x, y;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    if (x != y) return false;
  }
  for (; n > 0; ++a, ++b, --n)
    if (*a != *b) return false;
  return true;
}

}  // namespace

// Eight bytes at a time, mixed by multiplication and shifts.
uint32_t TextCounts::hash(std::string_view t) {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ t.size();
  size_t i = 0;
  for (; i + 8 <= t.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, t.data() + i, 8);
    h = (h ^ w) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  // The last 1 to 7 bytes by fixed-size loads (the size is in h already).
  const char* tail = t.data() + i;
  const size_t left = t.size() - i;
  uint64_t w = 0;
  if (left >= 4) {
    uint32_t lo, hi;
    std::memcpy(&lo, tail, 4);
    std::memcpy(&hi, tail + left - 4, 4);
    w = lo | uint64_t(hi) << 32;
  } else if (left > 0) {
    w = uint8_t(tail[0]) | uint32_t(uint8_t(tail[left / 2])) << 8 | uint32_t(uint8_t(tail[left - 1])) << 16;
  }
  // Every input bit reaches the low bits that pick the slot.
  h ^= w;
  h = (h ^ (h >> 33)) * 0xFF51AFD7ED558CCDull;
  h = (h ^ (h >> 33)) * 0xC4CEB9FE1A85EC53ull;
  return uint32_t(h ^ (h >> 33));
}

TextCounts::Slot& TextCounts::find(std::vector<Slot>& slots, std::string_view t, uint32_t h) {
  const size_t mask = slots.size() - 1;
  for (size_t i = size_t(h) & mask;; i = (i + 1) & mask) {
    Slot& s = slots[i];
    if (s.n.empty()) {
      s.hash = h;
      return s;
    }
    if (s.hash == h && s.size == t.size() && same_bytes(s.text, t.data(), t.size())) return s;
  }
}

void TextCounts::grow() {
  std::vector<Slot> bigger(slots_.empty() ? kFirstSlots : slots_.size() * 2);
  for (const Slot& s : slots_)
    if (!s.n.empty()) find(bigger, std::string_view(s.text, s.size), s.hash) = s;
  slots_.swap(bigger);
}

const char* TextCounts::keep(std::string_view t) {
  if (!own_) return t.data();
  if (t.size() > block_room_ - block_used_) {
    block_room_ = std::max(kBlockBytes, t.size());
    blocks_.push_back(std::make_unique<char[]>(block_room_));
    block_used_ = 0;
  }
  char* copy = blocks_.back().get() + block_used_;
  if (!t.empty()) std::memcpy(copy, t.data(), t.size());
  block_used_ += t.size();
  return copy;
}

void TextCounts::add_all(const TextCounts& other) {
  for (size_t b = 0; b < 256; ++b)
    add(std::string_view(&kBytes[b], 1), other.byte_counts_[b].count, other.byte_counts_[b].also);
  for (const Slot& s : other.slots_)
    if (!s.n.empty()) add_hashed(std::string_view(s.text, s.size), s.hash, s.n.count, s.n.also);
}

void TextCounts::add_hashed(std::string_view t, uint32_t h, uint32_t n, uint32_t also) {
  if ((used_ + 1) * 2 > slots_.size()) grow();
  Slot& s = find(slots_, t, h);
  if (s.n.empty()) {
    s.text = keep(t);
    s.size = uint32_t(t.size());
    ++used_;
  }
  s.n.count = saturating_add(s.n.count, n);
  s.n.also = saturating_add(s.n.also, also);
}

void TextCounts::clear() {
  byte_counts_.fill(Counts{});
  bytes_used_ = 0;
  std::fill(slots_.begin(), slots_.end(), Slot{});
  used_ = 0;
  blocks_.clear();
  block_room_ = block_used_ = 0;
}

std::vector<std::pair<std::string_view, uint32_t>> case_merged(const TextCounts& counts) {
  // Each text beside its folded form (the folded forms in one buffer); the
  // sort moves small keys: the first eight folded bytes as a number that
  // orders as they do, and the entry's index.
  struct Entry {
    uint32_t folded_at;
    uint32_t count;
    std::string_view text;
  };
  struct Key {
    uint64_t head;
    uint32_t entry;
  };
  std::vector<Entry> entries;
  std::vector<Key> keys;
  entries.reserve(counts.size());
  keys.reserve(counts.size());
  std::string folded;
  counts.each([&](std::string_view text, uint32_t count) {
    const size_t at = folded.size();
    folded.resize(at + text.size());
    uint64_t head = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      const uint8_t f = uint8_t(cp1251::to_lower(text[i]));
      folded[at + i] = char(f);
      if (i < 8) head |= uint64_t(f) << (56 - 8 * i);
    }
    keys.push_back({head, uint32_t(entries.size())});
    entries.push_back({uint32_t(at), count, text});
  });
  auto key = [&](const Key& k) {
    const Entry& e = entries[k.entry];
    return std::string_view(folded.data() + e.folded_at, e.text.size());
  };
  // Folded bytes compared unsigned are the case-insensitive order; equal
  // folded forms in byte order, so the first is the one kept.
  std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
    if (a.head != b.head) return a.head < b.head;
    const int c = key(a).compare(key(b));
    return c != 0 ? c < 0 : entries[a.entry].text < entries[b.entry].text;
  });
  std::vector<std::pair<std::string_view, uint32_t>> out;
  out.reserve(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    const Entry& e = entries[keys[i].entry];
    if (i > 0 && keys[i].head == keys[i - 1].head && key(keys[i]) == key(keys[i - 1])) {
      out.back().second = saturating_add(out.back().second, e.count);
      continue;
    }
    out.emplace_back(e.text, e.count);
  }
  return out;
}

}  // namespace wb
