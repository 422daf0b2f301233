// The devtools reset puts back the values it owns: the phrase-log counters,
// the export's options, the size limit of the copy by size.
#include <gtest/gtest.h>

#include <vector>

#include "devtools/bulk_state.h"
#include "devtools/export/export_phases.h"
#include "devtools/folder_tools.h"
#include "devtools/phrase_logs.h"
#include "tests/kit/reset_rows.h"

namespace wb {
namespace {

using testkit::ResetRow;

TEST(DevtoolsState, ResetPutsBackEveryValue) {
  const std::vector<ResetRow> rows = {
      {"gl_folder_lower_limit", [] { gl_folder_lower_limit = 4096; }, [] { return gl_folder_lower_limit == 0; }},
      {"gl_export_phase_options", [] { gl_export_phase_options.rate = 9; gl_export_phase_options.voice = "en"; },
       [] { return gl_export_phase_options.rate == 6 && gl_export_phase_options.voice == "bulgarian"; }},
      {"gl_log_fn", [] { gl_log_fn = " file.txt"; }, [] { return gl_log_fn.empty(); }},
      {"gl_PUNC_phrase_max", [] { gl_PUNC_phrase_max = 5; }, [] { return gl_PUNC_phrase_max == 0; }},
      {"gl_PUNC_phrase_files_ct", [] { gl_PUNC_phrase_files_ct = 5; }, [] { return gl_PUNC_phrase_files_ct == 0; }},
      {"gl_PUNC_phrase_corpus_ct", [] { gl_PUNC_phrase_corpus_ct = 5; },
       [] { return gl_PUNC_phrase_corpus_ct == 0; }},
  };
  testkit::expect_reset_restores(rows, reset_devtools_state);
}

}  // namespace
}  // namespace wb
