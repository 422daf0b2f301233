#include "devtools/text_counts.h"

#include <algorithm>
#include <array>
#include <utility>
#include <cstring>
#include <new>

#include "foundation/radix_sort.h"
#include "text/cp1251.h"

namespace wb {

namespace {

constexpr size_t kFirstSlots = 1024;
constexpr size_t kBlockBytes = 1 << 16;

}  // namespace

void TextCounts::grow() {
  auto bigger = platform::LargeArray<Slot>::zeroed(slots_.empty() ? kFirstSlots : slots_.size() * 2);
  if (!bigger) throw std::bad_alloc();
  for (const Slot& s : slots_)
    if (!s.n.empty()) find(bigger, std::string_view(s.text, s.size), s.hash) = s;
  slots_ = std::move(bigger);
}

const char* TextCounts::keep(std::string_view t) {
  if (!own_) return t.data();
  // Each text followed by a NUL.
  if (t.size() + 1 > block_room_ - block_used_) {
    block_room_ = std::max(kBlockBytes, t.size() + 1);
    blocks_.push_back(std::make_unique<char[]>(block_room_));
    block_used_ = 0;
  }
  char* copy = blocks_.back().get() + block_used_;
  if (!t.empty()) std::memcpy(copy, t.data(), t.size());
  copy[t.size()] = '\0';
  block_used_ += t.size() + 1;
  return copy;
}

void TextCounts::add_all(const TextCounts& other) {
  for (size_t b = 0; b < 256; ++b)
    add(byte_text(b), other.byte_counts_[b].count, other.byte_counts_[b].also);
  for (const Slot& s : other.slots_)
    if (!s.n.empty()) add_hashed(std::string_view(s.text, s.size), s.hash, s.n.count, s.n.also);
}

void TextCounts::clear() {
  byte_counts_.fill(Counts{});
  bytes_used_ = 0;
  std::fill(slots_.begin(), slots_.end(), Slot{});
  used_ = 0;
  blocks_.clear();
  block_room_ = block_used_ = 0;
}

namespace {

// A spelling's place in the sort: its first eight bytes folded, as a
// number that orders as they do.
struct SortKey {
  uint64_t head;
  uint32_t spelling;
};

uint64_t folded_head(std::string_view t) {
  uint64_t head = 0;
  const size_t n = std::min<size_t>(t.size(), 8);
  for (size_t i = 0; i < n; ++i) head |= uint64_t(uint8_t(cp1251::to_lower(t[i]))) << (56 - 8 * i);
  return head;
}

}  // namespace

CaseMerged case_merged(const TextCounts& counts) {
  CaseMerged out;
  std::vector<CaseMerged::Spelling> spellings;
  std::vector<SortKey> keys;
  spellings.reserve(counts.size());
  keys.reserve(counts.size());
  counts.each_hashed([&](std::string_view text, uint32_t count, uint32_t hash) {
    keys.push_back({folded_head(text), uint32_t(spellings.size())});
    spellings.push_back({text, count, hash});
  });
  if (keys.empty()) return out;
  radix_sort_by_head(keys);
  // Keys of one head in the full order: folded bytes compared unsigned (the
  // case-insensitive order), equal ones in byte order, so that each group's
  // first is the one kept.
  auto text = [&](const SortKey& k) { return spellings[k.spelling].text; };
  auto less = [&](const SortKey& a, const SortKey& b) {
    const int c = cp1251::icmp(text(a), text(b));
    return c != 0 ? c < 0 : text(a) < text(b);
  };
  for (size_t i = 0, j; i < keys.size(); i = j) {
    for (j = i + 1; j < keys.size() && keys[j].head == keys[i].head;) ++j;
    if (j - i > 1) std::sort(keys.begin() + long(i), keys.begin() + long(j), less);
  }
  out.spellings.reserve(keys.size());
  out.groups.reserve(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    const CaseMerged::Spelling& s = spellings[keys[i].spelling];
    if (i > 0 && keys[i].head == keys[i - 1].head && cp1251::icmp(s.text, text(keys[i - 1])) == 0)
      out.groups.back().count = saturating_add(out.groups.back().count, s.count);
    else
      out.groups.push_back({uint32_t(i), s.count});
    out.spellings.push_back(s);
  }
  return out;
}

}  // namespace wb
