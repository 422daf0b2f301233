// The 1251 module holds no state; the listener is here so that every test
// program has one.
#include "tests/kit/state_reset.h"

WB_TEST_STATE_RESET([] {});
