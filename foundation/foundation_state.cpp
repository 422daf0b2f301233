#include "foundation/foundation_state.h"

#include "foundation/gmake.h"
#include "foundation/list_index.h"
#include "foundation/list_reader.h"
#include "foundation/list_store_types.h"
#include "foundation/sentence_pairs.h"
#include "foundation/settings.h"

namespace wb {

void reset_foundation_state() {
  gmake_release_all();
  reset_list_indexes();
  reset_list_store();
  release_sentence_texts();
  reset_list_texts();
  reset_settings();
}

}  // namespace wb
