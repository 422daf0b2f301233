// Text coming into the main window on the Qt form (offscreen). Text with a
// NUL, by Ctrl+V, a drop from another program, the clipboard capture or the
// "Paste" button, goes in with a blank in its place, the analysis runs on
// it, and the keys typed after it raise no box. The button's replacement is
// one undo step. A file dropped over text no file holds asks first.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QDropEvent>
#include <QMessageBox>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QUrl>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/file_chooser.h"
#include "platform/qt/qt_services.h"
#include "platform/rich_pane.h"
#include "shell/startup/clipboard_capture.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/main_window.h"
#include "tests/kit/data_builder.h"
#include "tests/platform_qt/modal_answer.h"
#include "tests/shell/main_window_fixture.h"
#include "tests/shell_windows_qt/close_qt_program.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;

const QString kQtWithNul = QString::fromUtf8("Нула\0между думите.", 33);
const std::u16string kQtAsBlank = u"Нула между думите.";

QTextEdit* entry_widget(Pane pane) { return static_cast<p::QtRichPane*>(pane)->widget(); }

void drop_text_on(QTextEdit* edit, const QString& text) {
  QTextCursor c(edit->document());
  c.movePosition(QTextCursor::End);
  const QPoint point = edit->cursorRect(c).center();
  QMimeData data;
  data.setText(text);
  QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(edit->viewport(), &enter);
  QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(edit->viewport(), &move);
  QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(edit->viewport(), &drop);
}

// A file from the desktop dropped on the pane.
void entry_drop_file(QTextEdit* edit, const std::filesystem::path& file) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
  const QPoint point(5, 5);
  QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(edit->viewport(), &enter);
  QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(edit->viewport(), &move);
  QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(edit->viewport(), &drop);
  QCoreApplication::processEvents();
}

std::string entry_file_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string entry_boxes_seen(const p::RecordingMessageBoxHost& boxes) {
  std::string all;
  for (const auto& c : boxes.calls) all += cp1251::utf16_to_utf8(c.text) + "\n";
  return all;
}

class TextEntryQt : public ::testing::Test {
 protected:
  wb::testing::QtProgram program;
  testkit::DataBuilder d;
  void SetUp() override {
    testing_main::start_program(d);
    ASSERT_NE(hBig, 0u);
    clear_run_phases();
    program.host->show_window(hBig, p::SW_SHOW);
    program.boxes.clear();
  }
  void TearDown() override {
    clear_run_phases();
    QGuiApplication::clipboard()->clear();
    wb::testing::close_qt_program(program.host);
    reset_main_window_state();
  }
  void press(int id) { program.host->send(hBig, p::WM_COMMAND, std::uintptr_t(id), 0); }
};

TEST_F(TextEntryQt, ANulComingIntoTheTextPaneIsABlankWhicheverWayItComes) {
  QTextEdit* text = entry_widget(hBigReRight);
  struct Way {
    const char* name;
    std::function<void()> put;
  };
  const std::vector<Way> ways = {
      {"Ctrl+V",
       [&] {
         QGuiApplication::clipboard()->setText(kQtWithNul);
         text->setFocus();
         QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
       }},
      {"text dropped from another program", [&] { drop_text_on(text, kQtWithNul); }},
      {"the clipboard capture",
       [&] {
         gl_SPELLING_MODE = 1;
         gl_TRANSLATE_CLIPBOARD = 1;
         gl_AUTO_CLIPBOARD_DISABLE = 0;
         QGuiApplication::clipboard()->setText(kQtWithNul);
         on_clipboard_change();
       }},
      {"the Paste button",
       [&] {
         QGuiApplication::clipboard()->setText(kQtWithNul);
         press(kBigPaste);
       }},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    hBigReRight->set_text(u"");
    QCoreApplication::processEvents();
    program.boxes.clear();
    const int runs = gl_main_runs;
    w.put();
    QCoreApplication::processEvents();
    EXPECT_EQ(p::get_text(hBigReRight), kQtAsBlank);
    EXPECT_GT(gl_main_runs, runs);
    text->setFocus();
    QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(text, "ab");
    QCoreApplication::processEvents();
    EXPECT_EQ(p::get_text(hBigReRight), kQtAsBlank + u"ab");
    EXPECT_TRUE(program.boxes.calls.empty()) << entry_boxes_seen(program.boxes);
  }
}

TEST_F(TextEntryQt, ThePasteButtonsReplacementIsOneUndoStep) {
  QTextEdit* text = entry_widget(hBigReRight);
  text->setFocus();
  QTest::keyClicks(text, "my own text");
  QGuiApplication::clipboard()->setText("pasted");
  press(kBigPaste);
  QCoreApplication::processEvents();
  ASSERT_EQ(p::get_text(hBigReRight), u"pasted");
  text->setFocus();
  QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
  QCoreApplication::processEvents();
  EXPECT_EQ(p::get_text(hBigReRight), u"my own text");
  QTest::keyClick(text, Qt::Key_Y, Qt::ControlModifier);
  QCoreApplication::processEvents();
  EXPECT_EQ(p::get_text(hBigReRight), u"pasted");
}

// The box a user sees when a file is dropped on typed text: its buttons
// say what they do; "Отказ" keeps the text, "Не записвай" loads the file.
TEST_F(TextEntryQt, AFileDroppedOverTypedTextAsksInTheInterfacesLanguage) {
  p::QtMessageBoxHost shown_boxes;
  p::set_message_box_host(&shown_boxes);
  const std::filesystem::path file = d.start_dir() / "dropped.txt";
  std::ofstream(file, std::ios::binary) << "A dropped file.";
  QTextEdit* text = entry_widget(hBigReRight);
  text->setFocus();
  QTest::keyClicks(text, "typed");
  auto drop_file = [&] {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
    const QPoint point(5, 5);
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(text->viewport(), &enter);
    QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(text->viewport(), &move);
    QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(text->viewport(), &drop);
    QCoreApplication::processEvents();
  };
  for (const char* button : {"Отказ", "Не записвай"}) {
    SCOPED_TRACE(button);
    QStringList captions;
    wb::testing::when_modal<QMessageBox>([&captions, button](QMessageBox* box) {
      captions.clear();
      for (QAbstractButton* b : box->buttons()) captions << b->text();
      for (QAbstractButton* b : box->buttons())
        if (b->text() == QString::fromUtf8(button)) b->click();
    });
    drop_file();
    captions.sort();
    EXPECT_EQ(captions.join("|"), QString::fromUtf8("Запиши|Не записвай|Отказ"));
    EXPECT_EQ(p::get_text(hBigReRight), std::string(button) == "Отказ" ? u"typed" : u"A dropped file.");
  }
  p::set_message_box_host(&program.boxes);
}

// The way: a file opened, edited, the same file dropped again and
// "Запиши" clicked in the box. The edit goes into the file, and the pane
// then shows the file as that save left it, held by it: a letter typed and
// deleted again asks nothing before the next file.
TEST_F(TextEntryQt, SavingInTheQuestionShowsTheFileAsSaved) {
  // The question on the screen; the save's "Done!" noted.
  struct QuestionShown : p::MessageBoxHost {
    p::QtMessageBoxHost qt;
    std::vector<p::MessageBoxCall> others;
    int show(const p::MessageBoxCall& c) override {
      if ((c.flags & 0xF) == p::MB_YESNOCANCEL) return qt.show(c);
      others.push_back(c);
      return p::IDOK;
    }
  } shown_boxes;
  p::set_message_box_host(&shown_boxes);
  const std::filesystem::path file = d.start_dir() / "one.txt";
  std::ofstream(file, std::ios::binary) << "One.";
  QTextEdit* text = entry_widget(hBigReRight);
  entry_drop_file(text, file);
  ASSERT_EQ(p::get_text(hBigReRight), u"One.");
  text->setFocus();
  QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(text, " Edited.");
  QCoreApplication::processEvents();
  // The save dialog takes the file it offers (and no other comes up).
  struct Scripted {
    p::FileChooser& qt_files = p::file_chooser();
    p::ScriptedFileChooser& files = p::default_file_chooser();
    Scripted() {
      files.clear();
      p::set_file_chooser(&files);
    }
    ~Scripted() {
      files.clear();
      p::set_file_chooser(&qt_files);
    }
  } scripted;
  scripted.files.answers.push_back(cp1251::utf8_to_utf16(file.string()));
  wb::testing::when_modal<QMessageBox>([](QMessageBox* box) {
    for (QAbstractButton* b : box->buttons())
      if (b->text() == QString::fromUtf8("Запиши")) b->click();
  });
  entry_drop_file(text, file);
  ASSERT_EQ(scripted.files.requests.size(), 1u);
  EXPECT_EQ(scripted.files.requests[0].name, u"one.txt");
  EXPECT_EQ(entry_file_bytes(file), "\xEF\xBB\xBF" "One. Edited.");  // as Save as UTF-8 writes a 1251 file's text
  EXPECT_EQ(p::get_text(hBigReRight), u"One. Edited.");
  ASSERT_EQ(shown_boxes.others.size(), 1u);
  EXPECT_EQ(shown_boxes.others[0].caption, u"Done!");
  // Nothing of the user's is left unsaved: no box stands in the way.
  p::set_message_box_host(&program.boxes);
  program.boxes.clear();
  program.boxes.answers.push_back(p::IDCANCEL);  // were it asked
  text->setFocus();
  QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(text, "x");
  QTest::keyClick(text, Qt::Key_Backspace);
  QCoreApplication::processEvents();
  const std::filesystem::path other = d.start_dir() / "two.txt";
  std::ofstream(other, std::ios::binary) << "Two.";
  entry_drop_file(text, other);
  EXPECT_EQ(p::get_text(hBigReRight), u"Two.");
  EXPECT_TRUE(program.boxes.calls.empty()) << entry_boxes_seen(program.boxes);
}

// A file dropped on the bottom pane over text typed there: Ctrl+Z in the
// pane brings the typed text back.
TEST_F(TextEntryQt, AFileDroppedOnTheBottomPaneOverTypedTextComesOffWithCtrlZ) {
  const std::filesystem::path file = d.start_dir() / "notes.txt";
  std::ofstream(file, std::ios::binary) << "Notes.";
  QTextEdit* bottom = entry_widget(hBigReBot);
  bottom->setFocus();
  QTest::keyClicks(bottom, "typed here");
  QCoreApplication::processEvents();
  ASSERT_EQ(p::get_text(hBigReBot), u"typed here");
  entry_drop_file(bottom, file);
  ASSERT_EQ(p::get_text(hBigReBot), u"Notes.");
  bottom->setFocus();
  QTest::keyClick(bottom, Qt::Key_Z, Qt::ControlModifier);
  QCoreApplication::processEvents();
  EXPECT_EQ(p::get_text(hBigReBot), u"typed here");
  EXPECT_TRUE(program.boxes.calls.empty()) << entry_boxes_seen(program.boxes);
}

}  // namespace
}  // namespace wb
