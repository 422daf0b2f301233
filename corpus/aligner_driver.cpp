// The aligner's driver: arguments and modes, the walk over the English
// text, one step after another, and the end of a run.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/pane_helpers.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "corpus/aligner.h"
#include "corpus/aligner_output.h"
#include "corpus/aligner_steps.h"
#include "corpus/bg_text_table.h"
#include "corpus/translation_forms.h"
#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "foundation/pane_output.h"
#include "pipeline/reports/reports_after.h"
#include "pipeline/run/report_list.h"
#include "pipeline/tokens/token_tables.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "platform/status_label.h"
#include "platform/window_host.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;
using namespace aligner_detail;

// Runs one aligner call from start to end: find_bg_part checks that a run may start, fills an
// AlignRun record, turns the pane's selection into token indexes, plans the positions and calls
// align_step at them. A step builds the window's set, searches the Bulgarian tokens, grades the
// result, moves the anchors and writes its lines, so the order of these stages matters: they share
// the record. A test pass replaces gl_CORPUS_SKIP_CT and gl_CORPUS_RANGE while it runs, and its
// ways out put them back or set a fitted range. In a folder run a finished test pass can lead
// straight into a producing walk.
uint8_t gl_CORPUS_ACTIVE = 1;
uint8_t gl_CORPUS_COLOR = 1;
uint8_t gl_CORPUS_DEBUG_FILES = 0;
uint8_t gl_CORPUS_PLACE = 0;
int32_t gl_CORPUS_FILE_INDEX = 1;
std::filesystem::path gl_dir_res;
std::FILE* gl_fl_stat = nullptr;
long bg_start_save = -1, bg_end_save = -1, en_start_save = -1, en_end_save = -1;

namespace {

AlignStepListener g_listener = nullptr;
bool g_running = false;

// The run in progress; the test pass's own producing walk runs after it ends.
struct Running {
  // Tied to scope, so that an early return from find_bg_part also clears the flag; run_can_start
  // refuses calls while it is set.
  Running() { g_running = true; }
  ~Running() { g_running = false; }
};
constexpr int kTranslationsOfWord = 5;
constexpr long kTestStep = 200, kTestRange = 300;
constexpr long kNoGoodLimit = 201, kOffsetLimit = 10001;

bool is_word(const char* w, const char* what) { return cp1251::icmp(w, what) == 0; }
bool content_word(const char* w) {
  return !(is_word(w, "the") || is_word(w, "a") || is_word(w, "an") || is_word(w, "of"));
}

// The first token whose offset is not below `at` (the end when none is).
long token_at(const TextToken* t, long count, long at) {
  // Offsets are compared with the start of a token: with tokens at 0, 4 and 8, a position of 5
  // gives index 2, so a selection that begins inside a word leaves that word out.
  for (long i = 0; i < count; ++i)
    if (t[i].offset >= at) return i;
  return count;
}

// The index of the last token counted when `wide` content words are
// counted from index 1.
long walk_start(const TextToken* t, long count, int wide) {
  // The start value covers a loop that does not run: index 1, or 0 for a table of one token. With
  // wide 2 and "the cat of dogs" at indexes 1 to 4, the articles pass uncounted and the result is
  // 4, so the first window reaches back to about the start of the text.
  long last = std::min(1L, count - 1);
  int content = 0;
  for (long i = 1; i < count && content < wide; ++i) {
    if (content_word(t[i].word)) ++content;
    last = i;
  }
  return last;
}

int bounded_wide() { return std::clamp<int>(gl_CORPUS_WIDE, 0, kAlignRing); }

bool same_phrase(const AlignRun& run) {
  if (cp1251::icmp(run.en[run.pos].word, run.en[run.sel_first].word) != 0) return false;
  // One selected word, or an empty selection, is settled by the first comparison alone; longer
  // ones need each following token to agree, and a phrase that would run past the table's end does
  // not match.
  if (run.sel_end - run.sel_first < 2) return true;
  for (long k = 1; k < run.sel_end - run.sel_first; ++k) {
    if (run.pos + k >= run.en_count) return false;
    if (cp1251::icmp(run.en[run.pos + k].word, run.en[run.sel_first + k].word) != 0) return false;
  }
  return true;
}

// Set 5: the translations of the clicked word and, as the window's set
// takes them, a Latin word or a number as it stands: a translation keeps
// names, commands and numbers ("UTF-8", "git", "12"). The articles and
// "of" stand for nothing.
void clicked_word_set(const char* word) {
  gmake4(kTranslationsOfWord);
  if (content_word(word) && (ascii_latin.has(word[0]) || HasDigit(word)))
    PutInG4_digits(kTranslationsOfWord, word);
  make_G4_X(word, kTranslationsOfWord, 1, 0, 1);
  finish_translation_set(kTranslationsOfWord);
}

void show_and_place_windows() {
  p::WindowHost& host = p::window_host();
  if (hMachine != 0 && host.is_window(hMachine)) host.show_window(hMachine, p::SW_SHOW);
  host.show_window(hBgText, p::SW_SHOW);
  const p::Rect r = host.window_rect(hBgText);
  const p::Rect d = host.desktop_rect();
  // A window that hangs below the desktop is moved up until its lower edge is 40 above the
  // desktop's: with a desktop bottom of 1080 and a height of 500 the new top is 540.
  if (r.bottom > d.bottom) host.move_window(hBgText, r.left, d.bottom - 40 - r.height(), -1, -1);
}

}  // namespace

void relabel_range_item() {
  if (hBgText == 0 || !p::window_host().is_window(hBgText)) return;
  std::u16string text = u"Въведи обхват на търсене " + cp1251::to_utf16(std::to_string(gl_CORPUS_RANGE));
  if (text.size() > 127) text.resize(127);
  p::window_host().set_menu_item_text(hBgText, kItemBgTextRange, text);
}

bool matched_span(const AlignRun& run, long& first, long& last) {
  first = last = -1;
  // Marks are kept by window position, so best_start turns them into table indexes: a best_start
  // of 500 with marks at 2 and 7 gives 502 to 507, unmatched tokens between them included. The
  // bound by kAlignRing keeps k inside best_marks.
  for (long k = 0; k < std::min(run.win.n, kAlignRing) && run.best_start + k < run.bg_count; ++k)
    if (run.best_marks[size_t(k)]) {
      if (first < 0) first = run.best_start + k;
      last = run.best_start + k;
    }
  return first >= 0;
}

void set_align_step_listener(AlignStepListener listener) { g_listener = listener; }

bool aligner_running() { return g_running; }

void reset_aligner_state() {
  g_listener = nullptr;
  g_running = false;
  gl_CORPUS_ACTIVE = 1;
  gl_CORPUS_COLOR = 1;
  gl_CORPUS_DEBUG_FILES = 0;
  gl_CORPUS_PLACE = 0;
  gl_CORPUS_FILE_INDEX = 1;
  gl_dir_res.clear();
  gl_fl_stat = nullptr;
  bg_start_save = bg_end_save = en_start_save = en_end_save = -1;
}

namespace aligner_detail {

bool run_can_start(uint8_t mode) {
  if (g_running || hBgText == 0 || !p::window_host().is_window(hBgText) || !sen_floor2) return false;
  // The focus moves before the English table is tested, so a call refused for want of English
  // tokens has still moved it.
  if (mode != kAlignWalk && hBigReRight) hBigReRight->set_focus();
  return sen_floorR && sen_ndR > sen_floorR && sen_nd2 > sen_floor2;
}

AlignRun new_run(uint8_t mode, uint8_t test_pass, uint8_t folder_run, uint8_t no_walk_after_test,
                 uint8_t alt_weights) {
  AlignRun run;
  run.mode = mode;
  run.test_pass = test_pass;
  run.folder_run = folder_run;
  run.no_walk_after_test = no_walk_after_test;
  run.alt_weights = alt_weights;
  // The settings are saved only here, so restore_test_settings is valid for test passes alone;
  // after any other run it would write zeros. The coarse values must be in place before plan_walk,
  // which reads the step from the global.
  if (test_pass) {
    run.saved_skip = gl_CORPUS_SKIP_CT;
    run.saved_range = gl_CORPUS_RANGE;
    gl_CORPUS_SKIP_CT = kTestStep;
    gl_CORPUS_RANGE = kTestRange;
  }
  run.en = sen_floorR;
  run.en_count = long(sen_ndR - sen_floorR);
  run.bg = sen_floor2;
  run.bg_count = long(sen_nd2 - sen_floor2);
  // Bulgarian tokens per English token: 1200 against 1000 gives 1.2. clean_ratio leaves gl_the_ct
  // tokens out of the English count, so with 100 of them it is 1200 / 900, about 1.33.
  run.ratio = run.en_count != 0 ? double(run.bg_count) / double(run.en_count) : 1.0;
  const long clean = run.en_count - gl_the_ct;
  run.clean_ratio = clean != 0 ? double(run.bg_count) / double(clean) : 1.0;
  return run;
}

void selection_tokens(AlignRun& run, long sel_min, long sel_max) {
  if (sel_min != sel_max) {
    run.sel_first = token_at(run.en, run.en_count, sel_min);
    run.sel_end = token_at(run.en, run.en_count, sel_max);
  } else if (run.mode == kAlignLocate) {
    // A click: the last word that starts at or before the caret.
    run.sel_first = std::max(0L, token_at(run.en, run.en_count, sel_min + 1) - 1);
    // Equal ends mark a click rather than a range. Searching from one past the caret and stepping
    // back picks the word that starts exactly at the caret too: with tokens at 0, 4 and 8, both 4
    // and 5 give index 1.
    run.sel_end = run.sel_first;
  } else {
    run.sel_first = run.sel_end = 0;
  }
  if (run.sel_first >= run.en_count) run.sel_first = 0;
}

void plan_walk(AlignRun& run) {
  // At least 1, since a step of zero would keep the walk at one position for ever.
  run.step = run.mode == kAlignOccurrences ? 1 : std::max<long>(1, gl_CORPUS_SKIP_CT);
  run.first_pos = run.mode == kAlignOccurrences ? 0 : run.sel_first;
  // Locate gets a range of one position and so takes a single step; the other modes run to the end
  // of the table.
  run.end_pos = run.mode == kAlignLocate ? run.sel_first + 1 : run.en_count;
  if (run.test_pass)
    run.first_pos = gl_CORPUS_SKIP_CT;
  else if (run.mode == kAlignWalk && gl_CORPUS_SKIP_CT == 12)
    run.first_pos = walk_start(run.en, run.en_count, bounded_wide());
  if (!run.test_pass)
    for (long pos = run.first_pos; pos < run.end_pos; pos = next_position(run, pos)) ++run.planned;
}

long next_position(const AlignRun& run, long pos) {
  // CORPUS_SKIP_CT 12: each step starts after the window of the last.
  if (run.mode != kAlignOccurrences && gl_CORPUS_SKIP_CT == 12)
    return aligner_window(run.en, run.en_count, pos, bounded_wide()).last + 1;
  return pos + run.step;
}

namespace {

// The passage search of a step and, by mode, what it shows or writes.
void grade_step(AlignRun& run, AlignStreams& streams) {
  // A step counts as good from a quarter of the window size: a window of 24 needs a score of 6.
  const double good = run.win.n / 4.0;
  if (run.mode == kAlignLocate) {
    if (hBgText != 0)
      if (p::RichPane* field = p::window_host().item_pane(hBgText, kBgTextFilter))
        ACPtoREdefKill(field, run.result_text);
  } else if (run.test_pass) {
    // In a test pass 0 means good at once, 1 good after the retry and 2 still below the limit. The
    // retry line is written before the second search replaces the first attempt's score.
    run.outcome = 0;
    if (run.best < good) {
      put(streams.test_log, retry_line(run));
      choose_stretch(run, true);
      search_stretch(run);
      run.outcome = run.best < good ? 2 : 1;
    }
    const std::string line = test_line(run);
    put(streams.test_log, line);
    put(streams.test_once, line);
    if (run.best > 9) put(streams.test9, line);
    if (run.best >= good) put(streams.test_good, line);
  } else {
    // Outside a test pass the codes differ: 0 is good and 1 is weak, while after 16 or more steps
    // counted in no_nine they become 3 and 2. The counter is the one left by earlier steps,
    // because count_step runs later in the step.
    run.outcome = run.no_nine >= 16 ? (run.best < good ? 2 : 3) : (run.best < good ? 1 : 0);
  }
}

void keep_anchors(AlignRun& run) {
  // Runs after grading, as a test pass's retry may have replaced the score and the place. A score
  // above 9 at Bulgarian token 0 moves the anchor but does not set confirmed.
  run.prev_n = run.win.n;
  if (run.best > 9) {
    run.conf_best_start = run.best_start;
    run.conf_n = run.win.n;
    if (run.best_start != 0) run.confirmed = true;
  }
}

void write_step_lines(AlignRun& run, AlignStreams& streams) {
  if (run.mode == kAlignLocate) return;
  const StepTexts texts = step_texts(run);
  // Occurrences leave here, before count_step, so the counters and the walk's output files belong
  // to walk mode alone.
  if (run.mode == kAlignOccurrences) return list_occurrence(run, texts);
  std::string log;
  count_step(run, hMachine != 0 ? &log : nullptr);
  if (!log.empty() && hMachineRe) WordbenchShowMessage(hMachineRe, log.c_str(), 0);
  write_step(run, streams, texts);
}

// Folder runs give up on a text that stopped matching, and hear Stop
// between their steps.
StepEnd folder_run_check(const AlignRun& run) {
  if (!run.folder_run) return StepEnd::next;
  // Both limits are tested before messages are served. The first applies only with CORPUS_SKIP_CT
  // 12, which a test pass replaces with its own step.
  if (run.max_no_good >= kNoGoodLimit && gl_CORPUS_SKIP_CT == 12) return StepEnd::no_good;
  if (run.test_pass && run.max_nine_offset >= kOffsetLimit) return StepEnd::offset_too_big;
  // Messages are served before gl_cancel is read, so a Stop that arrives here ends the run after
  // this step instead of the next one.
  unfreeze2();
  return gl_cancel == 1 ? StepEnd::stopped : StepEnd::next;
}

// For example, an offset of 150 and a longest gap of 10 steps give 150 + 20 + 80 = 250.
long fitted_range(const AlignRun& run) { return run.max_nine_offset + 2 * run.max_no_nine + 80; }

void fail_line(const std::string& line) {
  if (!gl_fl_stat) return;
  put(gl_fl_stat, line);
  std::fflush(gl_fl_stat);
}

void done_box(const AlignRun& run) {
  // Only runs outside a folder run reach this box, and Stop does not end those, so the new range
  // shown for a test pass is the one finish_run has just set.
  const std::string text =
      run.test_pass
          ? strf("%s\r\n\r\nTest: Max_9_offset: %ld (new: %ld) Max_9_diff: %ld at offset: %ld 9_file_gap: "
                 "%ld\r\nTest: No good:%ld, No nine:%ld\r\n",
                 run.time_text.c_str(), run.max_nine_offset, fitted_range(run), run.largest_jump, run.jump_pos,
                 run.jump_gap, run.max_no_good, run.max_no_nine)
          : run.time_text;
  p::message_box_a(hBig, text, "Done!", p::MB_OK);
}

}  // namespace

StepEnd align_step(AlignRun& run, AlignStreams& streams) {
  ++run.positions;
  const TextToken& last_en = run.en[run.en_count - 1];
  // An empty last token is left out of the length: with 101 tokens, position 50 gives 50 / 100 if
  // the last is empty and 50 / 101 if not. A table holding just one empty token gives 1.0 instead
  // of a division by zero.
  if (*last_en.word)
    run.relpos = double(run.pos) / double(run.en_count);
  else
    run.relpos = run.en_count == 1 ? 1.0 : double(run.pos) / double(run.en_count - 1);
  run.win = aligner_window(run.en, run.en_count, run.pos, bounded_wide());
  build_window_set(run.en, run.win, hBigReRight, streams.debug_log);
  dump_set(streams.debug_set0, 0);
  // A Bulgarian table of one token ends the whole run before any search; find_bg_part then takes
  // its short way out, without summaries.
  if (run.bg_count == 1) return StepEnd::single_token;
  choose_stretch(run, false);
  search_stretch(run, streams.debug_scores);
  grade_step(run, streams);
  keep_anchors(run);
  draw_step(run);
  write_step_lines(run, streams);
  if (g_listener) g_listener(run);
  // Moved on only now, so that count_step, the step's lines and the listener still see where the
  // previous step landed. The sums follow before the label is made, which therefore includes this
  // step.
  run.prev_best_start = run.best_start;
  run.score_sum += run.best;
  run.size_sum += uint64_t(std::max(0, run.win.n));
  if (hBgTextLabel) p::set_status_text_a(hBgTextLabel, 0, result_label(run));
  return folder_run_check(run);
}

void restore_test_settings(const AlignRun& run) {
  gl_CORPUS_SKIP_CT = run.saved_skip;
  gl_CORPUS_RANGE = run.saved_range;
}

// Settles the settings after a run and returns true only when a producing walk should follow,
// which takes a completed test pass of a folder run without no_walk_after_test.
bool finish_run(const AlignRun& run, StepEnd end) {
  if (end == StepEnd::no_good) {
    fail_line(strf("\r\nFAILED during pass %d - MAX NO GOOD = %ld\r\n", 2, run.max_no_good));
    return false;
  }
  if (end == StepEnd::offset_too_big) {
    fail_line(strf("\r\nFAILED - OFFSET TOO BIG: %ld (> 10'000)\r\n", run.max_nine_offset));
    restore_test_settings(run);
    relabel_range_item();
    return false;
  }
  if (!run.test_pass) return false;
  // A pass cut short by Stop measured part of the text: its range is not
  // taken, and no walk follows it.
  if (end == StepEnd::stopped) {
    restore_test_settings(run);
    return false;
  }
  // A completed pass gets its old step back but keeps the fitted range in place of the saved one;
  // this is the result that the following walk uses.
  gl_CORPUS_SKIP_CT = run.saved_skip;
  gl_CORPUS_RANGE = int32_t(fitted_range(run));
  relabel_range_item();
  return run.folder_run && !run.no_walk_after_test;
}

}  // namespace aligner_detail

void find_bg_part(uint8_t mode, uint8_t test_pass, uint8_t folder_run, uint8_t no_walk_after_test,
                  uint8_t alt_weights) {
  if (!run_can_start(mode)) return;
  // Held in an optional so that it can be released before the end of the function, ahead of the
  // follow-up walk.
  std::optional<Running> running(std::in_place);
  AlignRun run = new_run(mode, test_pass, folder_run, no_walk_after_test, alt_weights);

  // The pane reports no events while the run colours and scrolls it; both ways out after this
  // point must put the mask back.
  const uint32_t mask = hBigReRight ? hBigReRight->set_event_mask(0) : 0;
  if (mode == kAlignWalk && hBigReRight)
    ColorRangeOn(hBigReRight, 0, p::get_text_length(hBigReRight),
                 p::CFM_COLOR | p::CFM_BOLD | p::CFM_ITALIC | p::CFM_UNDERLINE, 0, 0);
  show_and_place_windows();
  AlignStreams streams;
  open_streams(run, streams);
  if (mode == kAlignWalk) {
    const std::string report = ratio_report(run);
    if (hMachine != 0 && hMachineRe) ACPtoREdefKill(hMachineRe, report);
    for (std::FILE* f : {streams.report, streams.test_log, streams.test_once, streams.test9, streams.test_good})
      put(f, report);
  }
  const p::CHARRANGE sel = hBigReRight ? hBigReRight->get_selection() : p::CHARRANGE{};
  selection_tokens(run, sel.cpMin, sel.cpMax);
  if (mode == kAlignLocate) {
    clicked_word_set(run.en[run.sel_first].word);
    dump_set(streams.debug_set5, kTranslationsOfWord);
  }
  plan_walk(run);
  const auto started = std::chrono::steady_clock::now();

  StepEnd end = StepEnd::next;
  long came_by = run.step;
  for (run.pos = run.first_pos; run.pos < run.end_pos && end == StepEnd::next;) {
    // How many Bulgarian tokens the last move should have covered: 200 English tokens at a ratio
    // of 1.2 give 240. The first step has no move behind it and uses the planned step.
    run.advance = (gl_CORPUS_SKIP_CT == 1 || mode == kAlignOccurrences) ? 1.0 : double(came_by) * run.ratio;
    if (mode == kAlignOccurrences && !same_phrase(run)) {
      // Positions that do not begin the selected phrase cost only a comparison, with no set built
      // and no search made.
      came_by = 1;
      ++run.pos;
      continue;
    }
    end = align_step(run, streams);
    const long next = next_position(run, run.pos);
    came_by = next - run.pos;
    run.pos = next;
  }
  // This exit skips finish_run, so the event mask, the streams and a test pass's settings are all
  // put right here.
  if (end == StepEnd::single_token) {
    if (hBigReRight) hBigReRight->set_event_mask(mask);
    close_streams(streams);
    if (test_pass) restore_test_settings(run);
    return;
  }

  const auto micros = uint64_t(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count());
  run.time_text = time_text(micros);
  // Written before finish_run changes the settings, so a test pass's summaries still see its
  // coarse step and range.
  write_summaries(run, streams);
  if (hBigReRight) hBigReRight->set_event_mask(mask);
  if (hMachine != 0 && hMachineRe) {
    const p::CHARRANGE m = hMachineRe->get_selection();
    // Collapses a selection in the machine-translation pane to its end.
    if (m.cpMin != m.cpMax) hMachineRe->set_selection({m.cpMax, m.cpMax});
  }
  close_streams(streams);
  if (finish_run(run, end)) {
    // The flag must be cleared first, or run_can_start would refuse the nested call. The streams
    // are already closed and the event mask restored, so the walk starts with its own.
    running.reset();
    find_bg_part(kAlignWalk, 0, folder_run, 0, 0);
  }
  if (end == StepEnd::no_good || end == StepEnd::offset_too_big) return;
  if (mode == kAlignWalk && !folder_run) done_box(run);
  if (mode != kAlignWalk && hBigReRight) hBigReRight->set_focus();
}

}  // namespace wb
