#include "platform/large_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace wb::platform {
namespace {

bool all_zero(const unsigned char* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (p[i] != 0) return false;
  return true;
}

// Both sources (heap and pages), at and around the point where they part
// and around a huge page: zeroed, every byte writable, pages aligned to a
// huge page. Each block is dirtied before it is given back, so that a
// later block reusing its memory shows whether it was zeroed.
TEST(LargeMemory, ZeroedWritableAndAlignedOnBothSidesOfTheThreshold) {
  for (const size_t bytes : {size_t(0), size_t(1), size_t(4095), kLargeFromPages - 1, kLargeFromPages,
                             kHugePage - 1, kHugePage, kHugePage + 1, 3 * kHugePage + 12345}) {
    SCOPED_TRACE(bytes);
    for (int round = 0; round < 2; ++round) {
      auto* p = static_cast<unsigned char*>(allocate_large_zeroed(bytes));
      ASSERT_NE(p, nullptr);
      EXPECT_TRUE(all_zero(p, bytes));
      if (kLargeFromSystemPages && bytes >= kLargeFromPages) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % kHugePage, 0u);
      }
      std::memset(p, 0xA5, bytes == 0 ? 1 : bytes);
      free_large(p, bytes);
    }
  }
  free_large(nullptr, kHugePage);  // nothing to give back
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
