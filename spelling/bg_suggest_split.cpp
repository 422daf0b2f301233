// Splits into two words and the deep "EXTRA" pass over the whole list.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <utility>
#include <vector>
#include <string>

#include "foundation/char_classes.h"
#include "foundation/key_filter.h"
#include "foundation/list_store.h"
#include "foundation/list_store_image.h"
#include "foundation/settings.h"
#include "text/cp1251.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_core.h"
#include "morphology/queries_lemmas.h"
#include "spelling/bg_suggest_internal.h"

namespace wb::bgs {

namespace {

constexpr char kEmDash = '\x97';

// Proper name only, or one analysis of type trans, cult or abbr.
struct NameTest {
  int trans = type_id_of_code("trans");
  int cult = type_id_of_code("cult");
  int abbr = type_id_of_code("abbr");
  bool special(const char* part) const {
    return (trans >= 0 && TypeHas(part, trans)) || (cult >= 0 && TypeHas(part, cult)) ||
           (abbr >= 0 && TypeHas(part, abbr));
  }
  bool proper_or_special(const char* part) const { return IsTypeProperOnly(part) || special(part); }
};

bool small_first(const char* s) { return ascii_lower.has(s[0]); }
bool capital_first(const char* s) { return ascii_upper.has(s[0]); }

// The ordinary split's score: fixed pieces last, low ranks lifted into
// 4501-5000 so that they follow real one-word corrections.
int plain_split_score(int s, bool fixed) {
  if (fixed) return 500001;
  if (s > 4999) return s;
  int64_t v = int64_t(s) + (45000 - 9 * int64_t(s)) / 10 + 1;
  return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

namespace {

// The last place a word splits at: not before a final а.
int last_split_point(const Context& c) { return (c.n > 0 && c.w[c.n - 1] == '\xE0') ? c.n - 2 : c.n - 1; }

}  // namespace

size_t split_points(const Context& c) { return size_t(std::max(last_split_point(c), 0)); }

size_t split_places(const Context& c) {
  size_t places = 0;
  for (int p = 1; p <= last_split_point(c); ++p)
    if (c.half_fits(0, size_t(p)) && c.half_fits(size_t(p), size_t(c.n - p))) ++places;
  return places;
}

void step_splits(Context& c) {
  const char* w = c.w;
  const int n = c.n;
  // The type look-ups only once a split is found (few words have one).
  std::optional<NameTest> name_test;
  auto names = [&]() -> const NameTest& { return name_test ? *name_test : name_test.emplace(); };
  const int last_point = last_split_point(c);
  char left[kBgSuggestMaxWord + 1], right[kBgSuggestMaxWord + 1];
  char joined[kBgSuggestMaxWord + 1];
  // Every split's two halves asked of the filters first, so that the cache
  // misses of their reads overlap; the halves are looked up in order below.
  // A right half is asked only when its left one may be a word.
  uint8_t left_fits[kBgSuggestMaxWord + 1], right_fits[kBgSuggestMaxWord + 1];
  uint64_t prefix_hash[kBgSuggestMaxWord], right_hash[kBgSuggestMaxWord + 1];
  if (last_point >= 1) KeyFilter::hash_prefixes(w, size_t(last_point), prefix_hash);
  for (int p = 1; p <= last_point; ++p) {
    left_fits[p] = c.half_fits(0, size_t(p));
    right_fits[p] = left_fits[p] ? c.half_fits(size_t(p), size_t(n - p)) : 0;
    if (left_fits[p]) c.prefetch_half(left_fits[p], prefix_hash[p - 1]);
    if (right_fits[p]) c.prefetch_half(right_fits[p], right_hash[p] = KeyFilter::hash(w + p));
  }
  for (int p = 1; p <= last_point; ++p) {
    // (a) Around a hyphen at byte p + 1.
    if (w[p] == '-' && p + 1 < n) {
      std::memcpy(joined, w, size_t(p));
      std::memcpy(joined + p, w + p + 1, size_t(n - p - 1) + 1);
      std::memcpy(left, w, size_t(p));
      left[p] = 0;
      std::memcpy(right, w + p + 1, size_t(n - p - 1) + 1);
      Known kl, kr;
      if (!c.known_list(joined).found && (kl = c.known_list(left)).found &&
          (kr = c.known_list(right)).found) {
        const int L = c.score_of(kl), R = c.score_of(kr), s = std::max(L, R);
        c.addf(s, "%s %s (split at %i, %i & %i)", left, right, p, L, R);
        c.addf(500000, "%s %c %s (mdash at %i, %i & %i)", left, kEmDash, right, p, L, R);
      }
    }
    // (b) Bytes 1..p and the rest.
    std::memcpy(left, w, size_t(p));
    left[p] = 0;
    std::memcpy(right, w + p, size_t(n - p) + 1);
    const Known kl = c.known_half(left, left_fits[p], prefix_hash[p - 1]);
    if (!kl.found) continue;
    const Known kr = c.known_half(right, right_fits[p], right_hash[p]);
    if (!kr.found) continue;
    const int L = c.score_of(kl), R = c.score_of(kr), s = std::max(L, R);
    const bool fixed = in_fixed_splitting(right) != 0;
    const char ul = cp1251::to_upper(left[0]), ur = cp1251::to_upper(right[0]);
    if (names().proper_or_special(left)) {
      c.addf(small_first(left) && capital_first(right) ? s : (fixed ? 500005 : 500004),
             "%s %s (split at %i, %i & %i)", left, right, p, L, R);
      const bool right_name_small = IsTypeProperOnly(right) && small_first(right);
      if (small_first(left)) {
        c.addf(fixed ? 500005 : 500002, "%c%s %s (split at %i, %i & %i)", ul, left + 1, right, p,
               L, R);
        if (right_name_small)
          c.addf(fixed ? 500005 : 500001, "%c%s %c%s (split at %i, %i & %i)", ul, left + 1, ur,
                 right + 1, p, L, R);
      }
      if (right_name_small)
        c.addf(fixed ? 500005 : 500003, "%s %c%s (split at %i, %i & %i)", left, ur, right + 1, p,
               L, R);
    } else {
      const int score = plain_split_score(s, fixed);
      c.addf(score, "%s %s (split at %i, %i & %i)", left, right, p, L, R);
      if (names().proper_or_special(right) && small_first(right))
        c.addf(score, "%s %c%s (split at %i, %i & %i)", left, ur, right + 1, p, L, R);
    }
  }
}

int bg_deep_match_impl(const char* word, int wn, const char* key, int kn) {
  // S is the shorter, T the longer (the key on equal lengths).
  const char* S = word;
  const char* T = key;
  int s = wn, t = kn;
  if (kn < wn) {
    std::swap(S, T);
    std::swap(s, t);
  }
  const int d = t - s;
  if (d > 2 || (s <= 8 && d > 1)) return 0;
  if (s < 2) return 0;
  int ends = same_letter(S[0], T[0]) + same_letter(S[1], T[1]) + same_letter(S[s - 1], T[t - 1]) +
             same_letter(S[s - 2], T[t - 2]);
  if (ends < 3) return 0;
  // The letters of S the window must find: the count stops at the first
  // miss too many.
  int need;
  if (s == 6) {
    if (!same_letter(S[0], T[0])) return 0;
    need = 5;
  } else if (s == 7 || s == 8) {
    need = s - 1;
  } else if (s >= 9 && s <= 14) {
    need = s - 2;
  } else if (s >= 15) {
    need = s - 3;
  } else {
    return 0;
  }
  // Letter i of S is looked for in T at i - 1 to i + 1 on equal lengths,
  // at i and i + 1 when T is one longer, at i to i + 2 when two; places
  // outside T hold -1, which no byte is. The window's letters, folded,
  // move along with i, one new letter read a step.
  const int from = d == 0 ? -1 : 0;
  const bool three = d != 1;
  auto at = [&](int j) { return j >= 0 && j < t ? int(u(lc(T[j]))) : -1; };
  int a = at(from), b = at(from + 1), c = at(from + 2);
  const int allowed = s - need;
  int missed = 0;
  for (int i = 0; i < s; ++i) {
    const int ch = u(lc(S[i]));
    if (ch != a && ch != b && (!three || ch != c) && ++missed > allowed) return 0;
    a = b;
    b = c;
    c = at(i + from + 3);
  }
  return 1;
}

namespace {

// What the deep test asks of a key before it looks at its letters: its
// length (held at 255) and its first two and last two letters, folded.
// The keys are grouped by length and three of their four end letters, made
// at the first deep pass over the list and again whenever the list is
// another one: a word reads only the keys of its 5 lengths that share three
// of its four end letters instead of every key's text.
struct KeyEnds {
  uint8_t length;
  char a, b, y, z;
};
// The four groups of three end letters: a key shares three of the four
// with the word exactly when it shares those of one group.
enum : uint64_t { kNoLast = 0, kNoSecondLast = 1, kNoSecond = 2, kNoFirst = 3 };
constexpr uint64_t kGroups = 4;
uint64_t bucket_of(uint64_t group, uint8_t length, char x, char y, char z) {
  return group << 32 | uint64_t(length) << 24 | uint64_t(uint8_t(x)) << 16 | uint64_t(uint8_t(y)) << 8 |
         uint8_t(z);
}
uint64_t bucket_of(uint64_t group, const KeyEnds& k) {
  switch (group) {
    case kNoLast: return bucket_of(group, k.length, k.a, k.b, k.y);
    case kNoSecondLast: return bucket_of(group, k.length, k.a, k.b, k.z);
    case kNoSecond: return bucket_of(group, k.length, k.a, k.y, k.z);
    default: return bucket_of(group, k.length, k.b, k.y, k.z);
  }
}
// Keys asked again to tell the list the index was made for from another.
constexpr long kSampleKeys = 64;
struct DeepIndex {
  const WordPair* first = nullptr;
  long count = 0;
  uint64_t stamp = 0;
  std::vector<KeyEnds> samples;  // of the keys at sample_at(k)
  // The buckets of keys of 6 bytes or more, in order of their numbers
  // (bucket_of), each with where its keys' indexes begin in `members`
  // (the next one's where they end); the indexes in list order, each as
  // its step from the one before (the first from 0) in 7-bit groups, low
  // group first, a set top bit where one more follows: a bucket's keys
  // mostly lie close together in the list, and a step takes one or two
  // bytes where an index took four. Over the vectors below, or over the
  // lists' image (`mapped`).
  std::span<const uint64_t> buckets;
  std::span<const uint32_t> starts;
  std::span<const uint8_t> members;
  size_t member_count = 0;  // indexes in `members`
  bool mapped = false;
  std::vector<uint64_t> own_buckets;
  std::vector<uint32_t> own_starts;
  std::vector<uint8_t> own_members;
  // A word's keys marked by their indexes, a bit each, read in list order
  // and cleared as read.
  std::vector<uint64_t> marks;
};
DeepIndex& deep_index() {
  static DeepIndex index;
  return index;
}
long sample_at(long k, long count) { return k * (count - 1) / (kSampleKeys - 1); }

KeyEnds ends_of(const char* key) {
  if (!key) return {0, 0, 0, 0, 0};
  const void* z = std::memchr(key, 0, 255);
  const size_t n = z ? size_t(static_cast<const char*>(z) - key) : 255;
  if (n < 2) return {uint8_t(n), 0, 0, 0, 0};  // too short for any word of the pass
  return {uint8_t(n), lc(key[0]), lc(key[1]), lc(key[n - 2]), lc(key[n - 1])};
}
bool same_ends(const KeyEnds& x, const KeyEnds& y) {
  return x.length == y.length && x.a == y.a && x.b == y.b && x.y == y.y && x.z == y.z;
}

// A step of `members` put at the end of `out`.
void put_step(std::vector<uint8_t>& out, uint32_t step) {
  for (; step >= 0x80; step >>= 7) out.push_back(uint8_t(step | 0x80));
  out.push_back(uint8_t(step));
}
// A step of two bytes or more at `p` (before `end`), p moved past it;
// false for one that runs past `end` or past 32 bits.
[[gnu::noinline]] bool take_long_step(const uint8_t*& p, const uint8_t* end, uint32_t& step) {
  step = 0;
  for (int shift = 0; p < end && shift < 35; shift += 7) {
    const uint8_t b = *p++;
    if (shift == 28 && b > 0x0F) return false;
    step |= uint32_t(b & 0x7F) << shift;
    if (!(b & 0x80)) return true;
  }
  return false;
}
// The step at `p` (before `end`), p moved past it: one or two bytes for
// nearly all.
inline bool take_step(const uint8_t*& p, const uint8_t* end, uint32_t& step) {
  if (end - p >= 2) [[likely]] {
    const uint32_t low = p[0], high = p[1];
    if (low < 0x80) {
      step = low;
      p += 1;
      return true;
    }
    if (high < 0x80) {
      step = (low & 0x7F) | high << 7;
      p += 2;
      return true;
    }
  } else if (p < end && *p < 0x80) {
    step = *p++;
    return true;
  }
  return take_long_step(p, end, step);
}

// The summaries of the list, made again when the list is another one: its
// place, size or stamp changed, or one of 64 keys spread over it reads
// otherwise.
// The index of `info` from the lists' image, when the image holds one for
// this row and the row is as the image filled it.
bool index_from_image(DeepIndex& x, int row, const ListInfo& info);

DeepIndex& key_ends(int row, const ListInfo& info) {
  DeepIndex& x = deep_index();
  bool same = x.first == info.first && x.count == info.count && x.stamp == info.stamp;
  // One from an image while the image still holds the list as it is.
  if (same && x.mapped) same = list_as_in_image(row);
  for (long k = 0; same && k < kSampleKeys && info.count > 0; ++k)
    same = same_ends(x.samples[size_t(k)], ends_of(info.first[sample_at(k, info.count)].key));
  if (same) return x;
  x = DeepIndex{};
  x.first = info.first;
  x.count = info.count;
  x.stamp = info.stamp;
  if (info.count > 0)
    for (long k = 0; k < kSampleKeys; ++k) x.samples.push_back(ends_of(info.first[sample_at(k, info.count)].key));
  x.marks.assign((size_t(info.count) + 63) / 64, 0);
  if (index_from_image(x, row, info)) return x;
  // Every key's length (0 for a key under 6 bytes, which no bucket holds)
  // and its four end letters, a, b, y and z from the high byte down: a
  // group's bucket (bucket_of's low 32 bits) drops one of the letters.
  std::vector<uint8_t> lengths(size_t(info.count));
  std::vector<uint32_t> letters(size_t(info.count));
  size_t long_keys = 0;
  for (long i = 0; i < info.count; ++i) {
    const KeyEnds k = ends_of(info.first[i].key);
    if (k.length < 6) continue;
    lengths[size_t(i)] = k.length;
    letters[size_t(i)] = uint32_t(uint8_t(k.a)) << 24 | uint32_t(uint8_t(k.b)) << 16 |
                         uint32_t(uint8_t(k.y)) << 8 | uint8_t(k.z);
    ++long_keys;
  }
  // The letter each group leaves out, as a byte from the low end.
  constexpr int kDropped[kGroups] = {0, 1, 2, 3};  // z, y, b, a
  static_assert(kNoLast == 0 && kNoSecondLast == 1 && kNoSecond == 2 && kNoFirst == 3);
  const auto in_group = [](uint8_t length, uint32_t four, int dropped) {
    const uint32_t low = four & ((uint32_t(1) << (8 * dropped)) - 1);
    const uint32_t high = dropped == 3 ? 0 : four >> (8 * (dropped + 1)) << (8 * dropped);
    return uint32_t(length) << 24 | high | low;
  };
  // Each group's keys into `members` by a sort on their bucket in that
  // group, two passes of 16 bits; both keep the order before them, so each
  // bucket's indexes stay in list order. The first pass goes into the next
  // group's room; the last group's into room of its own once the ends are
  // gone.
  std::vector<uint32_t> members;
  std::vector<uint64_t>& buckets = x.own_buckets;
  std::vector<uint32_t>& starts = x.own_starts;
  members.resize(kGroups * long_keys);
  std::vector<uint32_t> bucket(lengths.size()), spare;
  std::vector<uint32_t> at(size_t(1) << 16);
  const auto count_by = [&](int shift, auto&& each) {
    std::fill(at.begin(), at.end(), 0);
    each([&](uint32_t i) { ++at[(bucket[i] >> shift) & 0xFFFF]; });
    uint32_t sum = 0;
    for (uint32_t& n : at) sum += std::exchange(n, sum);
  };
  const auto each_long_key = [&](auto&& f) {
    for (size_t i = 0; i < bucket.size(); ++i)
      if (bucket[i] != 0) f(uint32_t(i));
  };
  for (uint64_t g = 0; g < kGroups; ++g) {
    const int dropped = kDropped[g];
    for (size_t i = 0; i < lengths.size(); ++i)
      bucket[i] = lengths[i] != 0 ? in_group(lengths[i], letters[i], dropped) : 0;
    uint32_t* low_first = members.data() + (g + 1) * long_keys;
    if (g + 1 == kGroups) {
      std::vector<uint8_t>().swap(lengths);
      std::vector<uint32_t>().swap(letters);
      spare.resize(long_keys);
      low_first = spare.data();
    }
    count_by(0, each_long_key);
    each_long_key([&](uint32_t i) { low_first[at[bucket[i] & 0xFFFF]++] = i; });
    const auto each_low_first = [&](auto&& f) {
      for (size_t e = 0; e < long_keys; ++e) f(low_first[e]);
    };
    uint32_t* group = members.data() + g * long_keys;
    count_by(16, each_low_first);
    for (size_t e = 0; e < long_keys; ++e) group[at[bucket[low_first[e]] >> 16]++] = low_first[e];
    for (size_t e = 0; e < long_keys; ++e)
      if (e == 0 || bucket[group[e - 1]] != bucket[group[e]]) {
        buckets.push_back(g << 32 | bucket[group[e]]);
        starts.push_back(uint32_t(g * long_keys + e));
      }
  }
  starts.push_back(uint32_t(members.size()));
  // The indexes as steps; each start now where its bucket's bytes begin.
  std::vector<uint8_t>& steps = x.own_members;
  steps.reserve(2 * members.size());
  for (size_t b = 0; b + 1 < starts.size(); ++b) {
    const uint32_t from = starts[b], to = starts[b + 1];
    starts[b] = uint32_t(steps.size());
    for (uint32_t m = from, before = 0; m < to; before = members[m++]) put_step(steps, members[m] - before);
  }
  starts.back() = uint32_t(steps.size());
  x.member_count = members.size();
  std::vector<uint32_t>().swap(members);
  buckets.shrink_to_fit();
  starts.shrink_to_fit();
  steps.shrink_to_fit();
  x.buckets = buckets;
  x.starts = starts;
  x.members = steps;
  return x;
}

// The index in the lists' image (little-endian, as the image): a header,
// then the buckets, their starts and the members' steps, each array at a
// multiple of its element's size.
struct StoredDeepIndex {
  uint32_t tag;  // kDeepIndexTag
  int32_t row;
  int64_t count;
  uint64_t buckets, members;  // the starts are buckets + 1
  uint64_t member_bytes;
};
static_assert(sizeof(StoredDeepIndex) == 40);
constexpr uint32_t kDeepIndexTag = 0x32454544;  // "DEE2"

size_t stored_starts_at(uint64_t buckets) { return sizeof(StoredDeepIndex) + 8 * size_t(buckets); }
size_t stored_members_at(uint64_t buckets) { return stored_starts_at(buckets) + 4 * size_t(buckets + 1); }

}  // namespace

std::vector<uint8_t> deep_index_table() {
  constexpr int row = bg_list::b_bulgarian;
  const ListInfo& info = b_glob[size_t(row)];
  if (!info.first || info.count <= 0) return {};
  const DeepIndex& x = key_ends(row, info);
  StoredDeepIndex h{kDeepIndexTag, row, info.count, x.buckets.size(), x.member_count, x.members.size()};
  std::vector<uint8_t> out(stored_members_at(h.buckets) + x.members.size());
  std::memcpy(out.data(), &h, sizeof h);
  std::memcpy(out.data() + sizeof h, x.buckets.data(), x.buckets.size_bytes());
  std::memcpy(out.data() + stored_starts_at(h.buckets), x.starts.data(), x.starts.size_bytes());
  if (!x.members.empty()) std::memcpy(out.data() + stored_members_at(h.buckets), x.members.data(), x.members.size());
  return out;
}

namespace {

// The image keeps the index of the largest list, made when it is written.
[[maybe_unused]] const bool kDeepIndexInImage = (set_lists_image_table(deep_index_table), true);

}  // namespace

bool deep_index_from_bytes(std::span<const uint8_t> b, int row, long count, std::span<const uint64_t>& buckets,
                           std::span<const uint32_t>& starts, std::span<const uint8_t>& members,
                           size_t* member_count, void (*release)(const void*, size_t)) {
  StoredDeepIndex h{};
  if (b.size() < sizeof h || reinterpret_cast<uintptr_t>(b.data()) % 8 != 0) return false;
  std::memcpy(&h, b.data(), sizeof h);
  if (h.tag != kDeepIndexTag || h.row != row || h.count != count || count <= 0) return false;
  // Four groups of each key at most, a step of five bytes at most: no
  // size may overflow below.
  if (h.members > uint64_t(kGroups) * uint64_t(count) || h.buckets > h.members || h.member_bytes > 5 * h.members ||
      h.member_bytes < h.members || h.member_bytes > UINT32_MAX)
    return false;
  if (b.size() != stored_members_at(h.buckets) + h.member_bytes) return false;
  const auto* u64 = reinterpret_cast<const uint64_t*>(b.data() + sizeof h);
  const auto* u32 = reinterpret_cast<const uint32_t*>(b.data() + stored_starts_at(h.buckets));
  const std::span<const uint64_t> bk(u64, size_t(h.buckets));
  const std::span<const uint32_t> st(u32, size_t(h.buckets + 1));
  const std::span<const uint8_t> mb(b.data() + stored_members_at(h.buckets), size_t(h.member_bytes));
  // Buckets strictly rising, each with keys; the starts from 0 to the
  // members' end; each bucket's steps whole, their indexes keys of the
  // list, rising; as many as the header says.
  // Read once here: their pages are given back behind the check (release).
  if (st.front() != 0 || st.back() != h.member_bytes) return false;
  constexpr uint32_t kReleaseRun = uint32_t(1) << 20;
  uint32_t kept = 0;  // the members' bytes from here on not given back yet
  uint64_t seen = 0;
  for (size_t i = 0; i < bk.size(); ++i) {
    if ((i > 0 && bk[i - 1] >= bk[i]) || st[i] >= st[i + 1]) return false;
    const uint8_t* p = mb.data() + st[i];
    const uint8_t* const end = mb.data() + st[i + 1];
    uint64_t at = 0;
    for (bool first = true; p < end; first = false, ++seen) {
      uint32_t step = 0;
      if (!take_step(p, end, step) || (!first && step == 0)) return false;
      at += step;
      if (at >= uint64_t(count)) return false;
    }
    if (release && st[i + 1] - kept >= kReleaseRun) {
      release(mb.data() + kept, size_t(st[i + 1] - kept));
      kept = st[i + 1];
    }
  }
  if (seen != h.members) return false;
  if (release) release(b.data(), b.size());
  buckets = bk;
  starts = st;
  members = mb;
  if (member_count) *member_count = size_t(h.members);
  return true;
}

namespace {

bool index_from_image(DeepIndex& x, int row, const ListInfo& info) {
  if (!list_as_in_image(row)) return false;
  if (!deep_index_from_bytes(lists_image_table(), row, info.count, x.buckets, x.starts, x.members,
                             &x.member_count, release_lists_image_bytes))
    return false;
  x.mapped = true;
  return true;
}

DeepIndexView deep_index_view(int row) {
  const DeepIndex& x = key_ends(row, b_glob[size_t(row)]);
  return {x.buckets, x.starts, x.members, x.member_count, x.mapped};
}

}  // namespace

void reset_deep_index() { deep_index() = DeepIndex{}; }

DeepIndexView deep_index_of(int row) { return deep_index_view(row); }

void step_deep(Context& c) {
  if (c.count() > 0 || c.n <= 5) return;
  if (option_int(opt_row::DEEP_SPELL) == 0) return;
  if (std::memchr(c.w, '\'', size_t(c.n)) || std::memchr(c.w, '-', size_t(c.n))) return;
  if (c.list < 0 || c.list >= list_tables::kBCount) return;
  const ListInfo& info = b_glob[size_t(c.list)];
  if (!info.first) return;
  const int wn = c.n;
  DeepIndex& index = key_ends(c.list, info);
  // The keys 2 shorter to 2 longer than the word that share three of its
  // four end letters (the test's own conditions, asked of the summaries),
  // each once, in list order: a key in several buckets (it shares all four
  // end letters) is marked once, and the marks are read in index order.
  size_t low = index.marks.size(), high = 0;
  for (int kn = std::max(wn - 2, 6); kn <= std::min(wn + 2, 255); ++kn) {
    const KeyEnds ends{uint8_t(kn), lc(c.w[0]), lc(c.w[1]), lc(c.w[wn - 2]), lc(c.w[wn - 1])};
    for (uint64_t g = 0; g < kGroups; ++g) {
      const uint64_t bucket = bucket_of(g, ends);
      const auto at = std::lower_bound(index.buckets.begin(), index.buckets.end(), bucket);
      if (at == index.buckets.end() || *at != bucket) continue;
      const size_t b = size_t(at - index.buckets.begin());
      // A bucket's indexes are in list order: its first and last bound it.
      const uint8_t* p = index.members.data() + index.starts[b];
      const uint8_t* const end = index.members.data() + index.starts[b + 1];
      uint32_t i = 0, step = 0;
      bool first = true;
      while (p < end && take_step(p, end, step)) {
        i += step;
        if (first) low = std::min<size_t>(low, i / 64);
        first = false;
        index.marks[i / 64] |= uint64_t(1) << (i % 64);
      }
      if (!first) high = std::max<size_t>(high, i / 64 + 1);
    }
  }
  for (size_t w = low; w < high; ++w)
    for (uint64_t bits = std::exchange(index.marks[w], 0); bits != 0 && !c.full(); bits &= bits - 1) {
      const WordPair& e = info.first[w * 64 + size_t(std::countr_zero(bits))];
      const char* key = e.key.get();
      // Its length held at 255, as the buckets hold it.
      const void* z = std::memchr(key, 0, 255);
      const int kn = z ? int(static_cast<const char*>(z) - key) : 255;
      if (bg_deep_match_impl(c.w, wn, key, kn)) c.addf(c.score_of({true, &e}), "%s (EXTRA)", key);
    }
}

}  // namespace wb::bgs

namespace wb {

int bg_deep_match(std::string_view word, std::string_view key) {
  if (key.size() < 6 || word.size() > size_t(kBgSuggestMaxWord) || key.size() > 1024) return 0;
  char wbuf[kBgSuggestMaxWord + 1];
  std::memcpy(wbuf, word.data(), word.size());
  wbuf[word.size()] = 0;
  std::string kbuf(key);
  return bgs::bg_deep_match_impl(wbuf, int(word.size()), kbuf.c_str(), int(key.size()));
}

}  // namespace wb
