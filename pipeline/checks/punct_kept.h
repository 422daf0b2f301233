// Findings of the punctuation block kept per paragraph between runs.
//
// A check that reads only its paragraph and a few tokens around it runs
// paragraph by paragraph: what it finds at the tokens of a paragraph (its
// report lines, its marks in the source pane) is written down relative to
// the paragraph's first word, then written out for every paragraph in the
// order a run over the whole text writes it. While a suggestion memo's era
// lasts, a paragraph whose key is the same as at the last run (its bytes
// and those of kKeptWindow tokens on each side, their offsets, where the
// text starts and ends) gives back what was written down for it, and the
// check runs only on the paragraphs an edit changed. Everything kept is
// dropped when a setting, a list row or the word forms change.
//
// A check fit for this (PunctuationCheck::by_paragraph):
//  - looks for findings only at the tokens [p.from(), p.to()) and reads
//    no token farther than kKeptWindow from them (nor the table's size
//    beyond that);
//  - keeps nothing between runs or between its findings at different
//    paragraphs (no "already reported" set, no count, no limit per text);
//  - writes only through FindingSection::line (whose return value it does
//    not use) or line_with_breaks, PunctuationPass::counted, mark and mark_in_separator, and
//    CountedList::add for one counted list printed after its loops, with its
//    FindingSections made one after another (one closed before the next
//    opens) and its findings in token order within each loop; a further
//    loop over the tokens of one section starts with p.next_loop().
// See docs/dev/punctuation-kept.md for which checks are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pipeline/checks/punctuation_block.h"

namespace wb {

// Tokens on each side of a paragraph that its key holds.
inline constexpr long kKeptWindow = 12;

// What a check wrote while it ran on one paragraph.
struct KeptFindings {
  enum class Kind : uint8_t { line, mark, cut, count, entry };
  struct Item {
    Kind kind = Kind::line;
    bool underline = false;
    uint16_t loop = 0;     // the check's loop (each section starts one)
    uint16_t section = 0;  // the FindingSection it belongs to
    // line: break mark; mark: start from the paragraph's base; cut: token;
    // count: the paragraph's count (the line of a counted section);
    // entry: a find of the check's counted list (context)
    long at = 0;
    long length = 0;       // mark
    colour::Colour first_colour = 0, second_colour = 0;
    std::string context, suggestion;
    std::vector<long> breaks;  // line: its further break marks
  };
  // A section is written down at its first finding; `ordinal` tells which
  // of the check's sections it is (the ones without findings count too).
  struct Section {
    std::u16string heading;
    uint8_t heading_breaks = 1, closing_breaks = 1;
    uint16_t ordinal = 0;
  };
  std::vector<Item> items;
  std::vector<Section> sections;
  uint16_t opened = 0;  // sections the check opened on the paragraph
  bool keep = true;  // false: it read a cut separator (positions of the whole table)
};

// Runs `check` paragraph by paragraph with the kept findings and writes
// every finding in the order of a run over the whole text. A check with a
// counted list then runs once more over no tokens, its list fed with the
// finds of every paragraph in text order, and prints the list.
void run_by_paragraph(PunctuationPass& pass, const PunctuationCheck& check, size_t slot);
// Splits the run's tokens into paragraphs and finds the kept findings of
// each (once a block run, before the first check that runs by paragraph).
// False: nothing is kept in this run (no memo, or too many paragraphs) and
// every check runs over the whole text.
bool begin_kept_run(PunctuationPass& pass);
// Ends the block run: the findings of this run's paragraphs are kept.
void end_kept_run(PunctuationPass& pass);

// Tests and benchmarks: paragraphs found kept / run afresh by the checks
// so far, and the paragraph keys held.
struct KeptCounts {
  uint64_t replayed = 0, fresh = 0;
  size_t held = 0;
};
KeptCounts kept_counts();
// Drops everything kept (the library's reset).
void reset_kept_findings();

}  // namespace wb
