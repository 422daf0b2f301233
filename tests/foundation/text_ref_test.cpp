// Text handles: every pointer stored reads back as itself, whatever it
// points into, and a pair stays two handles wide.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/comparators.h"
#include "foundation/text_ref.h"
#include "foundation/word_pair.h"

namespace wb {
namespace {

using namespace std::string_literals;

const char* at(uintptr_t address) { return reinterpret_cast<const char*>(address); }

bool same_handle(const TextRef& a, const TextRef& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(TextRefTest, EveryKindOfPointerReadsBackAsItself) {
  static const char literal[] = "literal";
  const std::string heap(100, 'x');
  const auto block = std::make_unique<char[]>(300000);  // spans several 64 KB windows
  const uintptr_t base = reinterpret_cast<uintptr_t>(block.get());
  const uintptr_t first_edge = (base | 0xFFFF) + 1;  // the first window start inside the block

  std::vector<const char*> cases = {
      nullptr,  at(1), at(0xFFFF),  // null and numbers stored as pointers
      literal,  literal + 7,        // a literal and its terminator
      heap.c_str(), block.get(),    block.get() + 299999,
      at(first_edge - 1), at(first_edge), at(first_edge + 0xFFFF), at(first_edge + 0x10000),
  };
  for (uintptr_t a = base; a < base + 300000; a += 4099) cases.push_back(at(a));
  for (const char* p : cases) {
    const TextRef r(p);
    EXPECT_EQ(static_cast<const char*>(r), p);
    EXPECT_EQ(r.get(), p);
    EXPECT_TRUE(same_handle(r, TextRef(p))) << "one pointer, one handle";
  }
  EXPECT_FALSE(TextRef());
  EXPECT_TRUE(TextRef(literal));
}

TEST(TextRefTest, PairsCopySortAndCompareAsPointerPairs) {
  const std::string text = "b\0a\0c\0"s;
  std::vector<WordPair> pairs = {{&text[0], nullptr}, {&text[2], "x"}, {&text[4], &text[0]}};
  std::vector<WordPair> copy = pairs;
  std::sort(copy.begin(), copy.end(), LessAlpha2{});
  ASSERT_EQ(copy.size(), 3u);
  EXPECT_EQ(copy[0].key, &text[2]);
  EXPECT_STREQ(copy[0].value, "x");
  EXPECT_EQ(copy[1].key, &text[0]);
  EXPECT_EQ(copy[1].value, nullptr);
  EXPECT_EQ(copy[2].value, &text[0]);
  WordPair p;
  EXPECT_EQ(p.key, nullptr);
  EXPECT_EQ(p.value, nullptr);
  p.value = copy[2].key;
  EXPECT_EQ(p.value, &text[4]);
}

TEST(TextRefTest, ThreadsStoringNewPointersAtOnceEachReadTheirsBack) {
  auto work = [](int seed, bool* ok) {
    std::vector<std::unique_ptr<char[]>> blocks;
    std::vector<const char*> ptrs;
    for (int i = 0; i < 200; ++i) {
      blocks.push_back(std::make_unique<char[]>(70000 + size_t(seed)));
      for (size_t off : {size_t(0), size_t(65535), size_t(69999)}) ptrs.push_back(blocks.back().get() + off);
    }
    std::vector<TextRef> refs(ptrs.begin(), ptrs.end());
    *ok = std::equal(refs.begin(), refs.end(), ptrs.begin(),
                     [](const TextRef& r, const char* p) { return r.get() == p; });
  };
  bool ok1 = false, ok2 = false;
  std::thread a(work, 1, &ok1), b(work, 2, &ok2);
  a.join();
  b.join();
  EXPECT_TRUE(ok1);
  EXPECT_TRUE(ok2);
}

// A handle as an image holds it, read through a pair.
const char* read_handle(uint32_t h) {
  WordPair p;
  std::memcpy(static_cast<void*>(&p.key), &h, sizeof h);
  return p.key;
}

// The image's handles read its texts in place; past them, and once the
// image is gone, they read as empty texts, never outside.
TEST(TextRefTest, ImageHandlesReadTheImageTextsInPlace) {
  using text_ref_detail::kImageHandle;
  using text_ref_detail::kWindowBytes;
  std::vector<char> texts(2 * kWindowBytes, 0);
  std::memcpy(texts.data() + 5, "first", 6);
  std::memcpy(texts.data() + kWindowBytes + 3, "second", 7);  // in the second window
  ASSERT_TRUE(set_image_texts(texts.data(), texts.size()));
  EXPECT_EQ(read_handle(0), nullptr);
  EXPECT_EQ(read_handle(kImageHandle + 5), texts.data() + 5);
  EXPECT_EQ(read_handle(kImageHandle + uint32_t(kWindowBytes) + 3), texts.data() + kWindowBytes + 3);
  EXPECT_STREQ(read_handle(kImageHandle + uint32_t(2 * kWindowBytes)), "");
  EXPECT_STREQ(read_handle(0x7FFFFFFFu), "");
  // A pointer into the texts stored anew reads back as itself too.
  EXPECT_EQ(TextRef(texts.data() + 7).get(), texts.data() + 7);

  // Sizes that leave a handle reading past the texts are refused.
  std::vector<char> odd(kWindowBytes + 1, 0);
  std::vector<char> no_nul(kWindowBytes, 'x');
  EXPECT_FALSE(set_image_texts(odd.data(), odd.size()));
  EXPECT_FALSE(set_image_texts(no_nul.data(), no_nul.size()));
  EXPECT_EQ(read_handle(kImageHandle + 5), texts.data() + 5) << "a refusal changes nothing";

  ASSERT_TRUE(set_image_texts(nullptr, 0));
  EXPECT_STREQ(read_handle(kImageHandle + 5), "");

  struct {
    uint32_t h;
    bool image;
  } kinds[] = {{0, true},           {kImageHandle, true},         {0x7FFFFFFFu, true}, {1, false},
               {0x00010000, false}, {kImageHandle - 1, false},    {0x80000000u, false}, {0xC0000000u, false}};
  for (const auto& k : kinds) EXPECT_EQ(image_handle(k.h), k.image) << std::hex << k.h;
}

// More windows than the handle can name: the rest go to the side table and
// still read back. In a child process, so the windows of this one stay free.
TEST(TextRefDeathTest, PointersBeyondTheLastWindowStillReadBack) {
  EXPECT_EXIT(
      {
        const size_t windows = text_ref_detail::kPointerWindows + 500;
        std::vector<TextRef> refs;
        for (uintptr_t w = 1; w <= windows; ++w) refs.emplace_back(at((uintptr_t(0x7000) + w) << 16 | 0x1234));
        bool ok = text_ref_side_pointers() > 0 && text_ref_windows() == text_ref_detail::kPointerWindows;
        for (uintptr_t w = 1; w <= windows; ++w) {
          const char* p = at((uintptr_t(0x7000) + w) << 16 | 0x1234);
          ok = ok && refs[w - 1].get() == p && same_handle(refs[w - 1], TextRef(p));
        }
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace wb
