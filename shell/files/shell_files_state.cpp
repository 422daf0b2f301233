#include "shell/files/shell_files_state.h"

#include "shell/files/bottom_limits.h"
#include "shell/files/pane_streams.h"
#include "shell/files/run_counter.h"
#include "shell/files/text_pane_file.h"

namespace wb {

void reset_shell_files_state() {
  gl_bottom_limit = 0;
  gl_bottom_limit2 = 6;
  gl_stream_RE = nullptr;
  gl_stream_bottom = nullptr;
  // The result files belong to whoever opened them; only the handles go.
  fl_output = fl_output_bg = nullptr;
  reset_run_counter();
  reset_text_pane_file_state();
}

}  // namespace wb
