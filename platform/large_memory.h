// Zeroed memory for large tables (hash tables, counting sets). A request of
// kLargeFromPages bytes or more is taken as whole pages from the system; one
// of kHugePage or more is aligned to kHugePage and asked to be backed by
// huge pages where the system allows them: a table touched all over then
// costs one page fault per 2 MiB instead of one per 4 KiB (on a virtual
// machine a fault costs microseconds). A smaller block stays in ordinary
// pages, where a first touch makes 4 KiB resident, not 2 MiB. Requests below
// kLargeFromPages come from the heap. Where huge pages are not to be had the
// memory is ordinary pages, and nothing else changes.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

namespace wb::platform {

inline constexpr size_t kHugePage = size_t(2) << 20;
inline constexpr size_t kLargeFromPages = size_t(256) << 10;

// Under the address sanitizer every request comes from the heap, whose
// bounds it checks.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kLargeFromSystemPages = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kLargeFromSystemPages = false;
#else
inline constexpr bool kLargeFromSystemPages = true;
#endif
#else
inline constexpr bool kLargeFromSystemPages = true;
#endif

// Asks the cache for the line at p ahead of a read (for_write: a write).
// GCC takes a function that holds nothing but prefetches for a pure one and
// drops the calls to it, whose result no one uses: the empty asm is an
// effect of its own, so that the prefetch stays wherever it is called from.
inline void fetch_ahead(const void* p, bool for_write = false) {
  if (for_write) __builtin_prefetch(p, 1);
  else __builtin_prefetch(p);
  asm volatile("" : : "r"(p));
}

// How a table is touched. A table filled from the front (a pool, a buffer,
// an array of appended entries) is never put in huge pages: its memory then
// follows the fill, 4 KiB at a time, where a huge page would make 2 MiB
// resident at the first touch.
enum class LargeUse { at_random, in_order };

// `bytes` zeroed bytes (at least one); null when the memory cannot be had.
void* allocate_large_zeroed(size_t bytes, LargeUse use = LargeUse::at_random);
// Gives back what allocate_large_zeroed(bytes) returned (null: nothing).
void free_large(void* p, size_t bytes) noexcept;

// An owned array of n zeroed elements in such memory. For element types
// whose all-zero bytes are a valid value (no constructor runs).
template <class T>
class LargeArray {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  LargeArray() = default;
  // Empty (null) when the memory cannot be had.
  static LargeArray zeroed(size_t n, LargeUse use = LargeUse::at_random) {
    LargeArray a;
    if (n > size_t(-1) / sizeof(T)) return a;
    a.data_ = static_cast<T*>(allocate_large_zeroed(n * sizeof(T), use));
    if (a.data_ != nullptr) a.size_ = n;
    return a;
  }
  // n elements at p that someone else owns and keeps while the array is
  // used (a mapped file's pages): never freed here.
  static LargeArray borrowed(T* p, size_t n) {
    LargeArray a;
    a.data_ = p;
    a.size_ = p ? n : 0;
    a.owned_ = false;
    return a;
  }
  LargeArray(LargeArray&& o) noexcept
      : data_(std::exchange(o.data_, nullptr)), size_(std::exchange(o.size_, 0)), owned_(std::exchange(o.owned_, true)) {}
  LargeArray& operator=(LargeArray&& o) noexcept {
    if (this != &o) {
      if (owned_) free_large(data_, size_ * sizeof(T));
      data_ = std::exchange(o.data_, nullptr);
      size_ = std::exchange(o.size_, 0);
      owned_ = std::exchange(o.owned_, true);
    }
    return *this;
  }
  ~LargeArray() {
    if (owned_) free_large(data_, size_ * sizeof(T));
  }

  T* get() const { return data_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](size_t i) const { return data_[i]; }
  T* begin() const { return data_; }
  T* end() const { return data_ + size_; }
  explicit operator bool() const { return data_ != nullptr; }

 private:
  T* data_ = nullptr;
  size_t size_ = 0;
  bool owned_ = true;
};

}  // namespace wb::platform
