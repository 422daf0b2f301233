/*
 * Keeps one static index of the three positive lists, so that a candidate key or word can be ruled
 * out before a list is searched. current_key_index compares the slot address, count and stamp
 * noted for each list with b_glob and rebuilds the whole index when one differs. Building copies
 * keys and decided words in lower case into texts, and the sets hold only views of those copies.
 * The prefix filter is filled last, since its size comes from the finished key set. An id found in
 * keys leads through entry back to the list's own WordPair.
 */
#include "stress/context_stress_keys.h"

#include <algorithm>
#include <bit>

#include "foundation/char_classes.h"
#include "foundation/list_store.h"
#include "stress/context_stress.h"
#include "text/cp1251.h"
#include "text/text_hash.h"

namespace wb::conc_keys {

namespace {

// In order of precedence: entry takes the first hit, and the position here is also the index into
// first, count and stamp.
constexpr int kPositiveLists[] = {conc_list::b_str_concat, conc_list::b_str_concat_ERR,
                                  conc_list::b_S_log_conc};

// Calls f(word) for each word of the key text (the text after its digit).
template <class F>
void for_each_key_word(std::string_view text, F f) {
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && !word_byte(text[i])) ++i;
    size_t b = i;
    while (i < text.size() && word_byte(text[i])) ++i;
    if (i > b) f(text.substr(b, i - b));
  }
}

bool span_digit(char c) { return c >= '1' && c <= '9'; }

KeyIndex& key_index() {
  static KeyIndex d;
  return d;
}

bool index_is_current(const KeyIndex& d) {
  if (!d.built) return false;
  for (size_t i = 0; i < 3; ++i) {
    const ListInfo& l = b_glob[size_t(kPositiveLists[i])];
    if (d.first[i] != l.first || d.count[i] != l.count || d.stamp[i] != l.stamp) return false;
  }
  return true;
}

// The keys and decided words of one list into the index.
void add_list(KeyIndex& d, const ListInfo& l) {
  for (long j = 0; j < l.count; ++j) {
    const char* key = l.first[j].key;
    if (!key || !*key) continue;
    d.texts.push_back(cp1251::to_lower(key));
    d.add(d.texts.back());
    d.longest = std::max(d.longest, d.texts.back().size());
    // A key without a digit stays in keys but yields no decided word. Digit 0 passes this test
    // too, yet no word has position 0, so it adds none either.
    if (!ascii_digit.has(key[0])) continue;
    size_t& most = d.longest_of_digit[size_t(key[0] - '0')];
    most = std::max(most, d.texts.back().size());
    std::string_view w;
    indexed_word(std::string_view(key + 1), key[0] - '0', w);
    if (w.empty()) continue;
    d.texts.push_back(cp1251::to_lower(w));
    d.words.insert(d.texts.back());
  }
}

void build_index(KeyIndex& d) {
  d = KeyIndex{};
  long total = 0;
  for (int row : kPositiveLists) total += b_glob[size_t(row)].count;
  // Each entry adds at most two texts, its key and its decided word. A reallocation would move
  // short strings and leave the views in the sets dangling.
  d.texts.reserve(size_t(total) * 2);  // no reallocation: the sets keep views
  for (size_t i = 0; i < 3; ++i) {
    const ListInfo& l = b_glob[size_t(kPositiveLists[i])];
    d.first[i] = l.first;
    d.count[i] = l.count;
    d.stamp[i] = l.stamp;
    add_list(d, l);
  }
  for (int digit = 1; digit <= 9; ++digit)
    if (d.longest_of_digit[size_t(digit)] > 0) {
      d.longest_span_key = std::max(d.longest_span_key, d.longest_of_digit[size_t(digit)]);
      d.deepest_digit = digit;
    }
  // The summed key lengths are an upper bound: a key of n bytes has n - 1 prefixes to add, and
  // shared ones set the same bits.
  size_t prefixes = 0;
  for (uint32_t id = 1; id <= d.keys.size(); ++id) prefixes += d.keys.text(id).size();
  d.prefixes.reset(prefixes);
  for (uint32_t id = 1; id <= d.keys.size(); ++id) d.prefixes.add(d.keys.text(id));
  d.built = true;
}

}  // namespace

bool word_byte(char c) { return ascii_word.has(c); }

// For "в_ръце" and n = 2 the word is "ръце" and the result 2; with n = 3 the word stays empty and
// the result is still 2.
int indexed_word(std::string_view key_text, int n, std::string_view& word) {
  int count = 0;
  word = {};
  for_each_key_word(key_text, [&](std::string_view w) {
    if (++count == n) word = w;
  });
  return count;
}

// ------------------------------------------------ the text set

uint32_t TextSet::find(std::string_view t) const {
  if (slots_.empty()) return 0;
  const uint64_t h = text_hash(t);
  const uint32_t tag = uint32_t(h >> 32);
  // The probe ends because insert keeps at least half of the slots empty.
  for (size_t i = h & mask_;; i = (i + 1) & mask_) {
    const Slot& s = slots_[i];
    if (s.text == 0) return 0;
    if (s.tag == tag && texts_[s.text - 1] == t) return s.text;
  }
}

void TextSet::insert(std::string_view t) {
  if (contains(t)) return;
  // With 64 slots the 33rd text makes 66 > 64 and doubles the table before it is stored.
  if ((texts_.size() + 1) * 2 > slots_.size()) grow();
  texts_.push_back(t);
  put(text_hash(t), uint32_t(texts_.size()));
}

void TextSet::put(uint64_t h, uint32_t text) {
  size_t i = h & mask_;
  while (slots_[i].text != 0) i = (i + 1) & mask_;
  slots_[i] = {uint32_t(h >> 32), text};
}

void TextSet::grow() {
  // The size stays a power of two, as the mask needs; slots depend on the mask, so all texts are
  // placed again.
  slots_.assign(std::max<size_t>(64, slots_.size() * 2), Slot{});
  mask_ = slots_.size() - 1;
  for (size_t k = 0; k < texts_.size(); ++k) put(text_hash(texts_[k]), uint32_t(k + 1));
}

// ------------------------------------------------ the prefix filter

void PrefixFilter::reset(size_t prefixes) {
  // A quarter of a 64-bit word per prefix, rounded up to a power of two: 1000 prefixes give 250,
  // hence 256 words.
  words_.assign(std::bit_ceil(std::max<size_t>(1, prefixes / 4)), 0);
  mask_ = words_.size() - 1;
}

void PrefixFilter::add(std::string_view key) {
  // The digit alone is never entered; "2в_" sets bits for "2в" and "2в_".
  if (key.size() < 2 || !span_digit(key[0])) return;
  uint64_t h = start(key[0]);
  for (char c : key.substr(1)) set(h = step(h, c));
}

// ------------------------------------------------ the index

void KeyIndex::add(std::string_view k) {
  const size_t bit = sketch_bit(k);
  sketch[bit / 64] |= uint64_t(1) << (bit % 64);
  keys.insert(k);
}

const WordPair* KeyIndex::entry(uint32_t id, const std::string& key) const {
  if (entries.size() < keys.size()) entries.resize(keys.size(), nullptr);
  const WordPair*& kept = entries[id - 1];
  // The range is tested before the kept pointer is read, and the key is compared again because the
  // slot may now hold another entry.
  if (kept && kept >= first[0] && kept < first[0] + count[0] && kept->key &&
      cp1251::icmp(kept->key, key.c_str()) == 0)
    return kept;
  kept = nullptr;
  for (int row : kPositiveLists)
    if (const WordPair* e = find_in_b(row, key.c_str())) {
      if (row == kPositiveLists[0]) kept = e;
      return e;
    }
  return nullptr;
}

const KeyIndex& current_key_index() {
  KeyIndex& d = key_index();
  if (!index_is_current(d)) build_index(d);
  return d;
}

void reset_key_index() { key_index() = KeyIndex{}; }

}  // namespace wb::conc_keys
