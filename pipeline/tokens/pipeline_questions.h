// The boxes the text pipeline shows and the yes/no questions it asks go
// through one callback, so the pipeline itself opens no window. The
// program installs the callback that shows them; without one they go to
// the platform's message boxes (which record them in a process that has
// installed no dialogs).
#pragma once

#include <functional>
#include <string_view>

#include "platform/message_box.h"

namespace wb {

// Returns the answer as a message box would: IDOK, IDYES, IDNO, IDCANCEL.
using PipelineQuestions = std::function<int(const platform::MessageBoxCall&)>;

// An empty callback restores the default.
void set_pipeline_questions(PipelineQuestions questions);
void reset_pipeline_questions();

// Shows a box or asks a question (flags and answers as message boxes);
// the _a form takes Windows-1251 texts.
int pipeline_ask(platform::Window owner, std::u16string_view text, std::u16string_view caption,
                 unsigned flags);
int pipeline_ask_a(platform::Window owner, std::string_view text, std::string_view caption, unsigned flags);

}  // namespace wb
