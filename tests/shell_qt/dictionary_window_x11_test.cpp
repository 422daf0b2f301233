// The dictionary window on a real X display (run under Xvfb): the looked-up
// word is drawn in its marking colour in the dictionary pane, and a word
// another program copies (xclip) is looked up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>

#include <memory>
#include <vector>

#include "base/base_state.h"
#include "base/live_settings.h"
#include "base/handle_types.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "dictionary/dictionary_state.h"
#include "foundation/pane_output.h"
#include "foundation/foundation_state.h"
#include "morphology/morphology_state.h"
#include "pipeline/pipeline_state.h"
#include "platform/message_box.h"
#include "platform/platform_state.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_window_host.h"
#include "platform/rich_pane.h"
#include "shell/qt/wordbench_app.h"
#include "shell/startup/lifecycle.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/dictionary/dictionary_window.h"
#include "shell/windows/main/main_window.h"
#include "stress/stress_state.h"
#include "tests/kit/data_builder.h"
#include "tests/kit/state_reset.h"
#include "tests/platform_qt/qt_app.h"
#include "tests/shell/quiet_start.h"
#include "tests/shell_qt/program_state_reset.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;

// The program in the dictionary edition on the Qt windows of the display.
class DictionaryOnX : public ::testing::Test {
 protected:
  p::RecordingMessageBoxHost boxes;  // no modal box may wait for a user here
  std::unique_ptr<p::QtWindowHost> host;
  testkit::DataBuilder d;

  void SetUp() override {
    wb::testing::qt_app();
    p::install_qt_services();
    p::set_message_box_host(&boxes);
    host = std::make_unique<p::QtWindowHost>();
    p::set_window_host(host.get());
    d.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "200000").setting("SPELL_CHECKER", "0").setting("START_MAIN_WINDOW", "1");
    d.list("b_en_bg",
           {{"cart", "[ka:t] n каруца"}, {"cat", "[kєt] # n котка # v драскам"}, {"catalog", "n каталог"},
            {"dog", "[dog] n куче"}, {"vase", "n ваза"}},
           {.packed = true});
    d.write_settings();
    register_dictionary_window();
    LifecycleOptions o = testkit::quiet_start(d.start_dir());
    start_wordbench(o);
    ASSERT_NE(hMain, 0u);
  }
  void TearDown() override {
    // Not end_program: its quit, with no loop running, would make every later
    // modal loop of the process return at once.
    for (Window* w : {&hBig, &hLive, &hMain})
      if (*w != 0) host->destroy_window(*w);
    hBig = hLive = hMain = 0;
    p::set_window_host(nullptr);
    p::set_message_box_host(nullptr);
  }
  QTextEdit* edit(p::RichPane* pane) { return static_cast<p::QtRichPane*>(pane)->widget(); }
};

// Pixels near the colour in the rectangle.
int count_near(const QImage& img, QRect r, QColor c) {
  int n = 0;
  for (int y = std::max(0, r.top()); y <= std::min(img.height() - 1, r.bottom()); ++y)
    for (int x = std::max(0, r.left()); x <= std::min(img.width() - 1, r.right()); ++x) {
      const QColor px = img.pixelColor(x, y);
      if (std::abs(px.red() - c.red()) < 40 && std::abs(px.green() - c.green()) < 40 &&
          std::abs(px.blue() - c.blue()) < 40)
        ++n;
    }
  return n;
}

TEST_F(DictionaryOnX, TheLookedUpWordIsDrawnInItsColour) {
  QWidget* window = host->dialog(hMain);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  QWidget* field = edit(hAddReShort);
  field->activateWindow();
  field->setFocus();
  QTest::keyClicks(field, "cat");
  ASSERT_TRUE(QTest::qWaitFor([] { return p::get_text(hAddReDictionary).find(u"\rcat ") != std::u16string::npos; },
                              10000));

  QTextEdit* list = edit(hAddReDictionary);
  const std::u16string text = p::get_text(hAddReDictionary);
  const size_t at = text.find(u"\rcat ");
  ASSERT_NE(at, std::u16string::npos) << cp1251::utf16_to_utf8(text);
  auto rect_of = [&](long from, long to) {
    QTextCursor c(list->document());
    c.setPosition(int(from));
    const QRect a = list->cursorRect(c);
    c.setPosition(int(to));
    const QRect b = list->cursorRect(c);
    return QRect(list->viewport()->mapTo(window, a.topLeft()),
                 list->viewport()->mapTo(window, QPoint(b.left(), b.bottom())));
  };
  const QImage shot = window->grab().toImage();
  const char* out = std::getenv("WB_SCREENSHOT_PNG");
  if (out) shot.save(out);
  const QColor key(0xFF, 0x00, 0x29);  // 0x2900FF as RGB
  EXPECT_GT(count_near(shot, rect_of(long(at + 1), long(at + 4)), key), 10) << "the key is red";
  const size_t cart = text.find(u"cart");
  EXPECT_EQ(count_near(shot, rect_of(long(cart), long(cart + 4)), key), 0) << "its neighbours are not";
  EXPECT_NE(p::get_text(hAddReSaved).find(u"котка"), std::u16string::npos);
}

// Another program (xclip) copies the text: it stays the clipboard's owner
// while the object lives.
class XclipCopy {
 public:
  explicit XclipCopy(const QString& xclip, const char* text) {
    copier_.start(xclip, {"-selection", "clipboard", "-i"});
    started_ = copier_.waitForStarted(5000);
    copier_.write(text);
    copier_.closeWriteChannel();
  }
  ~XclipCopy() {
    if (copier_.state() != QProcess::NotRunning) {
      copier_.kill();
      copier_.waitForFinished(5000);
    }
  }
  bool started() const { return started_; }

 private:
  QProcess copier_;
  bool started_ = false;
};

// The look-up field once it holds the text, or after 10 s.
std::u16string field_when(std::u16string_view text) {
  QElapsedTimer waited;
  waited.start();
  while (p::get_text(hAddReShort) != text && waited.elapsed() < 10000) QTest::qWait(50);
  return p::get_text(hAddReShort);
}

TEST_F(DictionaryOnX, AWordCopiedByAnotherProgramIsLookedUp) {
  const QString xclip = QStandardPaths::findExecutable("xclip");
  if (xclip.isEmpty()) GTEST_SKIP() << "xclip is not installed: the copy of another program cannot be made";
  watch_clipboard();
  gl_SPELLING_MODE = 0;  // the dictionary window was active last
  XclipCopy copy(xclip, "dog");
  ASSERT_TRUE(copy.started());
  EXPECT_EQ(field_when(u"dog"), u"dog");
  EXPECT_NE(p::get_text(hAddReSaved).find(u"куче"), std::u16string::npos)
      << cp1251::utf16_to_utf8(p::get_text(hAddReSaved));
}

// The program's own copies (a copy command, the pane's Ctrl+C) raise their
// change notices on the display too, some of them late: none is looked up,
// and the next copy of another program is.
TEST_F(DictionaryOnX, TheProgramsOwnCopiesAreNotLookedUp) {
  const QString xclip = QStandardPaths::findExecutable("xclip");
  if (xclip.isEmpty()) GTEST_SKIP() << "xclip is not installed: the copy of another program cannot be made";
  watch_clipboard();
  gl_SPELLING_MODE = 0;
  gl_TRANSLATE_CLIPBOARD = 1;
  p::set_text_ex(hAddReShort, u"vase", p::ST_DEFAULT);
  // Every text the look-up field takes. The change notices come in the
  // order of the copies: once another program's copy is looked up, every
  // notice of the program's own copies before it has been served.
  std::vector<QString> taken;
  QTextEdit* field = edit(hAddReShort);
  const QMetaObject::Connection watch =
      QObject::connect(field, &QTextEdit::textChanged, [&] { taken.push_back(field->toPlainText()); });
  CopyToClipboard(u"cat");
  EXPECT_TRUE(QTest::qWaitFor([] { return QGuiApplication::clipboard()->text() == QString("cat"); }, 10000));
  QTextEdit* list = edit(hAddReDictionary);
  list->setFocus();
  QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(QTest::qWaitFor(
      [] {
        const QString now = QGuiApplication::clipboard()->text();
        return !now.isEmpty() && now != QString("cat");
      },
      10000));

  XclipCopy copy(xclip, "dog");
  ASSERT_TRUE(copy.started());
  EXPECT_EQ(field_when(u"dog"), u"dog");
  QObject::disconnect(watch);
  for (const QString& t : taken) EXPECT_TRUE(t == "dog" || t.isEmpty()) << "looked up: " << t.toStdString();
}

}  // namespace
}  // namespace wb
