// Every test starts from the start state of the libraries linked here (the
// console tool itself links none of the others; the test kit brings these).
#include "tests/kit/state_reset.h"

#include <cstdlib>

#include "base/base_state.h"
#include "foundation/foundation_state.h"
#include "murcli/murcli_state.h"
#include "platform/platform_state.h"
#include "tests/kit/temp_dir.h"

WB_TEST_STATE_RESET([] {
  wb::reset_foundation_state();
  wb::reset_base_state();
  wb::platform::reset_platform_state();
  wb::murcli::reset_murcli_state();
});

// The tests' espeak-ng voice lists (and the programs they start) are cached
// in a folder of their own, never in the user's.
namespace {
const wb::testkit::TempDir& voice_cache_folder() {
  static const wb::testkit::TempDir dir;
  return dir;
}
const bool voice_cache_set = ::setenv("XDG_CACHE_HOME", voice_cache_folder().path().c_str(), 1) == 0;
}  // namespace
