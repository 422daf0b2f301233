// Unicode blocks of single UTF-16 code units, and the script block groups of
// the non-alphabet languages. Constant data; nothing is read from files.
//
// Block 0 is "No-block": no row holds the code. Rows 1 to 158 hold a chosen
// subset of the Unicode blocks in ascending code order, with gaps (Samaritan,
// Tai Tham, Vai and unassigned ranges belong to no row). Callers pass single
// code units, so surrogate halves fall into the three surrogate blocks.
#pragma once

#include <cstdint>
#include <string_view>

namespace wb::murcli {

struct TUnicodeBlockData {
  uint32_t first;
  uint32_t last;  // inclusive
  std::string_view name;
};

inline constexpr int kUnicodeBlockCount = 159;  // rows 0 to 158

// Row n of the table (0 to 158).
const TUnicodeBlockData& unicode_block(uint8_t n);

// Block number 0 to 158; 0 when no row 1 to 158 contains the code.
uint8_t GetUnicodeBlock(uint32_t code);

// The script kinds whose languages are not written with an alphabet string;
// the value is the bit number in a foreign slot's script set.
enum class ScriptKind : uint8_t {
  alphabet = 0, am, ar, hy, zh, ka, el, gu, he, hi, ja, kn, ko, lo, th
};
inline constexpr int kScriptKindCount = 15;

// Whether the block belongs to the group of the script kind; false for
// `alphabet` and for block 0.
bool block_in_group(uint8_t block, ScriptKind kind);

// True when the character's block belongs to one of the groups am, ar, zh,
// gu, hi, ja or ko.
bool IsSpecialScriptChar(char16_t c);

}  // namespace wb::murcli
