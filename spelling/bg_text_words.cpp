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

// Keeps the words between g_floor and g_nd as a hash set for as long as a TextListScope lives. The
// scope's constructor builds the set from those globals as they stand and pushes it on a stack,
// and its destructor pops the top, so nested scopes must end in reverse order. Readers see the
// innermost set.
uint64_t hash_of(const char* text) { return text_hash(std::string_view(text)); }

template <class Entry>
bool same(const Entry& e, uint64_t hash, const char* text) {
  return e.hash == hash && std::strcmp(e.text, text) == 0;
}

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
  entries_.reserve(count);
  // At most half the slots fill: 100 words ask for 200 and get 256, and an empty list still gets
  // 16.
  slots_.reset(std::bit_ceil(std::max<size_t>(16, count * 2)));
  for (size_t i = 0; i < count; ++i) {
    const char* text = g_floor[i].text;
    if (!text) continue;
    const uint64_t h = hash_of(text);
    // A repeated word is passed over; for a new one the failed search also gives the place that
    // put fills.
    const auto [k, at] = slots_.find(uint32_t(h), [&](uint32_t e) { return same(entries_[e], h, text); });
    if (k != SlotTable::kNone) continue;
    entries_.push_back({h, text});
    slots_.put(at, entries_.size(), [&](uint32_t e) { return uint32_t(entries_[e].hash); });
  }
}

// Compares the two pointers only, not the words between them.
bool TextWordSet::current() const { return floor_ == g_floor && nd_ == g_nd; }

bool TextWordSet::has(const char* text) const {
  const uint64_t h = hash_of(text);
  return slots_.find(uint32_t(h), [&](uint32_t e) { return same(entries_[e], h, text); }).first != SlotTable::kNone;
}

const TextWordSet* held_text_words() { return held().empty() ? nullptr : held().back().words.get(); }

bool text_words_asked_once() { return !held().empty() && held().back().once; }

}  // namespace bgs

TextListScope::TextListScope(bool each_word_once) {
  bgs::held().push_back({std::make_unique<bgs::TextWordSet>(), each_word_once});
}

TextListScope::~TextListScope() { bgs::held().pop_back(); }

}  // namespace wb
