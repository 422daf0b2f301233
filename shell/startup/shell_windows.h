// The shell's own small windows and the state around them: the edition
// titles, the splash, the live-clipboard window, the About box and the tray
// icon. Windows of other parts of the program are reached through their
// handles, 0 while they do not exist (the dictionary and main windows are
// made through window_makers(), empty until those windows are built).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/window_host.h"
#include "base/handle_types.h"

namespace wb {

// ---------------------------------------------------------------- titles

extern const std::u16string wordbench_versionM, wordbench_versionCorpus, wordbench_versionT;
extern std::u16string WBtitle, WBtitleEnglish, WBtitleS, WBtitleM, WBtitleM2, WBtitleCorpus,
    WBtitleT, WBtitleCurrentBig;
// Joins every edition's name and version (the spell-checker edition is
// "Лайт" in the lite edition). WBtitleCurrentBig starts as WBtitleS.
void build_edition_titles();
// The edition's title: English, corpus, translator, context, else spell checker.
const std::u16string& edition_title();
// The splash line of the edition.
std::u16string starting_line();

// ---------------------------------------------------------------- windows

extern Window hLive;   // the live-clipboard window (may exist hidden)
extern Window hTran, hRepl, hSettings, hTest;  // satellites of later parts
extern uint8_t fg_run_first;    // this is the program's very first run
extern std::u16string gl_about_text;  // the About box's product text

inline constexpr int kSplashDialog = 105;
inline constexpr int kAboutDialog = 107;
inline constexpr int kLiveDialog = 109;
inline constexpr int kSplashLine = 1244;
inline constexpr int kLiveMainButton = 1114, kLiveExitButton = 1115, kLivePane = 1113;
inline constexpr int kAboutText = 1053, kAboutOk = 1122, kAboutRuns = 1149;
// Controls and menu items of the dictionary window that these windows relabel.
inline constexpr int kAddShowLiveButton = 1077, kAddShowMainButton = 1078;
inline constexpr int kItemShowMain = 9771, kItemShowLive = 9772;
// The vocabulary test window's range fields.
inline constexpr int kTestFrom = 1310, kTestTo = 1313;

extern const std::u16string show_live, hide_live, show_main, hide_main;

// Makers of the two main windows; each returns the window (0: not made).
struct WindowMakers {
  std::function<Window()> dictionary_window;  // dialog 106
  std::function<Window()> main_window;        // dialog 117
  // Relabels a menu item of the dictionary window (through gl_mii).
  std::function<void(int item, const std::u16string& text)> dictionary_menu_text;
  // Ticks or unticks an item of the main window's menus.
  std::function<void(int item, bool checked)> main_menu_check;
  // Opens a file in the main window's text pane as its File > Open does.
  std::function<void(const std::u16string& file)> open_file;
};
WindowMakers& window_makers();

// The splash with the edition's starting line, shown and painted at once.
Window create_splash(int show_command);
// The live-clipboard window, hidden, at the upper right of the desktop.
Window create_live_window();
// The modal About box over the owner.
void show_about_box(Window owner);

// The main window's size on a desktop of that client size.
struct WindowSize {
  int cx, cy;
};
WindowSize main_window_size(int desktop_cx, int desktop_cy);

// ---------------------------------------------------------------- tray

// Adds the tray icon to the dictionary window when the edition has one (or
// in any edition with `any_edition`) and the desktop offers a tray; sets
// gl_icon_exists. A desktop without a tray is named once per run, in the
// dictionary window's status line and on standard error.
void add_tray_icon(bool any_edition = false);
void remove_tray_icon();
// A notice from the tray icon: lParam is the mouse message.
void on_tray_notice(std::intptr_t mouse_message);
// Shows the live window, creating it when needed, and relabels its callers.
void toggle_live_window();
void toggle_dictionary_window();

void reset_shell_windows();

}  // namespace wb
