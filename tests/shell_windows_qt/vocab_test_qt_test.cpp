// The vocabulary test window on the Qt form (offscreen), on a copy of the
// real start folder when the build made it (else on a small folder with
// dictionary entries): ten words are asked and answered as a user types,
// some right, some wrong, some skipped; the tested-word lists and the range
// file are checked on disk, and again after a restart.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <set>

#include "base/base_state.h"
#include "base/handle_types.h"
#include "base/window_handles.h"
#include "corpus/corpus_state.h"
#include "dictionary/dictionary_state.h"
#include "dictionary/vocab/test_cycle.h"
#include "dictionary/vocab/tested_lists.h"
#include "foundation/foundation_state.h"
#include "foundation/list_store.h"
#include "pipeline/pipeline_state.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_window_host.h"
#include "shell/startup/lifecycle.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/main/main_window.h"
#include "shell/windows/vocab/vocab_test_window.h"
#include "tests/kit/data_builder.h"
#include "tests/kit/temp_dir.h"
#include "tests/platform_qt/qt_app.h"
#include "tests/shell/quiet_start.h"
#include "text/cp1251.h"
#include "tests/kit/real_folder.h"

namespace wb {
namespace {

namespace p = platform;
namespace fs = std::filesystem;

// The plain Bulgarian translations of a summary line: its pieces between
// commas and semicolons that hold only Cyrillic letters, blanks and hyphens.
std::vector<std::string> summary_translations(const std::string& summary) {
  std::vector<std::string> out;
  std::string piece;
  auto flush = [&] {
    while (!piece.empty() && piece.back() == ' ') piece.pop_back();
    const size_t a = piece.find_first_not_of(' ');
    const std::string t = a == std::string::npos ? "" : piece.substr(a);
    bool plain = !t.empty();
    for (unsigned char c : t) plain = plain && (c >= 0xC0 || c == ' ' || c == '-');
    if (plain) out.push_back(t);
    piece.clear();
  };
  for (char c : summary) {
    if (c == ',' || c == ';' || c == '\n') flush();
    else piece += c;
  }
  flush();
  return out;
}

std::string read(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

QTextEdit* edit(int id) { return static_cast<p::QtRichPane*>(p::window_host().item_pane(hTest, id))->widget(); }

void type_into(int id, const std::u16string& text) {
  QTextEdit* e = edit(id);
  e->setFocus();
  // Key by key as a keyboard sends them (QTest's key clicks take ASCII only).
  for (char16_t c : text) {
    const QString t{QChar(c)};
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, t);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, t);
    QApplication::sendEvent(e, &press);
    QApplication::sendEvent(e, &release);
  }
  QCoreApplication::processEvents();
}

void press_enter(int id) {
  QTest::keyClick(edit(id), Qt::Key_Return);
  QCoreApplication::processEvents();
}

class VocabTestQt : public ::testing::Test {
 protected:
  void SetUp() override {
    wb::testing::qt_app();
    p::install_qt_services();
    p::set_message_box_host(&boxes);
    p::set_clock(&clock);
    // The real folder serves when its English words carry ranks (a build
    // without the frequency packages makes it without them).
    if (const fs::path real = testkit::real_start_folder(); testkit::real_folder_has_english_ranks()) {
      start = out.path() / "start";
      testkit::copy_start_folder(real, start);
    } else {
      d.setting("SPELL_CHECKER", "1").setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "200000").write_settings();
      testkit::ListRows english, entries;
      const char* words[][2] = {{"apple", "n ябълка"},  {"bread", "n хляб"},   {"cheese", "n сирене"},
                                {"dog", "n куче"},      {"egg", "n яйце"},     {"fish", "n риба"},
                                {"goat", "n коза"},     {"house", "n къща"},   {"ice", "n лед"},
                                {"jam", "n сладко"},    {"key", "n ключ"},     {"lamp", "n лампа"}};
      int rank = 0;
      for (auto& [w, e] : words) {
        english.push_back({w, std::to_string(++rank)});
        entries.push_back({w, e});
      }
      d.list("wl_english", english, {.packed = true});
      d.list("b_en_bg", entries, {.packed = true});
      start = d.start_dir();
    }
    std::cout << "on " << start << "\n";
  }
  void TearDown() override {
    shut();
    p::set_clock(nullptr);
    p::set_message_box_host(nullptr);
  }

  void start_program() {
    host = std::make_unique<p::QtWindowHost>();
    p::set_window_host(host.get());
    register_main_window();
    LifecycleOptions o = testkit::quiet_start(start);
    start_wordbench(o);
    ASSERT_NE(hBig, 0u);
    host->show_window(hBig, p::SW_SHOW);
    // A repeatable draw: the random source steps through the list.
    set_test_draw_source([n = uint64_t(0)]() mutable { return (n += 7919); });
  }
  // The end of a run, as far as the next start needs: windows gone, every
  // library's state back to its start.
  void shut() {
    if (!host) return;
    for (Window* w : {&hTest, &hInfo, &hMachine, &hBig, &hLive, &hMain})
      if (*w != 0) host->destroy_window(*w);
    hTest = hInfo = hMachine = hBig = hLive = hMain = 0;
    p::set_window_host(nullptr);
    host.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    reset_test_window_state();
    reset_test_cycle_state();
    reset_main_window_state();
    reset_lifecycle_state();
    reset_pipeline_state();
    reset_corpus_state();
    reset_dictionary_state();
    reset_foundation_state();
    reset_base_state();
  }
  void open_test_window() {
    QAction* item = host->dialog(hBig)->action(kItemVocabularyTest);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    QCoreApplication::processEvents();
    ASSERT_NE(hTest, 0u);
    ASSERT_TRUE(host->is_visible(hTest));
    EXPECT_TRUE(item->isChecked());
  }
  void click(int id) {
    auto* b = qobject_cast<QAbstractButton*>(host->control(hTest, id));
    ASSERT_NE(b, nullptr) << id;
    QTest::mouseClick(b, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  std::string label(int id) { return cp1251::utf16_to_utf8(host->item_text(hTest, id)); }
  fs::path list_file(const char* name) { return start / "alt" / (std::string(name) + ".txt"); }

  p::RecordingMessageBoxHost boxes;
  p::FakeClock clock;
  testkit::DataBuilder d;
  testkit::TempDir out;
  fs::path start;
  std::unique_ptr<p::QtWindowHost> host;
};

TEST_F(VocabTestQt, TenAnswersAreCountedKeptOnDiskAndComeBackAfterARestart) {
  start_program();
  open_test_window();
  EXPECT_EQ(host->item_text(hTest, p::kWindowTitle), WBtitleT);
  EXPECT_EQ(label(kTestLabelCt), "0 e:0 h:0");
  // No range file yet: the fields are empty; the user types a range.
  EXPECT_TRUE(host->item_text(hTest, kTestFromField).empty());
  QTest::keyClicks(host->control(hTest, kTestFromField), "1");
  QTest::keyClicks(host->control(hTest, kTestToField), "3000");
  click(kTestNew);
  ASSERT_FALSE(gl_test_word.empty()) << (boxes.calls.empty() ? "" : cp1251::utf16_to_utf8(boxes.calls.back().text));
  EXPECT_GE(gl_test_ct, 10);

  std::set<std::string> right, wrong;
  for (int i = 0; i < 10; ++i) {
    const std::string word = cp1251::from_utf16(gl_test_word);
    SCOPED_TRACE(cp1251::to_utf8(word));
    EXPECT_FALSE(right.count(word) || wrong.count(word)) << "asked twice";
    const std::string summary = translation_summary(word.c_str());
    std::cout << cp1251::to_utf8(word) << " (" << cp1251::to_utf8(summary) << ")\n";
    std::vector<std::string> translations = dictionary_translations(word.c_str());
    if (translations.empty()) translations = summary_translations(summary);  // a word the sets hold
    ASSERT_FALSE(translations.empty());
    if (i % 3 == 0) {
      type_into(kTestReMid, cp1251::to_utf16(translations[0]));
      press_enter(kTestReMid);
      EXPECT_EQ(label(kTestLabel), "Правилно!");
      right.insert(word);
    } else if (i % 3 == 1) {
      type_into(kTestReMid, u"щщщщщ");
      press_enter(kTestReMid);
      EXPECT_EQ(label(kTestLabel), "Грешно!");
      EXPECT_EQ(cp1251::from_utf16(gl_test_word), word) << "a first wrong answer stays on the word";
      edit(kTestReMid)->clear();
      type_into(kTestReMid, u"ъъъ");
      press_enter(kTestReMid);
      wrong.insert(word);
    } else {
      press_enter(kTestReMid);  // nothing typed: skipped
      wrong.insert(word);
    }
    ASSERT_NE(cp1251::from_utf16(gl_test_word), word);
  }
  EXPECT_EQ(gl_right_answers, 4);
  EXPECT_EQ(gl_wrong_answers, 6);
  EXPECT_EQ(label(kTestLabelCt), "10 e:4 h:6");
  EXPECT_EQ(label(kTestLabelCtAll), "all-e:4 all-h:6");
  EXPECT_EQ(cp1251::utf16_to_utf8(p::get_text(host->item_pane(hTest, kTestResult))),
            std::to_string(gl_test_ct - 10) + " 4/10");
  const std::u16string log = p::get_text(host->item_pane(hTest, kTestReTop));
  EXPECT_NE(log.find(u"  ERR "), std::u16string::npos);
  EXPECT_NE(log.find(u"  SKIP "), std::u16string::npos);

  // The lists on disk, sorted, one "word count" line each.
  auto expected = [](const std::set<std::string>& words) {
    std::vector<std::string> v(words.begin(), words.end());
    std::sort(v.begin(), v.end(), [](const std::string& a, const std::string& b) { return cp1251::icmp(a, b) < 0; });
    std::string text;
    for (const std::string& w : v) text += w + " 1\r\n";
    return text;
  };
  std::set<std::string> all = right;
  all.insert(wrong.begin(), wrong.end());
  EXPECT_EQ(read(list_file("b_english_tested_easy")), expected(right));
  EXPECT_EQ(read(list_file("b_english_tested_session_easy")), expected(right));
  EXPECT_EQ(read(list_file("b_english_tested_hard")), expected(wrong));
  EXPECT_EQ(read(list_file("b_english_tested_session_hard")), expected(wrong));
  EXPECT_EQ(read(list_file("b_english_tested_session")), expected(all));

  // The menu item closes the window and keeps the range.
  QAction* item = host->dialog(hBig)->action(kItemVocabularyTest);
  item->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(hTest, 0u);
  EXPECT_FALSE(item->isChecked());
  EXPECT_EQ(read(start / "alt" / "test_range.txt"), "1\n3000");

  // A restart: the lists and the range come back.
  shut();
  start_program();
  EXPECT_EQ(tested_list_text(tested::session), expected(all));
  open_test_window();
  EXPECT_EQ(cp1251::utf16_to_utf8(host->item_text(hTest, kTestFromField)), "1");
  EXPECT_EQ(cp1251::utf16_to_utf8(host->item_text(hTest, kTestToField)), "3000");
  EXPECT_EQ(label(kTestLabelCt), "10 e:4 h:6");
  EXPECT_EQ(label(kTestLabelCtAll), "all-e:4 all-h:6");
  // Words of the session are not asked again.
  click(kTestNew);
  for (int i = 0; i < 5 && !gl_test_word.empty(); ++i) {
    EXPECT_FALSE(all.count(cp1251::from_utf16(gl_test_word))) << cp1251::utf16_to_utf8(gl_test_word);
    click(kTestNext);
  }
  // "empty" (upper) empties the session lists, files too.
  click(kTestEmpty);
  EXPECT_EQ(read(list_file("b_english_tested_session")), "");
  EXPECT_EQ(read(list_file("b_english_tested_easy")), expected(right));
  for (const auto& b : boxes.calls) std::cout << "box: " << cp1251::utf16_to_utf8(b.text) << "\n";
}

}  // namespace
}  // namespace wb
