// Process-wide state of the English dictionary printers: the panes of
// windows that do not exist yet (null until they do; a null pane ignores
// every call), the short information texts other windows read, and the
// memories of what was printed last. reset_dictionary_state() puts it all
// back as at start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/handle_types.h"

namespace wb {

// The live-clipboard window's pane. The info window's handles and
// hAddReShort3, the dictionary window's output pane, are shell handles.
extern Pane hLiveRe;

// The dictionary window's run flag (a look-up from its own fields) and the
// state of its check box "update def".
extern uint8_t fg_from_add;
extern uint8_t hAddUpdateDefAfterAdd_checked;

// Short information of the last English word (UTF-16, at most 255 units).
inline constexpr size_t kBalloonMax = 255;
extern std::u16string balloon;
// Appends as much of the text as the room left allows.
void balloon_append(std::u16string_view text);

// Corpus and "+del"/"+hard" lines of the dictionary window's hyphen panel
// (Windows-1251, at most 1,023 bytes each).
inline constexpr size_t kAccrueMax = 1023;
extern std::string corpusaccrue;
extern std::string harddelaccrue;
void accrue(std::string& to, std::string_view text);

// Last words copied into the dictionary window's Bulgarian pane and
// definition pane; a repeat is not copied again.
extern std::u16string glob_word_printed_bgW;
extern std::u16string glob_word_printed_enW;

// Result of the last apostrophe analysis (0, 1 or 2).
extern int gl_aposcase;

// Transcriptions of the two parts of the last accepted split (1251, at most
// 511 bytes).
inline constexpr size_t kGlTranscriptionMax = 511;
extern std::string gl_transcription;

// The last key found exactly by a look-up (at most kPreviousExactMax
// bytes), logged once a different search follows or the program ends; and
// the search log switch (1: no log is written).
inline constexpr size_t kPreviousExactMax = 1023;
extern std::string previous_exact;
extern uint8_t nologfile_fg;

void reset_dictionary_state();

}  // namespace wb
