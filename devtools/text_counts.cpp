#include "devtools/text_counts.h"

#include <algorithm>
#include <cstring>

#include "text/cp1251.h"

namespace wb {

namespace {

constexpr size_t kFirstSlots = 1024;
constexpr size_t kBlockBytes = 1 << 16;

uint32_t add_counts(uint32_t a, uint32_t b) { return b > UINT32_MAX - a ? UINT32_MAX : a + b; }

}  // namespace

// Eight bytes at a time, mixed by multiplication.
uint64_t TextCounts::hash(std::string_view t) {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ t.size();
  size_t i = 0;
  for (; i + 8 <= t.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, t.data() + i, 8);
    h = (h ^ w) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  uint64_t w = 0;
  std::memcpy(&w, t.data() + i, t.size() - i);
  h = (h ^ w) * 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 29);
}

TextCounts::Slot& TextCounts::find(std::vector<Slot>& slots, std::string_view t, uint64_t h) {
  const size_t mask = slots.size() - 1;
  for (size_t i = size_t(h) & mask;; i = (i + 1) & mask) {
    Slot& s = slots[i];
    if (s.count == 0) {
      s.hash = h;
      return s;
    }
    if (s.hash == h && s.size == t.size() && std::memcmp(s.text, t.data(), t.size()) == 0) return s;
  }
}

void TextCounts::grow() {
  std::vector<Slot> bigger(slots_.empty() ? kFirstSlots : slots_.size() * 2);
  for (const Slot& s : slots_)
    if (s.count != 0) find(bigger, std::string_view(s.text, s.size), s.hash) = s;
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

void TextCounts::add(std::string_view t, uint32_t n) {
  if (n == 0) return;
  if ((used_ + 1) * 2 > slots_.size()) grow();
  Slot& s = find(slots_, t, hash(t));
  if (s.count == 0) {
    s.text = keep(t);
    s.size = uint32_t(t.size());
    ++used_;
  }
  s.count = add_counts(s.count, n);
}

void TextCounts::clear() {
  std::fill(slots_.begin(), slots_.end(), Slot{});
  used_ = 0;
  blocks_.clear();
  block_room_ = block_used_ = 0;
}

std::vector<std::pair<std::string_view, uint32_t>> case_merged(const TextCounts& counts) {
  // Each text beside its folded form, the folded forms in one buffer.
  struct Entry {
    size_t folded_at;
    std::string_view text;
    uint32_t count;
  };
  std::vector<Entry> entries;
  entries.reserve(counts.size());
  std::string folded;
  counts.each([&](std::string_view text, uint32_t count) {
    entries.push_back({folded.size(), text, count});
    for (char c : text) folded += cp1251::to_lower(c);
  });
  auto key = [&](const Entry& e) { return std::string_view(folded).substr(e.folded_at, e.text.size()); };
  // Folded bytes compared unsigned are the case-insensitive order; equal
  // folded forms in byte order, so the first is the one kept.
  std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    const int c = key(a).compare(key(b));
    return c != 0 ? c < 0 : a.text < b.text;
  });
  std::vector<std::pair<std::string_view, uint32_t>> out;
  out.reserve(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i > 0 && key(entries[i]) == key(entries[i - 1])) {
      out.back().second = add_counts(out.back().second, entries[i].count);
      continue;
    }
    out.emplace_back(entries[i].text, entries[i].count);
  }
  return out;
}

}  // namespace wb
