// The steps of the word information run and the context they share.
#pragma once

#include <cstdint>
#include <string>

#include "base/shell_state.h"

namespace wb::word_info {

struct RunContext {
  Pane source = nullptr;
  Pane report = nullptr;   // where the information is printed
  Pane example = nullptr;  // where corpus examples go (may be the report pane)
  long selection_length = 0;
  std::string selection;   // 1251, trailing breaks dropped, blanks squeezed
  bool stressed = false;   // the selection held a grave accent
  std::string token;
  int words = 1;
};

bool in_window(Pane pane, Window w);

// The position label and the paragraph outline; false when the source's
// token table does not exist (the run ends).
bool position_step(const RunContext& r);
// Context lines, frequency line and passage alignment (before cleaning).
void context_steps(const RunContext& r);
// Phrase and sentence translations of a Latin token.
void phrase_translations(const RunContext& r);
void english_information(RunContext& r);
void bulgarian_example_page(const RunContext& r);
void bulgarian_information(RunContext& r);

}  // namespace wb::word_info
