// A text pointer held in 32 bits, for the pair arrays of the word-list
// store: half the size of a pointer, the same pointer back.
//
// The handle names a 64 KB window of the address space and an offset in
// it. A window is taken the first time a pointer into it is stored and
// kept for the life of the process, so a handle always reads back the
// pointer it was made from: loaded texts, string literals, user strings
// and small numbers stored as pointers alike. Window 0 is the address 0
// itself (null and small numbers cost nothing). Once every window is
// taken, further pointers are kept in a side table and the handle holds
// their index (top bit set).
//
// The upper half of the windows is kept for the texts of one mapped image
// (set_image_texts): byte `at` of them has the handle kImageHandle + at, so
// an image's arrays of handles are read in place, with no conversion. A
// handle of that half past the texts reads as an empty text.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wb {

namespace text_ref_detail {

inline constexpr int kOffsetBits = 16;
inline constexpr uintptr_t kOffsetMask = (uintptr_t(1) << kOffsetBits) - 1;
inline constexpr uint32_t kSideBit = 0x80000000u;
inline constexpr size_t kWindows = size_t(1) << (31 - kOffsetBits);
// Windows [1, kPointerWindows) are handed to pointers; the rest name the
// image's texts.
inline constexpr size_t kPointerWindows = kWindows / 2;
inline constexpr uint32_t kImageHandle = uint32_t(kPointerWindows) << kOffsetBits;
inline constexpr size_t kImageTextsMost = (kWindows - kPointerWindows) << kOffsetBits;
inline constexpr size_t kWindowBytes = size_t(1) << kOffsetBits;

// The start address of every window handed out; [0] is 0.
extern uintptr_t window_start[kWindows];

// The window last used by this thread: most pointers stored in a row lie
// in one text.
struct LastWindow {
  uintptr_t start = 0;
  uint32_t handle = 0;  // window number << kOffsetBits
};
inline thread_local LastWindow last_window;

uint32_t encode_slow(const char* p);
const char* side_pointer(uint32_t handle);

inline uint32_t encode(const char* p) {
  const uintptr_t a = reinterpret_cast<uintptr_t>(p);
  const uintptr_t start = a & ~kOffsetMask;
  if (start == 0) return uint32_t(a);
  if (start == last_window.start) return last_window.handle | uint32_t(a & kOffsetMask);
  return encode_slow(p);
}

inline const char* decode(uint32_t h) {
  if (h & kSideBit) [[unlikely]]
    return side_pointer(h);
  return reinterpret_cast<const char*>(window_start[h >> kOffsetBits] + (h & kOffsetMask));
}

}  // namespace text_ref_detail

// Reads and assigns like a `const char*`.
class TextRef {
 public:
  TextRef() = default;
  TextRef(const char* p) : h_(text_ref_detail::encode(p)) {}
  // Written out so that passing a handle through "..." does not compile
  // (it would reach a "%s" as a number).
  TextRef(const TextRef& o) : h_(o.h_) {}
  TextRef& operator=(const TextRef&) = default;
  operator const char*() const { return text_ref_detail::decode(h_); }
  const char* get() const { return text_ref_detail::decode(h_); }

 private:
  uint32_t h_ = 0;
};

// Points the image's handles at `texts` (`size` bytes, a whole number of
// windows, at most kImageTextsMost, ending in a NUL), or at nothing (null):
// false, and nothing changed, for a size that does not fit. Every handle of
// the image's half reads inside the texts or as an empty text.
bool set_image_texts(const char* texts, size_t size);
// True for a handle an image may hold: null, or one of the image's half.
inline bool image_handle(uint32_t h) { return h == 0 || (h & ~(text_ref_detail::kImageHandle - 1)) == text_ref_detail::kImageHandle; }

// The windows taken and the pointers in the side table (for the tests and
// the store's memory figures).
size_t text_ref_windows();
size_t text_ref_side_pointers();

}  // namespace wb
