// Every test starts from the start state of the libraries linked here (the
// console tool itself links none of the others; the test kit brings these).
#include "tests/kit/state_reset.h"

#include "base/base_state.h"
#include "foundation/foundation_state.h"
#include "murcli/murcli_state.h"
#include "platform/platform_state.h"

WB_TEST_STATE_RESET([] {
  wb::reset_foundation_state();
  wb::reset_base_state();
  wb::platform::reset_platform_state();
  wb::murcli::reset_murcli_state();
});
