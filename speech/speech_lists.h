// The word lists of the store that speech reads, by their rows, and the
// whole-key look-ups on them (without regard to letter case).
#pragma once

#include <string>

#include "foundation/list_tables.h"
#include "foundation/word_pair.h"

namespace wb {

namespace speech_row {
inline constexpr int b_bulgarian = list_tables::b_list_row("b_bulgarian");
inline constexpr int b_bulgarian_secondpart = list_tables::b_list_row("b_bulgarian_secondpart");
inline constexpr int b_english_ao0 = list_tables::b_list_row("b_english_ao0");
inline constexpr int b_english_ao3 = list_tables::b_list_row("b_english_ao3");
inline constexpr int b_english_ao6 = list_tables::b_list_row("b_english_ao6");
inline constexpr int b_english_ao7 = list_tables::b_list_row("b_english_ao7");
inline constexpr int b_english_ao8 = list_tables::b_list_row("b_english_ao8");
inline constexpr int b_english_ao82 = list_tables::b_list_row("b_english_ao82");
inline constexpr int b_audio_replace = list_tables::b_list_row("b_audio_replace");
static_assert(b_english_ao8 == b_english_ao0 + 8 && b_english_ao82 == b_english_ao8 + 1);
}  // namespace speech_row

bool is_bulgarian_word(const std::string& word);
bool is_second_part_word(const std::string& word);
bool is_audio_replace_word(const std::string& word);
// The part-list entry of a key in b_english_ao82; null when absent.
const WordPair* find_part_list(const std::string& key);
// Whether b_english_ao82 has entries (pack 8 is in use).
bool part_lists_loaded();

}  // namespace wb
