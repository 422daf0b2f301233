// A user's file on the Qt form (offscreen), as the user brings it: a FIFO
// dragged from a file manager onto the text pane, or chosen in File > Open's
// own dialog, is named in a box at once and the window stays usable; a
// UTF-16 file holding U+0000 loads, and the next key goes into the text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTextEdit>
#include <QUrl>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/handle_types.h"
#include "base/last_file.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "pipeline/run/text_run.h"
#include "platform/message_box.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/rich_pane.h"
#include "shell/windows/main/main_menus.h"
#include "tests/kit/data_builder.h"
#include "tests/kit/special_files.h"
#include "tests/platform_qt/modal_answer.h"
#include "tests/shell/main_window_fixture.h"
#include "tests/shell_windows_qt/close_qt_program.h"
#include "text/cp1251.h"
#include "text/utf16_bytes.h"

namespace wb {
namespace {

namespace p = platform;
namespace fs = std::filesystem;

QTextEdit* widget_of(Pane pane) { return static_cast<p::QtRichPane*>(pane)->widget(); }

// A file manager's drag of one file: it enters the pane, moves and drops.
void drop(Pane pane, const fs::path& file) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
  QWidget* viewport = widget_of(pane)->viewport();
  const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
  QDragEnterEvent enter(QPoint(5, 5), offered, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &enter);
  QDragMoveEvent move(QPoint(6, 6), offered, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  QDropEvent e(QPointF(6, 6), offered, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &e);
}

std::u16string not_a_text_file(const fs::path& f) {
  return u"\u201E" + cp1251::utf8_to_utf16(f.string()) +
         u"\u201C е именуван канал (FIFO), а не текстов файл; отворете или пуснете текстов файл.";
}

class UserFilesQt : public ::testing::Test {
 protected:
  wb::testing::QtProgram program;
  testkit::DataBuilder d;
  void SetUp() override {
    testing_main::start_program(d);
    ASSERT_NE(hBigReRight, nullptr);
    program.host->show_window(hBig, p::SW_SHOW);
    gl_droppedW.clear();  // File > Open starts in the start folder
    program.boxes.clear();  // the start-up's own
  }
  void TearDown() override { clear_run_phases(); }
};

TEST_F(UserFilesQt, AFifoDroppedOrOpenedIsNamedAtOnce) {
  testkit::FifoWithoutWriter fifo(d.start_dir() / "f");
  hBigReRight->set_text(u"kept");
  drop(hBigReRight, fifo.path());
  EXPECT_FALSE(fifo.stuck()) << "the drop waited for a writer";
  EXPECT_EQ(p::get_text(hBigReRight), u"kept");
  ASSERT_EQ(program.boxes.calls.size(), 1u);
  EXPECT_EQ(program.boxes.calls[0].text, not_a_text_file(fifo.path()));

  // File > Open: the name typed into the dialog's own name field, then OK.
  program.boxes.clear();
  const QString name = QString::fromStdString(fifo.path().string());
  wb::testing::when_modal<QFileDialog>([&](QFileDialog* dialog) {
    if (dialog->selectedFiles() != QStringList{name}) {
      auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(field, nullptr);
      field->setFocus();
      field->setText(QStringLiteral("f"));
      return;
    }
    QMetaObject::invokeMethod(dialog, "accept");
  });
  program.host->send(hBig, p::WM_COMMAND, kItemOpen, 0);
  EXPECT_FALSE(fifo.stuck()) << "File > Open waited for a writer";
  EXPECT_EQ(p::get_text(hBigReRight), u"kept");
  ASSERT_EQ(program.boxes.calls.size(), 1u);
  EXPECT_EQ(program.boxes.calls[0].text, not_a_text_file(fifo.path()));

  // The window goes on taking keys.
  QTextEdit* text = widget_of(hBigReRight);
  text->setFocus();
  hBigReRight->set_selection({4, 4});
  QTest::keyClick(text, Qt::Key_S);
  EXPECT_EQ(p::get_text(hBigReRight), u"kepts");
}

TEST_F(UserFilesQt, AUtf16FileHoldingANulTakesTheNextKey) {
  using namespace std::string_literals;
  const fs::path file = d.start_dir() / "n.txt";
  std::ofstream(file, std::ios::binary)
      << "\xFF\xFE" + cp1251::utf16le_bytes(cp1251::utf8_to_utf16("Първа\0 втора дума.\r\n"s));
  drop(hBigReRight, file);
  EXPECT_EQ(p::get_text(hBigReRight), u"Първа  втора дума.\r");
  QTextEdit* text = widget_of(hBigReRight);
  text->setFocus();
  hBigReRight->set_selection({0, 0});
  QTest::keyClick(text, Qt::Key_A);
  EXPECT_EQ(p::get_text(hBigReRight), u"aПърва  втора дума.\r");
  for (const auto& c : program.boxes.calls) ADD_FAILURE() << "a box: " << cp1251::utf16_to_utf8(c.text);
}

}  // namespace
}  // namespace wb
