// Sentence-pair files: one English-Bulgarian pair per line, plain or packed,
// read into a slice of the sentence store with a strict check of every line.
// A malformed line ends the program with a message naming the fault, the
// file and the line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "foundation/list_reader.h"
#include "foundation/list_store_types.h"

namespace wb {

// Reads `folder / plain_name` (1251 name ending ".txt"), or its packed twin
// "_<name>.d" when `packed`, into at most room.size() pairs; returns the
// count. The store-full test uses MAX_TOKENS_IN_SENTENCE_DICTIONARIES and
// arl3_nd; room exhausted before the file ends counts as store full too.
long fl_to_list3(std::span<SentencePair> room, const std::filesystem::path& folder,
                 const char* plain_name, uint8_t sort_check, uint8_t digits_in_key, uint8_t packed);

// The parse of fl_to_list3 over a text already loaded (as a sentence set),
// with no store-full test: the caller gives `room` for every line
// (list_text_line_bound). A malformed line ends the program as there.
long parse_sentence_text(ListText text, std::span<SentencePair> room, const std::filesystem::path& folder,
                         const char* plain_name, uint8_t sort_check, uint8_t digits_in_key, uint8_t packed);

// The loaded sentence texts live until this is called (tests and store reset).
void release_sentence_texts();

// The fatal messages of the reader (for tests and callers that need them).
namespace sentence_messages {
inline constexpr const char* kMissingBulgarian =
    "Missing Bulgarian sentence, please fix the sentence file and try again. Now exiting...\r\n%s";
inline constexpr const char* kBadStart =
    "Some sentence not starting with a valid char, pleas fix the sentence file and try again. Now "
    "exiting...\r\n";
inline constexpr const char* kStartsWithMark =
    "Some sentence starting with punctuation mark, please fix the sentence file and try again. Now "
    "exiting...\r\n";
inline constexpr const char* kNoEnglishMark =
    "Some English sentence not ending with punctuation mark, please fix the sentence file and try "
    "again. Now exiting...\r\n%s";
inline constexpr const char* kBulgarianTooShort =
    "Some Bulgarian sentence in %s is too short, please fix the sentence file and try again. Now "
    "exiting...\r\n";
}  // namespace sentence_messages

}  // namespace wb
