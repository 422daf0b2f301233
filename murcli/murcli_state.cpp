/*
 * Calls three modules' reset functions and then sets the ANSI code page to its default constant.
 */
#include "murcli/murcli_state.h"

#include "murcli/copies.h"
#include "murcli/dictionaries.h"
#include "murcli/subtitle_input.h"
#include "murcli/unicode_text.h"

namespace wb::murcli {

void reset_murcli_state() {
  ResetSubtitles();
  reset_dictionaries();
  ResetStopSignals();
  set_ansi_code_page(kDefaultAnsiCodePage);
}

}  // namespace wb::murcli
