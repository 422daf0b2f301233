// The process-wide state of the console tool back to its start: no
// subtitles, no pronunciation dictionaries, the default ANSI code page and
// the default handling of the stop signals. The speech engine stays
// initialised: it is started once a process.
#pragma once

namespace wb::murcli {

void reset_murcli_state();

}  // namespace wb::murcli
