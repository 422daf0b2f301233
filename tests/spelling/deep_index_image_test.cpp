// The deep pass's index of the largest list, kept in the lists' image: the
// index taken from the image is the one made from the lists, array by
// array, and the suggestions are the same; a table that is damaged, short
// or of another list is never used (the index is made instead), nor one
// whose list changed after the load.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/list_store.h"
#include "foundation/list_store_image.h"
#include "foundation/settings.h"
#include "spelling/bg_suggest.h"
#include "spelling/bg_suggest_internal.h"
#include "spelling/suggestion_results.h"
#include "tests/spelling/bg_suggest_fixture.h"

namespace wb {
namespace {

using spelltest::cp;
using spelltest::u8;

constexpr int kRow = bg_list::b_bulgarian;

// Words the pass is asked, chosen first; the list is then made of keys two
// edits from them (two letters changed, two put in, two dropped) and of
// keys near none of them.
const char* const kAsked[] = {"електричество", "здравословен", "преподавател", "разговорник", "благодарност"};

spelltest::ListRows deep_list() {
  spelltest::ListRows rows = spelltest::main_list();
  int rank = 5000;
  for (const char* utf8 : kAsked) {
    const std::string w = cp(utf8);
    for (size_t i = 2; i + 2 < w.size(); ++i)
      for (int x = 0xE0; x <= 0xFF; x += 5) {
        std::string two = w;
        two[i] = char(x);
        two[w.size() - 3] = char(0xFF - (x - 0xE0));
        rows.push_back({u8(two), std::to_string(rank++)});
        std::string longer = w;
        rows.push_back({u8(longer.insert(i, {char(x), char(x ^ 1)})), std::to_string(rank++)});
      }
    for (size_t i = 2; i + 4 < w.size(); ++i) rows.push_back({u8(std::string(w).erase(i, 2)), std::to_string(rank++)});
  }
  for (int i = 0; i < 400; ++i) rows.push_back({"щъркел" + std::to_string(1000 + i), "9000"});
  // One key in several copies of the same letters: a run in the list.
  for (int i = 0; i < 3; ++i) rows.push_back({"разговорнак", "9100"});
  return spelltest::sorted(rows);
}

struct IndexCopy {
  std::vector<uint64_t> buckets;
  std::vector<uint32_t> starts;
  std::vector<uint8_t> members;
  size_t member_count = 0;
  bool mapped = false;
};
IndexCopy index_now() {
  const bgs::DeepIndexView v = bgs::deep_index_of(kRow);
  return {{v.buckets.begin(), v.buckets.end()},
          {v.starts.begin(), v.starts.end()},
          {v.members.begin(), v.members.end()},
          v.member_count,
          v.mapped};
}

// A bucket's steps, read and written as the index keeps them (seven bits
// a byte, low first, the top bit set where more follow).
std::vector<uint32_t> steps_of(const uint8_t* p, const uint8_t* end) {
  std::vector<uint32_t> out;
  while (p < end) {
    uint32_t v = 0;
    for (int shift = 0;; shift += 7) {
      v |= uint32_t(*p & 0x7F) << shift;
      if (!(*p++ & 0x80)) break;
    }
    out.push_back(v);
  }
  return out;
}
std::vector<uint8_t> bytes_of(const std::vector<uint32_t>& steps) {
  std::vector<uint8_t> out;
  for (uint32_t v : steps) {
    for (; v >= 0x80; v >>= 7) out.push_back(uint8_t(v | 0x80));
    out.push_back(uint8_t(v));
  }
  return out;
}

// The index's keys of every bucket, from the steps.
std::vector<std::vector<uint32_t>> keys_by_bucket(const IndexCopy& x) {
  std::vector<std::vector<uint32_t>> out;
  for (size_t b = 0; b + 1 < x.starts.size(); ++b) {
    uint32_t at = 0;
    out.emplace_back();
    for (uint32_t step : steps_of(x.members.data() + x.starts[b], x.members.data() + x.starts[b + 1]))
      out.back().push_back(at += step);
  }
  return out;
}

std::string suggestions() {
  std::string out;
  for (const char* utf8 : kAsked) {
    std::string w = cp(utf8);
    // Each asked word with a letter doubled and one dropped: two edits.
    w.insert(4, 1, w[4]);
    w.erase(w.size() - 2, 1);
    spellcheck_bg(kRow, w.data(), 1);
    out += u8(spelling_long) + "\n";
  }
  return out;
}

class DeepIndexImageTest : public spelltest::SuggestFixture {
 protected:
  void SetUp() override {
    spelltest::SuggestFixture::SetUp();
    d.list("b_bulgarian", deep_list(), {.packed = true});
    d.list("b_bulgarian_corpus", spelltest::corpus_list(), {.packed = true});
    deep(1);
  }
  void TearDown() override {
    set_lists_image_table(bgs::deep_index_table);
    set_data_images(false);
    bgs::reset_deep_index();
    spelltest::SuggestFixture::TearDown();
  }
  // A start: the store loaded from the packed lists, or their image.
  void start(bool images) {
    bgs::reset_deep_index();
    reset_list_store();
    reset_list_texts();
    set_data_images(images);
    testkit::fill_store_from(d, 1);
  }
  std::filesystem::path image() const { return d.alt_dir() / kListsImageName; }
};

// Every bucket a key of six bytes or more belongs to: its length and
// three of its four end letters, folded, one group for each letter left
// out; the keys of each, in list order.
std::map<uint64_t, std::vector<uint32_t>> buckets_by_hand() {
  const ListInfo& list = b_glob[size_t(kRow)];
  std::map<uint64_t, std::vector<uint32_t>> out;
  for (long i = 0; i < list.count; ++i) {
    const std::string k = list.first[i].key.get();
    if (k.size() < 6) continue;
    const uint64_t n = std::min<size_t>(k.size(), 255);
    const uint64_t a = uint8_t(bgs::lc(k[0])), b = uint8_t(bgs::lc(k[1])), y = uint8_t(bgs::lc(k[k.size() - 2])),
                   z = uint8_t(bgs::lc(k[k.size() - 1]));
    const uint64_t three[4] = {a << 16 | b << 8 | y, a << 16 | b << 8 | z, a << 16 | y << 8 | z,
                               b << 16 | y << 8 | z};
    for (uint64_t g = 0; g < 4; ++g) out[g << 32 | n << 24 | three[g]].push_back(uint32_t(i));
  }
  return out;
}

TEST_F(DeepIndexImageTest, TheImagesIndexIsTheOneMadeFromTheLists) {
  start(false);
  const IndexCopy made = index_now();
  EXPECT_FALSE(made.mapped);
  ASSERT_GT(made.buckets.size(), 100u);
  // The steps read back give each bucket's keys, as the list has them
  // (the list's index is far past one byte's step).
  ASSERT_GT(b_glob[size_t(kRow)].count, 300);
  const auto by_hand = buckets_by_hand();
  const auto keys = keys_by_bucket(made);
  ASSERT_EQ(made.buckets.size(), by_hand.size());
  size_t b = 0, members = 0;
  for (const auto& [number, want] : by_hand) {
    EXPECT_EQ(made.buckets[b], number);
    EXPECT_EQ(keys[b], want) << "bucket " << b;
    members += want.size();
    ++b;
  }
  EXPECT_EQ(made.member_count, members);
  const std::string from_lists = suggestions();
  ASSERT_NE(from_lists.find("(EXTRA)"), std::string::npos) << from_lists;

  start(true);  // makes the image
  ASSERT_TRUE(gl_store_image.written);
  EXPECT_EQ(suggestions(), from_lists);

  start(true);  // reads it
  ASSERT_TRUE(gl_store_image.used) << gl_store_image.refused;
  ASSERT_FALSE(lists_image_table().empty());
  const IndexCopy mapped = index_now();
  EXPECT_TRUE(mapped.mapped);
  EXPECT_EQ(mapped.buckets, made.buckets);
  EXPECT_EQ(mapped.starts, made.starts);
  EXPECT_EQ(mapped.members, made.members);
  EXPECT_EQ(mapped.member_count, made.member_count);
  EXPECT_EQ(suggestions(), from_lists);

  // The list changed by its writer (a key put in the place of another, the
  // list stamped): the index is made from the list as it is now.
  ListInfo& list = b_glob[size_t(kRow)];
  long cat = -1;
  for (long i = 0; i < list.count; ++i)
    if (u8(list.first[i].key.get()) == "котка") cat = i;
  ASSERT_GE(cat, 0);
  static const std::string shop = cp("магазинче");
  list.first[cat].key = shop.c_str();
  stamp_list(list);
  const IndexCopy remade = index_now();
  EXPECT_FALSE(remade.mapped);
  EXPECT_NE(remade.members, made.members);
  std::string w = cp("магазнчте");
  spellcheck_bg(kRow, w.data(), 1);
  EXPECT_EQ(u8(spelling_long), "1. магазинче (EXTRA) (rank 7000)");

  // The image unmapped with the store: an index from it is not kept.
  start(true);
  ASSERT_TRUE(index_now().mapped);
  reset_list_store();
  EXPECT_FALSE(list_as_in_image(kRow));
}

// The table as the image keeps it, each case changed in one way: never
// taken; the table as made is.
TEST_F(DeepIndexImageTest, ATableNotWholeAndConsistentIsRefused) {
  start(false);
  const std::vector<uint8_t> good = bgs::deep_index_table();
  const long count = b_glob[size_t(kRow)].count;
  ASSERT_GT(good.size(), 64u);
  struct Head {
    uint32_t tag;
    int32_t row;
    int64_t count;
    uint64_t buckets, members, member_bytes;
  };
  Head h{};
  std::memcpy(&h, good.data(), sizeof h);
  ASSERT_EQ(h.count, count);
  const size_t starts_at = sizeof h + 8 * h.buckets, members_at = starts_at + 4 * (h.buckets + 1);
  const auto u32_at = [](std::vector<uint8_t>& b, size_t at) -> uint32_t* {
    return reinterpret_cast<uint32_t*>(b.data() + at);
  };
  // Bucket i's steps put in the place of its own, the starts after it, the
  // sizes and the count of keys in the header made to agree.
  const auto with_steps = [&](std::vector<uint8_t>& b, size_t i, const std::vector<uint32_t>& steps) {
    const uint32_t from = *u32_at(b, starts_at + 4 * i), to = *u32_at(b, starts_at + 4 * i + 4);
    const std::vector<uint32_t> old = steps_of(b.data() + members_at + from, b.data() + members_at + to);
    const std::vector<uint8_t> bytes = bytes_of(steps);
    b.erase(b.begin() + long(members_at + from), b.begin() + long(members_at + to));
    b.insert(b.begin() + long(members_at + from), bytes.begin(), bytes.end());
    for (size_t k = i + 1; k <= h.buckets; ++k) *u32_at(b, starts_at + 4 * k) += uint32_t(bytes.size()) - (to - from);
    Head x{};
    std::memcpy(&x, b.data(), sizeof x);
    x.member_bytes = b.size() - members_at;
    x.members = x.members - old.size() + steps.size();
    std::memcpy(b.data(), &x, sizeof x);
  };
  // The steps of bucket i, and the first bucket of two keys or more.
  const auto steps_at = [&](std::vector<uint8_t>& b, size_t i) {
    return steps_of(b.data() + members_at + *u32_at(b, starts_at + 4 * i),
                    b.data() + members_at + *u32_at(b, starts_at + 4 * i + 4));
  };
  size_t pair_bucket = 0;
  {
    std::vector<uint8_t> b = good;
    while (pair_bucket < h.buckets && steps_at(b, pair_bucket).size() < 2) ++pair_bucket;
    ASSERT_LT(pair_bucket, h.buckets) << "no bucket of two keys";
  }
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> change;
    long count = 0;  // the list's count asked (0: the list's)
    int row = kRow;
  };
  const Case cases[] = {
      {"as made", [](std::vector<uint8_t>&) {}},
      {"as made, a bucket written anew", [&](std::vector<uint8_t>& b) { with_steps(b, 0, steps_at(b, 0)); }},
      {"cut short by a byte", [](std::vector<uint8_t>& b) { b.resize(b.size() - 1); }},
      {"cut inside the header", [](std::vector<uint8_t>& b) { b.resize(20); }},
      {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
      {"a byte more", [](std::vector<uint8_t>& b) { b.push_back(0); }},
      {"another tag", [](std::vector<uint8_t>& b) { b[0] ^= 1; }},
      {"of another list", [](std::vector<uint8_t>&) {}, 0, kRow + 1},
      {"of a list of another size", [](std::vector<uint8_t>&) {}, count + 1},
      {"more members than the list's keys could make",
       [&](std::vector<uint8_t>& b) {
         Head x = h;
         x.members = uint64_t(4 * count + 1);
         std::memcpy(b.data(), &x, sizeof x);
       }},
      {"a key counted that no step gives",
       [&](std::vector<uint8_t>& b) {
         Head x = h;
         ++x.members;
         std::memcpy(b.data(), &x, sizeof x);
       }},
      {"two buckets out of order",
       [&](std::vector<uint8_t>& b) {
         uint64_t first, second;
         std::memcpy(&first, b.data() + sizeof h, 8);
         std::memcpy(&second, b.data() + sizeof h + 8, 8);
         std::memcpy(b.data() + sizeof h, &second, 8);
         std::memcpy(b.data() + sizeof h + 8, &first, 8);
       }},
      {"a bucket with no keys", [&](std::vector<uint8_t>& b) { *u32_at(b, starts_at + 4) = 0; }},
      {"the last start not the members' end", [&](std::vector<uint8_t>& b) { --*u32_at(b, members_at - 4); }},
      {"a member past the list",
       [&](std::vector<uint8_t>& b) {
         std::vector<uint32_t> steps = steps_at(b, h.buckets - 1);
         uint32_t last = 0;
         for (uint32_t s : steps) last += s;
         steps.push_back(uint32_t(count) - last);
         with_steps(b, h.buckets - 1, steps);
       }},
      {"a key twice in a bucket",
       [&](std::vector<uint8_t>& b) {
         std::vector<uint32_t> steps = steps_at(b, pair_bucket);
         steps[1] = 0;
         with_steps(b, pair_bucket, steps);
       }},
      {"a step past 32 bits",
       [&](std::vector<uint8_t>& b) {
         with_steps(b, 0, {});
         const std::vector<uint8_t> five{0x80, 0x80, 0x80, 0x80, 0x10};
         b.insert(b.begin() + long(members_at), five.begin(), five.end());
         for (size_t k = 1; k <= h.buckets; ++k) *u32_at(b, starts_at + 4 * k) += 5;
         Head x{};
         std::memcpy(&x, b.data(), sizeof x);
         x.member_bytes += 5;
         ++x.members;
         std::memcpy(b.data(), &x, sizeof x);
       }},
      {"a bucket's last step running on into the next",
       [&](std::vector<uint8_t>& b) { b[members_at + *u32_at(b, starts_at + 4) - 1] |= 0x80; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = good;
    c.change(bytes);
    // Aligned as a section of the image is.
    std::vector<uint64_t> room((bytes.size() + 7) / 8 + 1);
    std::memcpy(room.data(), bytes.data(), bytes.size());
    std::span<const uint64_t> buckets;
    std::span<const uint32_t> starts;
    std::span<const uint8_t> members;
    const bool taken =
        bgs::deep_index_from_bytes({reinterpret_cast<const uint8_t*>(room.data()), bytes.size()}, c.row,
                                   c.count ? c.count : count, buckets, starts, members);
    EXPECT_EQ(taken, std::string_view(c.what).starts_with("as made"));
    if (!taken) {
      EXPECT_TRUE(buckets.empty() && starts.empty() && members.empty());
    }
  }
  // Not aligned for its arrays.
  std::vector<uint64_t> room(good.size() / 8 + 2);
  auto* odd = reinterpret_cast<uint8_t*>(room.data()) + 4;
  std::memcpy(odd, good.data(), good.size());
  std::span<const uint64_t> buckets;
  std::span<const uint32_t> starts;
  std::span<const uint8_t> members;
  EXPECT_FALSE(bgs::deep_index_from_bytes({odd, good.size()}, kRow, count, buckets, starts, members));
}

// An image whose table is short (its checksums right: made so) loads, and
// the pass makes its index and suggests as from the lists.
TEST_F(DeepIndexImageTest, AnImageWithAShortTableFallsBackToMakingTheIndex) {
  start(false);
  const IndexCopy made = index_now();
  const std::string from_lists = suggestions();
  set_lists_image_table([] {
    std::vector<uint8_t> b = bgs::deep_index_table();
    b.resize(b.size() - 4);
    return b;
  });
  start(true);
  ASSERT_TRUE(gl_store_image.written);
  start(true);
  ASSERT_TRUE(gl_store_image.used) << gl_store_image.refused;
  ASSERT_FALSE(lists_image_table().empty());
  const IndexCopy now = index_now();
  EXPECT_FALSE(now.mapped);
  EXPECT_EQ(now.members, made.members);
  EXPECT_EQ(suggestions(), from_lists);
}

}  // namespace
}  // namespace wb
