// Every key of the accelerator table on the Qt form (offscreen), pressed
// where the user presses it, in each edition: the first key, which meets
// the spell checker's dictionary window not made yet (it is made after the
// main window's first paint), and a key after it; the main window alone
// takes the keys when the program has no dictionary window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QTextEdit>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "foundation/run_count.h"
#include "foundation/settings.h"
#include "platform/file_chooser.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/rich_pane.h"
#include "platform/web_opener.h"
#include "shell/startup/lifecycle.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/dictionary/dictionary_window.h"
#include "shell/windows/main/main_window.h"
#include "tests/kit/data_builder.h"
#include "tests/shell/quiet_start.h"
#include "tests/shell_windows_qt/close_qt_program.h"
#include "text/cp1251.h"

namespace wb {
namespace accelerator_keys_qt {

namespace p = platform;
namespace fs = std::filesystem;

QTextEdit* widget_of(Pane pane) { return static_cast<p::QtRichPane*>(pane)->widget(); }

struct Edition {
  const char* name;
  std::vector<std::pair<const char*, const char*>> settings;
  bool maintainer = false;
  bool dictionary_window = true;  // the program has one (made at start or later)
};

// What a key did, read after it.
struct Seen {
  int runs = 0;
  bool find_window = false;
  std::string saved;  // the text file Ctrl+S writes
  size_t open_asked = 0;
  int cancel = 0;
  std::u16string field;  // the dictionary window's look-up field
  size_t web = 0;
};

enum class Where { text_pane, result_list, dictionary_field };

struct Key {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers mods;
  Where where;
  std::function<bool(const Seen& before, const Seen& after)> did;
};

bool ran_again(const Seen& b, const Seen& a) { return a.runs == b.runs + 1; }
bool found(const Seen& b, const Seen& a) { return !b.find_window && a.find_window; }
bool saved(const Seen&, const Seen& a) { return a.saved == "Котка спи."_cp; }
bool open_asked(const Seen& b, const Seen& a) { return a.open_asked == b.open_asked + 1; }
bool cancelled(const Seen& b, const Seen& a) { return b.cancel == 0 && a.cancel == 1; }
std::function<bool(const Seen&, const Seen&)> inserted(std::u16string what) {
  return [what](const Seen& b, const Seen& a) { return a.field == b.field + what; };
}
bool looked_up_on_the_web(const Seen& b, const Seen& a) { return a.web == b.web + 1; }

// The keys both tables hold, in the spell checker's main window.
std::vector<Key> ordinary_keys() {
  return {{"F5", Qt::Key_F5, Qt::NoModifier, Where::text_pane, ran_again},
          {"Ctrl+F", Qt::Key_F, Qt::ControlModifier, Where::text_pane, found},
          {"Ctrl+R", Qt::Key_R, Qt::ControlModifier, Where::text_pane, found},
          {"Ctrl+S", Qt::Key_S, Qt::ControlModifier, Where::text_pane, saved},
          {"Ctrl+S in the list", Qt::Key_S, Qt::ControlModifier, Where::result_list, saved},
          {"Ctrl+O", Qt::Key_O, Qt::ControlModifier, Where::text_pane, open_asked},
          {"Ctrl+O in the list", Qt::Key_O, Qt::ControlModifier, Where::result_list, open_asked},
          {"Esc in the list", Qt::Key_Escape, Qt::NoModifier, Where::result_list, cancelled}};
}

// The maintainer's keys, in the dictionary window's look-up field.
std::vector<Key> maintainer_keys() {
  std::vector<Key> keys = ordinary_keys();
  const std::pair<Qt::Key, const char16_t*> letters[] = {
      {Qt::Key_F1, u"ә"}, {Qt::Key_F2, u"ɔ"}, {Qt::Key_F3, u"æ"}, {Qt::Key_F4, u"ʃ"}, {Qt::Key_F6, u"ŋ"},
      {Qt::Key_F7, u"ʒ"}, {Qt::Key_F8, u"θ"}, {Qt::Key_F9, u"ɛ"}, {Qt::Key_F10, u"ð"}};
  static const char* names[] = {"F1", "F2", "F3", "F4", "F6", "F7", "F8", "F9", "F10"};
  int i = 0;
  for (const auto& [key, letter] : letters)
    keys.push_back({names[i++], key, Qt::NoModifier, Where::dictionary_field, inserted(letter)});
  keys.push_back({"Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier, Where::dictionary_field, looked_up_on_the_web});
  return keys;
}

// An edition and the key the user presses first in it.
struct FirstKey {
  Edition edition;
  size_t first = 0;
  std::string name;
};

void PrintTo(const FirstKey& k, std::ostream* os) { *os << k.name; }

std::vector<Key> keys_of(const Edition& e) { return e.maintainer ? maintainer_keys() : ordinary_keys(); }

std::vector<FirstKey> first_keys() {
  const Edition editions[] = {{"SpellChecker", {{"SPELL_CHECKER", "1"}}},
                              {"EnglishInterface", {{"SPELL_CHECKER", "1"}, {"ENGLISH_VERSION", "1"}}},
                              {"WithoutDictionaryWindow", {{"SPELL_CHECKER", "1"}}, false, false},
                              {"Maintainer", {{"SPELL_CHECKER", "1"}}, true}};
  std::vector<FirstKey> out;
  for (const Edition& e : editions) {
    const std::vector<Key> keys = keys_of(e);
    for (size_t i = 0; i < keys.size(); ++i) {
      if (keys[i].where == Where::dictionary_field) continue;  // no field before the deferred work
      std::string name = std::string(e.name) + "_" + keys[i].name;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      out.push_back({e, i, name});
    }
  }
  return out;
}

class AcceleratorKeys : public ::testing::TestWithParam<FirstKey> {
 protected:
  wb::testing::QtProgram program;
  testkit::DataBuilder d;
  p::ScriptedFileChooser chooser;
  p::RecordingWebOpener web;

  void SetUp() override {
    p::set_file_chooser(&chooser);
    p::set_web_opener(&web);
  }
  void TearDown() override {
    if (hRepl != 0) program.host->destroy_window(hRepl);
    hRepl = 0;
    p::set_file_chooser(nullptr);
    p::set_web_opener(nullptr);
    gl_cancel = 0;
  }

  // The program as the windowed start brings it up: the main window shown,
  // the work after its first paint still waiting.
  void start(const Edition& e) {
    d.list("b_bulgarian", {{"котка", "100"}, {"спи", "100"}}, {.packed = true});
    d.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "200000");
    for (const auto& [key, value] : e.settings) d.setting(key, value);
    if (e.maintainer) d.setting("REGKEY", std::to_string(kMaintainerCode));
    d.write_settings();
    d.raw("alt/set.txt", std::to_string(encode_run_count(5)));  // no first-run message, which clears the text
    fs::create_directories(d.alt_dir());
    register_main_window();
    if (e.dictionary_window) register_dictionary_window();
    LifecycleOptions o = testkit::quiet_start(d.start_dir());
    o.finish_after_paint = true;
    start_wordbench(o);
    ASSERT_NE(hBig, 0u);
    ASSERT_NE(hBigReRight, nullptr);
    hBigReRight->set_text(u"Котка спи.");
    program.boxes.clear();
  }

  Seen seen() const {
    Seen s;
    s.runs = gl_main_runs;
    s.find_window = hRepl != 0 && program.host->is_window(hRepl);
    std::ifstream in(d.start_dir() / "FIXED.txt", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    s.saved = bytes.str();
    s.open_asked = chooser.requests.size();
    s.cancel = gl_cancel;
    if (hAddReShort) s.field = p::get_text(hAddReShort);
    s.web = web.opened.size();
    return s;
  }

  // Puts back what a key changed, so that the next key is seen alone.
  void undo_effects() {
    if (hRepl != 0) program.host->send(hRepl, p::WM_CLOSE);
    fs::remove(d.start_dir() / "FIXED.txt");
    gl_cancel = 0;
  }

  static QWidget* place(Where where) {
    switch (where) {
      case Where::text_pane: return widget_of(hBigReRight);
      case Where::result_list: return widget_of(hBigReLeft);
      case Where::dictionary_field: return hAddReShort ? widget_of(hAddReShort) : nullptr;
    }
    return nullptr;
  }

  void press(const Key& k) {
    QWidget* at = place(k.where);
    ASSERT_NE(at, nullptr);
    at->activateWindow();
    at->setFocus();
    // The field is made the current pane the way the user makes it: a click.
    if (k.where == Where::dictionary_field) QTest::mouseClick(widget_of(hAddReShort)->viewport(), Qt::LeftButton);
    QCoreApplication::processEvents();
    const Seen before = seen();
    QTest::keyClick(at, k.key, k.mods);
    QCoreApplication::processEvents();
    const Seen after = seen();
    EXPECT_TRUE(k.did(before, after)) << k.name;
    undo_effects();
  }
};

TEST_P(AcceleratorKeys, EveryKeyWorksFromTheFirstOne) {
  const FirstKey& c = GetParam();
  const std::vector<Key> keys = keys_of(c.edition);
  start(c.edition);
  // The spell checker's dictionary window waits for the first input.
  EXPECT_EQ(hMain != 0, c.edition.maintainer);
  press(keys[c.first]);
  EXPECT_EQ(hMain != 0, c.edition.dictionary_window);
  for (const Key& k : keys) {
    SCOPED_TRACE(std::string("then ") + k.name);
    press(k);
  }
}

INSTANTIATE_TEST_SUITE_P(Editions, AcceleratorKeys, ::testing::ValuesIn(first_keys()),
                         [](const ::testing::TestParamInfo<FirstKey>& i) { return i.param.name; });

// The dictionary edition: no main window at start, so F5 is the IPA letter
// ʌ and Ctrl+S and Ctrl+O wait for the main window; once it is opened they
// work on its text pane.
TEST(AcceleratorKeysDictionaryEdition, SaveAndOpenWaitForTheMainWindow) {
  wb::testing::QtProgram program;
  testkit::DataBuilder d;
  p::ScriptedFileChooser chooser;
  p::set_file_chooser(&chooser);
  d.list("b_en_bg", {{"cat", "n котка"}}, {.packed = true});
  d.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "200000").setting("SPELL_CHECKER", "0").setting("START_MAIN_WINDOW", "1");
  d.write_settings();
  register_main_window();
  register_dictionary_window();
  LifecycleOptions o = testkit::quiet_start(d.start_dir());
  o.finish_after_paint = true;
  start_wordbench(o);
  ASSERT_NE(hMain, 0u);
  ASSERT_EQ(hBig, 0u);
  QWidget* field = widget_of(hAddReShort);
  field->setFocus();
  QTest::keyClick(field, Qt::Key_F5);
  EXPECT_EQ(p::get_text(hAddReShort), u"ʌ");
  QTest::keyClick(field, Qt::Key_O, Qt::ControlModifier);
  QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(chooser.requests.empty());
  EXPECT_FALSE(fs::exists(d.start_dir() / "FIXED.txt"));

  program.host->send(hMain, p::WM_COMMAND, kItemCopyToMain, 0);
  ASSERT_NE(hBig, 0u);
  hBigReRight->set_text(u"Котка спи.");
  field->setFocus();
  QTest::keyClick(field, Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(chooser.requests.size(), 1u);
  QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(fs::exists(d.start_dir() / "FIXED.txt"));
  p::set_file_chooser(nullptr);
}

}  // namespace accelerator_keys_qt
}  // namespace wb
