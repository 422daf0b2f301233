/*
 * Holds one callback for the whole process and sends the pipeline's boxes through it. The 8-bit
 * form converts its texts to UTF-16 and calls the wide form, which packs them into a call record
 * for the callback, or goes to the platform's message box when none is installed.
 */
#include "pipeline/tokens/pipeline_questions.h"

#include <string>
#include <utility>

#include "text/cp1251.h"

namespace wb {

namespace {

// A local static is built at first use, so a callback can be installed even during static
// initialisation.
PipelineQuestions& installed() {
  static PipelineQuestions questions;
  return questions;
}

}  // namespace

void set_pipeline_questions(PipelineQuestions questions) { installed() = std::move(questions); }
void reset_pipeline_questions() { installed() = nullptr; }

int pipeline_ask(platform::Window owner, std::u16string_view text, std::u16string_view caption,
                 unsigned flags) {
  if (!installed()) return platform::message_box(owner, text, caption, flags);
  platform::MessageBoxCall call;
  call.owner = owner;
  call.caption = std::u16string(caption);
  call.text = std::u16string(text);
  call.flags = flags;
  return installed()(call);
}

int pipeline_ask_a(platform::Window owner, std::string_view text, std::string_view caption, unsigned flags) {
  return pipeline_ask(owner, cp1251::to_utf16(text), cp1251::to_utf16(caption), flags);
}

}  // namespace wb
