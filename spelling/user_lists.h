// The lists that grow while the program runs: the user dictionary
// (b_bulgarian_custom), the new-word list (b_bulgarian_new), the learned
// stress log (b_S_log2), the stress-concatenation log (b_S_log_conc) and
// the in-memory word counter (b_bulgarian_custom2).
//
// Every writer puts the new pair into the spare slots behind its list with
// the store's checked insert (the list stays sorted) and, except for the
// counter, rewrites the whole list as a plain file in the data folder
// dir_alt (through a temporary file, so a failed write leaves the previous
// file whole). The new-word list also gets its packed twin rewritten, so
// the additions are seen at the next start in either loading mode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/list_store_types.h"
#include "platform/message_box.h"

namespace wb {

inline constexpr size_t kCustom2PoolSize = 200000;  // gl_custom2
inline constexpr size_t kCustom2CountSize = 7;      // room of a count text
inline constexpr size_t kCustom2Reserve = 1000;     // bytes the pool keeps free
inline constexpr long kCustom2MaxCount = 999999;
inline constexpr long kStressLogWarnCount = 49900;
inline constexpr int kBigStatusControl = 1179;      // the main window's status line
inline constexpr long kCustomWordMaxChars = 128;    // a selection this long is refused
inline constexpr size_t kCustomWordBytes = 1024;    // the selection read, terminator included

// Interface-text slots of the user dictionary's messages.
namespace lang_slot {
inline constexpr int kDictionaryEmpty = 31;
inline constexpr int kSelectWordFirst = 32;
inline constexpr int kAlreadyInUserList = 33;
inline constexpr int kAddedToUserList = 34;
inline constexpr int kDictionaryEmptied = 35;
inline constexpr int kInMainList = 36;
inline constexpr int kTextTooLong = 37;
inline constexpr int kTextHasBlanks = 38;
}  // namespace lang_slot

// The counter's pool: new words and their count texts, filled from the
// front; gl_custom2_off is the next free byte.
extern char gl_custom2[kCustom2PoolSize];
extern char* gl_custom2_off;
// Set after the first question of the run about a new stress-log word.
extern uint8_t gl_first_log2;

// Adds the text selected in hReFocus to the user dictionary (boxes owned by
// `owner` tell why a word is refused).
void add_custom_word(platform::Window owner);
// Saves the user dictionary's file as the next free numbered copy, then
// empties the file and the list.
void erase_custom_word(platform::Window owner);
// Adds the first word of each line to the new-word list. 1 when no word was
// already listed, else 0; 0 for a null or empty text.
int add_multi_new(const char* text);
// Adds or updates a word and its stressed form in the stress log; backup 1
// saves the previous file as "b_S_log2_old.txt" first. 1 when the list was
// written, else 0.
int add_to_log2(const char* word, const char* stressed, int backup);
// The same for the stress-concatenation log, without questions.
int add_to_log_conc(const char* key, const char* stressed, int backup);
// Counts one occurrence of a word in list 14.
void add_custom_word2(const char* word);
// Empties list 14 and its pool.
void erase_custom2();

// The file text of a list: "key value\r\n" or "key\r\n" per pair (keys only
// when keys_only).
std::string list_file_text(const ListInfo& list, bool keys_only);

// Tests: the pool and the first-question flag back to their start values and
// the copies of added words released (the store must be reset too).
void reset_user_lists();

}  // namespace wb
