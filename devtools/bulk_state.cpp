/*
 * Gives the bulk run's process-wide variables their storage and sets them back in one call. The
 * walkers, savers and tokeniser share these variables and add to them while a run goes on, so a
 * second run in the same process carries on from the first one's values unless
 * reset_devtools_state comes between. The reset also reaches state kept by other modules: export,
 * phrase logs, result names and the walker's hooks.
 */
#include "devtools/bulk_state.h"

#include "devtools/bulk_savers.h"
#include "devtools/corpus_pages.h"
#include "devtools/export/export_phases.h"
#include "devtools/folder_tools.h"
#include "devtools/folder_walk.h"
#include "devtools/phrase_logs.h"
#include "devtools/export/phrase_exporter.h"
#include "devtools/result_names.h"

namespace wb {

uint32_t fl_ct_global = 0, fl_ct_global_nonzero = 0, fl_ct_global_zero = 0, dir_ct_global = 0;
uint64_t sz_global = 0;
uint32_t gl_file_index = 0;
std::string gl_fn_bulk3;
std::u16string gl_fn_bulk3_W;
std::filesystem::path gl_fl_bulk3_path;
uint64_t gl_flsz_bulk3 = 0;
uint8_t gl_BigActive = 0;
uint8_t gl_low_limit_100000_bulk = 0;
std::vector<std::FILE*> gl_fl_bulk3_XXX;
std::map<std::string, long> gl_b_quota;
std::FILE* gl_fl_stat2 = nullptr;
std::FILE* gl_fl_stat_unique = nullptr;
std::FILE* gl_fl_stat3 = nullptr;
std::FILE* gl_fl_stat4 = nullptr;
std::FILE* gl_fl_stat5 = nullptr;
std::FILE* gl_fl_stat51 = nullptr;
std::FILE* gl_fl_stat55 = nullptr;
uint32_t gl_bulk_tables_full = 0;

// Closes no report and saves no collection file. A caller that still needs them must do that
// first, because afterwards no handle is left to do it with.
void reset_devtools_state() {
  reset_export_state();
  fl_ct_global = fl_ct_global_nonzero = fl_ct_global_zero = dir_ct_global = 0;
  sz_global = 0;
  gl_file_index = 0;
  gl_fn_bulk3.clear();
  gl_fn_bulk3_W.clear();
  gl_dir_res.clear();
  gl_BigActive = 0;
  gl_low_limit_100000_bulk = 0;
  gl_fl_bulk3_path.clear();
  gl_flsz_bulk3 = 0;
  forget_bulk_collections();
  gl_b_quota.clear();
  gl_min_rtf_files_checked = gl_max_rtf_files_checked = 0;
  gl_rtf_pages_root.clear();
  gl_rtf_pages_saved = gl_rtf_save_failures = 0;
  gl_rtf_last_save_error.clear();
  // The files belong to whoever opened them; only the handles are dropped.
  gl_fl_stat = gl_fl_stat2 = gl_fl_stat_unique = nullptr;
  gl_fl_stat3 = gl_fl_stat4 = gl_fl_stat5 = gl_fl_stat51 = gl_fl_stat55 = nullptr;
  gl_bulk_tables_full = 0;
  clear_result_names();
  reset_phrase_logs();
  // The walk's test hooks go; its log goes back to stderr.
  set_walk_log({});
  set_walk_listing_fault({});
  set_walk_file_hook({});
  set_walk_workers(0);
  gl_folder_lower_limit = 0;
  gl_export_phase_options = {};
}

}  // namespace wb
