// The negative contexts of the stress-concatenation lists over the main
// token table, for the maintainer's review.
//
// is_tsen_in_concat_NO2 builds up to five keys around a token from the
// words joined to it (a separator of blanks and CRs only, or one holding
// ",- ", ",/" or ",+"): "3w-2_w-1_w", "2w-1_w_w1", "1w_w1_w2", "2w-1_w",
// "1w_w1", the token's word cut to 22 bytes with its marks, each neighbour
// cut to 38 without its grave accents, and returns the first key found in
// b_str_concat_NO (case ignored).
//
// get_stress_from_conc_LOG walks the main table: for every word with
// movable stress it runs the context-stress decision with its log, and when
// a negative entry with a value matches, appends the token's context line
// and a blank line to "<key> <value>.txt" in three trees under gl_dir_res:
//   N/                          every entry
//   N2/<plain>_<stressed>[+]/   "+" when the stressed form is not preferred
//   N3/<plain>/<stressed>[+]/
// The stressed form is the value without its lead ("@", "@@", "#", "##"),
// or the key's indexed word when only a lead is left; the plain form has
// its marks removed and a spoken form turned back. The process's current
// folder is not changed. A record that cannot be written is left out and
// said once per run.
#pragma once

#include "foundation/token_bounds.h"
#include "foundation/word_pair.h"

namespace wb {

const WordPair* is_tsen_in_concat_NO2(const TextToken* token);
void get_stress_from_conc_LOG();

}  // namespace wb
