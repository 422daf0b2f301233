// The compiled-in inflection type texts made into the type table beside a
// start (morphology/inflection_types.h).
#pragma once

namespace wb {

// Parses the compiled-in texts and fills the type table from them, as
// ensure_bgtype_ar would, but shows no error: their check waits for the
// table's first use (ensure_bgtype_ar). Safe on any thread; a table already
// filled, or filled since by a rebuild, is left as it is. A start runs it
// beside its other work.
void prepare_builtin_types();

}  // namespace wb
