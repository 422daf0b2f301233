#include "platform/large_memory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace wb::platform {
namespace {

bool all_zero(const unsigned char* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (p[i] != 0) return false;
  return true;
}

// Both sources (heap and pages), at and around the point where they part
// and around a huge page: zeroed, every byte writable, pages aligned to a
// page, from a huge page on to a huge page. Each block is dirtied before it is given back, so that a
// later block reusing its memory shows whether it was zeroed.
TEST(LargeMemory, ZeroedWritableAndAlignedOnBothSidesOfTheThreshold) {
  for (const size_t bytes : {size_t(0), size_t(1), size_t(4095), kLargeFromPages - 1, kLargeFromPages,
                             kHugePage - 1, kHugePage, kHugePage + 1, 3 * kHugePage + 12345}) {
    SCOPED_TRACE(bytes);
    for (int round = 0; round < 2; ++round) {
      auto* p = static_cast<unsigned char*>(allocate_large_zeroed(bytes));
      ASSERT_NE(p, nullptr);
      EXPECT_TRUE(all_zero(p, bytes));
      if (kLargeFromSystemPages && bytes >= kHugePage) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % kHugePage, 0u);
      } else if (kLargeFromSystemPages && bytes >= kLargeFromPages) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % size_t(sysconf(_SC_PAGESIZE)), 0u);
      }
      std::memset(p, 0xA5, bytes == 0 ? 1 : bytes);
      free_large(p, bytes);
    }
  }
  free_large(nullptr, kHugePage);  // nothing to give back
}

// A block smaller than a huge page, or one filled from the front, touched
// at its first byte keeps that page alone resident: in a huge page the
// touch would cost 2 MiB, which a run with many small or little-used
// counting sets pays again for each.
TEST(LargeMemory, ABlockSmallOrFilledInOrderCostsOnlyThePagesTouched) {
  if (!kLargeFromSystemPages) GTEST_SKIP() << "every block comes from the heap here";
  const size_t page = size_t(sysconf(_SC_PAGESIZE));
  const struct {
    size_t bytes;
    LargeUse use;
  } cases[] = {{kLargeFromPages, LargeUse::at_random},
               {kHugePage / 2 + 12345, LargeUse::at_random},
               {kHugePage - 1, LargeUse::at_random},
               {kHugePage, LargeUse::in_order},
               {3 * kHugePage + 12345, LargeUse::in_order}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    auto* p = static_cast<unsigned char*>(allocate_large_zeroed(c.bytes, c.use));
    ASSERT_NE(p, nullptr);
    p[0] = 1;
    const size_t pages = (c.bytes + page - 1) / page;
    std::vector<unsigned char> in_core(pages);
    ASSERT_EQ(mincore(p, pages * page, in_core.data()), 0);
    size_t resident = 0;
    for (unsigned char b : in_core) resident += b & 1;
    EXPECT_LE(resident, 4u) << "of " << pages;
    free_large(p, c.bytes);
  }
}

TEST(LargeMemory, ArraysRefuseSizesBeyondMemoryAndMoveTheirOwnership) {
  // n * sizeof(T) would wrap round to a small size.
  EXPECT_FALSE(LargeArray<uint64_t>::zeroed(SIZE_MAX / 4));
  EXPECT_FALSE(LargeArray<uint64_t>::zeroed(SIZE_MAX / 8 + 1));

  auto a = LargeArray<uint32_t>::zeroed(kHugePage);  // 8 MiB
  ASSERT_TRUE(a);
  EXPECT_EQ(a.size(), kHugePage);
  a[a.size() - 1] = 7;
  LargeArray<uint32_t> b = std::move(a);
  EXPECT_FALSE(a);
  EXPECT_EQ(a.size(), 0u);
  EXPECT_EQ(b[b.size() - 1], 7u);
  b = LargeArray<uint32_t>::zeroed(3);  // the big block is given back
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[0] + b[1] + b[2], 0u);
}

}  // namespace
}  // namespace wb::platform
