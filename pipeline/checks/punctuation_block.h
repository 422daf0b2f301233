// The punctuation, typography and grammar block of a report run.
//
// The block runs after the report lists when CHECK_PUNCTUATION is on,
// STRESS_MODE is off and the run writes no stress output. It records
// where it starts in the report pane (the block's heading goes there at
// the end of the run, only when the block wrote something), then runs its
// checks one after another, each a separate pass over the run's tokens.
//
// A check is a function of the block's state (PunctuationPass) and sits in
// one ordered list (punctuation_checks) with the switch that lets it run;
// a new check is one more row of that list.
//
// Findings are written in one form: the check's heading once (magenta,
// bold), one line per finding (context red bold, suggestion from " -> "
// green), an optional light-red mark on the last letter before a line
// break, the source-pane marks when TEXT_COLORING is on (never in the
// dictionary window's copy field), and a blank line after a check that
// found anything. Checks that collect first print a counted list.
//
// Source positions: a position inside a separator is the separator's
// start in the pane plus the byte's index. A stored separator is cut at
// kTokenTextMax bytes; for a cut one the start is taken from the end of
// the previous word, and when that cannot be known (the previous word is
// cut too) nothing is marked for it. Checks that read a separator from its
// end skip a cut separator. Every separator passed over in this way is
// named once in a note at the end of the block.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/gmake.h"
#include "foundation/list_store_types.h"
#include "pipeline/run/colours.h"
#include "pipeline/run/text_run.h"

namespace wb {

// Where a separator stands in the source pane.
struct KeptFindings;

struct SeparatorPlace {
  std::string_view text;  // the stored separator
  long start = 0;         // pane position of its first byte (when known)
  bool known = true;      // start is right
  bool whole = true;      // the stored text is the whole separator
};

class PunctuationPass;
struct PunctuationCheck;

// One heading and its lines (the finding form).
class FindingSection {
 public:
  FindingSection(PunctuationPass& pass, std::u16string heading, uint8_t heading_breaks = 1,
                 uint8_t closing_breaks = 1);
  ~FindingSection();  // the closing blank line, when anything was found
  FindingSection(const FindingSection&) = delete;
  FindingSection& operator=(const FindingSection&) = delete;

  // Writes the heading on the first call; returns where the line starts.
  // break_mark: position in the line of the light-red letter, or -1.
  long line(std::string_view context, std::string_view suggestion, long break_mark = -1,
            colour::Colour context_colour = colour::kReported,
            colour::Colour suggestion_colour = colour::kSuggestion);
  // A line with a light-red letter at each of `breaks` (positions in the
  // line from 0 on), marked after the suggestion's colour.
  void line_with_breaks(std::string_view context, std::string_view suggestion, std::span<const long> breaks,
                        colour::Colour context_colour, colour::Colour suggestion_colour);
  // The heading alone (for checks that count first); a tail after it in
  // the count colour, on the same line.
  void heading_with_count(unsigned count, colour::Colour count_colour);
  unsigned found() const { return found_; }

 private:
  void write_heading();
  long write_line(std::string_view context, std::string_view suggestion, long break_mark,
                  std::span<const long> breaks, colour::Colour context_colour, colour::Colour suggestion_colour);
  PunctuationPass& pass_;
  std::u16string heading_;
  uint8_t heading_breaks_, closing_breaks_;
  unsigned found_ = 0;
  bool heading_written_ = false;
  // Paragraph by paragraph: which of the check's sections this is, and
  // where it was written down (-1: no finding yet).
  uint16_t ordinal_ = 0;
  long section_at_ = -1;
};

// The block's state for one run: token access, source marks, the counted
// list, and the note on separators left unmarked.
class PunctuationPass {
 public:
  explicit PunctuationPass(TextRun& run);

  TextRun& run;

  // Tokens of the range [first, end): index 0 is the first token; indexes
  // at or past the end read the empty guard tokens, and so does any index
  // below 0.
  long size() const { return size_; }
  const TextToken& token(long i) const { return run.first_token[i]; }
  // The token's word; the pronoun ѝ, which the text holds as и, reads as
  // its earlier spelling й, so that no check takes it for the conjunction.
  std::string_view word(long i) const {
    if (size_t(i) < size_t(size_)) [[likely]] {
      const uint16_t n = lengths_[size_t(i)].word;
      if (n != kOther) [[likely]] return std::string_view(token(i).word, n);
    }
    return other_word(i);
  }
  std::string_view separator(long i) const {
    if (size_t(i) < size_t(size_)) [[likely]] {
      const uint16_t n = lengths_[size_t(i)].separator;
      if (n != kOther) [[likely]] return std::string_view(token(i).separator, n);
    }
    return other_separator(i);
  }
  // Whether word(i) is the pronoun й (or Й) that the text holds as и.
  bool reads_pronoun(long i) const { return size_t(i) < size_t(size_) && pronoun_[size_t(i)]; }
  int32_t offset(long i) const { return token(i).offset; }
  // The last stored token (the one before the end token), or -1.
  long last() const { return size_ - 1; }
  // The tokens a check looks for findings at: [from(), to()), all of them
  // unless the check runs paragraph by paragraph (punct_kept.h); from(k)
  // is at least k.
  long from(long at_least = 0) const { return from_ > at_least ? from_ : at_least; }
  long to() const { return to_; }
  // A check read token i in a loop that runs on until a separator stops
  // it: a paragraph whose check reads past the tokens its key holds is not
  // kept (punct_kept.h).
  void reads(long i);
  // A check's further loop over the tokens for findings of the same
  // section: the findings of each loop are written after those of the one
  // before, for the whole text.
  void next_loop();

  // Where separator i stands in the source pane.
  SeparatorPlace place(long i) const;
  // Whether separator i is stored whole (place(i).whole without the work
  // for the separators too short to be cut).
  bool whole(long i) const { return long(separator(i).size()) < kTokenTextMax || place(i).whole; }

  // find_b of list row `row` for the word of token i (word(i)), or for its
  // stored bytes (token(i).word, which differ for the pronoun ѝ): asked once
  // a run for each token and row, however many checks ask.
  const WordPair* listed(int row, long i) const;
  const WordPair* listed_stored(int row, long i) const;
  // The number of token i's stored word (0 <= i < size()): equal words,
  // equal numbers, each below distinct_words().
  uint32_t word_number(long i) const {
    if (!numbered_) number_words();
    return word_number_[size_t(i)];
  }
  uint32_t distinct_words() const {
    if (!numbered_) number_words();
    return distinct_words_;
  }

  // Source-pane marks (red 0x2A00FF unless told), only when colouring is on.
  bool colouring() const;
  void mark(long first, long length, bool underline, colour::Colour c = colour::kReported);
  // A mark inside separator i: bytes [at, at + length) of it. Returns false
  // (and notes the separator) when its place is not known.
  bool mark_in_separator(long i, long at, long length, bool underline,
                         colour::Colour c = colour::kReported);
  // A separator that a check skipped or left unmarked because it is cut.
  void note_cut(long i);
  // The note after the block's checks.
  void write_cut_note();

  // The report pane's end position.
  long report_end() const;

  // A value a check builds once a block run, made on first use and shared
  // by the check's runs over the paragraphs.
  template <class T>
  T& scratch() {
    static const char tag = 0;
    for (auto& [at, value] : scratch_)
      if (at == &tag) return *static_cast<T*>(value.get());
    scratch_.emplace_back(&tag, std::make_shared<T>());
    return *static_cast<T*>(scratch_.back().second.get());
  }

  // A section of one counted line: the heading with the count n (in
  // count_colour), then the line; nothing when n is 0.
  void counted(std::u16string_view heading, unsigned n, colour::Colour count_colour, std::string_view context,
               std::string_view suggestion);

 private:
  friend class FindingSection;
  friend class CountedList;
  friend void run_by_paragraph(PunctuationPass&, const PunctuationCheck&, size_t);
  std::string_view other_word(long i) const;       // guards, the pronoun, none, or long
  std::string_view other_separator(long i) const;  // guards, none, or long
  std::string_view stored_word(long i) const;  // token i's word as the text holds it
  void number_words() const;
  static constexpr std::string_view kPronoun = "\xE9", kPronounCapital = "\xC9";  // й, Й
  long size_ = 0;
  // Each token's word and separator lengths, measured once for every
  // check; kOther where the text is not read from the token by its length.
  struct Lengths {
    uint16_t word, separator;
  };
  static constexpr uint16_t kOther = UINT16_MAX;
  std::vector<Lengths> lengths_;
  std::vector<uint8_t> pronoun_;                      // the word и stands for ѝ
  std::vector<long> cut_;  // token indexes, each once
  // The answers of listed_stored per list row (sized on the row's first
  // question; kNotAsked until asked): in a lone run one per distinct stored
  // word, by the tokens' word numbers (made at the first question); while
  // runs share the memo, whose answers find_b keeps, one per token. An
  // answer is the found pair's place in the row, or kAbsent; all are asked
  // again once the row changes (place, size or stamp).
  static constexpr uint32_t kNotAsked = UINT32_MAX, kAbsent = UINT32_MAX - 1;
  struct RowAnswers {
    const WordPair* first = nullptr;
    long count = 0;
    uint64_t stamp = 0;
    std::vector<uint32_t> at;
  };
  bool per_token_ = false;
  mutable std::vector<uint32_t> word_number_;
  mutable uint32_t distinct_words_ = 0;
  mutable bool numbered_ = false;
  mutable std::vector<RowAnswers> listed_;
  long from_ = 0, to_ = 0;                 // the tokens a check looks at
  KeptFindings* capture_ = nullptr;        // paragraph by paragraph: where findings go
  long base_ = 0;                          // the paragraph's first word
  // The finds of every paragraph for the counted list of a check run by
  // paragraph (its printing run).
  const std::vector<std::string_view>* feed_ = nullptr;
  std::vector<std::pair<const void*, std::shared_ptr<void>>> scratch_;
  uint16_t loop_ = 0;
};

// The tail of one printed row of a counted list and its colours.
struct CountedRow {
  std::string tail;
  colour::Colour tail_colour = colour::kSuggestion;
  colour::Colour entry_colour = colour::kReported;
};

// The counted-list form: finds go into counting slot 25 and are printed
// after the pass with their counts.
class CountedList {
 public:
  CountedList(PunctuationPass& pass, std::u16string singular, std::u16string plural);
  // Adds one find (the slot is emptied on the first).
  void add(std::string_view text);
  // Prints the list; suggestion(entry) gives the tail after " -> "-less
  // entry text (it must start with " -> ").
  template <class Suggest>
  void print(Suggest&& suggestion, colour::Colour tail_colour = colour::kSuggestion) {
    print_rows([&](std::string_view e) { return CountedRow{std::string(suggestion(e)), tail_colour}; });
  }
  // Prints the list with a tail and colours chosen per entry.
  void print_rows(const std::function<CountedRow(std::string_view)>& row_of);
  // Ends the counting and gives the counted entries, most frequent first
  // (none without finds), for a list printed in a form of its own.
  std::span<const TokenCounter> finish();
  unsigned finds() const { return finds_; }

 private:
  PunctuationPass& pass_;
  std::u16string singular_, plural_;
  unsigned finds_ = 0;
};

// One check of the block, in order.
struct PunctuationCheck {
  const char* name;
  bool (*enabled)(const PunctuationPass&);  // null: always
  void (*run)(PunctuationPass&);
  // When it runs paragraph by paragraph with kept findings (punct_kept.h);
  // null: never.
  bool (*by_paragraph)(const PunctuationPass&) = nullptr;
};
std::span<const PunctuationCheck> punctuation_checks();

// The phase (after the report lists) and the block's end (at the end of
// the report block: the heading
// "ПУНКТУАЦИОННИ И ДРУГИ ГРЕШКИ:" at the recorded position when the block
// wrote anything).
void punctuation_block(TextRun& run);
void punctuation_block_end(TextRun& run);

// Whether the block runs for this run.
bool punctuation_block_runs(const TextRun& run);

// Text helpers the checks share (1251).
namespace punct {
bool blank_only(std::string_view s);           // blanks only (empty too): no paragraph break
bool begins_with_break(std::string_view s);    // first byte CR or LF
bool has(std::string_view s, std::string_view part);
bool has(std::string_view s, char c);
bool same_word(std::string_view a, std::string_view b);  // without regard to case
std::string lower(std::string_view w);
std::string upper(std::string_view w);
std::string capitalised(std::string_view w);    // first letter capital, the rest small
std::string first_upper(std::string_view w);    // first byte capital, the rest as it is
// The part after the last CR, or the whole text.
std::string_view after_last_cr(std::string_view s);
}  // namespace punct

// The checks, by family (each file owns its family).
namespace punct_checks {
// Paragraph statistics and the paired marks per paragraph (book texts).
void paragraph_statistics(PunctuationPass& p);
void paired_marks(PunctuationPass& p);
// Article forms.
void preposition_full_article(PunctuationPass& p);
void short_article_after_sam(PunctuationPass& p);
void short_article_before_sam(PunctuationPass& p);
void short_article_sentence_start(PunctuationPass& p);
// Glued and misplaced punctuation.
void blank_before_ellipsis(PunctuationPass& p);
void glued_em_dash(PunctuationPass& p);
void glued_quote(PunctuationPass& p);
void glued_ellipsis(PunctuationPass& p);
void glued_three_dots(PunctuationPass& p);
void glued_closing_marks(PunctuationPass& p);
void dash_after_break(PunctuationPass& p);
void dash_blank_after_break(PunctuationPass& p);
// The separator pattern table with the glued-punctuation printers.
void separator_patterns(PunctuationPass& p);
// Word typography.
void repeated_word(PunctuationPass& p);
void v_to_vav(PunctuationPass& p);
void vav_to_v(PunctuationPass& p);
void s_to_sas(PunctuationPass& p);
void sas_to_s(PunctuationPass& p);
void blank_full_stop(PunctuationPass& p);
void two_full_stops(PunctuationPass& p);
void small_before_capital(PunctuationPass& p);
void capitals_before_small(PunctuationPass& p);
void latin_lookalike(PunctuationPass& p);
void proper_name_small(PunctuationPass& p);
// Paragraphs, blanks and dashes.
void paragraph_end(PunctuationPass& p);
void paragraph_without_tab(PunctuationPass& p);
void trailing_blank(PunctuationPass& p);
void glued_trailing_hyphen(PunctuationPass& p);
void wrong_dash(PunctuationPass& p);
void leading_blank(PunctuationPass& p);
}  // namespace punct_checks

// The glued-punctuation printers (called by the pattern table).
void print_punct_space_small_letter(PunctuationPass& p, std::u16string_view heading, char ch);
void print_punct_nl_small_letter(PunctuationPass& p);
void print_subt_punct_space_small_letter(PunctuationPass& p, std::u16string_view heading, char ch);
void print_slepen_before(PunctuationPass& p, std::u16string_view heading, char ch);
void print_slepen_before2(PunctuationPass& p, std::u16string_view heading, char ch);
void print_slepen_next(PunctuationPass& p, std::u16string_view heading, char ch);
void print_slepen_next2(PunctuationPass& p, std::u16string_view heading, char ch);

// One row of the separator pattern table: a pattern searched in every
// separator, or one of the glued-punctuation printers at its place.
enum class PatternWhen : uint8_t {
  always,
  not_subtitle,         // the text is not a subtitle text
  not_frame_numbered,   // the text does not start "{" "}{"
  not_timed,            // nor has a time line as its third separator
  not_novel,            // NOVEL_MODE off
};
enum class PatternMark : uint8_t { underline, plain, none };
using PatternPrinter = void (*)(PunctuationPass&, std::u16string_view heading, char ch);
struct SeparatorPattern {
  const char16_t* heading;
  std::string_view pattern;     // 1251 bytes; for a printer row its character
  std::string_view suggestion;  // from " -> " on; empty: " -> no suggestions"
  PatternWhen when = PatternWhen::always;
  PatternMark mark = PatternMark::underline;
  PatternPrinter printer = nullptr;  // a printer row
};
std::span<const SeparatorPattern> separator_pattern_table();
// Counts, reports and marks one pattern.
void print_other_problem(PunctuationPass& p, const SeparatorPattern& row);

}  // namespace wb
