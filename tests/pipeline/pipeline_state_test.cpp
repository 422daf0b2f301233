// The pipeline reset puts back the values it owns, the installed word
// speaker among them (a test's speaker must not outlive the test).
#include "pipeline/pipeline_state.h"

#include <gtest/gtest.h>

#include <vector>

#include "pipeline/run/speech_seam.h"
#include "pipeline/run/text_run.h"
#include "tests/kit/reset_rows.h"

namespace wb {
namespace {

using testkit::ResetRow;

int g_spoken = 0;
void count_word(const char*) { ++g_spoken; }

bool speaker_installed() {
  const int before = g_spoken;
  speak_word("a");
  return g_spoken != before;
}

TEST(PipelineState, ResetPutsBackEveryValue) {
  const std::vector<ResetRow> rows = {
      {"word speaker", [] { set_word_speaker(&count_word); }, [] { return !speaker_installed(); }},
      {"gl_translate_text_running", [] { gl_translate_text_running = 1; },
       [] { return gl_translate_text_running == 0; }},
      {"gl_slow_text_answer", [] { gl_slow_text_answer = 6; }, [] { return gl_slow_text_answer == 0; }},
  };
  testkit::expect_reset_restores(rows, reset_pipeline_state);
}

}  // namespace
}  // namespace wb
