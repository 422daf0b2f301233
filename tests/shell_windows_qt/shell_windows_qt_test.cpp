// The program's windows on the Qt form (offscreen): what a user does with
// the real widgets (drops a file, presses Esc in a menu or a box, starts
// the program and watches the splash, reads the captions) and what the
// windows show for it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "base/handle_types.h"
#include "base/pane_handles.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "pipeline/run/text_run.h"
#include "platform/dialog_items.h"
#include "platform/fatal_error.h"
#include "platform/message_box.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_window_host.h"
#include "platform/rich_pane.h"
#include "platform/single_instance.h"
#include "platform/status_label.h"
#include "shell/files/opened_files.h"
#include "shell/qt/instance_watch.h"
#include "shell/startup/accelerators.h"
#include "shell/startup/lifecycle.h"
#include "shell/startup/popups.h"
#include "dictionary/popup_menus.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/main_window.h"
#include "shell/windows/bgtext/bgtext_window.h"
#include "shell/windows/main/main_menus.h"
#include "foundation/list_store_types.h"
#include "pipeline/tokens/token_tables.h"
#include "tests/kit/data_builder.h"
#include "tests/kit/temp_dir.h"
#include "tests/platform_qt/popup_driver.h"
#include "tests/platform_qt/qt_app.h"
#include "tests/shell_windows_qt/close_qt_program.h"
#include "tests/shell/main_window_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;
namespace fs = std::filesystem;

// The program on the Qt windows with the Qt services; boxes are recorded
// unless a test lets the real ones show.
class QtProgram : public ::testing::Test {
 protected:
  p::RecordingMessageBoxHost boxes;
  std::unique_ptr<p::QtWindowHost> host;
  testkit::DataBuilder d;

  void SetUp() override {
    wb::testing::qt_app();
    p::install_qt_services();
    p::set_message_box_host(&boxes);
    host = std::make_unique<p::QtWindowHost>();
    p::set_window_host(host.get());
  }
  void start() {
    testing_main::start_program(d);
    ASSERT_NE(hBig, 0u);
    ASSERT_NE(hBigReRight, nullptr);
  }
  // Not end_program: its quit, with no loop running, would make every
  // later modal loop of the process return at once.
  void TearDown() override {
    clear_run_phases();  // a test's own phases go with it
    wb::testing::close_qt_program(host);
  }
  p::QtDialog* main_dialog() { return host->dialog(hBig); }
  QWidget* pane_widget(p::RichPane* pane) { return static_cast<p::QtRichPane*>(pane)->widget(); }
  // A file dropped by a drag from a file manager; whether the drop was taken.
  // The source offers Copy and Move, as a file manager does; `answered`
  // gets the action the pane answered with.
  bool drop(p::RichPane* pane, const fs::path& file, Qt::DropAction* answered = nullptr) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
    QWidget* viewport = static_cast<p::QtRichPane*>(pane)->widget()->viewport();
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    // A drag enters the pane and moves over it before it drops there.
    QDragEnterEvent enter(QPoint(5, 5), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(QPoint(6, 6), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QDropEvent e(QPointF(6, 6), offered, &data, Qt::LeftButton, Qt::NoModifier);
    e.setAccepted(false);
    QApplication::sendEvent(viewport, &e);
    if (answered) *answered = e.isAccepted() ? e.dropAction() : Qt::IgnoreAction;
    return e.isAccepted();
  }
  fs::path write(const std::string& name, const std::string& bytes) {
    fs::path f = d.start_dir() / name;
    std::ofstream(f, std::ios::binary) << bytes;
    return f;
  }
};

TEST_F(QtProgram, AFileDroppedOnTheTextPaneOpensAndTitlesTheWindow) {
  start();
  host->show_window(hBig, p::SW_SHOW);
  const fs::path file = write("писмо.txt", "\xEF\xBB\xBFздравей, свят");
  EXPECT_TRUE(drop(hBigReRight, file));
  EXPECT_EQ(p::get_text(hBigReRight), u"здравей, свят");
  // The title the user sees is the loaded file's path.
  const std::u16string title = u" " + cp1251::utf8_to_utf16(file.string());
  EXPECT_EQ(main_dialog()->windowTitle().toStdU16String(), title);
  EXPECT_TRUE(host->item_checked(hBig, kBigActive));
  EXPECT_FALSE(host->item_checked(hBig, kBigRealTime));
  // The bottom pane takes a file too; the result list only RTF.
  EXPECT_TRUE(drop(hBigReBot, write("долу.txt", "plain")));
  EXPECT_EQ(p::get_text(hBigReBot), u"plain");
  boxes.clear();
  EXPECT_TRUE(drop(hBigReLeft, write("list.txt", "plain")));
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_NE(boxes.calls[0].text.find(u"RTF"), std::u16string::npos);
}

TEST_F(QtProgram, TheModulesItemOpensTheBulgarianTextWindowWhoseDropsAreTokenised) {
  start();
  c_glob[0].count = 1;  // a translation set: the Modules item is offered
  Window old = hBig;
  hBig = create_main_window();
  host->destroy_window(old);
  host->show_window(hBig, p::SW_SHOW);
  ASSERT_TRUE(host->menu_item(hBig, kItemCorpusSearch).enabled);
  host->send(hBig, p::WM_COMMAND, kItemCorpusSearch);
  ASSERT_NE(hBgText, 0u);
  p::QtDialog* bg = host->dialog(hBgText);
  ASSERT_NE(bg, nullptr);
  EXPECT_TRUE(bg->isVisible());
  EXPECT_EQ(bg->windowTitle().toStdU16String(), u"Български текст");
  EXPECT_TRUE(host->menu_item(hBig, kItemCorpusSearch).checked);
  // The Start menu of the real menu bar.
  EXPECT_EQ(host->menu_item(hBgText, kBgItemWalkText).caption, u"Анализирай заредения текст");
  // A file dropped on the pane is loaded and cut into the token table.
  const fs::path file = write("BG_превод.txt", "\xEF\xBB\xBFКотката спи на масата.");
  EXPECT_TRUE(drop(hBgTextRe, file));
  EXPECT_EQ(p::get_text(hBgTextRe), u"Котката спи на масата.");
  EXPECT_EQ(sen_nd2 - sen_floor2, 5);
  // Closing it unticks the item.
  host->send(hBgText, p::WM_CLOSE);
  EXPECT_EQ(hBgText, 0u);
  EXPECT_FALSE(host->menu_item(hBig, kItemCorpusSearch).checked);
}

TEST_F(QtProgram, DropsAreCopiesAndAFolderIsNamedAsOne) {
  start();
  host->show_window(hBig, p::SW_SHOW);
  Qt::DropAction action = Qt::MoveAction;
  EXPECT_TRUE(drop(hBigReRight, write("a.txt", "text"), &action));
  EXPECT_EQ(action, Qt::CopyAction) << "the dragged file stays where it was";
  EXPECT_EQ(p::get_text(hBigReRight), u"text");
  boxes.clear();
  const fs::path folder = d.start_dir() / "папка";
  fs::create_directories(folder);
  drop(hBigReRight, folder, &action);
  EXPECT_NE(action, Qt::MoveAction);
  EXPECT_EQ(p::get_text(hBigReRight), u"text") << "a folder loads nothing";
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].text, u"\u201E" + cp1251::utf8_to_utf16(folder.string()) +
                u"\u201C е папка, а не текстов файл; отворете или пуснете текстов файл.");
}

TEST_F(QtProgram, ADropNobodyTakesIsReportedAsFailedToTheDragSource) {
  start();
  // "On" switched off and on leaves the result list without drop notices.
  host->send(hBig, p::WM_COMMAND, kBigActive);
  const fs::path file = write("a.rtf", "{\\rtf1 x}");
  EXPECT_FALSE(drop(hBigReLeft, file));
  EXPECT_EQ(p::get_text(hBigReLeft), u"");
}

TEST_F(QtProgram, EscClosesMenusAndBoxesWithoutSwitchingCancelOn) {
  start();
  host->show_window(hBig, p::SW_SHOW);
  load_accelerators();
  QWidget* text = pane_widget(hBigReRight);
  auto esc = [](QWidget* to) {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(to, &e);
  };
  // In the main window's panes Esc is the cancel key (in the idle text
  // pane it does nothing).
  QWidget* list = pane_widget(hBigReLeft);
  list->setFocus();
  gl_cancel = 0;
  esc(list);
  EXPECT_EQ(gl_cancel, 1);
  esc(list);
  EXPECT_EQ(gl_cancel, 0);
  text->setFocus();
  esc(text);
  EXPECT_EQ(gl_cancel, 0);
  // An open menu closes on Esc; cancel stays off.
  QMenu menu(main_dialog());
  menu.addAction(QStringLiteral("Отвори"));
  menu.popup(QPoint(20, 20));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
  ASSERT_EQ(QApplication::activePopupWidget(), &menu);
  esc(&menu);
  EXPECT_FALSE(menu.isVisible());
  EXPECT_EQ(gl_cancel, 0);
  // A message box closes on Esc with its No; cancel stays off, and the next
  // key asks nothing.
  p::QtMessageBoxHost real;
  p::set_message_box_host(&real);
  QTimer::singleShot(0, [&] {
    if (QWidget* box = QApplication::activeModalWidget()) esc(box);
  });
  EXPECT_EQ(p::message_box(hBig, u"Да запиша ли?", u"", p::MB_YESNO | p::MB_ICONQUESTION), p::IDNO);
  p::set_message_box_host(&boxes);
  EXPECT_EQ(gl_cancel, 0);
  boxes.clear();
  QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QApplication::sendEvent(text, &a);
  EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(QtProgram, TheSplashIsPaintedBeforeTheLoadersRun) {
  build_edition_titles();
  // Paints of the splash's line, counted as they happen.
  struct Paints : QObject {
    int n = 0;
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::Paint)
        if (auto* l = qobject_cast<QLabel*>(o); l && l->text().contains(QString::fromUtf16(u"стартира"))) ++n;
      return false;
    }
  } paints;
  qApp->installEventFilter(&paints);
  Window splash = create_splash(p::SW_SHOW);
  const int painted = paints.n;  // no event has been let through since
  qApp->removeEventFilter(&paints);
  ASSERT_NE(splash, 0u);
  EXPECT_GT(painted, 0);
  host->destroy_window(splash);
  hStart = 0;
}

TEST_F(QtProgram, EveryCaptionOfTheMainWindowShowsWhole) {
  start();
  host->show_window(hBig, p::SW_SHOW);
  int checked = 0;
  for (const p::DialogItem& it : main_window_template().items) {
    if (it.kind != p::ItemKind::button && it.kind != p::ItemKind::check_box) continue;
    QWidget* w = host->control(hBig, it.id);
    ASSERT_NE(w, nullptr);
    const int need = host->caption_extent(hBig, it.id);
    EXPECT_GE(w->width(), need) << cp1251::utf16_to_utf8(host->item_text(hBig, it.id));
    ++checked;
  }
  EXPECT_GT(checked, 60);
  for (int id : {kBigWrap, kBigUppercase, kBigFindReplace})
    EXPECT_GE(host->item_rect(hBig, id).width(), host->caption_extent(hBig, id));
  // The rarity legend shows its colours.
  host->show_item(hBig, kBigColors, true);
  const QImage legend = host->control(hBig, kBigColors)->grab().toImage();
  for (std::uint32_t c : rarity_legend()) {
    const QColor want(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    bool found = false;
    for (int x = 0; x < legend.width() && !found; ++x) found = legend.pixelColor(x, legend.height() / 2) == want;
    EXPECT_TRUE(found) << std::hex << c;
  }
}

TEST_F(QtProgram, ARightClickAtAWordsPixelOpensThePopupForThatWord) {
  start();
  host->move_window(hBig, 30, 40, 900, 600);
  host->show_window(hBig, p::SW_SHOW);
  hBigReRight->replace_selection(u"първа средна последна", true);
  hBigReLeft->set_text(u"резултат");
  QCoreApplication::processEvents();
  QTextEdit* edit = static_cast<p::QtRichPane*>(hBigReRight)->widget();
  // The popup's items and states as hMenuPopupAll holds them; the typed
  // text stays undoable after the run, so Undo is enabled.
  std::vector<std::pair<int, bool>> want;
  for (const p::MenuItem& m : hMenuPopupAll) want.push_back({m.items.empty() ? m.id : 0, m.enabled});
  struct Case {
    long pos;
    std::u16string word;
  };
  for (const Case& c : {Case{1, u"първа"}, Case{20, u"последна"}, Case{-1, u""}}) {
    SCOPED_TRACE(c.pos);
    hReFocus = hBigReLeft;
    QPoint at = c.pos >= 0 ? wb::testing::char_point(edit, c.pos)
                           : wb::testing::char_point(edit, 20) + QPoint(0, 5 * edit->fontMetrics().height());
    std::vector<std::pair<int, bool>> seen;
    wb::testing::pick_in_next_popup(0, [&](QMenu& m) { seen = wb::testing::menu_items(m); });
    wb::testing::right_click(edit, at);
    EXPECT_EQ(hReFocus, hBigReRight);
    EXPECT_EQ(last_popup_hit().pos, c.pos);
    EXPECT_EQ(last_popup_hit().word_text, c.word);
    ASSERT_EQ(seen.size(), want.size());
    for (size_t i = 0; i < seen.size(); ++i) {
      EXPECT_EQ(seen[i].first, want[i].first) << i;
      EXPECT_EQ(seen[i].second, want[i].first == 8103 ? true : want[i].second) << seen[i].first;
    }
  }
  // The chosen command acts on the pane under the click.
  hReFocus = hBigReLeft;
  wb::testing::pick_in_next_popup(8099);
  wb::testing::right_click(edit, wb::testing::char_point(edit, 8));
  EXPECT_EQ(p::ex_get_sel(hBigReRight).cpMin, 0);
  EXPECT_EQ(p::ex_get_sel(hBigReRight).cpMax, 21);
  // The bottom pane: Undo greyed until something is typed there.
  QTextEdit* bottom = static_cast<p::QtRichPane*>(hBigReBot)->widget();
  for (bool typed : {false, true}) {
    SCOPED_TRACE(typed);
    if (typed) static_cast<p::QtRichPane*>(hBigReBot)->type_text(u"x");
    bool undo = !typed;
    wb::testing::pick_in_next_popup(0, [&](QMenu& m) {
      for (auto [id, on] : wb::testing::menu_items(m))
        if (id == 8103) undo = on;
    });
    wb::testing::right_click(bottom, QPoint(5, 5));
    EXPECT_EQ(hReFocus, hBigReBot);
    EXPECT_EQ(undo, typed);
  }
}

// A text of more distinct words than the report run's word set was made
// for: the run counts them all and the text stays in the pane.
TEST_F(QtProgram, AFileOfManyDistinctWordsOpensAndKeepsItsText) {
  start();
  // The tokeniser fills the word set; the report phases after it (minutes
  // over so many unknown words) are left out.
  clear_run_phases();
  host->show_window(hBig, p::SW_SHOW);
  std::string text;
  for (int i = 0; i < 120'000; ++i) {
    std::string word = "q";
    for (int n = i; n > 0 || word.size() == 1; n /= 26) word += char('a' + n % 26);
    text += word;
    text += i % 12 == 11 ? ".\n" : i % 4 == 3 ? ", " : " ";
  }
  const fs::path file = write("words.txt", text);
  boxes.clear();
  dropped_file(nullptr, hBigReRight, cp1251::utf8_to_utf16(file.string()).c_str());
  std::u16string want = cp1251::utf8_to_utf16(text);
  std::replace(want.begin(), want.end(), u'\n', u'\r');
  EXPECT_EQ(p::get_text(hBigReRight), want);
  for (const p::MessageBoxCall& b : boxes.calls) ADD_FAILURE() << cp1251::utf16_to_utf8(b.caption + u": " + b.text);
}

// An error that ends the program, raised from a pane notice in the running
// program: the user's text is saved beside the loaded file, the box names
// the file, and the program ends with the error's exit code.
TEST_F(QtProgram, AnErrorFromAPaneNoticeKeepsTheTextAndEndsWithItsBox) {
  start();
  host->show_window(hBig, p::SW_SHOW);
  const fs::path file = write("letter.txt", "Dear friend,\nhello.");
  dropped_file(nullptr, hBigReRight, cp1251::utf8_to_utf16(file.string()).c_str());
  ASSERT_EQ(p::get_text(hBigReRight), u"Dear friend,\rhello.");
  add_run_phase({PhaseId::reports, "broken", [](TextRun&) {
                   p::raise_fatal(0, u"Broken table", u"Oops!", 3);
                 }});
  p::ex_set_sel(hBigReRight, 19, 19);
  const fs::path saved = d.start_dir() / "letter_saved.txt";
  // The key reaches the pane, whose change notice starts the run.
  EXPECT_EXIT(
      {
        QTest::keyClick(pane_widget(hBigReRight), Qt::Key_X);
        QCoreApplication::processEvents();
      },
              ::testing::ExitedWithCode(3),
              "Oops!: Broken table\r\n\r\nТекстът ви е записан в " + saved.string());
  std::ifstream in(saved, std::ios::binary);
  const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "\xEF\xBB\xBF" "Dear friend,\r\nhello.x");
  // A second error finds the name taken and saves beside it.
  EXPECT_EXIT(
      {
        QTest::keyClick(pane_widget(hBigReRight), Qt::Key_Y);
        QCoreApplication::processEvents();
      },
              ::testing::ExitedWithCode(3), "записан в " + (d.start_dir() / "letter_saved_2.txt").string());
  EXPECT_TRUE(fs::exists(d.start_dir() / "letter_saved_2.txt"));
}

// A client of the single-instance socket, sending what it is given.
int connect_to(const fs::path& socket) {
  int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::strncpy(a.sun_path, socket.c_str(), sizeof a.sun_path - 1);
  if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(s);
    return -1;
  }
  return s;
}

TEST_F(QtProgram, ASlowClientOfTheInstanceSocketHoldsNothingUp) {
  testkit::TempDir run;
  fs::permissions(run.path(), fs::perms::owner_all, fs::perm_options::replace);
  register_main_window();
  d.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "200000").setting("SPELL_CHECKER", "1").write_settings();
  fs::create_directories(d.alt_dir());
  LifecycleOptions o;
  o.startup.start_folder = d.start_dir();
  o.startup.log = nullptr;
  o.socket_path = run.path() / "instance";
  start_wordbench(o);
  ASSERT_TRUE(lifecycle_state().server);
  InstanceWatch watch(lifecycle_state().server->fd());
  // One byte every 0.3 s, and it never ends its request.
  std::atomic<bool> stop{false};
  std::thread slow([&] {
    int fd = connect_to(o.socket_path);
    const std::string head = "WB1 100\n";
    for (size_t i = 0; !stop && fd >= 0; ++i) {
      char byte = i < head.size() ? head[i] : 'x';
      if (::send(fd, &byte, 1, MSG_NOSIGNAL) != 1) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    if (fd >= 0) ::close(fd);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // A file handed over meanwhile opens at once.
  const fs::path file = write("handed.txt", "handed over");
  std::atomic<bool> handed{false};
  std::thread second([&] { handed = p::send_to_instance(o.socket_path, file.string()); });
  EXPECT_TRUE(QTest::qWaitFor([] { return p::get_text(hBigReRight) == u"handed over"; }, 10000));
  second.join();
  EXPECT_TRUE(handed);
  // The slow client is dropped when its time is up, though it goes on.
  EXPECT_TRUE(QTest::qWaitFor([] { return lifecycle_state().server->client_fds().empty(); }, 10000));
  stop = true;
  slow.join();
}

}  // namespace
}  // namespace wb
