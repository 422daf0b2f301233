// The program started in the dictionary edition on the in-memory window
// host, with a small English dictionary: the dictionary window made, the
// main window not (unless a test opens it).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "dictionary/dictionary_state.h"
#include "foundation/settings.h"
#include "platform/clipboard.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "platform/web_opener.h"
#include "platform/window_host.h"
#include "platform/dialog_items.h"
#include "shell/startup/lifecycle.h"
#include "shell/startup/popups.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/dictionary/dictionary_menus.h"
#include "shell/windows/dictionary/dictionary_window.h"
#include "shell/windows/main/main_window.h"
#include "tests/kit/data_builder.h"
#include "tests/shell/quiet_start.h"
#include "text/cp1251.h"

namespace wb::testing_dictionary {

// Sorted as the store keeps them; "џ" is the stored form of a stressed и.
inline const testkit::ListRows kEntries = {
    {"cat", "[kєt] # n котка # v драскам котка"},
    {"dog", "[dog] n куче"},
    {"dog-eared", "adj оръфан"},
    {"dogs", "pl. of dog"},
    {"give_up", "v отказвам се"},
    {"hotdog", std::nullopt},
    {"lamp", "n лампа"},
    {"lampshade", std::nullopt},
    {"vase", "n ваза, сџпова ваза"},
};

class DictionaryWindowFixture : public ::testing::Test {
 protected:
  platform::MemoryWindowHost& windows = platform::default_window_host();
  platform::RecordingMessageBoxHost& boxes = platform::default_message_box_host();
  platform::RecordingWebOpener& web = platform::default_web_opener();
  platform::MemoryClipboard& clipboard = platform::default_clipboard();
  testkit::DataBuilder d;

  // Settings before start() may add to or replace these.
  void start(bool with_log = true) {
    register_dictionary_window();
    register_main_window();
    d.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", maintainer_ ? "2000000" : "200000");
    d.setting("START_MAIN_WINDOW", hidden_ ? "0" : "1");
    web.opened.clear();
    if (!has_spell_checker_) d.setting("SPELL_CHECKER", "0");
    d.list("b_en_bg", kEntries, {.packed = true});
    if (with_log) d.raw("alt/search_log.txt", "//RECENT SEARCHES:\r\n\r\nkitten\r\n");
    d.write_settings();
    LifecycleOptions o = testkit::quiet_start(d.start_dir());
    start_wordbench(o);
    ASSERT_NE(hMain, 0u);
    ASSERT_NE(hAddReShort, nullptr);
  }
  void spell_checker_edition() {
    has_spell_checker_ = true;
    d.setting("SPELL_CHECKER", "1");
  }
  void start_hidden() { hidden_ = true; }
  void maintainer() {
    maintainer_ = true;
    d.setting("REGKEY", std::to_string(kMaintainerCode));
  }

  static std::string utf8(platform::RichPane* p) { return cp1251::utf16_to_utf8(p ? p->get_text() : u""); }
  static std::u16string w(std::string_view s) { return cp1251::utf8_to_utf16(s); }
  // Typing at the end of the field, as the user does.
  static void type(platform::RichPane* pane, std::string_view s) {
    pane->set_selection({-1, -1});
    pane->replace_selection(w(s), true);
  }
  std::string log_file() const {
    std::ifstream in(d.alt_dir() / "search_log.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  bool has_spell_checker_ = false;
  bool maintainer_ = false;
  bool hidden_ = false;
};

}  // namespace wb::testing_dictionary
