#include "foundation/text_ref.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace wb {

namespace text_ref_detail {

namespace {

// What the image's windows past its texts read: zeros, a window long.
alignas(64) const char kNoTexts[kWindowBytes] = {};

// The image's windows start over no texts.
struct ImageWindows {
  ImageWindows();
};

}  // namespace

uintptr_t window_start[kWindows];

namespace {

ImageWindows::ImageWindows() {
  for (size_t w = kPointerWindows; w < kWindows; ++w) window_start[w] = reinterpret_cast<uintptr_t>(kNoTexts);
}
const ImageWindows image_windows;

// Side-table pointers in blocks that never move, so reading one needs no
// lock while another thread adds.
constexpr int kSideBlockBits = 16;
constexpr size_t kSideBlocks = size_t(1) << (31 - kSideBlockBits);

struct Codec {
  std::mutex lock;
  std::unordered_map<uintptr_t, uint32_t> windows;  // start -> handle
  size_t windows_used = 1;                          // window 0 is the address 0
  std::unordered_map<uintptr_t, uint32_t> side;     // pointer -> handle
  std::unique_ptr<const char*[]> side_blocks[kSideBlocks];
  size_t side_used = 0;
};

Codec& codec() {
  static Codec* c = new Codec;  // lives as long as any handle may be read
  return *c;
}

}  // namespace

uint32_t encode_slow(const char* p) {
  const uintptr_t a = reinterpret_cast<uintptr_t>(p);
  const uintptr_t start = a & ~kOffsetMask;
  Codec& c = codec();
  std::lock_guard guard(c.lock);
  auto w = c.windows.find(start);
  if (w == c.windows.end() && c.windows_used < kPointerWindows) {
    const uint32_t handle = uint32_t(c.windows_used++) << kOffsetBits;
    window_start[handle >> kOffsetBits] = start;
    w = c.windows.emplace(start, handle).first;
  }
  if (w != c.windows.end()) {
    last_window = LastWindow{start, w->second};
    return w->second | uint32_t(a & kOffsetMask);
  }
  auto s = c.side.find(a);
  if (s != c.side.end()) return s->second;
  const size_t index = c.side_used;
  if (index >= kSideBlocks << kSideBlockBits) throw std::bad_alloc();
  auto& block = c.side_blocks[index >> kSideBlockBits];
  if (!block) block = std::make_unique<const char*[]>(size_t(1) << kSideBlockBits);
  block[index & ((size_t(1) << kSideBlockBits) - 1)] = p;
  ++c.side_used;
  const uint32_t handle = kSideBit | uint32_t(index);
  c.side.emplace(a, handle);
  return handle;
}

const char* side_pointer(uint32_t handle) {
  const size_t index = handle & ~kSideBit;
  return codec().side_blocks[index >> kSideBlockBits][index & ((size_t(1) << kSideBlockBits) - 1)];
}

}  // namespace text_ref_detail

bool set_image_texts(const char* texts, size_t size) {
  using namespace text_ref_detail;
  if (!texts) size = 0;
  if (size % kWindowBytes != 0 || size > kImageTextsMost || (size && texts[size - 1] != 0)) return false;
  for (size_t w = 0; w < kWindows - kPointerWindows; ++w)
    window_start[kPointerWindows + w] = reinterpret_cast<uintptr_t>(w * kWindowBytes < size ? texts + w * kWindowBytes : kNoTexts);
  return true;
}

size_t text_ref_windows() {
  auto& c = text_ref_detail::codec();
  std::lock_guard guard(c.lock);
  return c.windows_used;
}

size_t text_ref_side_pointers() {
  auto& c = text_ref_detail::codec();
  std::lock_guard guard(c.lock);
  return c.side_used;
}

}  // namespace wb
