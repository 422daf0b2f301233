// The token record of analysed texts and the bounds of the token tables.
//
// The tables themselves (arrays, text pools, guards, fillers) belong to the
// text pipeline (pipeline/tokens/token_tables.h); every subsystem that reads tokens
// by pointer needs only the record and the bounds, which live here so that
// the lower libraries can read a table without linking the pipeline.
//
// Each table runs from its first token up to (not including) its end. Behind
// the end of the dictionary, main and subtitle tables stand at least two
// guard tokens with an empty word and an empty separator; the main table
// also has 1,024 guards before its first token.
#pragma once

#include <cstdint>

namespace wb {

struct TextToken {
  const char* word;       // 1251, at most 511 bytes; glZero when none
  const char* separator;  // the text between the previous word and this one
  int32_t offset;         // byte offset of the word in the analysed text
};

inline constexpr int kTokenTextMax = 511;  // bytes of a stored word or separator

// Dictionary window (and every pane but the main text pane).
extern TextToken* sen_floor;
extern TextToken* sen_nd;
// Subtitle text; sen_floorS is null until the table exists.
extern TextToken* sen_floorS;
extern TextToken* sen_ndS;
// Main text; sen_floorR is null until the table exists.
extern TextToken* sen_floorR;
extern TextToken* sen_ndR;
// Bulgarian text window; sen_floor2 is null until the table exists.
extern TextToken* sen_floor2;
extern TextToken* sen_nd2;

enum class TokenTableKind : uint8_t { none, dictionary, subtitle, main };

struct TokenTableBounds {
  TokenTableKind kind = TokenTableKind::none;
  const TextToken* first = nullptr;
  const TextToken* end = nullptr;
};

// The table a token belongs to, tried in the order dictionary, subtitle,
// main (first <= token < end). A token of no table, of the Bulgarian text
// table, or null gives kind none.
TokenTableBounds owning_token_table(const TextToken* token);

}  // namespace wb
