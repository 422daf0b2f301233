/*
 * Fills the global tables that developer tools read, in one fixed sequence. Settings come first
 * because later steps read them; the lists and word forms of a start folder are loaded only when
 * one is given.
 */
#include "devtools/tool_world.h"

#include "base/interface_texts.h"
#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/gmake.h"
#include "foundation/list_store_load.h"
#include "foundation/live_settings_copy.h"
#include "foundation/settings.h"
#include "morphology/form_generation.h"
#include "morphology/inflection_types.h"
#include "morphology/word_forms.h"
#include "pipeline/tokens/token_tables.h"
#include "spelling/stress_guess_source.h"
#include "stress/clitic_tables.h"
#include "stress/context_stress.h"
#include "stress/stress_sets.h"

namespace wb {

void load_tool_world(const std::filesystem::path& start, const ToolWorldNeeds& needs) {
  // An empty start is swapped for a path not expected to exist, so the settings keep their
  // defaults.
  init_settings(start.empty() ? std::filesystem::path("/nonexistent-start-folder") : start);
  // The switches and interface texts the reports read, as the program has them.
  copy_live_settings();
  reset_interface_texts();
  init_messages();
  init_gmake4_limits();
  init_ascii_LETTERS_arrays();
  init_ascii_POS_arrays();
  init_gl_suf_tables();
  fill_crc_table();
  init_fixed_stress_tables();
  init_fixed_without_stress_ne();
  init_fixed_koito();
  if (!start.empty()) {
    StoreStartup store;
    store.data_folder = start / "alt";
    store.maintainer = is_maintainer_mode();
    // Left unset when word forms are not needed. The folder is captured by value, so the callback
    // does not depend on store, and the inflection tables are prepared before load_bgmul runs.
    if (needs.word_forms)
      store.load_word_forms = [folder = store.data_folder]() -> long {
        calculate_suff_ct();
        init_bgtype_pos();
        build_slab_id_bot();
        return load_bgmul(folder);
      };
    load_store(store);
    fix_english_types();
  }
  // The guess for unknown words asks the spelling suggestions, as in the
  // program.
  install_stress_suggestion_source();
  gmake1();
  gmake3(1);
  if (needs.token_table) smakeR();
}

}  // namespace wb
