// The foundation reset puts back the values it owns: the added-pairs store,
// the row counts, the token bounds of the Bulgarian text and the phase marks.
#include "foundation/foundation_state.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "foundation/add_dictionary.h"
#include "foundation/common.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/token_bounds.h"
#include "tests/kit/reset_rows.h"

namespace wb {
namespace {

using testkit::ResetRow;

// An address that only has to differ from null: the rows compare it with nullptr, and nothing here
// reads through it.
TextToken* some_token() { return reinterpret_cast<TextToken*>(uintptr_t(0x1000)); }

TEST(FoundationState, ResetPutsBackEveryValue) {
  // Each row holds a name, a step that spoils one global and a check for its value after the
  // reset. The spoiled value must differ from the reset one, or the row would pass with the reset
  // doing nothing. Row counts go back to table sizes, so gl_bct = 2 has to return to kBCount, not
  // to 0.
  const std::vector<ResetRow> rows = {
      {"arl_plus", [] { allocate_arl_plus(8); }, [] { return arl_plus == nullptr && arl_plus_room == 0; }},
      {"arl2_nd", [] { arl2_nd = 3; }, [] { return arl2_nd == 0; }},
      {"gl_bct", [] { gl_bct = 2; }, [] { return gl_bct == list_tables::kBCount; }},
      {"gl_cct", [] { gl_cct = 2; }, [] { return gl_cct == list_tables::kCCount; }},
      {"gl_mct", [] { gl_mct = 2; }, [] { return gl_mct == list_tables::kMCount; }},
      {"gl_csct", [] { gl_csct = 2; }, [] { return gl_csct == list_tables::kSentencesPerFamily; }},
      {"gl_cs_bulk_ct", [] { gl_cs_bulk_ct = 2; }, [] { return gl_cs_bulk_ct == list_tables::kBulkCount; }},
      {"sen_floor2", [] { sen_floor2 = some_token(); }, [] { return sen_floor2 == nullptr; }},
      {"sen_nd2", [] { sen_nd2 = some_token(); }, [] { return sen_nd2 == nullptr; }},
      {"phase_start", [] { phase_start = 42; }, [] { return phase_start == 0; }},
      {"fl_stat", [] { fl_stat = stderr; }, [] { return fl_stat == nullptr; }},
  };
  // Passed uncalled, so that it can run after a value has been spoiled.
  testkit::expect_reset_restores(rows, reset_foundation_state);
}

}  // namespace
}  // namespace wb
