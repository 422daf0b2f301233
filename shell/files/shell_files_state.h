// The process-wide state of the file library back to its start: no bottom
// limits, no stream under way, no result files, no runs counted.
#pragma once

namespace wb {

void reset_shell_files_state();

}  // namespace wb
