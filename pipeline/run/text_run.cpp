#include "pipeline/run/text_run.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cinttypes>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/folders.h"
#include "base/last_file.h"
#include "base/pane_handles.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "dictionary/dictionary_state.h"
#include "spelling/suggestion_results.h"
#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/gmake.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/pane_output.h"
#include "platform/clock.h"
#include "text/cp1251.h"
#include "foundation/text_utils.h"
#include "platform/file_replace.h"
#include "pipeline/tokens/pipeline_questions.h"
#include "platform/rich_pane.h"
#include "platform/status_label.h"
#include "platform/window_host.h"
#include "base/live_settings.h"
#include "base/pane_helpers.h"
#include "pipeline/tokens/token_quotes.h"

namespace wb {

namespace p = platform;

uint8_t gl_translate_text_running = 0;
int gl_slow_text_answer = 0;

namespace {

constexpr size_t kSlowTextBytes = 3000;
constexpr uint64_t kColouringWordLimit = 1'000'000;
constexpr uint64_t kPhraseWordsMin = 2, kPhraseWordsMax = 8;
constexpr size_t kPhraseBytesMax = 1023;
constexpr int kCollectedMax = 128;
constexpr int32_t kWordsSetLimit = 100'000;
constexpr int kSlotOutsideCodePage = 9;
constexpr int kSlotWords = 29;

std::vector<RunPhase>& phase_list() {
  static std::vector<RunPhase> list;
  return list;
}

void run_phase(TextRun& run, PhaseId id) {
  for (const RunPhase& ph : phase_list())
    if (ph.id == id && !run.stopped) {
      ph.run(run);
      // (The word pass pauses every so many tokens itself.)
      if (run.stale && id != PhaseId::word_pass) run_pause(run);
    }
}

// Sets the guard for the call and clears it on every way out.
class RunGuard {
 public:
  RunGuard() { gl_translate_text_running = 1; }
  ~RunGuard() { gl_translate_text_running = 0; }
};

int yes_no(std::u16string_view text) {
  return pipeline_ask(hBig, text, u"Warning!", p::MB_YESNO | p::MB_ICONQUESTION);
}

void oops(std::string_view text_1251, unsigned icon = p::MB_ICONERROR) {
  pipeline_ask_a(hBig, text_1251, "Oops!", p::MB_OK | icon);
}

void status_line(std::string_view text) { p::set_status_text_a(hBig, kBigStatusLine, text); }


// A long text without normal punctuation is slow to check.
bool slow_text(const TextRun& run, bool text_was_read) {
  if (run.fast || run.stress_out) return false;
  if (!text_was_read && run.text_length < run.pane_length / 2) return false;
  if (size_t(run.text_length) <= kSlowTextBytes) return false;
  std::string_view head(run.text.data(), kSlowTextBytes);
  return head.find(',') == std::string_view::npos || head.find('.') == std::string_view::npos;
}

// Where the pronoun ѝ stands in the pane's text (the 8-bit text holds и).
// Blocks of characters without one are passed over whole: the loop over
// a block of fixed length is one the compiler widens.
bool pronoun_i_at(char16_t c) { return c == u'\u045D' || c == u'\u040D'; }
void note_pronoun_i(TextRun& run, std::u16string_view pane_text) {
  constexpr size_t kBlock = 64;
  run.pronoun_i.clear();
  const char16_t* t = pane_text.data();
  const size_t n = pane_text.size();
  size_t from = 0;
  for (; from + kBlock <= n; from += kBlock) {
    unsigned any = 0;
    for (size_t i = 0; i < kBlock; ++i)
      any |= unsigned(t[from + i] == u'\u045D') | unsigned(t[from + i] == u'\u040D');
    if (!any) continue;
    for (size_t i = from; i < from + kBlock; ++i)
      if (pronoun_i_at(t[i])) run.pronoun_i.push_back(int32_t(i));
  }
  for (size_t i = from; i < n; ++i)
    if (pronoun_i_at(t[i])) run.pronoun_i.push_back(int32_t(i));
}

// The UTF-16 copy and the characters 1251 lacks. `read`: the
// pane's text as the run read it, its pronouns noted (null: read it now).
void read_wide_copy(TextRun& run, std::u16string* read) {
  if (read) {
    *run.wtext = std::move(*read);
  } else {
    *run.wtext = p::get_text(run.src);
    note_pronoun_i(run, *run.wtext);
  }
  const std::u16string& w = *run.wtext;
  if (long(w.size()) != long(run.text.size())) oops("Wrong bf or bfW size");
  if (gl_REAL_TIME || run.src == nullptr || run.src != hBigReRight) return;
  std::u16string collected;
  int count = 0, first = 0;
  const size_t n = std::min(w.size(), run.text.size());
  for (size_t i = 0; i < n; ++i) {
    if (cp1251::kToUnicode[uint8_t(run.text[i])] == w[i]) continue;
    if (cp1251::base_letter_byte(w[i]) == uint8_t(run.text[i])) continue;  // ѝ read as и
    run.text[i] = kTokenReplacement;
    if (count < kCollectedMax) collected += w[i];
    if (count == 0) first = int(i) + 1;
    ++count;
  }
  char16_t line[512];
  if (count == 0) {
    if (!gl_cancel) p::status_labels().set_text(hBig, kBigCodeLabel, u"ANSI");
    WideToREdef(hBigReBot, u"No Unicode chars\r\n");
    return;
  }
  if (!gl_cancel) {
    format_u16(line, std::size(line), u"%d Unicode: %.2s %d\r\n", count, collected.c_str(), first);
    p::status_labels().set_text(hBig, kBigCodeLabel, line);
  }
  format_u16(line, std::size(line), u"%d Unicode chars: %s (1st offset: %d)\r\n", count,
             collected.c_str(), first);
  WideToREdef(hBigReBot, line);
}

// The source pane back to black, not bold, not underlined.
void reset_source_colours(Pane src) {
  if (src == nullptr) return;
  const p::CHARRANGE sel = src->get_selection();
  const long first_line = src->first_visible_line();
  ColorRangeOn(src, 0, -1, p::CFM_COLOR | p::CFM_BOLD | p::CFM_UNDERLINE, 0x000000, 0);
  src->set_selection(sel);
  src->line_scroll(first_line - src->first_visible_line());
}

bool english_key(const char* key) {
  return find_in_b(list_tables::b_row::b_en_bg, key) != nullptr ||
         find_in_m(list_tables::kMWlEnglish2, key) != nullptr;
}

// 1 when the text is a phrase of a few words that the English dictionary
// or the second English list holds as a key (blanks as '_').
uint8_t phrase_found(const std::string& text, uint64_t words) {
  if (words < kPhraseWordsMin || words > kPhraseWordsMax) return 0;
  std::string key = text.substr(0, kPhraseBytesMax);
  remove_extra_spaces(key.data());
  key.resize(std::strlen(key.c_str()));
  std::replace(key.begin(), key.end(), ' ', '_');
  return english_key(key.c_str()) ? 1 : 0;
}

// The folder of the loaded file, else the start folder.
std::filesystem::path result_folder() {
  if (!gl_droppedW.empty()) {
    std::filesystem::path file(cp1251::utf16_to_utf8(gl_droppedW));
    if (file.has_parent_path()) return file.parent_path();
  }
  return start_dir.empty() ? std::filesystem::path(".") : start_dir;
}

// The spell-checker logs opened in the result folder; the first that
// cannot be made says so, and the run goes on without it.
void open_spell_logs(TextRun& run) {
  gl_isFromClipboard = gl_isFromFile = 0;
  const std::filesystem::path folder = result_folder();
  bool told = false;
  for (int i = 0; i < kSpellLogCount; ++i) {
    const std::filesystem::path path = folder / kSpellLogNames[i];
    run.spell_logs[size_t(i)].reset(p::open_save_stream(path));
    if (run.spell_logs[size_t(i)] || told) continue;
    told = true;
    std::string msg = "Cannot create the spell-checker log \"" +
                      cp1251::from_utf8(path.string()) +
                      "\"; the text is checked without the logs that cannot be created.";
    oops(msg, p::MB_ICONWARNING);
  }
}

// The tokeniser, and the word pass per token in report mode. false when
// the main table was full.
bool tokenise(TextRun& run) {
  const bool main_table = run.src != nullptr && run.src == hBigReRight && !run.small_table_hook;
  run.table = main_table ? &main_token_table : &dictionary_token_table;
  TokeniserOptions opt;
  opt.table = run.table;
  opt.offset_shift = run.leading_blanks;
  opt.stress_context = gl_STRESS_MODE || run.stress_out || run.fast;
  // Only the reports read the counting sets: fast and stress runs skip them.
  opt.count_words = main_table && run.mode() == RunMode::report;
  opt.wide = run.wtext;
  opt.outside_too_long = &run.unlisted_long_outside;
  opt.track_states = main_table && gl_STRESS_MODE;
  Tokeniser tok(run.text, opt, run.states);
  const bool report = run.mode() == RunMode::report;
  for (;;) {
    switch (tok.next(run.step)) {
      case TokenResult::token:
        if (report) {
          ++run.tokens_seen;
          run_phase(run, PhaseId::word_pass);
          if (run.gave_way) return true;
        }
        continue;
      case TokenResult::end:
        return true;
      case TokenResult::table_full:
        format_glMsg(
            "The option \"MAX_WORDS_IN_FILE\" (%li) is not big enough for this text. Put a bigger "
            "value in settings.txt and try again. The text stays as it is; its analysis stopped.",
            words_in_file_capacity());
        oops(glMsg);
        return false;
    }
  }
}

// The end of a report run; true when the look-up display follows.
bool end_of_report(TextRun& run) {
  p::hide_selection(run.src, false);
  p::hide_selection(run.report, false);
  if (run.report_focus != 0) {
    const long at = gl_PRINT_ALL_LATIN ? 0 : run.report_focus;
    p::ex_set_sel(run.report, at, at);
    p::scroll_caret(run.report);
  }
  if (fg_from_dropped || fg_from_clipboard) p::ex_set_sel(run.src, 0, 0);
  if (run.tokens_seen >= 2) {
    format_glMsg("Done! (%.3lf s)", seconds_since_run_start());
    status_line(glMsg);
  }
  const bool single = run.word_count <= 1 || run.phrase_found;
  const bool cyrillic_start = !run.text.empty() && ascii_cyrillic.has(run.text[0]);
  if (single && !cyrillic_start) return true;
  fg_from_dropped = 0;
  return false;
}

}  // namespace

// ------------------------------------------------------------ the run's time

void stamp_run_start() {
  gl_start_time_text = (long double)(p::active_clock().cpu_time_us()) / 1e6L;
  gl_start_time_text3 = p::active_clock().now_us();
}

double seconds_since_run_start() { return double(p::active_clock().now_us() - gl_start_time_text3) / 1e6; }

double processor_seconds_since_run_start() {
  return double((long double)(p::active_clock().cpu_time_us()) / 1e6L - gl_start_time_text);
}

// ------------------------------------------------------------ tags

int ask_slow_text() {
  return yes_no(cp1251::to_utf16("Текстът е без нормална пунктуация и ще се проверява бавно. Искате "
                                 "ли зареждане без проверка?"_cp));
}

std::string_view stress_progress_format(std::string_view tag) {
  if (tag == kTagStress1) return "Пас 1: ударения: %.2f%%  %d / ~ %d  %s"_cp;
  if (tag == kTagStress2) return "Пас 2: ударения: %.2f%%  %d / ~ %d  %s"_cp;
  return "Ударения: %.2f%%  %d / ~ %d  %s"_cp;
}

// ------------------------------------------------------------ stress output

bool StressOutput::append(std::string_view separator, std::string_view word) {
  if (cut_) return false;
  const size_t need = separator.size() + word.size();
  // Room for the mark and the NUL stays free until the end.
  if (text_.size() + need + kStressOutCutMark.size() + 1 <= capacity_) {
    text_.append(separator).append(word);
    return true;
  }
  cut_ = true;
  if (text_.size() + kStressOutCutMark.size() + 1 <= capacity_) text_.append(kStressOutCutMark);
  return false;
}

// ------------------------------------------------------------ run state

RunMode TextRun::mode() const {
  if (lookup_only) return RunMode::lookup;
  if (fast) return RunMode::fast;
  if (stress_out) return RunMode::stress_output;
  return RunMode::report;
}

namespace {

void log_not_saved(const char* name, int err) {
  oops(std::string("Cannot save the spell-checker log \"") + (name ? name : "") + "\", reason: " +
       cp1251::from_utf8(std::strerror(err)) + ". The old log is kept.");
}

}  // namespace

void FileCloser::operator()(std::FILE* f) const {
  if (f && std::fclose(f) != 0) log_not_saved(nullptr, errno);
}

void close_spell_logs(TextRun& run) {
  for (int i = 0; i < kSpellLogCount; ++i)
    if (std::FILE* f = run.spell_logs[size_t(i)].release(); f && std::fclose(f) != 0)
      log_not_saved(kSpellLogNames[i], errno);
}

// ------------------------------------------------------------ phases

void add_run_phase(const RunPhase& phase) {
  std::vector<RunPhase>& list = phase_list();
  auto at = std::upper_bound(list.begin(), list.end(), phase.id,
                             [](PhaseId id, const RunPhase& ph) { return id < ph.id; });
  list.insert(at, phase);
}

void clear_run_phases() { phase_list().clear(); }

std::span<const RunPhase> run_phases() { return phase_list(); }

// ------------------------------------------------------------ the run

namespace {

// The run's fields from the caller's options.
void take_options(TextRun& run, const TextRunOptions& options) {
  run.src = options.src;
  run.report = options.report;
  run.label = options.label;
  run.text_given = options.text_given;
  run.wtext = options.wtext;
  run.stress_out = options.stress_out;
  run.fast = options.fast;
  run.stale = options.stale;
  run.tag = options.tag ? options.tag : "";
  if (run.stress_out) run.stress_out->clear();
}

// The text to analyse: the pane's, read here, or the caller's; the slow
// text's question asked; its wide copy made; its leading blanks cut off.
void read_run_text(TextRun& run) {
  std::string& text = run.text;
  run.pane_length = int(p::get_window_text_length(run.src));
  // The pane's text as read here, for the wide copy.
  std::optional<std::u16string> read;
  if (!run.text_given) {
    std::u16string pane_text = p::get_text(run.src);
    text = p::to_ansi(pane_text, kTokenReplacement);
    note_pronoun_i(run, pane_text);
    if (run.wtext) read = std::move(pane_text);
  }
  text.resize(std::strlen(text.c_str()));
  run.text_length = int(text.size());
  if (run.stress_out) run.given = text;
  // The hook reads the text the run analyses, so a text read from the pane counts too.
  run.small_table_hook =
      run.stress_out && text.size() >= 4 && cp1251::icmp(std::string_view(text).substr(0, 4), "оук "_cp) == 0;

  gl_slow_text_answer = 0;
  if (slow_text(run, !run.text_given)) {
    gl_slow_text_answer = ask_slow_text();
    if (gl_slow_text_answer == p::IDYES) run.fast = 1;
    read.reset();  // the question let events through: the pane is read again
  }

  if (run.wtext) read_wide_copy(run, read ? &*read : nullptr);

  while (size_t(run.leading_blanks) < text.size() && text[size_t(run.leading_blanks)] == ' ')
    ++run.leading_blanks;
  text.erase(0, size_t(run.leading_blanks));
}

// The words counted (and the colouring of a long text asked about), the
// counting sets and token tables made ready, the logs opened and the
// report pane cleared.
void prepare_tables(TextRun& run, const TextRunOptions& options) {
  Pane src = run.src;
  run.word_count = get_token_count_in_string(run.text.c_str());
  if (options.word_count) *options.word_count = run.word_count;

  if (gl_TEXT_COLORING && run.word_count > kColouringWordLimit) {
    std::string question = std::to_string(run.word_count) + " " +
        std::string("думи! Оцветяването в десния панел ще е бавно. Искате ли без оцветяване?"_cp);
    if (yes_no(cp1251::to_utf16(question)) == p::IDYES) {
      gl_TEXT_COLORING = 0;
      hBigColoring.checked = 0;
    }
  }

  run.phrase_found = phrase_found(run.text, run.word_count);

  ResetGmake();
  ResetGmake3(1);
  gmake4(kSlotOutsideCodePage);
  MAX4[kSlotWords] = kWordsSetLimit;
  gmake4(kSlotWords);

  smake();
  if (src != nullptr && src == hBigReRight && !run.small_table_hook) smakeR();

  if (gl_SPELL_CHECKER_LOG && (gl_isFromClipboard == 1 || gl_isFromFile == 1)) open_spell_logs(run);

  if (!run.stress_out && !run.fast) {
    set_text_ex(run.report, u"", p::ST_DEFAULT);
    set_text_ex(hAddReSaved, u"", p::ST_DEFAULT);
    set_text_ex(hAddReShort3, u"", p::ST_DEFAULT);
    p::set_target_device(hAddReSaved, 1);
    format_glMsg("%" PRIu64 " words found (%i characters)", run.word_count, run.pane_length);
    WordbenchShowMessage(run.report, glMsg, 2);
  }
}

// The phases after the tokeniser, by the run's mode.
void phases_by_mode(TextRun& run) {
  switch (run.mode()) {
    case RunMode::fast:
      if (!gl_from_audio_button) {
        format_glMsg("Sent. done! Time: %.3lf (%.3lf)", seconds_since_run_start(),
                     processor_seconds_since_run_start());
        status_line(glMsg);
      }
      return;
    case RunMode::stress_output:
      run_phase(run, PhaseId::clause_stress);
      return;
    case RunMode::report:
    case RunMode::lookup:
      break;
  }
  run_phase(run, PhaseId::reports);
  run_phase(run, PhaseId::report_end);
  if (gl_MACHINE_TRANSLATION && hMachine != 0 && (run.src == nullptr || run.src != hAddReShortCopy))
    run_phase(run, PhaseId::translation);
  if (run.stopped) return;
  if (end_of_report(run)) run_phase(run, PhaseId::lookup);
}

}  // namespace

namespace {

// The run whose caller watches for a newer edit (null: none).
TextRun* g_watched = nullptr;

class Watched {
 public:
  explicit Watched(TextRun& run) : before_(g_watched) {
    if (run.stale) g_watched = &run;
  }
  ~Watched() { g_watched = before_; }
  Watched(const Watched&) = delete;
  Watched& operator=(const Watched&) = delete;

 private:
  TextRun* before_;
};

}  // namespace

void pause_watched_run() {
  if (!g_watched) return;
  const bool stopped = g_watched->gave_way;
  run_pause(*g_watched);
  // The stretch goes on to its end: the user's edit is shown now.
  if (!stopped && g_watched->gave_way && hBig) p::window_host().repaint(hBig);
}

void translate_text(const TextRunOptions& options) {
  if (gl_translate_text_running) return;
  RunGuard guard;
  // The phases ask for the suggestions of the same words again.
  SuggestionMemo suggestions;
  if (options.word_count) *options.word_count = 0;
  TextRun run(options.text);
  take_options(run, options);
  const Watched watched(run);

  balloon.clear();
  corpusaccrue.clear();
  harddelaccrue.clear();

  read_run_text(run);
  Pane src = run.src;
  if (!run.stress_out && !run.fast && !fg_from_add && (src == nullptr || src != hAddReShortCopy))
    reset_source_colours(src);

  if (src != nullptr && src == hAddReShort && !hAddSentence.checked) {
    run.lookup_only = true;
    run_phase(run, PhaseId::lookup);
    return;
  }

  prepare_tables(run, options);
  QuoteClass quotes;
  if (!tokenise(run)) {
    if (run.stress_out) run.stress_out->refuse();
    return;
  }

  // The token range the phases after the tokeniser walk.
  run.first_token = *run.table->first_ref;
  run.end_token = *run.table->end_ref;
  quotes.restore();
  if (!run.gave_way) phases_by_mode(run);
  if (run.gave_way && options.gave_way) *options.gave_way = true;
}

void run_pause(TextRun& run) {
  if (gl_REAL_TIME) {
    // In real time only a watched run pauses, and not more often than the
    // eye follows a key.
    if (!run.stale) return;
    const std::uint64_t now = p::active_clock().now_us();
    if (now - run.paused_us < kRealTimePauseEveryUs) return;
    run.paused_us = now;
  }
  unfreeze2();
  if (run.stale && run.stale()) run.gave_way = run.stopped = true;
}

}  // namespace wb
