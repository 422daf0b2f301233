// The counting set's words as a hash set, for the suggestions from the
// text's own list.
#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/gmake.h"
#include "spelling/bg_suggest.h"
#include "spelling/bg_suggest_internal.h"
#include "text/text_hash.h"

namespace wb {

namespace bgs {

namespace {

uint64_t hash_of(const char* text) { return text_hash(std::string_view(text)); }

struct Held {
  std::unique_ptr<TextWordSet> words;
  bool once;
};

std::vector<Held>& held() {
  static auto* const h = new std::vector<Held>;  // outlives every static scope
  return *h;
}

}  // namespace

TextWordSet::TextWordSet() : floor_(g_floor), nd_(g_nd) {
  const size_t count = g_floor && g_nd > g_floor ? size_t(g_nd - g_floor) : 0;
  const size_t size = std::bit_ceil(std::max<size_t>(16, count * 2));
  shift_ = unsigned(64 - std::countr_zero(size));
  slots_.assign(size, Slot{0, nullptr});
  for (size_t i = 0; i < count; ++i) {
    const char* text = g_floor[i].text;
    if (!text) continue;
    const uint64_t h = hash_of(text);
    for (size_t s = size_t(h >> shift_);; s = (s + 1) & (size - 1)) {
      Slot& slot = slots_[s];
      if (!slot.text) {
        slot = {h, text};
        break;
      }
      if (slot.hash == h && std::strcmp(slot.text, text) == 0) break;
    }
  }
}

bool TextWordSet::current() const { return floor_ == g_floor && nd_ == g_nd; }

bool TextWordSet::has(const char* text) const {
  const uint64_t h = hash_of(text);
  const size_t mask = slots_.size() - 1;
  for (size_t s = size_t(h >> shift_);; s = (s + 1) & mask) {
    const Slot& slot = slots_[s];
    if (!slot.text) return false;
    if (slot.hash == h && std::strcmp(slot.text, text) == 0) return true;
  }
}

const TextWordSet* held_text_words() { return held().empty() ? nullptr : held().back().words.get(); }

bool text_words_asked_once() { return !held().empty() && held().back().once; }

}  // namespace bgs

TextListScope::TextListScope(bool each_word_once) {
  bgs::held().push_back({std::make_unique<bgs::TextWordSet>(), each_word_once});
}

TextListScope::~TextListScope() { bgs::held().pop_back(); }

}  // namespace wb
