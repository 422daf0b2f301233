#include "platform/large_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace wb::platform {

namespace {

size_t whole_huge_pages(size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

size_t whole_pages(size_t bytes) {
  const size_t page = size_t(sysconf(_SC_PAGESIZE));
  return (bytes + page - 1) / page * page;
}

// A block smaller than a huge page is ordinary pages: in a huge page its
// first touch would make the whole 2 MiB resident.
bool in_huge_pages(size_t bytes) { return bytes >= kHugePage; }

size_t span_of(size_t bytes) { return in_huge_pages(bytes) ? whole_huge_pages(bytes) : whole_pages(bytes); }

bool from_pages(size_t bytes) { return kLargeFromSystemPages && bytes >= kLargeFromPages; }

// Pages aligned to a huge page: one more huge page is mapped, and what lies
// before and after the aligned span given back.
void* map_aligned(size_t span) {
  const size_t mapped = span + kHugePage;
  void* p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<uintptr_t>(p);
  const uintptr_t aligned = (start + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
  if (aligned != start) munmap(p, aligned - start);
  if (const size_t tail = (start + mapped) - (aligned + span); tail != 0)
    munmap(reinterpret_cast<void*>(aligned + span), tail);
  return reinterpret_cast<void*>(aligned);
}

}  // namespace

void* allocate_large_zeroed(size_t bytes, LargeUse use) {
  if (bytes == 0) bytes = 1;
  if (!from_pages(bytes)) return std::calloc(1, bytes);
  if (bytes > SIZE_MAX - 2 * kHugePage) return nullptr;
  const size_t span = span_of(bytes);
  if (!in_huge_pages(bytes)) {
    void* p = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
  }
  void* p = map_aligned(span);
  // Advice only: without huge pages the span is ordinary pages.
  if (p != nullptr) madvise(p, span, use == LargeUse::at_random ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);
  return p;
}

void free_large(void* p, size_t bytes) noexcept {
  if (p == nullptr) return;
  if (bytes == 0) bytes = 1;
  if (!from_pages(bytes))
    std::free(p);
  else
    munmap(p, span_of(bytes));
}

}  // namespace wb::platform
