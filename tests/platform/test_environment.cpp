// Every test starts from the start state of the libraries linked here.
#include "tests/kit/state_reset.h"

#include "platform/platform_state.h"

WB_TEST_STATE_RESET([] {
  wb::platform::reset_platform_state();
});
