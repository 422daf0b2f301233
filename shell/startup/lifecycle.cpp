#include "shell/startup/lifecycle.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

#include "base/live_settings.h"
#include "base/folders.h"
#include "base/handle_types.h"
#include "base/pane_handles.h"
#include "base/versions.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "dictionary/dictionary_state.h"
#include "foundation/common.h"
#include "foundation/gmake.h"
#include "foundation/settings.h"
#include "platform/box_title.h"
#include "platform/dialog_items.h"
#include "platform/fatal_error.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/rich_pane.h"
#include "platform/start_trace.h"
#include "platform/window_host.h"
#include "shell/files/opened_files.h"
#include "shell/files/kept_text.h"
#include "shell/files/run_counter.h"
#include "shell/startup/accelerators.h"
#include "shell/startup/clipboard_capture.h"
#include "shell/startup/first_run_texts.h"
#include "shell/startup/startup.h"
#include "shell/startup/maintainer_checks.h"
#include "shell/startup/popups.h"
#include "shell/startup/shell_windows.h"
#include "speech/packs.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;
namespace fs = std::filesystem;


namespace {

LifecycleState g_state;
bool g_ending = false;
bool g_capture_waiting = false;  // the start's capture is still to come
bool g_dictionary_waiting = false;  // the hidden dictionary window is still to be made

p::WindowHost& host() { return p::window_host(); }

// One running copy per user.
void check_single_instance(const LifecycleOptions& o) {
  if (!o.single_instance) return;
  fs::path socket = o.socket_path;
  std::string why;
  if (socket.empty()) {
    auto folder = p::private_socket_folder("wordbench", &why);
    if (!folder) {
      std::fprintf(stderr, "wordbench: no single-instance socket: %s\n", why.c_str());
      return;
    }
    socket = *folder / "instance";
  }
  p::InstanceClaim claim = p::claim_instance(socket);
  switch (claim.role) {
    case p::InstanceRole::first:
      g_state.server = std::move(claim.server);
      return;
    case p::InstanceRole::failed:
      // The program runs; a second copy simply is not caught.
      std::fprintf(stderr, "wordbench: no single-instance socket: %s\n", claim.why.c_str());
      return;
    case p::InstanceRole::running:
      break;
  }
  // Only a file goes over: without one the running copy is left alone
  // (nothing of it comes forward behind this copy's box).
  if (!o.file.empty() && p::send_to_instance(socket, cp1251::utf16_to_utf8(o.file))) throw InstanceHandedOver{};
  p::raise_fatal(0, u"It's already running!", p::kOopsTitleW, 1);
}

void record_step(const char* step) {
  p::trace_start(step);
  int64_t now = elapsed_since_start();
  int64_t before = 0;
  for (const StepTime& s : g_state.steps) before += s.us;
  g_state.steps.push_back({step, now - before});
}

bool starts_main_window() { return option_int(opt_row::SPELL_CHECKER) != 0; }

// The dictionary window of an edition that starts on its main window is
// never shown at start: it is made after the main window's first paint
// (before anything the user does), unless something at start needs it.
bool dictionary_window_later(const LifecycleOptions& o) {
  return o.finish_after_paint && starts_main_window() && window_makers().main_window && !is_maintainer_mode() &&
         !gl_SHOW_INFO && !gl_ENGLISH_TEST && !option_int(opt_row::LOAD_AUDIO8_BIG);
}

void make_dictionary_window() {
  WindowMakers& makers = window_makers();
  if (!makers.dictionary_window) return;
  hMain = makers.dictionary_window();
  // The keys go to the window they are made for from now on.
  if (hMain != 0) load_accelerators();
  if (hMain != 0 && option_int(opt_row::START_MAIN_WINDOW) == 0) {
    host().show_window(hMain, p::SW_HIDE);
    host().repaint(hMain);
  }
}

// The windows of the edition.
void create_windows(const LifecycleOptions& o) {
  if (hStart != 0) {
    host().destroy_window(hStart);
    hStart = 0;
  }
  WindowMakers& makers = window_makers();
  const bool start_main = option_int(opt_row::START_MAIN_WINDOW) != 0;
  g_dictionary_waiting = dictionary_window_later(o);
  if (!g_dictionary_waiting) make_dictionary_window();
  WBtitleCurrentBig = edition_title();
  if (!starts_main_window()) {
    if (hMain != 0 && !gl_ENGLISH_TEST && start_main) host().show_window(hMain, o.show_command);
    if (hMain != 0 && is_maintainer_mode() &&
        (gl_MACHINE_TRANSLATION || gl_SHOW_CONTEXT || gl_CORPUS_TRANSLATION))
      host().send(hMain, p::WM_COMMAND, 9782, 0);
  } else if (hBig == 0 && makers.main_window) {
    hBig = makers.main_window();
    p::trace_start("main window made");
    if (hBig != 0) {
      WBtitleCurrentBig = edition_title();
      host().set_item_text(hBig, p::kWindowTitle, WBtitleCurrentBig);
      p::Rect d = host().desktop_rect();
      WindowSize size = main_window_size(d.width(), d.height());
      host().move_window(hBig, 0, 0, size.cx, size.cy);
      host().show_window(hBig, o.show_command);
      p::trace_start("main window shown");
      host().repaint(hBig);
      p::trace_start("main window painted");
    }
  }
  // Without a main window in front the dictionary window is made now.
  if (g_dictionary_waiting && (hBig == 0 || !host().is_visible(hBig))) {
    g_dictionary_waiting = false;
    make_dictionary_window();
  }
  create_live_window();
  // The recorded pack 8 wholly in memory, once the windows can show the
  // progress; the user has been asked where it failed.
  if (option_int(opt_row::LOAD_AUDIO8_BIG)) (void)fill_gl_BIG8();
}

// The dictionary window's Show/Hide Live button and menu item.
void label_dictionary_live() {
  const std::u16string& live = hLive != 0 && host().is_visible(hLive) ? hide_live : show_live;
  if (hMain != 0) host().set_item_text(hMain, kAddShowLiveButton, live);
  if (window_makers().dictionary_menu_text) window_makers().dictionary_menu_text(kItemShowLive, live);
}

// The show/hide captions.
void label_show_hide() {
  auto& makers = window_makers();
  bool main_visible = hMain != 0 && host().is_visible(hMain);
  if (hLive != 0) host().set_item_text(hLive, kLiveMainButton, main_visible ? hide_main : show_main);
  if (main_visible && makers.dictionary_menu_text) makers.dictionary_menu_text(kItemShowMain, hide_main);
  if (option_int(opt_row::START_LIVE_CLIPBOARD) && hLive != 0) host().show_window(hLive, p::SW_SHOW);
  label_dictionary_live();
}

// The dictionary window left for after the first paint, with what the
// start gives it: its captions and the focus fields (the focus stays in
// the pane that had it).
void make_waiting_dictionary_window() {
  if (!std::exchange(g_dictionary_waiting, false)) return;
  p::RichPane* focused = p::focused_pane();
  make_dictionary_window();
  if (hMain == 0) return;
  label_dictionary_live();
  hReFocus = hReFocusPrev = hAddReShort;
  if (focused && p::focused_pane() != focused) focused->set_focus();
}

bool any_window_visible() {
  for (Window w : {hMain, hBig, hLive})
    if (w != 0 && host().is_visible(w)) return true;
  return false;
}

}  // namespace

LifecycleState& lifecycle_state() { return g_state; }

void open_named_file(const std::u16string& file) {
  if (file.empty() || hBigReRight == nullptr) return;
  if (window_makers().open_file)
    window_makers().open_file(file);
  else
    dropped_file(nullptr, hBigReRight, file.c_str());
}

LifecycleState& start_wordbench(const LifecycleOptions& o) {
  g_state.server.reset();
  g_state.steps.clear();
  g_state.first_window_us = g_state.windows_us = 0;
  g_ending = false;

  g_capture_waiting = false;
  g_dictionary_waiting = false;

  StartupOptions so = o.startup;
  so.text_tables_later = so.word_forms_later = so.run_count_saved_later = o.finish_after_paint;
  so.step_done = [](const char* step) { record_step(step); };
  so.before_data = [&o] {
    build_edition_titles();
    check_single_instance(o);
    record_step("titles and single instance");
    gl_about_text = u"Wordbench: English and Bulgarian text, dictionary and spelling";
    // The program's font; one that cannot be made is reported and start-up goes on.
    if (!p::font_spec_valid({u"Microsoft Sans Serif", gl_FONT_SIZE, 500}))
      p::oops_box_w(0, u"Bad Font");
    if (create_splash(o.show_command) != 0 && host().is_visible(hStart))
      g_state.first_window_us = elapsed_since_start();
    record_step("splash");
    // Before the data loads, for good: on a busy machine the program gives way.
    p::lower_to_idle_priority();
  };
  g_state.report = wordbench_startup(so);  // InstanceHandedOver passes through
  fg_run_first = run_counter == 1;
  isCopyTranslate_gl = 1;

  try {
    create_windows(o);
  } catch (const p::FatalError& e) {
    p::fatal_exit(e);
  }
  // From here an error that ends the program keeps the user's text first.
  p::set_text_keeper(keep_user_text);
  if (!gl_ENGLISH_VERSION)
    p::set_kept_text_wording({u"Текстът ви е записан в ", u"Текстът ви не можа да бъде записан: "});
  if (is_maintainer_mode()) run_maintainer_checks();
  label_show_hide();
  add_tray_icon();
  // Without a tray the program must not run unseen: the live window, with
  // its Show Main and Exit buttons, comes up instead.
  if (!gl_icon_exists && !any_window_visible() && hLive != 0) {
    host().show_window(hLive, p::SW_SHOW);
    if (hMain != 0) host().set_item_text(hMain, kAddShowLiveButton, hide_live);
    if (window_makers().dictionary_menu_text) window_makers().dictionary_menu_text(kItemShowLive, hide_live);
  }
  hReFocus = hReFocusPrev = hAddReShort;
  if (hBig != 0 && !gl_ENGLISH_TEST) {
    host().move_window(hBig, 0, 0, -1, -1);
    host().to_foreground(hBig);
  }
  // The info window asked for at start opens beside the main window's final
  // place and size, as the button "инфо" (1272) opens it.
  if (hBig != 0 && gl_SHOW_INFO) host().send(hBig, p::WM_COMMAND, 1272, 0);
  load_accelerators();
  record_step("windows");
  if (any_window_visible()) {
    g_state.windows_us = elapsed_since_start();
    if (g_state.first_window_us == 0) g_state.first_window_us = g_state.windows_us;
  }
  const bool capture = o.capture_clipboard && o.file.empty();
  auto finish = [later = o.finish_after_paint, capture, file = o.file] {
    if (later) {
      make_waiting_dictionary_window();
      save_later_run_count();
      load_later_word_forms(g_state.report);
      make_later_text_tables();
      record_step("after the first paint");
    }
    show_first_run_message();
    // Joining the clipboard watch takes the text on the clipboard now; a
    // file named on the command line is opened last, as File > Open opens
    // it (which stops the capture), and no start-up capture is made before
    // it: that file is what the main window shows.
    g_capture_waiting = false;
    if (capture) on_clipboard_change();
    open_named_file(file);
  };
  if (o.finish_after_paint) {
    g_capture_waiting = capture;
    host().after_first_paint(hBig != 0 ? hBig : hMain, std::move(finish));
  } else {
    finish();
  }
  return g_state;
}

bool finish_start_now() {
  const bool capture = g_capture_waiting;
  host().run_deferred_work();
  return capture;
}

void serve_instance_requests() {
  if (!g_state.server) return;
  finish_start_now();  // a handed file comes after the start's own
  if (!g_state.server) return;  // that work ended the program
  for (const std::string& request : g_state.server->serve(p::monotonic_ms())) {
    // The window first: a question about its text shows over it.
    Window front = hBig != 0 ? hBig : hMain;
    if (front != 0) {
      host().show_window(front, p::SW_RESTORE);
      host().to_foreground(front);
    }
    open_named_file(cp1251::utf8_to_utf16(request));
    if (!g_state.server) return;  // the program ended meanwhile
  }
}

void show_first_run_message() {
  if (gl_ENGLISH_VERSION) return;
  auto message = [](Window owner, const std::u16string& version, const char16_t* text,
                    const std::u16string& caption) {
    std::u16string m = u"Вие стартирате версия " + version + u" " + text;
    if (m.size() > 2047) m.resize(2047);
    p::message_box(owner, m, caption, p::MB_OK);
  };
  if (option_int(opt_row::CORPUS_TRANSLATION)) {
    if (run_counter != 1) return;
    if (hBig != 0) host().send(hBig, p::WM_COMMAND, 1172, 0);
    message(hBig, wordbench_versionCorpus, kFirstRunCorpus, WBtitleCorpus);
  } else if (option_int(opt_row::MACHINE_TRANSLATION)) {
    if (run_counter != 1) return;
    if (hBig != 0) host().send(hBig, p::WM_COMMAND, 1172, 0);
    message(hBig, wordbench_versionM, kFirstRunTranslator, WBtitleM);
  } else if (option_int(opt_row::SPELL_CHECKER)) {
    if (run_counter != 1) return;
    if (hBig != 0) host().send(hBig, p::WM_COMMAND, 1172, 0);
    message(hBig, wordbench_versionS, kFirstRunSpellChecker, WBtitleS);
  } else if (run_counter == 1) {
    for (Pane pane : {hAddReSaved, hAddReDictionary, hAddReShort3, hAddReShort, hAddReHyphen,
                      hAddReBg, hAddReLong})
      if (pane) pane->set_text(u"");
    message(hMain, wordbench_version, kFirstRunDictionary, WBtitle);
  }
}

// ------------------------------------------------------------ shutdown

void append_search_log() {
  if (nologfile_fg || previous_exact.size() <= 2) return;
  fs::path file = dir_alt / "search_log.txt";
  std::error_code ec;
  if (!fs::exists(file, ec)) return;  // the log is never created here
  append_file_or_say(file, previous_exact + "\r\n");
}

void save_test_range_to_file() {
  if (hTest == 0 || !host().is_window(hTest)) return;
  auto number = [](const std::u16string& t) -> std::optional<long> {
    std::string s = cp1251::utf16_to_utf8(t);
    if (s.empty() || s.size() > 9) return std::nullopt;
    for (char c : s)
      if (c < '0' || c > '9') return std::nullopt;
    return std::stol(s);
  };
  auto field = [](int id) { return host().item_text(hTest, id); };
  auto from = number(field(kTestFrom));
  auto to = number(field(kTestTo));
  long a = 1, b = 62000;
  if (from && to) {
    a = *from;
    b = *to;
  }
  save_file_or_say(dir_alt / "test_range.txt", std::to_string(a) + "\n" + std::to_string(b));
}

void close_dictionary_window() {
  remove_tray_icon();
  if (hBig != 0 && hMain != 0 && !is_maintainer_mode()) {
    if (hReFocus && p::dialog_items().dialog_of(hReFocus) == hMain) hReFocus = nullptr;
    host().show_window(hMain, p::SW_HIDE);
    host().repaint(hMain);
    if (window_makers().main_menu_check) window_makers().main_menu_check(9824, false);
    return;
  }
  end_program();
}

void end_program() {
  if (g_ending) return;
  g_ending = true;
  save_later_run_count();  // a start that ends before its first paint
  append_search_log();
  remove_tray_icon();
  kill_proc_by_name("winamp0.exe");
  gmake_release_all();
  for (Window* w : {&hInfo, &hBgText, &hMachine, &hTran, &hRepl, &hInput, &hSettings}) {
    if (*w != 0) host().destroy_window(*w);
    *w = 0;
  }
  if (hTest != 0) {
    save_test_range_to_file();
    host().destroy_window(hTest);
    hTest = 0;
  }
  Window add = hMain;
  hMain = 0;
  if (add != 0) host().destroy_window(add);
  g_state.server.reset();  // the socket goes before the process does
  host().quit(0);
}

void reset_lifecycle_state() {
  g_state.server.reset();
  g_state.steps.clear();
  g_state.first_window_us = g_state.windows_us = 0;
  g_state.report = {};
  g_ending = false;
  g_capture_waiting = false;
  g_dictionary_waiting = false;
  previous_exact.clear();
  nologfile_fg = 0;
  run_counter = 0;
  gl_xSizing = gl_ySizing = 0;
  gl_locale_name.clear();
  // gl_start_time_prog3 is the clock at program start, taken once per
  // process: it survives.
  reset_shell_windows();
  reset_popups_state();
}

}  // namespace wb
