// Translation analysis of the examples of the English corpus search: which
// Bulgarian words of each example render the searched word (or could as
// well render another word of the sentence), which render its English
// neighbours, and at the end the statistics of what was found.
//
// The steps run at fixed points of search_EN_in_bulk (example_search.h)
// and share the G4 counting sets listed in example_analysis.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/handle_types.h"
#include "foundation/gmake.h"

namespace wb {

// Slots of the G4 family the analysis owns.
namespace example_slot {
inline constexpr int kRenderings = 5, kNeighbour = 6, kLeft1 = 7, kRight1 = 8, kLeft23 = 9,
                     kRight23 = 10, kLeftPair = 11, kRightPair = 12, kOrphansAll = 14,
                     kOrphansGrey = 15, kGroup62 = 16, kGroup61 = 17, kRenderingsAmbiguous = 18,
                     kGroup60 = 20, kWithoutGroup60 = 21, kGroup61Ambiguous = 22,
                     kGroup62Ambiguous = 23, kPairAll = 31, kPairOthers = 32;
}

inline constexpr size_t kMaxSpans = 100;

struct ExampleSpan {
  long offset = 0;  // of the Bulgarian word in the example line
  long length = 0;
  int kind = 0;     // 0 plain, 1 ambiguous, 2 ambiguous after a second rendering
  int sub = 0;      // slot 5 only: 1 only group 60 gives it, 2 group 60 and another
};

// Where an example line lies in the result pane and what it is made of.
struct ExampleLine {
  long pane_offset = 0;     // P: the line's first position
  long label_length = 0;    // R
  long english_length = 0;  // S: the English side and its final mark
  const char* text = nullptr;        // the composed line ('_' already blanks)
  const char* english = nullptr;     // the pair's English side as stored
  long occurrence = 0;      // offset of the searched word in the English side
};

class ExampleAnalysis {
 public:
  // Creates or empties the slots and builds the word's sets.
  void prepare(const char* word);
  // Slots 31 and 32 from the words of one example.
  void pair_sets(const char* words, const char* word);
  // Analyses the Bulgarian part (inside the line); true when a rendering of
  // the word was found.
  bool analyse(const char* line, const char* bulgarian);
  // Tints the recorded spans and runs the context step of one shown line.
  void colour_and_context(Pane pane, const ExampleLine& line, const char* word);
  // The statistics and context lists, once after the last list.
  void final_report(const char* word, const std::vector<long>& hits, Pane result, Pane stats,
                    Pane second);

  long missing() const { return missing_; }
  long second_renderings() const { return seconds_; }
  const std::vector<ExampleSpan>& spans(int which) const { return spans_[size_t(which)]; }

 private:
  struct Recorded {
    TokenCounter* first = nullptr;
    TokenCounter* second = nullptr;
    // 0 nothing recorded, 1 as the first, 2 as the second.
    int record(TokenCounter* e);
  };
  void look_up(const char* w, long offset, long length, int set, int ambiguous_set,
               Recorded& entries, Recorded& ambiguous, int span_list);
  void context_side(Pane pane, const ExampleLine& line, const char* word, bool right);

  long missing_ = 0, seconds_ = 0;
  std::array<std::vector<ExampleSpan>, 3> spans_;  // slot 5, slot 17, slot 16
  const char* bulgarian_ = nullptr;
  const char* line_ = nullptr;
};

}  // namespace wb
