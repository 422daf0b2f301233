// The text run: one call analyses the whole text of one rich-text pane.
//
// translate_text reads the pane's text (or takes the caller's), cuts it
// into a token table and then, by its mode:
//   fast           tokenise only; "Sent. done! Time: ..." in the main
//                  window's status line;
//   stress output  (stress_out given) the clause stress phases write the
//                  stressed text into stress_out;
//   report         every token goes through the word pass, then the
//                  reports, the end of the report block, the machine
//                  translation, the end of the run and the look-up
//                  display for a single word or phrase;
//   look-up        the dictionary entry field without its "sentence" box:
//                  straight to the look-up display.
// The phases after the tokeniser are functions in one ordered list
// (run_phases); a phase that is not built yet is simply not in it.
//
// A call made while a run is active returns at once without effect.
// Whatever way a run ends, the guard is cleared, the typographic quotes
// are token characters again exactly when they were before the run, and
// the spell-checker logs are closed. 0x7F (the stand-in for characters
// outside 1251) stays a token character after the first run.
//
// A text with more tokens than the main table holds stops the run after a
// box that says so; the pane's text is never touched, and a stress output
// is left empty and refused.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pipeline/tokens/tokeniser.h"
#include "base/handle_types.h"

namespace wb {

// ------------------------------------------------------------ callers and tags

// The tag each caller of the run gives it.
inline constexpr const char kTagDictionary[] = "debug_IDC_ADD_RE_SHORT";  // dictionary window, an entry field changed
inline constexpr const char kTagMainReport[] = "debug_IDC_BIG_RE_RIGHT";  // main window, the text pane changed
// Main window, fast: sentences only, Esc or a file run.
inline constexpr const char kTagMainFast[] = "fg_sen & debug_IDC_BIG_RE_RIGHT";
// Main window, fast: stress and phrasing removed before writing.
inline constexpr const char kTagMainOriginal[] = "fg_sen & ORIGINAL";
// The automatic stress: passes 1 and 2 with a stress output, pass 3 fast.
inline constexpr const char kTagStress1[] = "debug_stress1";
inline constexpr const char kTagStress2[] = "debug_stress2";
inline constexpr const char kTagStressFinal[] = "fg_sen1";
// Reading aloud: passes 1 and 2 with a stress output, pass 3 and the
// e-book tags' removal fast.
inline constexpr const char kTagReading1[] = "debug_stress21";
inline constexpr const char kTagReading2[] = "debug_stress22";
inline constexpr const char kTagReadingFinal[] = "fg_sen2";
inline constexpr const char kTagReadingBook[] = "debug_sfb";

// The progress line format of the clause stress pass for a tag (1251;
// arguments: percent, tokens done, tokens in all, a time stamp).
std::string_view stress_progress_format(std::string_view tag);

// ------------------------------------------------------------ stress output

// The caller's buffer for the stressed text, with its capacity in bytes
// (the terminating NUL included). Tokens go in whole or not at all; the
// first token that does not fit ends the output with kStressOutCutMark,
// for which room is always kept. A run that cannot take the whole text
// (more tokens than its table holds) writes nothing and marks the output
// refused, which counts as cut too: a caller never takes a cut output for
// the whole text.
inline constexpr std::string_view kStressOutCutMark = "\r\n[...]";

class StressOutput {
 public:
  explicit StressOutput(size_t capacity) : capacity_(capacity) {}
  // separator + word; false once the output was cut.
  bool append(std::string_view separator, std::string_view word);
  const std::string& text() const { return text_; }
  bool cut() const { return cut_; }
  // The run stopped before it wrote anything (after its own box).
  bool refused() const { return refused_; }
  void refuse() {
    text_.clear();
    cut_ = refused_ = true;
  }
  size_t capacity() const { return capacity_; }
  void clear() {
    text_.clear();
    cut_ = refused_ = false;
  }

 private:
  std::string text_;
  size_t capacity_;
  bool cut_ = false;
  bool refused_ = false;
};

// ------------------------------------------------------------ run state

inline constexpr int kSpellLogCount = 6;
inline constexpr const char* kSpellLogNames[kSpellLogCount] = {
    "cyr_all.txt",        "cyr_missing.txt", "cyr_upper_only.txt",
    "cyr_lower_only.txt", "cyr_first_upper.txt", "cyr_mixed.txt"};

// The logs are saved whole at their close; a close that fails (the old log
// stays) is reported in a box.
struct FileCloser {
  void operator()(std::FILE* f) const;
};
using LogFile = std::unique_ptr<std::FILE, FileCloser>;

enum class RunMode : uint8_t { fast, stress_output, report, lookup };

struct TextRun {
  TextRun(std::string& text_ref) : text(text_ref) {}

  // The arguments.
  Pane src = nullptr;
  Pane report = nullptr;
  Window label = 0;
  std::string& text;       // 1251, changed in place
  uint8_t text_given = 0;
  std::u16string* wtext = nullptr;
  StressOutput* stress_out = nullptr;
  uint8_t fast = 0;        // the slow-text question may raise it
  std::string tag;
  std::string given;       // stress output mode: the text as given, leading blanks included

  uint8_t small_table_hook = 0;  // stress output of a text starting "оук "
  // Pane offsets of the pronoun ѝ (and Ѝ), which the text holds as и (И):
  // known when the run read the pane itself or was given its wide copy.
  std::vector<int32_t> pronoun_i;
  int leading_blanks = 0;
  int pane_length = 0;
  int text_length = 0;
  uint64_t word_count = 0;
  uint64_t tokens_seen = 0;   // tokens the report-mode word pass took in
  uint8_t phrase_found = 0;
  TextToken* first_token = nullptr;  // the range the later phases walk,
  TextToken* end_token = nullptr;    // end = the first guard after the last token
  long report_focus = 0;
  long punctuation_at = -1;   // report position where the punctuation block started
  long punctuation_end = -1;  // and where it ended
  std::string punctuation_folder;  // the current folder when the block started (UTF-8)
  TokeniserStates states;     // soft-hyphen box, quote and direct-speech states
  TokenStep step;             // the token the word pass looks at
  // Offsets of words too long for a list's counting set (MAX_TOKEN_LENGTH):
  // the unknown words, the Latin words and the words with letters outside
  // Windows-1251. The report names them after their list.
  std::vector<long> unlisted_long_words, unlisted_long_latin, unlisted_long_outside;
  TokenTable* table = nullptr;  // the table the tokeniser fills
  std::array<LogFile, kSpellLogCount> spell_logs;  // null when not created

  RunMode mode() const;
  bool lookup_only = false;
  bool stopped = false;  // a phase ended the run: the later phases do not run
  std::function<bool()> stale;  // see TextRunOptions
  bool gave_way = false;        // a newer edit stopped the run
  std::uint64_t paused_us = 0;  // the last pause in real time (active clock)
};

// How often a run in real time pauses at most.
inline constexpr std::uint64_t kRealTimePauseEveryUs = 8000;

// A pause of a report run (in its word pass, between its phases and
// between the punctuation checks): events are let through with real time
// off, or when the run's caller watches for a newer edit (which then stops
// the run: its later phases do not run).
void run_pause(TextRun& run);
// A pause of the run in progress whose caller watches for a newer edit, for
// long stretches that have no run at hand (the report's lists): nothing
// without one. The stretch goes on after the run gave way, so the edit
// that made it give way is painted at once.
void pause_watched_run();

// Closes the spell-checker logs (the run closes them at its end anyway).
void close_spell_logs(TextRun& run);

// ------------------------------------------------------------ phases

enum class PhaseId : uint8_t {
  word_pass,      // per token, report mode
  clause_stress,  // stress output mode
  reports,        // the reports after the word pass
  report_end,     // the end of the report block
  translation,    // the machine translation
  lookup,         // the look-up display
};
using PhaseFn = void (*)(TextRun&);
struct RunPhase {
  PhaseId id;
  const char* name;
  PhaseFn run;
};
// Adds a phase: the list stays in PhaseId order, phases of one id in the
// order they were added.
void add_run_phase(const RunPhase& phase);
void clear_run_phases();
std::span<const RunPhase> run_phases();

// ------------------------------------------------------------ the run

extern uint8_t gl_translate_text_running;

// The question a long text without normal punctuation gets before its
// checks (IDYES: load it without them), and the last run's answer to it
// (0: not asked).
int ask_slow_text();
extern int gl_slow_text_answer;

// The start of a run as its closing lines time it ("Done! (... s)", the
// fast run's "Sent. done! Time: ..."), on the platform clock: its elapsed
// and processor time from here.
void stamp_run_start();
double seconds_since_run_start();
double processor_seconds_since_run_start();

// What one run works on and where its results go.
struct TextRunOptions {
  std::string& text;                   // the caller's text, or the pane's text once read
  Pane src = nullptr;                  // the pane the text comes from
  Pane report = nullptr;               // the pane the report goes to
  Window label = 0;                    // the label that shows progress
  bool text_given = false;             // true: `text` is the input; false: read `src`
  std::u16string* wtext = nullptr;     // receives a UTF-16 copy of the text
  StressOutput* stress_out = nullptr;  // the stress output mode's result
  bool fast = false;                   // tokenise only
  const char* tag = nullptr;           // one of the tags above
  uint64_t* word_count = nullptr;      // receives the words the run counted (0: it counted none)
  // Asked at the run's pauses (run_pause), which then let events through
  // in real time too: true when a newer edit made the run's text old. The
  // run then stops (its later phases do not run) and `gave_way` is set.
  std::function<bool()> stale = nullptr;
  bool* gave_way = nullptr;
};

void translate_text(const TextRunOptions& run);

}  // namespace wb
