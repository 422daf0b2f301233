// The bulk tokeniser of the folder tools: one file's text at a time.
//
// translate4 cuts a Windows-1251 text into words and separators by the text
// run's tokeniser rules (pipeline/tokens/tokeniser.h), with the typographic
// quotes „ “ ” as separators and 0x7F as a word byte, and then, by mode:
//
//   0      every word into the single counting set and G4 slot 10 (reset
//          here), words holding 0x7F (as UTF-8 from the UTF-16 copy) into
//          slot 9, separators into slot 7; slot 10 is finished and each of
//          its words counted once in family-3 set 1 (files a word occurs
//          in). With a token stream every token goes there as separator
//          then word. Given a BulkRunCounts, the counts for the single set
//          and set 1 are gathered there instead, for its flush().
//   6, 8   the text up to the e-book information block ("I" followed by a
//          separator that starts with ">" and a line break) into the file
//          named gl_fn_bulk3_W in `out_folder`; mode 8 stops at the token
//          with index 10,000 as well.
//   1-3    groups of 2, 3 or 4 consecutive known Bulgarian words, joined by
//          blanks or commas and not ending in a conjunction or preposition,
//          into G4 slot 8 (blanks and line breaks of the joins as "_").
//   7      the language class of the text as a file name (below).
//   11     the context lines of the words of list `a`, up to the
//          information block, into the file named gl_fn_bulk3_W in
//          `out_folder`.
//   12     the decision log of the stress-concatenation lists over the
//          stored table (get_stress_from_conc_LOG, concat_no_log.h).
//   other  nothing more.
//
// The text is changed in place: characters outside 1251 (found by
// comparing with the UTF-16 copy, one unit per byte) become 0x7F and
// leading spaces are removed (offsets still count them). Only the copy's
// length is compared: an empty copy stands for a text known to hold only
// characters 1251 has and no 0x7F byte. Tokens are stored
// in the main token table unless the mode is 0 without a token stream.
//
// A main table that fills does not end the process: the box names
// MAX_WORDS_IN_FILE and the file, the tokens so far are kept and handled by
// the mode, and the result says so (table_full).
//
// Language class (mode 7), over the words up to the information block:
// digits (only digits and "-"), tags (one Latin letter before ">" or "$"
// and a line break), English (Latin start), Russian (ы э ё), hard-sign
// (ending in ъ), known (a key of b_bulgarian or the b_S_ stress lists).
// N = words - digits - tags; K, H, R, E the shares of known, hard-sign,
// Russian and English-plus-known words. An ordinary Bulgarian text gets no
// name; others get "RU..", "Ъ..", "_IGNORE_..", "_IGNORE_MIX_.." or the
// plain statistics name; a container ("file" before "}") "CONTAINER_..".
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <utility>
#include <vector>

#include "devtools/text_counts.h"
#include "foundation/gmake.h"
#include "pipeline/tokens/tokeniser.h"

namespace wb {

inline constexpr size_t kOutsideCollectedMax = 128;
// The G4 slot of the word groups of modes 1 to 3.
inline constexpr int kWordGroupsSlot = 8;

struct BulkResult {
  long tokens = 0;           // tokens read (stored or only counted)
  bool table_full = false;   // the main table filled: a partial result
  int outside_1251 = 0;      // characters the UTF-16 copy held that 1251 lacks
};

// What the tokeniser's first pass over the text marked, for the labels.
struct OutsideMarks {
  int count = 0;              // characters of the copy that 1251 lacks
  int first = 0;              // the 1-based place of the first
  std::u16string collected;   // the first kOutsideCollectedMax of them
};
// Bytes whose character the UTF-16 copy holds otherwise become 0x7F.
OutsideMarks mark_outside_1251(std::string& text, const std::u16string& wide);
// The main window's code label and bottom pane for them, where those exist.
void show_outside_marks(const OutsideMarks& marks);

// Mode 0's counts of one text before they go to any set.
struct TextTally {
  TextCounts words, separators;      // views into the counted text
  std::vector<std::string> outside;  // words with 0x7F, in UTF-8 from the copy, in text order
  long tokens = 0;
  OutsideMarks marks;
  void clear();  // all but the marks
};

// Mode 0 without a token stream, up to the sets, after the marks
// (mark_outside_1251; tally.marks is left as it is): the leading blanks
// removed, every word and separator counted into `tally`, whose counts
// then view `text`. Touches no process-wide set and
// no window: the caller holds a QuoteClass (pipeline/tokens/token_quotes.h)
// while texts are counted, and gives `asks` when tokenisers run on
// several threads (pipeline/tokens/tokeniser.h).
void count_text(std::string& text, const std::u16string* wide, TextTally& tally,
                TokeniserAsks* asks = nullptr);

// What a tally leaves for the sets, so that its room serves the next
// text: the words as G4 slot 10 holds them once finished (the spellings
// that differ only in case made one under the byte-smallest, counts added,
// in case-insensitive order, without what the slot's filter refuses), the
// separators with their counts and the words with 0x7F. Views into the
// counted text.
struct FileCounts {
  CaseMerged merged;
  std::vector<uint8_t> taken;         // per group of `merged`: kept
  std::vector<TokenCounter> entries;  // the kept groups; texts in `pool`
  std::vector<char> pool;
  std::vector<std::pair<std::string_view, uint32_t>> separators;
  std::vector<std::string> outside;
  // `slot` filters as slot 10's puts do (CountedPuts::set4); the tally's
  // words with 0x7F are taken.
  void build(TextTally& tally, const CountedPuts& slot);
};

// The counts of counting-mode runs over many files for the single set (every
// word with its count) and family-3 set 1 (every word once per file it is
// in), handed to the sets by flush(): a folder walk gives each distinct word
// of all its files to the sets once instead of once per file. The finished
// sets are the same either way.
struct BulkRunCounts {
  // Each word with its count and, as its second count, the files it is in;
  // threads that count files at once add to it, each with its own store.
  SharedTextCounts words;
  // The copies of the words' texts: one store for each thread that adds
  // (make_stores(n) makes them, before the threads start); the first serves a
  // run of one thread.
  std::vector<std::unique_ptr<TextStore>> stores;
  void make_stores(size_t n);
  TextStore& store(size_t i) { return *stores[i]; }
  // The file under way, kept here so that its room serves every file of
  // the run.
  TextTally file;
  FileCounts file_counts;
  BulkRunCounts() { make_stores(1); }
  void flush();  // words into the sets; they start again
};

// Slot 10 emptied and given the words.
void put_file_words(const FileCounts& counts);
// A text's counts for the sets: slot 9 (the words with 0x7F, in text
// order) and slot 7 (the separators) now (put_file_sets); each word with
// its count and each kept word once for the files it is in into `run`
// (run.words.add_file, with the first store).
void put_file_counts(const FileCounts& counts, BulkRunCounts& run);
void put_file_sets(const FileCounts& counts);

// class_name: the mode-7 result (left as given when the text gets none).
// run: where mode 0 gathers the counts of the single set and set 1; null:
// they go to the sets before translate4 returns.
BulkResult translate4(std::string& text, const std::u16string* wide, int mode,
                      std::FILE* token_stream = nullptr, std::u16string* class_name = nullptr,
                      const std::filesystem::path& out_folder = {}, BulkRunCounts* run = nullptr);

// The mode-7 name of a text's class counts; empty for an ordinary
// Bulgarian text. Exposed for the table tests.
struct ClassCounts {
  long classified = 0, digits = 0, tags = 0, english = 0, russian = 0, hard_sign = 0, known = 0;
  bool container = false;
  bool book_id = false;
};
std::u16string language_class_name(const ClassCounts& c, std::u16string_view file_name);

}  // namespace wb
