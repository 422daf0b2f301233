/*
 * Answers each question about a word with one find_in_b call on a fixed row; the yes-or-no tests
 * ask only whether an entry exists, whatever its value, and part_lists_loaded reads the row's
 * count.
 */
#include "speech/speech_lists.h"

#include "foundation/list_store_types.h"

namespace wb {

bool is_bulgarian_word(const std::string& word) { return find_in_b(speech_row::b_bulgarian, word.c_str()); }
bool is_second_part_word(const std::string& word) {
  return find_in_b(speech_row::b_bulgarian_secondpart, word.c_str());
}
bool is_audio_replace_word(const std::string& word) { return find_in_b(speech_row::b_audio_replace, word.c_str()); }
const WordPair* find_part_list(const std::string& key) { return find_in_b(speech_row::b_english_ao82, key.c_str()); }
bool part_lists_loaded() { return b_glob[speech_row::b_english_ao82].count > 0; }

}  // namespace wb
