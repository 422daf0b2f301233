/*
 * Refills the inflection table before init_inflection_types, which restores the part-of-speech
 * texts the refill clears.
 */
#include "morphology/morphology_state.h"

#include "morphology/inflection_types.h"
#include "morphology/word_forms.h"

namespace wb {

void reset_morphology_state() {
  reset_bgmul();
  rebuild_bgtype_ar();
  init_inflection_types();
  reset_word_forms_notice();
}

}  // namespace wb
