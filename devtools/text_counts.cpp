/*
 * Counts distinct texts in a hash table, merges spellings that differ only in case, and adds up
 * the counts of many files across threads. A file's TextCounts goes through case_merged, which
 * sorts and groups its spellings, and the result goes to SharedTextCounts::add_file, which deals
 * them into locked shards by hash. The merged result holds views, so the counted text must stay
 * alive until add_file has copied what is new.
 */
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

// A power of two, and doubling keeps it one: find() wraps its probe with size - 1 as a mask.
constexpr size_t kFirstSlots = 1024;
constexpr size_t kBlockBytes = 1 << 16;

}  // namespace

// add_slot calls this before it takes a slot, so at least half the table stays empty and find()
// always meets an empty slot. With 1024 slots, 512 texts fit and the next add doubles the table.
void TextCounts::grow() {
  auto bigger = platform::LargeArray<Slot>::zeroed(slots_.empty() ? kFirstSlots : slots_.size() * 2);
  if (!bigger) throw std::bad_alloc();
  // Slots move whole with their stored hash, so no text is copied or hashed again and used_ stays
  // right.
  for (const Slot& s : slots_)
    if (!s.n.empty()) find(bigger, std::string_view(s.text, s.size), s.hash) = s;
  slots_ = std::move(bigger);
}

const char* TextCounts::keep(std::string_view t) { return own_ ? texts_.keep(t) : t.data(); }

const char* TextStore::keep(std::string_view t) {
  // The text and its NUL must fit in one block. What is left of the old block stays unused, and a
  // text of 70000 bytes gets a block of 70001.
  if (t.size() + 1 > room_ - used_) {
    room_ = std::max(kBlockBytes, t.size() + 1);
    blocks_.push_back(std::unique_ptr<char[]>(new char[room_]));  // filled as it is used
    used_ = 0;
  }
  char* copy = blocks_.back().get() + used_;
  if (!t.empty()) std::memcpy(copy, t.data(), t.size());
  copy[t.size()] = '\0';
  used_ += t.size() + 1;
  return copy;
}

// Frees the blocks, which ends every pointer keep() returned. Zero room makes the next keep()
// start a new block.
void TextStore::clear() {
  blocks_.clear();
  room_ = used_ = 0;
}

namespace {
// 256 shards: a shard's table stays small (heap memory that its growth
// reuses) for the words of many megabytes of text.
constexpr unsigned kShardBits = 8;
}  // namespace

SharedTextCounts::SharedTextCounts() {
  shards_.resize(size_t(1) << kShardBits);
  for (auto& s : shards_) s = std::make_unique<Shard>();
}

// Needs one entry in taken per group. Spellings are sorted by shard first, so each shard's lock is
// taken at most once per file and no two locks are held together.
void SharedTextCounts::add_file(const CaseMerged& merged, const std::vector<uint8_t>& taken, TextStore& store) {
  const size_t n = merged.spellings.size();
  if (n == 0) return;
  // The spellings dealt by shard (the hash's top bits; the shard's table
  // takes the low ones), each with its second count.
  thread_local std::vector<uint32_t> order, starts;
  thread_local std::vector<uint8_t> also;
  also.assign(n, 0);
  for (size_t i = 0; i < merged.groups.size(); ++i)
    if (taken[i]) also[merged.groups[i].first] = 1;
  const size_t shards = shards_.size();
  starts.assign(shards + 1, 0);
  auto shard_of = [](uint32_t h) { return size_t(h >> (32 - kShardBits)); };
  // A counting sort: counts are stored one place up, so the running sum turns them into start
  // positions. Spellings in shards 2, 0, 2 give starts 0, 1, 1, 3, and shard 2 owns places 1 and 2
  // of order.
  for (const CaseMerged::Spelling& sp : merged.spellings) ++starts[shard_of(sp.hash) + 1];
  for (size_t s = 0; s < shards; ++s) starts[s + 1] += starts[s];
  order.resize(n);
  {
    // A copy that advances as places fill; starts itself must stay intact for the ranges below.
    std::vector<uint32_t> at(starts.begin(), starts.end() - 1);
    for (size_t k = 0; k < n; ++k) order[at[shard_of(merged.spellings[k].hash)]++] = uint32_t(k);
  }
  auto keep = [&store](std::string_view t) { return store.keep(t); };
  for (size_t s = 0; s < shards; ++s) {
    if (starts[s] == starts[s + 1]) continue;
    Shard& shard = *shards_[s];
    std::lock_guard<std::mutex> lock(shard.lock);
    for (size_t i = starts[s]; i < starts[s + 1]; ++i) {
      const CaseMerged::Spelling& sp = merged.spellings[order[i]];
      shard.counts.add_keeping(sp.text, sp.hash, sp.count, also[order[i]], keep);
    }
  }
}

// Equal texts share a hash and so a shard, hence the sum counts none twice. No lock is taken, so
// no thread may be adding meanwhile.
size_t SharedTextCounts::size() const {
  size_t n = 0;
  for (const auto& s : shards_) n += s->counts.size();
  return n;
}

void SharedTextCounts::clear() {
  for (auto& s : shards_) s->counts.clear();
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
  texts_.clear();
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
  // The first byte lands in the top bits and short texts are padded with zeros: "Ab" and "ab" both
  // give 0x6162000000000000.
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
  // The radix sort leaves only runs of equal heads unsettled, so the costlier text comparison is
  // limited to those.
  for (size_t i = 0, j; i < keys.size(); i = j) {
    for (j = i + 1; j < keys.size() && keys[j].head == keys[i].head;) ++j;
    if (j - i > 1) std::sort(keys.begin() + long(i), keys.begin() + long(j), less);
  }
  out.spellings.reserve(keys.size());
  out.groups.reserve(keys.size());
  // Equal spellings are now neighbours, so comparing with the previous one finds each group.
  // "Word" 3 and "word" 2 make one group of 5 whose first is "Word", since 'W' is the smaller
  // byte.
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
