// The maintainer's editor of the sentence sets: an English sentence
// selected in the main window's text pane is stored with its Bulgarian
// translation (the bottom pane's selection, the Bulgarian text window's, or
// the clipboard) in a sentence set, or updated or deleted there. The final
// mark of the English sentence chooses the table of its family:
//
//   family  . ; : or other   !               ?               ,
//   0       cs_glob          cse_glob        csq_glob        csc_glob
//   1       cs_cust_glob     cse_cust_glob   csq_cust_glob   csc_cust_glob
//   2       cs_globC         cse_globC       csq_globC       csc_globC
//   3       cs_glob_bulk, whatever the mark (0x85 for a sentence without one)
//
// The set changes in memory and its file in the data folder's "c" is
// rewritten after a "_old" copy; a line goes to "c/csdate.txt"; a "Done!"
// box gives the result. Every refusal and every No leaves the set and its
// file as they were.
//
// Beyond the plain rules: a text is only stored when its set file can give
// it back (a key of file-safe bytes, a Bulgarian line of at least two
// bytes), line ends of a clipboard text count as breaks, and a file that
// cannot be written leaves the set unchanged.
#pragma once

#include <cstdint>
#include <string>

namespace wb {

// slot: 0-21 (0-8 in family 3); family: 0 plain, 1 custom, 2 comma, 3 bulk.
void write_to_cs(int slot, uint8_t family);

// Cuts subtitle numbering and time lines out of a text (breaks as CR) so
// that the text lines of consecutive subtitles run on: every empty line
// that is followed by an optional number line and a time line (one that
// holds " --> ") becomes one blank, and those lines go. Other empty lines
// and the text around them stay.
void remove_time_code(std::string& text);

// Back to the start: the texts stored this session are released.
void reset_sentence_set_editing();

}  // namespace wb
