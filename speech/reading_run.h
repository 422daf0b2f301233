// Reading a text aloud from recorded parts. audio_read has two modes: a
// key without blanks is spoken into "<key>.wav" and played; otherwise the
// main window's text pane (its selection, or the whole text, stressed by
// the text run and cleaned of e-book markup first) is read word by word
// into WAV parts in the folder "audio_opus" of the data folder, or beside
// the opened file. Each part is written whole, with correct header sizes,
// also when the user stops the run (Esc). A run that ends by itself asks
// whether to play the first part on the sound device; a stopped one asks
// nothing more. The Esc presses of a run end with it: gl_cancel_audio is
// 0 afterwards and gl_cancel is back at its value from the start.
//
// Beside the parts a run writes the clip list "___bulk.txt", for a range
// of more than four words the lists "_concatenations" and "_missing" (every
// word the run could not find or speak), and the three encoder batch files
// "_08.bat", "_16.bat", "_48.bat" (one line per part, every third line
// waits). Lists and batch files are saved whole when the run closes them:
// one that cannot be saved keeps its old file and gets the close-error box.
// A data fault met word by word (a key the pack lacks, a broken
// index value) is shown in one "Oops!" box per kind and run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "foundation/token_bounds.h"

namespace wb {

// A reading run is active; its word pronunciation speaks with the talking
// mode off; Esc during a run sets gl_cancel_audio.
extern uint8_t fg_audio_running;
extern uint8_t gl_from_audio_button_read;
extern uint8_t gl_cancel_audio;
// The running number of named clips, 1 at every run.
extern uint32_t gl_audio_index;

// What the main window tells a run.
struct ReadAloudWindow {
  bool encoder_wanted = false;  // "Active" is unchecked: Opus files are made too
  uint32_t stress_crc = 0;      // checksum of the text the window's own stress run left in the pane
};

// The run as the user sees it (entry, both modes, the closing question).
void audio_read(const char* text, const ReadAloudWindow& window = {});

// How the reading of a token range went.
struct ReadingOutcome {
  std::filesystem::path folder;  // where the parts are
  std::string first_part;        // the name of part 1 (1251); empty when none was written
  int parts = 0;
  bool cancelled = false;
  // Of the walk (reading_walk.h): words read, those read by syllables or
  // letters, and those that gave no sound (listed in "_missing").
  long words = 0, syllable_words = 0, dropped_words = 0;
};

struct ReadingOptions {
  std::filesystem::path folder;  // the output folder
  bool selection = false;        // a selection is read: no split, never beside the opened file
  bool encoder_wanted = false;
};

// Reads the tokens [first, end) of the main token table (its bounds
// sen_floorR and sen_ndR as the last run left them) into WAV parts.
ReadingOutcome read_token_range(TextToken* first, TextToken* end, const ReadingOptions& options);

// What the last read_token_range gave (an empty outcome before any, and
// after a reset).
const ReadingOutcome& last_reading_outcome();

// The file-name stem of a run: the first ten words, each cut to 24 bytes,
// joined by "_", cut to 80 bytes and made safe.
std::string reading_stem(const TextToken* first, const TextToken* end);

// Where the book's own tail begins ("Информация за текста", or two tokens
// past an "id" whose separator ends in "$"); end when there is none.
TextToken* end_of_book(TextToken* first, TextToken* end);

// A whole text is split into parts at a sentence pause once the current
// part holds more than 9,000 tokens and more than 1,000 follow.
inline constexpr long kSplitAfterTokens = 9000;
inline constexpr long kSplitRemaining = 1000;

void reset_reading_run();

}  // namespace wb
