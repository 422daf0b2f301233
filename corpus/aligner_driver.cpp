// The aligner's driver: arguments and modes, the walk over the English
// text, one step after another, and the end of a run.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>

#include "base/live_settings.h"
#include "base/pane_helpers.h"
#include "corpus/aligner.h"
#include "corpus/aligner_output.h"
#include "corpus/bg_text_table.h"
#include "corpus/translation_forms.h"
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
  for (long i = 0; i < count; ++i)
    if (t[i].offset >= at) return i;
  return count;
}

// The index of the last token counted when `wide` content words are
// counted from index 1.
long walk_start(const TextToken* t, long count, int wide) {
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
  if (run.sel_end - run.sel_first < 2) return true;
  for (long k = 1; k < run.sel_end - run.sel_first; ++k) {
    if (run.pos + k >= run.en_count) return false;
    if (cp1251::icmp(run.en[run.pos + k].word, run.en[run.sel_first + k].word) != 0) return false;
  }
  return true;
}

void show_and_place_windows() {
  p::WindowHost& host = p::window_host();
  if (hMachine != 0 && host.is_window(hMachine)) host.show_window(hMachine, p::SW_SHOW);
  host.show_window(hBgText, p::SW_SHOW);
  const p::Rect r = host.window_rect(hBgText);
  const p::Rect d = host.desktop_rect();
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

void find_bg_part(uint8_t mode, uint8_t test_pass, uint8_t folder_run, uint8_t no_walk_after_test,
                  uint8_t alt_weights) {
  p::WindowHost& host = p::window_host();
  if (g_running || hBgText == 0 || !host.is_window(hBgText) || !sen_floor2) return;
  if (mode != kAlignWalk && hBigReRight) hBigReRight->set_focus();
  if (!sen_floorR || sen_ndR <= sen_floorR || sen_nd2 <= sen_floor2) return;

  std::optional<Running> running(std::in_place);
  AlignRun run;
  run.mode = mode;
  run.test_pass = test_pass;
  run.folder_run = folder_run;
  run.no_walk_after_test = no_walk_after_test;
  run.alt_weights = alt_weights;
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

  const uint32_t mask = hBigReRight ? hBigReRight->set_event_mask(0) : 0;
  if (mode == kAlignWalk && hBigReRight)
    ColorRangeOn(hBigReRight, 0, p::get_text_length(hBigReRight),
                 p::CFM_COLOR | p::CFM_BOLD | p::CFM_ITALIC | p::CFM_UNDERLINE, 0, 0);
  show_and_place_windows();
  AlignStreams streams;
  open_streams(run, streams);
  run.ratio = double(run.bg_count) / double(run.en_count);
  const long clean = run.en_count - gl_the_ct;
  run.clean_ratio = clean != 0 ? double(run.bg_count) / double(clean) : 1.0;
  if (mode == kAlignWalk) {
    const std::string report = ratio_report(run);
    if (hMachine != 0 && hMachineRe) ACPtoREdefKill(hMachineRe, report);
    for (std::FILE* f : {streams.report, streams.test_log, streams.test_once, streams.test9, streams.test_good})
      put(f, report);
  }
  const p::CHARRANGE sel = hBigReRight ? hBigReRight->get_selection() : p::CHARRANGE{};
  if (sel.cpMin == sel.cpMax) {
    run.sel_first = run.sel_end = 0;
  } else {
    run.sel_first = token_at(run.en, run.en_count, sel.cpMin);
    run.sel_end = token_at(run.en, run.en_count, sel.cpMax);
  }
  if (run.sel_first >= run.en_count) run.sel_first = 0;
  if (mode == kAlignLocate) {
    gmake4(kTranslationsOfWord);
    make_G4_X(run.en[run.sel_first].word, kTranslationsOfWord, 0, 0, 1);
  }

  // The walk.
  const bool window_steps = mode != kAlignOccurrences && gl_CORPUS_SKIP_CT == 12;
  run.step = mode == kAlignOccurrences ? 1 : std::max<long>(1, gl_CORPUS_SKIP_CT);
  run.first_pos = mode == kAlignOccurrences ? 0 : run.sel_first;
  run.end_pos = mode == kAlignLocate ? run.sel_first + 1 : run.en_count;
  if (test_pass) run.first_pos = gl_CORPUS_SKIP_CT;
  else if (mode == kAlignWalk && gl_CORPUS_SKIP_CT == 12)
    run.first_pos = walk_start(run.en, run.en_count, bounded_wide());
  auto next_of = [&](long pos) {
    if (window_steps) return aligner_window(run.en, run.en_count, pos, bounded_wide()).last + 1;
    return pos + run.step;
  };
  if (!test_pass)
    for (long pos = run.first_pos; pos < run.end_pos; pos = next_of(pos)) ++run.planned;
  const auto started = std::chrono::steady_clock::now();

  bool failed_no_good = false, failed_offset = false;
  long came_by = run.step;
  for (run.pos = run.first_pos; run.pos < run.end_pos;) {
    run.advance = (gl_CORPUS_SKIP_CT == 1 || mode == kAlignOccurrences) ? 1.0 : double(came_by) * run.ratio;
    if (mode == kAlignOccurrences && !same_phrase(run)) {
      came_by = 1;
      ++run.pos;
      continue;
    }
    ++run.positions;
    const TextToken& last_en = run.en[run.en_count - 1];
    if (*last_en.word) run.relpos = double(run.pos) / double(run.en_count);
    else run.relpos = run.en_count == 1 ? 1.0 : double(run.pos) / double(run.en_count - 1);
    run.win = aligner_window(run.en, run.en_count, run.pos, bounded_wide());
    build_window_set(run.en, run.win, hBigReRight);
    if (run.bg_count == 1) {
      if (hBigReRight) hBigReRight->set_event_mask(mask);
      close_streams(streams);
      if (test_pass) {
        gl_CORPUS_SKIP_CT = run.saved_skip;
        gl_CORPUS_RANGE = run.saved_range;
      }
      return;
    }
    choose_stretch(run, false);
    search_stretch(run);
    const double good = run.win.n / 4.0;
    if (mode == kAlignLocate) {
      if (hBgText != 0) {
        if (p::RichPane* field = host.item_pane(hBgText, kBgTextFilter)) ACPtoREdefKill(field, run.result_text);
      }
    } else if (test_pass) {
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
      run.outcome = run.no_nine >= 16 ? (run.best < good ? 2 : 3) : (run.best < good ? 1 : 0);
    }
    run.prev_n = run.win.n;
    if (run.best > 9) {
      run.conf_best_start = run.best_start;
      run.conf_n = run.win.n;
      if (run.best_start != 0) run.confirmed = true;
    }
    draw_step(run);
    if (mode != kAlignLocate) {
      const StepTexts texts = step_texts(run);
      if (mode == kAlignWalk) {
        std::string log;
        count_step(run, hMachine != 0 ? &log : nullptr);
        if (!log.empty() && hMachineRe) WordbenchShowMessage(hMachineRe, log.c_str(), 0);
        write_step(run, streams, texts);
      } else {
        list_occurrence(run, texts);
      }
    }
    if (g_listener) g_listener(run);
    run.prev_best_start = run.best_start;
    run.score_sum += run.best;
    run.size_sum += uint64_t(std::max(0, run.win.n));
    if (hBgTextLabel) p::set_status_text_a(hBgTextLabel, 0, result_label(run));
    if (folder_run && run.max_no_good >= kNoGoodLimit && gl_CORPUS_SKIP_CT == 12) {
      failed_no_good = true;
      break;
    }
    if (test_pass && folder_run && run.max_nine_offset >= kOffsetLimit) {
      failed_offset = true;
      break;
    }
    if (folder_run) {
      // Stop takes effect between the steps of a folder run.
      unfreeze2();
      if (gl_cancel == 1) break;
    }
    const long next = next_of(run.pos);
    came_by = next - run.pos;
    run.pos = next;
  }

  const auto micros = uint64_t(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count());
  run.time_text = time_text(micros);
  write_summaries(run, streams);
  if (hBigReRight) hBigReRight->set_event_mask(mask);
  if (hMachine != 0 && hMachineRe) {
    const p::CHARRANGE m = hMachineRe->get_selection();
    if (m.cpMin != m.cpMax) hMachineRe->set_selection({m.cpMax, m.cpMax});
  }
  close_streams(streams);
  if (failed_no_good) {
    if (gl_fl_stat) {
      put(gl_fl_stat, strf("\r\nFAILED during pass %d - MAX NO GOOD = %ld\r\n", 2, run.max_no_good));
      std::fflush(gl_fl_stat);
    }
    return;
  }
  if (failed_offset) {
    if (gl_fl_stat) {
      put(gl_fl_stat, strf("\r\nFAILED - OFFSET TOO BIG: %ld (> 10'000)\r\n", run.max_nine_offset));
      std::fflush(gl_fl_stat);
    }
    gl_CORPUS_SKIP_CT = run.saved_skip;
    gl_CORPUS_RANGE = run.saved_range;
    relabel_range_item();
    return;
  }
  const long new_range = run.max_nine_offset + 2 * run.max_no_nine + 80;
  if (test_pass) {
    gl_CORPUS_SKIP_CT = run.saved_skip;
    gl_CORPUS_RANGE = int32_t(new_range);
    relabel_range_item();
    if (folder_run && !no_walk_after_test) {
      running.reset();
      find_bg_part(kAlignWalk, 0, folder_run, 0, 0);
    }
  }
  if (mode == kAlignWalk && !folder_run) {
    const std::string text =
        test_pass ? strf("%s\r\n\r\nTest: Max_9_offset: %ld (new: %ld) Max_9_diff: %ld at offset: %ld 9_file_gap: "
                         "%ld\r\nTest: No good:%ld, No nine:%ld\r\n",
                         run.time_text.c_str(), run.max_nine_offset, new_range, run.largest_jump, run.jump_pos,
                         run.jump_gap, run.max_no_good, run.max_no_nine)
                  : run.time_text;
    p::message_box_a(hBig, text, "Done!", p::MB_OK);
  }
  if (mode != kAlignWalk && hBigReRight) hBigReRight->set_focus();
}

}  // namespace wb
