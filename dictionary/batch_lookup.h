// The batch look-up of the dictionary window's "Go" button: every word of a
// typed text or of an input file looked up at once in the English-Bulgarian
// dictionary (b_en_bg) and in the second English list (wl_english2), with
// the frequency rank, the word-set labels, the headword an entry refers to
// and, for unknown words, the spelling suggestions with their definitions.
//
// Text is Windows-1251. The lines go to the log, Bulgarian and entry panes
// (through pane_output.h) and into two report texts that the caller saves:
// the dictionary report ("output_bg.txt") and the English-list report
// ("output.txt"). Pane output is gathered and appended at each pump (every
// 1,000 words), so a long run costs one append per pane per thousand words.
//
// The run pumps window messages through `tick`; when *cancel is set after a
// tick the run stops there: `cancelled` is set and the caller writes no
// report file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/handle_types.h"

namespace wb {

// One word of the text: a run of ascii_valid characters, its ends cut of
// apostrophes and hyphens (an -in' ending keeps its apostrophe). A run made
// only of those marks is discarded and not looked up.
struct BatchWord {
  std::string word;
  bool discarded = false;
};
std::vector<BatchWord> batch_words(std::string_view text);

// The entry field's text as the run takes it: trailing CR and LF removed,
// blanks squeezed, and a typed entry ("word [trans] definition") cut to its
// headword part unless its "[" opens a label ("[B", "[AD", "[ABB", "[]").
std::string batch_text_from_entry(std::string_view field);

// The panes, read through the pointers at every append (a window closed
// while the run pumps leaves them null, and then nothing is shown).
struct BatchPanes {
  Pane* log = nullptr;     // hAddReLong (1050)
  Pane* bg = nullptr;      // hAddReBg (1111)
  Pane* entry = nullptr;   // hAddReShort (1047), text mode only
  Pane* hyphen = nullptr;  // hAddReHyphen (1095), text mode only
};

struct BatchProgress {
  uint64_t done = 0;   // words of the current pass handled
  uint64_t total = 0;  // words of the text
  int pass = 0;        // 0 counting, 1 dictionary, 2 English list
};

struct BatchRequest {
  std::string text;        // typed text (prepared) or the whole input file
  bool file_mode = false;  // an input file: values shortened, entry field untouched
  BatchPanes panes;
  // Called after every 10,000th word of the counting pass and every 1,000th
  // word of each section (the caller pumps messages and shows progress).
  std::function<void(const BatchProgress&)> tick;
  // Read after each tick; 1 stops the run.
  const uint8_t* cancel = nullptr;
  // Runs once the words are counted, before any look-up (text mode: the
  // caller clears the panes here).
  std::function<void()> before_lookup;
};

struct BatchReport {
  uint64_t total = 0, discarded = 0;
  bool cancelled = false;
  std::string dictionary;  // the lines of "output_bg.txt"
  std::string english;     // the lines of "output.txt"
};

BatchReport run_batch_lookup(BatchRequest request);

// 1 when the last one-word run put the word's whole entry into the entry
// field, 0 when it printed the word's other spellings instead.
extern uint8_t transcription_printed_fg;

}  // namespace wb
