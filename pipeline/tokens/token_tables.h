// The token tables of analysed texts: arrays of TextToken with their text
// pools and empty guard tokens, created once and emptied before every run.
//
//   table       bounds                  pools                array      real at most  guards
//   dictionary  sen_floor / sen_nd      malsen1, malsen1c    2,048      2,000         10 after
//   main        sen_floorR / sen_ndR    malsenR, malsenRc    N + 1,024  N - 1,026     1,024 each side
//   subtitle    sen_floorS / sen_ndS    (main's texts)       N          as main       1,024 after
//   Bulgarian   sen_floor2 / sen_nd2    malsen2, malsen2c    N          N - 1,024     1,024 after
//
// N is MAX_WORDS_IN_FILE (values below kMinWordsInFile are raised to it).
// The leading guards are written when a table is created, the trailing
// ones when a text ends (and at creation, for the empty table), so a reader
// stepping past either end of a table meets empty tokens (glZero word and
// separator). The arrays are zeroed pages that a text touches only as far
// as it reaches: a big MAX_WORDS_IN_FILE costs address space, not memory.
//
// Fill contract (TokenFiller): tokens in text order, each text cut to 511
// bytes and copied into the pools; a token with an empty word and an empty
// separator ends the text; the guards are written from the end on. The
// dictionary table drops the tokens beyond its limits (the first ones
// stay); the main and Bulgarian tables end the process with the
// MAX_WORDS_IN_FILE box when they are full.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/token_bounds.h"
#include "platform/large_memory.h"

namespace wb {

inline constexpr long kMinWordsInFile = 2048;
inline constexpr long kMainLeadGuards = 1024;
inline constexpr long kMainTrailGuards = 1024;
inline constexpr long kDictionaryTokens = 2048;
inline constexpr long kDictionaryRealTokens = 2000;
inline constexpr long kDictionaryTrailGuards = 10;
inline constexpr size_t kDictionaryWordPool = 79872;
inline constexpr size_t kDictionarySeparatorPool = 71680;
inline constexpr size_t kDictionarySeparatorLimit = 63999;  // bytes used before a token
inline constexpr size_t kPoolExtra = 1048576;

// A bump pool of zero-terminated texts. A fixed pool refuses a text that
// does not fit; a growable pool adds a block (earlier texts never move).
class TextPool {
 public:
  // Allocates the first block; an exhausted heap ends through mallocexit.
  void create(size_t size, bool growable);
  void release();
  bool created() const { return !blocks_.empty(); }
  // The stored copy, or null when a fixed pool has no room.
  const char* put(std::string_view text);
  // Back to the start of the first block; blocks are kept for reuse.
  void reset();
  size_t used() const { return used_before_ + fill_; }  // bytes since the last reset
  size_t room() const;                                   // left in the current block
  size_t size() const { return sizes_.empty() ? 0 : sizes_[0]; }
  size_t blocks() const { return blocks_.size(); }

 private:
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::vector<size_t> sizes_;
  size_t cur_ = 0, fill_ = 0, used_before_ = 0;
  bool growable_ = false;
};

extern TextPool malsen1, malsen1c;  // dictionary: words, separators
extern TextPool malsenR, malsenRc;  // main
extern TextPool malsen2, malsen2c;  // Bulgarian text

enum class TokenTableFull : uint8_t { drop_rest, exit };

struct TokenTable {
  const char* name;
  TextToken** first_ref;  // the global bounds of the table
  TextToken** end_ref;
  TextPool* words;        // null: the texts belong to another table
  TextPool* separators;
  platform::LargeArray<TextToken> slots;  // the whole array, guards included
  long lead_guards = 0;
  long trail_guards = 0;
  long max_real = 0;      // real tokens the table holds
  TokenTableFull when_full = TokenTableFull::drop_rest;

  bool exists() const { return !slots.empty(); }
  TextToken* first() const { return *first_ref; }
  TextToken* end() const { return *end_ref; }
  long count() const { return exists() ? long(*end_ref - *first_ref) : 0; }
};

extern TokenTable dictionary_token_table;
extern TokenTable main_token_table;
extern TokenTable subtitle_token_table;
extern TokenTable bgtext_token_table;

// N: MAX_WORDS_IN_FILE as the tables use it.
long words_in_file_capacity();
// The real tokens the main table holds (N - 1,026), whether it exists yet
// or not.
long main_table_room();

// Creation, as at start-up. smake, smake2 and smakeR create the table on
// their first call and empty it on later ones (the array and the leading
// guards stay); smakeS creates once and keeps the array.
void smake();
int smakeR();
void smakeS();
void smake2();

// end = first, pools back to their starts (the guards already written stay).
void empty_token_table(TokenTable& table);
void empty_dictionary_table();
void empty_subtitle_table();
// The main window's clear command: empties the main table when it exists.
void clear_main_token_table();

// Releases every table and nulls all bounds (tests, reloads).
void reset_token_tables();

// Fills a table by the fill contract. The constructor empties the table.
class TokenFiller {
 public:
  explicit TokenFiller(TokenTable& table);
  // One token. false when both texts are empty: the text is exhausted and
  // nothing is stored. A token that the dictionary table cannot hold is
  // dropped, with every later one.
  bool add(std::string_view separator, std::string_view word, int32_t offset);
  // Writes the guards from the end on, each with the given offset.
  void finish(int32_t text_end_offset);
  long stored() const { return stored_; }
  long dropped() const { return dropped_; }

 private:
  bool fits() const;
  TokenTable& t_;
  long stored_ = 0, dropped_ = 0;
  bool full_ = false;
};

// (separator, word) in text order.
using SeparatorWord = std::pair<std::string_view, std::string_view>;

// Fills a table from pairs as a tokeniser would: offsets follow the text
// separator0 word0 separator1 word1 ... trailing; a non-empty trailing text
// becomes one more token with an empty word. Returns the real tokens stored.
long fill_token_table(TokenTable& table, std::span<const SeparatorWord> tokens,
                      std::string_view trailing = {});
// A plain splitter for tests and tools: words are the runs of ascii_word
// bytes, everything between them separators.
long fill_token_table_plain(TokenTable& table, std::string_view text);

// The subtitle table takes copies of main-table tokens: word and offset,
// the separator when asked for, else glZero. subtitle_finish writes its
// guards. The table holds at most what the main table holds.
void subtitle_append(const TextToken& token, bool keep_separator);
void subtitle_finish();

}  // namespace wb
