#include "shell/startup/startup.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <utility>

#include "corpus/corpus_state.h"
#include "corpus/example_search.h"
#include "corpus/rtf_cache.h"
#include "dictionary/reverse_search.h"
#include "foundation/char_classes.h"
#include "dictionary/popup_menus.h"
#include "dictionary/set_target_menus.h"
#include "base/interface_texts.h"
#include "shell/files/run_counter.h"
#include "foundation/common.h"
#include "foundation/gmake.h"
#include "foundation/list_store.h"
#include "foundation/settings.h"
#include "platform/file_replace.h"
#include "platform/box_title.h"
#include "text/cp1251.h"
#include "morphology/form_generation.h"
#include "morphology/builtin_type_texts.h"
#include "morphology/inflection_types.h"
#include "morphology/word_forms.h"
#include "pipeline/stress/clause_stress_phase.h"
#include "pipeline/lookup/lookup_display.h"
#include "pipeline/translation/machine_translation.h"
#include "pipeline/report_phases.h"
#include "pipeline/tokens/pipeline_questions.h"
#include "pipeline/tokens/token_tables.h"
#include "speech/packs.h"
#include "platform/fatal_error.h"
#include "platform/message_box.h"
#include "base/live_settings.h"
#include "base/pane_helpers.h"
#include "base/folders.h"
#include "base/pane_handles.h"
#include "base/window_switches.h"
#include "foundation/live_settings_copy.h"
#include "stress/inflected_stress.h"
#include "spelling/stress_guess_source.h"
#include "stress/clitic_tables.h"
#include "stress/context_stress.h"
#include "stress/stress_sets.h"
#include "stress/clause_word_tables.h"
#include "stress/unknown_stress.h"
#include "pipeline/run/speech_seam.h"
#include "speech/word_pronunciation.h"

namespace wb {

uint8_t gl_xSizing = 0, gl_ySizing = 0;
long gl_start_time_prog3 = 0;
std::string gl_locale_name;

namespace {

// Any of the index lists of packs 0, 1, 2 and 8 has entries.
bool packs_in_use() {
  for (int pack : {0, 1, 2, 8})
    if (b_glob[static_cast<size_t>(kPackListFirst + pack)].count > 0) return true;
  return false;
}

const StartupOptions* g_options = nullptr;

// The text pipeline's boxes and questions, shown as the program's own.
int show_pipeline_question(const platform::MessageBoxCall& q) {
  return platform::message_box(q.owner, q.text, q.caption, q.flags);
}

void progress(std::FILE* log, const char* what) {
  if (g_options && g_options->step_done) g_options->step_done(what);
  if (!log) return;
  char stamp[64];
  format_clock(stamp, sizeof stamp, elapsed_since_start());
  std::fprintf(log, "%s %s\n", stamp, what);
}

// A folder path with one trailing separator.
std::filesystem::path with_separator(std::filesystem::path p) {
  p = p.lexically_normal();
  if (!p.empty() && !p.string().ends_with('/')) p += "/";
  return p;
}

}  // namespace

void sort_compiled_word_tables() {
  init_fixed_stress_tables();
  init_fixed_without_stress_ne();
  init_fixed_koito();
  init_foreign_suffix_tables();
  (void)clause_table(ClauseTable::gl_fixed_2nouns);  // builds and sorts every clause table
}

int check_code_page(const std::string& code_page) {
  if (code_page == "1251") return 0;
  std::u16string text =
      u"Езикът за Non-unicode програми не е български. Променете го на \"български\" в езиковите "
      u"настройки на Control Panel-a и опитайте пак. (" +
      cp1251::utf8_to_utf16(code_page) +
      u")\n\nЗа упътване стъпка по стъпка как се променя езикът, потърсете в Гугъл текста "
      u"\"non-unicode programs\".";
  platform::message_box(0, text, platform::kOopsTitleW, platform::MB_OK | platform::MB_ICONERROR);
  return 1;
}

namespace {

// The settings of the start folder (made absolute), read once the time
// bases are taken.
std::filesystem::path read_settings(const StartupOptions& options) {
  i_start = wordbench_mdate();
  gl_start_time_prog3 = long(std::clock());
  check_code_page(options.code_page);
  std::error_code ec;
  auto start = std::filesystem::absolute(options.start_folder, ec);
  if (ec) start = options.start_folder;
  init_settings(start);
  gl_locale_name = option_text(opt_row::LOCALE);
  return start;
}

// The live settings, the character classes, the compiled-in tables and the
// interface texts, before any window.
void prepare_tables(StartupReport& report) {
  gl_xSizing = gl_ySizing = 0;
  copy_live_settings();
  init_gmake4_limits();
  gl_ct_max_added_to_c = int(list_tables::kSpareSetMaintainer);
  gl_ct_open_files = 0;
  gl_SPELLING_MODE = 1;
  bgtypesct = kTypeCount;

  init_ascii_LETTERS_arrays();
  init_ascii_POS_arrays();
  report.random_start = random_number(12100, 12600);
  init_gl_suf_tables();  // ends the run when MAX_UNIQUE_TOKENS4 is too small
  sort_compiled_word_tables();
  std::fill(std::begin(glZero), std::end(glZero), '\0');
  std::fill(std::begin(glZeroW), std::end(glZeroW), u'\0');
  // Interface texts right after the character classes, before any window.
  reset_interface_texts();
  init_messages();
}

// The start folder must be a folder; without one start-up goes on with
// the defaults and whatever can be loaded, after a box that says so.
void tell_when_no_folder(const std::filesystem::path& start) {
  std::error_code ec;
  if (std::filesystem::is_directory(start, ec)) return;
  int err = ec ? ec.value() : ENOTDIR;
  if (!ec && !std::filesystem::exists(start, ec)) err = ENOENT;
  std::u16string text = u"\nCannot change to folder " + cp1251::utf8_to_utf16(start.string()) +
                        u", reason: " + cp1251::utf8_to_utf16(std::strerror(err)) +
                        u", (errno = " + cp1251::utf8_to_utf16(std::to_string(err)) + u")\n";
  platform::message_box(0, text, platform::kOopsTitleW, platform::MB_OK | platform::MB_ICONERROR);
}

// Folders: the start folder and the data folder "alt" below it. Loaders
// take these paths; the process's current folder is left alone.
void set_folders(const std::filesystem::path& start) {
  start_dir = with_separator(start);
  dir_alt = start / "alt";
  dir_altA = cp1251::from_utf8(dir_alt.string());
  // Temporaries of saves that a crash or a kill cut short: in the start
  // folder and in the data folder and every folder below it (sets, their
  // packed twins, the ADD files' backup folders, the sound folders).
  platform::clear_stale_temporaries(start);
  platform::clear_stale_temporaries_below(dir_alt);
  // No outside speech engine on this system; recorded parts in the data folder.
  gl_dir_customdic = dir_altA;
  auto recorded = [](const char* name) {
    std::error_code e;
    std::filesystem::path folder = dir_alt / name;
    return std::filesystem::is_directory(folder, e) ? cp1251::from_utf8(folder.string()) : dir_altA;
  };
  gl_dir_wav77 = recorded("wav77");
  gl_dir_wav78 = recorded("wav78");
}

// The word lists, and with them the word forms unless they are left for
// after the first paint.
void load_word_lists(const StartupOptions& options, StartupReport& report) {
  StoreStartup store;
  store.data_folder = dir_alt;
  store.maintainer = is_maintainer_mode();
  // The inflection types are completed and the word forms generated right
  // after the lists (the store compares their count with b_bulgarian).
  auto complete_types = [] {
    calculate_suff_ct();
    init_bgtype_pos();
    build_slab_id_bot();
  };
  // The info window at start and the maintainer's checks run before the
  // loop: they find the forms loaded.
  report.word_forms_left = options.word_forms_later && !store.maintainer && !gl_SHOW_INFO;
  if (!report.word_forms_left)
    store.load_word_forms = [folder = dir_alt, complete_types]() -> long {
      complete_types();
      return load_bgmul(folder);
    };
  report.store = load_store(store);
  if (report.word_forms_left) complete_types();
}

// The menus and popups of every edition and mode, and the seams the
// libraries call through.
void install_menus_and_seams() {
  fix_english_types();
  // The curation target menus and the pane popups, in every edition and mode.
  c_files_menus();
  PopupConditions popups;
  popups.maintainer = is_maintainer_mode();
  popups.english_audio = english_audio_lists_loaded();
  popups.outside_speech = gl_dir_customdic != dir_altA && gl_dir_wav77 != dir_altA;
  context_menus(popups);
  bgtypes_popup_menus();
  install_stress_suggestion_source();
  // The reverse search's first hit shows its citations in the main window.
  set_reverse_search_citations([](const char* key) {
    std::string word = key;
    if (gl_SEARCH_IN_BULK_FORCED || !rtf_word(hBigReBot, word.data()))
      search_EN_in_bulk(key, hBigReBot, kCitationsHeader, kCitationsLabelColour);
    move_carret_to_the_start(hBigReBot);
  });
}

// Counting sets and token tables, and the pipeline's phases.
void make_counting_tables(const StartupOptions& options) {
  gmake1();
  if (!gl_LITE_VERSION) gmake3(1);
  smake();
  // The corpus edition's main window opens the Bulgarian text window
  // with its table.
  if (option_int(opt_row::LOAD_SMAKE2) && (!options.text_tables_later || gl_CORPUS_TRANSLATION)) smake2();
  if (!options.text_tables_later) smakeR();
  register_clause_stress_phase();
  register_report_phases();
  set_pipeline_questions(show_pipeline_question);
  register_translation_phase();
  register_lookup_phase();
  gmake4(25);
  fill_crc_table();
}

// The recorded packs whose index lists have entries, the run counter, and
// the RTF example files: the Bulgarian big file always, the English one
// and the clean-up of the copies in maintainer mode.
void open_sound_and_examples(const StartupOptions& options) {
  if (packs_in_use()) open_audio_files();
  set_word_speaker(&say_word_outer);
  update_counter_file(options.run_count_saved_later);
  gl_rtf_opened = gl_bg_rtf_opened = 0;
  gl_rtf_index = 1;
  open_bg_rtf();
  if (is_maintainer_mode()) {
    open_rtf();
    empty_rtf_folder();
  }
}

StartupReport run_startup(const StartupOptions& options) {
  StartupReport report;
  struct Hooks {
    explicit Hooks(const StartupOptions& o) { g_options = &o; }
    ~Hooks() { g_options = nullptr; }
  } hooks(options);
  // The inflection types' table is made from its compiled-in texts beside
  // the settings, the splash and the lists; the types are completed from it
  // after the lists.
  std::jthread type_texts(prepare_builtin_types);
  std::FILE* log = options.log;
  const std::filesystem::path start = read_settings(options);
  progress(log, "settings read");
  prepare_tables(report);
  progress(log, "character classes ready");
  if (options.before_data) options.before_data();
  tell_when_no_folder(start);
  set_folders(start);
  load_word_lists(options, report);
  progress(log, "word lists loaded");
  install_menus_and_seams();
  make_counting_tables(options);
  progress(log, "counting sets and token tables ready");
  open_sound_and_examples(options);
  report.total_us = elapsed_since_start();
  return report;
}

}  // namespace

void make_later_text_tables() {
  if (option_int(opt_row::LOAD_SMAKE2) && !bgtext_token_table.exists()) smake2();
  if (!main_token_table.exists()) smakeR();
}

void load_later_word_forms(StartupReport& report) {
  if (!std::exchange(report.word_forms_left, false)) return;
  load_word_forms_into(report.store, [] { return load_bgmul(dir_alt); });
}

StartupReport wordbench_startup(const StartupOptions& options) {
  // The loaders hand their fatal errors up; here the box is shown and the
  // process ends.
  try {
    return run_startup(options);
  } catch (const platform::FatalError& e) {
    platform::fatal_exit(e);
  }
}

}  // namespace wb
