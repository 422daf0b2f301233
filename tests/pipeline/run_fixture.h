// A small world for the text-run tests: settings with a given
// MAX_WORDS_IN_FILE, character classes, counting sets, in-memory word
// lists (b_en_bg, wl_english2, b_bulgarian), the main window's panes and
// the dictionary window's entry field, scripted message boxes and memory
// status labels. Everything goes back to empty after each test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/settings.h"
#include "text/cp1251.h"
#include "pipeline/run/text_run.h"
#include "pipeline/tokens/token_tables.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "platform/status_label.h"
#include "base/live_settings.h"
#include "base/last_file.h"
#include "base/pane_handles.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "dictionary/dictionary_state.h"
#include "tests/kit/data_builder.h"
#include "tests/kit/utf8.h"

namespace wb::testkit {

// A derived fixture that overrides SetUp must call RunWorld::SetUp first, because the global pane
// handles get the addresses of this object's members there, and clean would wipe whatever the test
// had set before.
class RunWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    // State is wiped before the test as well as after it, so leftovers of a test outside this
    // fixture cannot leak in. The handles are set after this call, since clean nulls them.
    clean();
    use_settings({{"MAX_WORDS_IN_FILE", "2048"}});
    init_gmake4_limits();
    hBigReRight = &right_;
    hBigReLeft = &left_;
    hBigReBot = &bottom_;
    hAddReShort = &entry_;
    // Three distinct nonzero numbers stand for open windows. hMachine stays 0, so a test of
    // machine translation has to set it itself.
    hBig = 0x100;
    hMain = 0x200;
    hBigLabel = 0x300;
  }
  void TearDown() override { clean(); }

  void clean() {
    clear_run_phases();
    reset_token_tables();
    gmake_release_all();
    reset_list_store();
    reset_settings();
    init_ascii_LETTERS_arrays();
    platform::default_message_box_host().clear();
    platform::default_status_labels().clear();
    // The handles point into the fixture, which dies after its test. Left set, they would dangle
    // for the next one.
    hBigReRight = hBigReLeft = hBigReBot = hAddReShort = hAddReShortCopy = nullptr;
    hAddReSaved = hAddReShort3 = nullptr;
    hBig = hMain = hBigLabel = hMachine = 0;
    hAddSentence.checked = hBigColoring.checked = 0;
    gl_STRESS_MODE = gl_TEXT_COLORING = gl_REAL_TIME = gl_SPELL_CHECKER_LOG = 0;
    gl_MACHINE_TRANSLATION = gl_PRINT_ALL_LATIN = 0;
    fg_from_add = gl_isFromClipboard = gl_isFromFile = fg_from_dropped = fg_from_clipboard = 0;
    gl_from_audio_button = gl_cancel = 0;
    gl_droppedW.clear();
    gl_dropped.clear();
    gl_translate_text_running = 0;
  }

  void use_settings(std::initializer_list<std::pair<const char*, const char*>> keys) {
    for (auto [k, v] : keys) data_.setting(k, v);
    data_.write_settings();
    // The character classes depend on settings such as CHARSET_UTF8, so they are rebuilt after the
    // settings are read, not before.
    init_settings(data_.start_dir());
    init_ascii_LETTERS_arrays();
  }

  // In-memory lists (UTF-8 keys), sorted as the store keeps them.
  void set_b(int row, std::initializer_list<const char*> keys) {
    // Rows of b_glob and m_glob share the map slices_. The bases 1000 and 2000 keep their slots
    // apart as long as a row stays below 1000.
    b_glob[row].first = store(1000 + row, keys);
    b_glob[row].count = long(keys.size());
  }
  void set_m(int row, std::initializer_list<const char*> keys) {
    m_glob[row].first = store(2000 + row, keys);
    m_glob[row].count = long(keys.size());
  }
  void english_keys(std::initializer_list<const char*> keys) { set_b(list_tables::b_row::b_en_bg, keys); }
  void bulgarian_keys(std::initializer_list<const char*> keys) {
    set_b(list_tables::b_row::b_bulgarian, keys);
  }

  static std::vector<std::string> status_history(int control) {
    std::vector<std::string> out;
    for (const auto& s : platform::default_status_labels().history())
      if (s.control_id == control) out.push_back(cp1251::utf16_to_utf8(s.text));
    return out;
  }
  static std::vector<platform::MessageBoxCall>& boxes() { return platform::default_message_box_host().calls; }
  // Answers are queued, so a test adds one before the run that asks the question.
  static void answer(int a) { platform::default_message_box_host().answers.push_back(a); }

  static std::string pane_text(platform::RichPane& p) { return cp1251::utf16_to_utf8(p.get_text()); }

  platform::MemoryRichPane right_, left_, bottom_, entry_;
  DataBuilder data_;

 private:
  // Filling a slot again clears its vector, so pointers handed out earlier for that slot are no
  // longer valid. Other slots keep theirs, because a map does not move its values.
  WordPair* store(int slot, std::initializer_list<const char*> keys) {
    std::vector<WordPair>& pairs = slices_[slot];
    pairs.clear();
    for (const char* k : keys) pairs.push_back({texts_.emplace_back(cp(k)).c_str(), nullptr});
    std::sort(pairs.begin(), pairs.end(),
              [](const WordPair& a, const WordPair& b) { return cp1251::icmp(a.key, b.key) < 0; });
    return pairs.data();
  }
  std::map<int, std::vector<WordPair>> slices_;
  // A deque leaves its elements in place when it grows at the end. The c_str() pointers kept in
  // the WordPair keys rely on that; a vector would move short strings and break them.
  std::deque<std::string> texts_;
};

}  // namespace wb::testkit
