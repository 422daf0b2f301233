/*
 * Creates, fills, empties and releases the four token tables and the pools that hold their texts.
 * A table must be created by its smake function before a filler is used on it; the filler copies
 * words and separators into the pools, moves the global end pointer with each token, and finish
 * then writes the guards behind it. Emptying keeps the memory for the next text, while
 * reset_token_tables gives it back. Token pointers are good only until the table is emptied or
 * released.
 */
#include "pipeline/tokens/token_tables.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/settings.h"
#include "platform/box_title.h"
#include "platform/fatal_error.h"
#include "base/window_handles.h"

namespace wb {

TextPool malsen1, malsen1c;
TextPool malsenR, malsenRc;
TextPool malsen2, malsen2c;

// Each table moves its global bounds through these pointers. The subtitle table has no pools,
// because its tokens point to texts owned elsewhere.
TokenTable dictionary_token_table{"dictionary", &sen_floor, &sen_nd, &malsen1, &malsen1c, {}};
TokenTable main_token_table{"main", &sen_floorR, &sen_ndR, &malsenR, &malsenRc, {}};
TokenTable subtitle_token_table{"subtitle", &sen_floorS, &sen_ndS, nullptr, nullptr, {}};
TokenTable bgtext_token_table{"Bulgarian text", &sen_floor2, &sen_nd2, &malsen2, &malsen2c, {}};

namespace {

std::unique_ptr<char[]> block_or_exit(size_t size) {
  std::unique_ptr<char[]> p(new (std::nothrow) char[size]);
  if (!p) mallocexit();
  return p;
}

// Guards point to glZero instead of null, so code that looks a little past the bounds can read
// them as tokens.
TextToken guard(int32_t offset) { return TextToken{glZero, glZero, offset}; }

// Allocates the array in zeroed pages and sets the bounds; an exhausted
// heap ends through mallocexit. Only the leading guards and the trailing
// guards of an empty table are written: the rest stays untouched, and so
// costs no memory, until a text fills it.
void create_array(TokenTable& t, long slots) {
  t.slots = platform::LargeArray<TextToken>::zeroed(size_t(slots));
  if (t.slots.empty()) mallocexit();
  TextToken* a = t.slots.get();
  // Slots may be fewer than the guards asked for, so the count is limited to the array.
  const long written = std::min(slots, t.lead_guards + t.trail_guards);
  std::fill(a, a + written, guard(0));
  *t.first_ref = a + t.lead_guards;
  *t.end_ref = *t.first_ref;
}

[[noreturn]] void table_full_exit(long n) {
  format_glMsg(
      "The option \"MAX_WORDS_IN_FILE\" (%li) is not big enough. Put a bigger value in "
      "settings.txt and try again. Now exiting...\r\n",
      n);
  platform::raise_fatal_a(hMain, glMsg, platform::kOopsTitle, -1);
}

// Pointers into the pools die here as well, and the bounds become null so that no reader walks
// freed slots.
void release_table(TokenTable& t) {
  t.slots = {};
  *t.first_ref = *t.end_ref = nullptr;
  if (t.words) t.words->release();
  if (t.separators) t.separators->release();
}

}  // namespace

// ------------------------------------------------------------------ pools

void TextPool::create(size_t size, bool growable) {
  release();
  growable_ = growable;
  blocks_.push_back(block_or_exit(size));
  sizes_.push_back(size);
}

void TextPool::release() {
  blocks_.clear();
  sizes_.clear();
  cur_ = fill_ = used_before_ = 0;
}

// Counts the current block only; a growable pool may still take a longer text in another block.
size_t TextPool::room() const { return created() ? sizes_[cur_] - fill_ : 0; }

// Keeps the blocks, so the next texts overwrite the old ones and earlier pointers no longer show
// their text.
void TextPool::reset() {
  cur_ = fill_ = used_before_ = 0;
}

// Copies the text with a NUL and returns its address, or null when the pool is not created or a
// fixed pool is full. Blocks are not moved when the pool grows, so addresses given out earlier
// stay valid.
const char* TextPool::put(std::string_view text) {
  if (!created()) return nullptr;
  const size_t need = text.size() + 1;
  // With 2 bytes left, a text of 3 needs 4 and goes to the next block; the 2 bytes stay unused and
  // are not added to used_before_. After a reset this walks through blocks that exist already,
  // passing over those too small.
  while (need > sizes_[cur_] - fill_) {
    if (!growable_) return nullptr;
    used_before_ += fill_;
    fill_ = 0;
    ++cur_;
    if (cur_ == blocks_.size()) {
      // A text longer than the usual block gets one of its own size, so the loop ends here at the
      // latest.
      const size_t size = std::max(sizes_[0], need);
      blocks_.push_back(block_or_exit(size));
      sizes_.push_back(size);
    }
  }
  char* p = blocks_[cur_].get() + fill_;
  std::memcpy(p, text.data(), text.size());
  p[text.size()] = 0;
  fill_ += need;
  return p;
}

// ----------------------------------------------------------------- tables

long words_in_file_capacity() {
  return std::max<long>(option_int(opt_row::MAX_WORDS_IN_FILE), kMinWordsInFile);
}

void empty_token_table(TokenTable& t) {
  if (!t.exists()) return;
  *t.end_ref = *t.first_ref;
  // The guards behind the new end are not rewritten here; finish does that after the next fill.
  if (t.words) t.words->reset();
  if (t.separators) t.separators->reset();
}

void smake() {
  TokenTable& t = dictionary_token_table;
  if (t.exists()) return empty_token_table(t);
  t.lead_guards = 0;
  t.trail_guards = kDictionaryTrailGuards;
  t.max_real = kDictionaryRealTokens;
  t.when_full = TokenTableFull::drop_rest;
  create_array(t, kDictionaryTokens);
  // Fixed pools: put returns null when they are full, and the filler then drops the rest of the
  // text.
  malsen1.create(kDictionaryWordPool, false);
  malsen1c.create(kDictionarySeparatorPool, false);
}

// With a capacity of 200,000 the main table takes 198,974 tokens.
long main_table_room() { return words_in_file_capacity() - 1026; }

int smakeR() {
  TokenTable& t = main_token_table;
  if (t.exists()) {
    empty_token_table(t);
    return 1;
  }
  const long n = words_in_file_capacity();
  // The leading guards are added to the array size, so they take nothing from the capacity. The
  // limits are set only at creation; a changed option reaches the table after reset_token_tables.
  t.lead_guards = kMainLeadGuards;
  t.trail_guards = kMainTrailGuards;
  t.max_real = main_table_room();
  t.when_full = TokenTableFull::exit;
  create_array(t, n + kMainLeadGuards);
  // Seven bytes a word and three a separator set the size of the first block; longer texts make
  // the pools grow.
  malsenR.create(size_t(7 * n) + kPoolExtra, true);
  malsenRc.create(size_t(3 * n) + kPoolExtra, true);
  return 1;
}

void smakeS() {
  TokenTable& t = subtitle_token_table;
  // Unlike the other smake functions this one does not empty an existing table; the caller must.
  if (t.exists()) return;
  const long n = words_in_file_capacity();
  t.lead_guards = 0;
  t.trail_guards = kMainTrailGuards;
  // Leaves room in the array for all the trailing guards.
  t.max_real = n - kMainTrailGuards;
  t.when_full = TokenTableFull::drop_rest;
  create_array(t, n);
}

void smake2() {
  TokenTable& t = bgtext_token_table;
  if (t.exists()) return empty_token_table(t);
  const long n = words_in_file_capacity();
  t.lead_guards = 0;
  t.trail_guards = kMainTrailGuards;
  t.max_real = n - kMainTrailGuards;
  t.when_full = TokenTableFull::exit;
  create_array(t, n);
  malsen2.create(size_t(7 * n) + kPoolExtra, true);
  malsen2c.create(size_t(3 * n) + kPoolExtra, true);
}

void empty_dictionary_table() { empty_token_table(dictionary_token_table); }
void empty_subtitle_table() { empty_token_table(subtitle_token_table); }
void clear_main_token_table() { empty_token_table(main_token_table); }

void reset_token_tables() {
  release_table(dictionary_token_table);
  release_table(main_token_table);
  release_table(subtitle_token_table);
  release_table(bgtext_token_table);
}

// ----------------------------------------------------------------- filler

TokenFiller::TokenFiller(TokenTable& table) : t_(table) { empty_token_table(t_); }

// The main table keeps room for its trailing guards: the token that would
// reach N - 1,025 real tokens ends the run.
bool TokenFiller::fits() const {
  if (t_.count() >= t_.max_real) return false;
  if (&t_ == &dictionary_token_table) {
    if (malsen1c.used() > kDictionarySeparatorLimit) return false;
    // Asks for room for the longest word allowed, whatever the length of the next one, so the word
    // pool cannot refuse it.
    if (malsen1.room() < size_t(kTokenTextMax) + 1) return false;
  }
  return true;
}

// Stores one token, with each text cut to kTokenTextMax. False means that there is no table or
// that both texts are empty; a token dropped because the table is full still gives true, so the
// caller goes on and the drops are counted.
bool TokenFiller::add(std::string_view separator, std::string_view word, int32_t offset) {
  if (!t_.exists()) return false;
  word = word.substr(0, kTokenTextMax);
  separator = separator.substr(0, kTokenTextMax);
  if (word.empty() && separator.empty()) return false;
  // Once full the filler stays full, even if a later, shorter token would fit, so the table holds
  // an unbroken beginning of the text.
  if (full_ || !fits()) {
    if (t_.when_full == TokenTableFull::exit) table_full_exit(words_in_file_capacity());
    full_ = true;
    ++dropped_;
    return true;
  }
  TextToken tok{glZero, glZero, offset};
  if (!word.empty()) tok.word = t_.words->put(word);
  if (!separator.empty()) tok.separator = t_.separators->put(separator);
  if (!tok.word || !tok.separator) {  // a fixed pool refused after all
    full_ = true;
    ++dropped_;
    return true;
  }
  // A reference to the global end pointer itself: moving it makes the token visible to the readers
  // of the table.
  TextToken*& end = *t_.end_ref;
  *end++ = tok;
  ++stored_;
  return true;
}

void TokenFiller::finish(int32_t text_end_offset) {
  if (!t_.exists()) return;
  // The guards are written behind the end without moving it, so they are not counted as tokens.
  // They carry the offset of the text's end.
  TextToken* g = t_.end();
  TextToken* array_end = t_.slots.get() + t_.slots.size();
  for (long i = 0; i < t_.trail_guards && g < array_end; ++i) *g++ = guard(text_end_offset);
}

// ---------------------------------------------------------------- helpers

long fill_token_table(TokenTable& table, std::span<const SeparatorWord> tokens,
                      std::string_view trailing) {
  TokenFiller f(table);
  int64_t offset = 0;
  for (const SeparatorWord& sw : tokens) {
    // The offset of a token is where its word starts. For " " + "ab" and ", " + "c" the words get
    // 1 and 5, and the text ends at 6. Full lengths are added, even where add cuts a text.
    offset += int64_t(sw.first.size());
    if (!f.add(sw.first, sw.second, int32_t(offset))) break;
    offset += int64_t(sw.second.size());
  }
  // The trailing text becomes a token with an empty word, placed at the end of the text, and is
  // included in the result.
  if (!trailing.empty()) f.add(trailing, {}, int32_t(offset + int64_t(trailing.size())));
  offset += int64_t(trailing.size());
  f.finish(int32_t(offset));
  return f.stored();
}

long fill_token_table_plain(TokenTable& table, std::string_view text) {
  std::vector<SeparatorWord> tokens;
  size_t i = 0;
  while (i < text.size()) {
    size_t s = i;
    while (i < text.size() && !ascii_word.has(text[i])) ++i;
    size_t w = i;
    while (i < text.size() && ascii_word.has(text[i])) ++i;
    // "a, b." gives "" + "a" and ", " + "b", with "." as the trailing text; a text without any
    // word is trailing text as a whole.
    if (w == i) {  // no word after the separator: the trailing text
      return fill_token_table(table, tokens, text.substr(s));
    }
    tokens.emplace_back(text.substr(s, w - s), text.substr(w, i - w));
  }
  return fill_token_table(table, tokens);
}

// --------------------------------------------------------------- subtitle

void subtitle_append(const TextToken& token, bool keep_separator) {
  TokenTable& t = subtitle_token_table;
  // A full table ignores further tokens without a message.
  if (!t.exists() || t.count() >= t.max_real) return;
  TextToken*& end = *t.end_ref;
  *end++ = TextToken{token.word, keep_separator ? token.separator : glZero, token.offset};
}

void subtitle_finish() {
  TokenTable& t = subtitle_token_table;
  if (!t.exists()) return;
  // The table does not know the length of the text, so the guards repeat the last token's offset,
  // or 0 in an empty table.
  const int32_t offset = t.count() ? t.end()[-1].offset : 0;
  TextToken* g = t.end();
  TextToken* array_end = t.slots.get() + t.slots.size();
  for (long i = 0; i < t.trail_guards && g < array_end; ++i) *g++ = guard(offset);
}

}  // namespace wb
