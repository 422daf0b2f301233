#include "foundation/foundation_state.h"

#include "foundation/add_dictionary.h"
#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/gmake.h"
#include "foundation/list_index.h"
#include "foundation/list_reader.h"
#include "foundation/list_store_image.h"
#include "foundation/list_store_load.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/sentence_pairs.h"
#include "foundation/settings.h"
#include "foundation/token_bounds.h"

namespace wb {

namespace {

void reset_counts_and_marks() {
  gl_bct = list_tables::kBCount;
  gl_cct = list_tables::kCCount;
  gl_mct = list_tables::kMCount;
  gl_csct = list_tables::kSentencesPerFamily;
  gl_cs_bulk_ct = list_tables::kBulkCount;
  sen_floor = sen_nd = sen_floorR = sen_ndR = sen_floorS = sen_ndS = nullptr;
  sen_floor2 = sen_nd2 = nullptr;
  gl_ct_max_added_to_c = 100;
  gl_ct_open_files = 0;
  gl_fg_bulg_cut = 0;
  set_gmake_alloc_limit(0);
  // i_start is the program's start, taken once per process: it survives.
  phase_start = 0;
  // The report file belongs to whoever opened it; only the handle is dropped.
  fl_stat = nullptr;
}

}  // namespace

void reset_foundation_state() {
  gmake_release_all();
  reset_list_indexes();
  reset_list_store();
  set_data_images(false);
  release_sentence_texts();
  reset_list_texts();
  reset_settings();
  free_arl_plus();
  reset_counts_and_marks();
  reset_char_classes();
}

}  // namespace wb
