// The phrase exporter's entry and run: the main window's text (or a given
// text) is tokenised by the text run's fast mode, checked, titled, marked
// into phrases and joined clause by clause; the export folder
// "tts/<name>" is made under the opened file's folder (or the data
// folder), and the later phases (phrase set, speech texts, dictionaries,
// batch files) receive the run through one seam.
//
// Refusals (an "Oops!" box, nothing written, no folder changed): no token
// in the main table; stress mode and the audio button both off; a token
// table of kPocketSize tokens or more (after the folders are made). A
// folder that can be neither entered nor created is named in a box and
// ends the run.
//
// The current folder is the export folder while the later phases run and
// the folder current at entry again when export_phrases returns, whatever
// way it returns.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "devtools/export/clause_joining.h"
#include "foundation/token_bounds.h"

namespace wb {

inline constexpr int PHRASE_SLOT = 98;
inline constexpr int kPhraseSetCapacity = 220'000;
inline constexpr int kPhraseSetAverage = 70;
inline constexpr size_t kPhraseMaxLength = 234;
inline constexpr size_t kTitleSize = 128;

// The absolute path of the last export's tts folder (1251).
extern std::string gl_dir_tts;
// The bulk-audio switch of the folder jobs (nothing in the program sets it).
extern uint8_t gl_dir_to_list_bulk_AUDIO_NEW;
// The two process-wide review logs of the participle rule (closed: none).
extern std::FILE* fl_log_MATCH_ALL;
extern std::FILE* fl_log_MATCH_ALL_BAD;

// One phrase: the tokens [first, end) joined by "_".
struct ExportPhrase {
  const TextToken* first = nullptr;
  const TextToken* end = nullptr;
  std::string text;
};

// What the run hands its later phases.
struct ExportRun {
  const char* text = nullptr;         // the argument
  bool bulk = false;                  // gl_dir_to_list_bulk_AUDIO_NEW at entry
  std::filesystem::path start_cwd;
  std::filesystem::path export_dir;   // <tts>/<export_name>, current during the phases
  std::string export_name;            // 1251
  std::string title_stem, title_words;  // 1251, at most kTitleSize - 1 bytes each
  std::FILE* phrases_marked_file = nullptr;  // "___ФРАЗИ.txt" (null when not open)
  std::FILE* match_log = nullptr;            // "_log_MATCH.txt"
  std::vector<ExportPhrase> phrases;  // cut after the marks and joins
  size_t longest = 0;                 // length of the longest phrase
  std::string longest_text;
};

// The phases after the joining passes (the review file written back, the
// phrase set, speech texts, dictionaries, batch files). They run with the
// export folder current and the review files open; the run closes the files
// after them. None installed: the run ends after cutting the phrases.
using ExportLaterPhases = std::function<void(ExportRun&)>;
void set_export_later_phases(ExportLaterPhases phases);

// Whether the mark pass may ask its question (the main window's "On" box;
// the shell sets it before a run).
extern uint8_t gl_export_big_active;

// The entry. text: a 1251 text to export instead of the main window's
// (then no review files, no question, no statistics box). Result: 0 for an
// empty main pane, the box result after a refusal, else 1.
int export_phrases(const char* text);

// The short title of the main table's text (first line, continued over at
// most three lines that end in a line break and a TAB).
void make_short_title(std::string& title_stem, std::string& title_words);

// The tokens from sen_floorR to sen_ndR cut into phrases at every break
// (1, 3, 31) and before a word that would make a phrase longer than
// kPhraseMaxLength; a longer single word is a phrase of its own, whole
// (the run names it in a box: the phrase set holds no text that long).
std::vector<ExportPhrase> cut_phrases();

// The phrase as a voice reads it: put_stress_on_phrase on the plain text,
// with no dictionary line; word_after is the first word of the next phrase
// (null: none). The counting sets the stresser fills must exist
// (prepare_phrase_stress_sets).
std::string stress_export_phrase(const ExportPhrase& phrase, const char* word_after);
void prepare_phrase_stress_sets();

// The export folder's name for an opened file's name (1251): cut to 159
// bytes, its last extension cut, made file-safe, fitted to the file
// system.
std::string export_folder_name(std::string opened_name);

// The name under which a file of a run of exports is taken as opened, so
// that its export folder is one no earlier file of the run took: its own
// name, or, when its folder name is taken, that name with "_2", "_3"...
// and its extension. `taken` holds the folder names used so far and
// receives this one. 1251.
std::string opened_name_for_export(const std::string& file_name, std::set<std::string>& taken);

// true when a table of `tokens` tokens fits the phrase marks.
constexpr bool tokens_fit_pocket(long tokens) { return tokens <= 1'299'999; }

void reset_export_state();

}  // namespace wb
