// The aligner: places an English text (the main token table sen_floorR ..
// sen_ndR, as the last analysis of the main window's right pane left it)
// beside its Bulgarian translation (the Bulgarian text table sen_floor2 ..
// sen_nd2, bg_text_table.h), step by step. One step takes a window of
// English words around a position, gathers in G4 set 0 every Bulgarian
// form that may stand for them, slides a window of the same length over a
// stretch of the Bulgarian text and keeps the stretch whose distinct
// matched forms weigh most.
//
// find_bg_part serves four uses: locate (one step at the selection, the
// passage coloured and scrolled to), occurrences (every place of the
// selected words, listed in the machine-translation pane), walk (the whole
// text in steps, aligned pairs written into pair files graded by score and
// English rarity) and the test pass (a coarse walk that fits CORPUS_RANGE
// to the drift of the translation).
//
// The English window holds at most kAlignRing tokens: CORPUS_WIDE (any
// number the settings give) is bounded so that the window fits the ring of
// the Bulgarian window.
//
// Texts are Windows-1251. Output files are saved whole when they are
// closed (platform/file_replace.h): a run that fails or stops leaves the
// old file of that name or the new one, never a part.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/handle_types.h"
#include "corpus/run_files.h"
#include "foundation/token_bounds.h"

namespace wb {

inline constexpr int kAlignRing = 256;       // slots of the Bulgarian window
inline constexpr size_t kAlignFormMax = 63;  // bytes of a matched form
inline constexpr int kPairFileCount = 43;

// Run switches without a settings key (their start values).
extern uint8_t gl_CORPUS_ACTIVE;       // 1: the "fast" box; 0 searches 5 x CORPUS_RANGE
extern uint8_t gl_CORPUS_COLOR;        // 1: colour and scroll the panes in walk mode
extern uint8_t gl_CORPUS_DEBUG_FILES;  // 0
// 1: locate selects the word at the clicked word's place when the passage
// holds no translation of it; 0 (the default): the caret goes to the
// passage's end.
extern uint8_t gl_CORPUS_PLACE;
extern int32_t gl_CORPUS_FILE_INDEX;   // 1: number of the text pair

// Folder runs write into gl_dir_res and the report gl_fl_stat (run_files.h).

// The Bulgarian text window's number field (1301) and Options menu item
// 8216 that the aligner relabels.
inline constexpr int kBgTextFilter = 1301;
inline constexpr int kItemBgTextRange = 8216;

enum AlignMode : uint8_t { kAlignWalk = 0, kAlignLocate = 1, kAlignOccurrences = 2 };

// The English window of a position: tokens win_first..win_last (indexes of
// the English table) and the size n (tokens less the "of" tokens other
// than the position).
struct AlignWindow {
  long first = 0, last = 0;
  int n = 0;
};
// Up to `wide` content words on each side of pos (a content word is any
// token but "the", "a", "an" and "of"); `wide` is bounded so that the
// window holds at most kAlignRing tokens.
AlignWindow aligner_window(const TextToken* en, long count, long pos, int wide);

// Fills G4 set 0 with the renderings of the window's words and
// collocations and finishes it; marks found collocations in `pane` (may be
// null). The set is left empty and unfinished when nothing was found.
// log (may be null): the translation log of contribute_translation.
void build_window_set(const TextToken* en, const AlignWindow& w, Pane pane, std::FILE* log = nullptr);

// The form and weight a Bulgarian word matches set 0 with (empty form: no
// match). alt: weights from increase_match_alt.
struct BgMatch {
  std::string form;
  double weight = 1.0;
};
BgMatch match_bg_word(const char* word, bool alt);

// Score colour of a step (COLORREF).
uint32_t score_colour(double best, int n);

// The pair files: base names (producing walk) and which of them a pair
// line goes into, by score, window size and the English ranks of the
// window's words.
const std::array<const char*, kPairFileCount>& pair_file_names();
std::array<bool, kPairFileCount> pair_files_for(double best, int n, const std::vector<int>& ranks,
                                                const std::vector<std::string>& norank_words);

// "%03x.%03x_%s %s %s\r\n": the second number with 3, 4 or 5 hex digits as
// planned exceeds 4095 or 65535; cut to 1023 bytes.
std::string pair_line(int file_index, long position, long planned, const std::string& english_key,
                      const std::string& bulgarian, const std::string& annotation);

// The run record of one aligner call.
struct AlignRun {
  uint8_t mode = 0, test_pass = 0, folder_run = 0, no_walk_after_test = 0, alt_weights = 0;
  int32_t saved_skip = 0, saved_range = 0;
  const TextToken* en = nullptr;
  long en_count = 0;
  const TextToken* bg = nullptr;
  long bg_count = 0;
  long sel_first = 0, sel_end = 0;
  long first_pos = 0, end_pos = 0, step = 0, pos = 0;
  AlignWindow win;
  double ratio = 1.0, clean_ratio = 1.0, advance = 1.0, relpos = 0.0;
  // The current step.
  double best = 0;
  long best_start = 0;
  int matched = 0;
  long ties = 0;
  long mid = 0, from = 0, to = 0, dis = 0;
  double pct = 100.0;
  int outcome = 0;
  std::array<double, kAlignRing> best_weights{};
  std::array<uint8_t, kAlignRing> best_marks{};  // by window position
  std::string result_text;
  // Anchors.
  long prev_best_start = 0;
  int prev_n = 0;
  bool confirmed = false;  // some step scored above 9
  long conf_best_start = 0;
  int conf_n = 0;
  // Counters.
  long positions = 0, planned = 0;
  long no_nine = 0, max_no_nine = 0, no_good = 0, max_no_good = 0;
  // Test-pass measures.
  long max_nine_offset = 0, prev_dis = 0, change = 0, prev_change = 0;
  long largest_jump = 0, jump_pos = 0, jump_gap = 0, prev_conf_dis = 0, prev_conf_pos = 0;
  bool widen_next = true;
  // Sums for the progress label.
  double score_sum = 0;
  uint64_t size_sum = 0;
  std::string time_text;
};

// One attempt of the passage search over [from, to) of the Bulgarian
// table: best, best_start (kept when nothing scores), matched, the slots.
// scores (may be null) gets a line per scored token, flushed: "<tokens
// seen>. (<index in the stretch>) <window sum> <best> <previous result>".
void search_stretch(AlignRun& run, std::FILE* scores = nullptr);
// The stretch of the Bulgarian table an attempt searches; narrow: not a retry.
void choose_stretch(AlignRun& run, bool retry);
// The counters after a step, and the range fitting of a test pass; lines
// for the machine-translation pane go to `log` when it is given.
void count_step(AlignRun& run, std::string* log);

// The English and Bulgarian texts of a step and the annotation of its pair
// line.
struct StepTexts {
  std::string english, bulgarian, annotation;
  size_t word_place = 0;     // where the word at pos begins in `english`
  size_t context_place = 0;  // where the passage context begins in `bulgarian`
};
StepTexts step_texts(const AlignRun& run);

// The aligner. Arguments: mode (AlignMode), test_pass, folder_run,
// no_walk_after_test, alt_weights. A folder run serves the window messages
// between its steps; a call that arrives meanwhile (a second Start) is
// refused, since the run reads both token tables to its end.
void find_bg_part(uint8_t mode, uint8_t test_pass, uint8_t folder_run, uint8_t no_walk_after_test,
                  uint8_t alt_weights);

// The span from the first to the last matched token of the step's best
// passage (indexes of the Bulgarian table): what the panes colour. False
// when nothing matched.
bool matched_span(const AlignRun& run, long& first, long& last);

// The Bulgarian token (index) where the step's passage renders the word
// at run.pos: between the nearest window words on each side whose
// renderings stand once in the passage, at the same share of the way; from
// one side alone (or when the two cross), the nearer side, at the same
// distance in tokens. -1 when no window word is placed. Set 0 is built
// for one word at a time and holds the window's renderings again after.
long expected_place(const AlignRun& run);

// Called after every step with its record (measurements; null: none).
using AlignStepListener = void (*)(const AlignRun& run);
void set_align_step_listener(AlignStepListener listener);

// True while a run is in progress (a folder run's commands come in
// between its steps; the token tables must not be rebuilt then).
bool aligner_running();

// Tokens of the last locate run's marks (indexes; -1: none).
extern long bg_start_save, bg_end_save, en_start_save, en_end_save;

// The Options item 8216 of the Bulgarian text window shows the range.
void relabel_range_item();

void reset_aligner_state();

}  // namespace wb
