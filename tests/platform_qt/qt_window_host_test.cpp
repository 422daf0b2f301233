/*
 * Drives the Qt window host through its real widgets and checks both ends: what reaches a dialog
 * procedure and what the widgets then show. A fixture owns the host and the dialog items service,
 * registers that service for the length of a test and flushes deferred deletions while the host
 * still lives. The tests build a small template, create a window with a recording procedure, then
 * click widgets, trigger actions or send synthetic Qt events. Those calls deliver synchronously,
 * so the recorded messages can be read on the next line. A window starts hidden and is shown where
 * a test needs it visible.
 */
#include "platform/qt/qt_window_host.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QApplication>
#include <QAbstractButton>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <vector>

#include "platform/dialog_items.h"
#include "platform/qt/qt_icons.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/qt/qt_services.h"
#include "platform/status_label.h"
#include "tests/platform_qt/qt_app.h"

using namespace wb::platform;
using namespace Qt::StringLiterals;

namespace {

// The third procedure argument is dropped because the tests that read this record compare just the
// message and its first parameter; Seen further down keeps both parameters.
struct Message {
  unsigned msg;
  std::uintptr_t wp;
};

DialogItem item(int id, ItemKind kind, std::u16string caption, int x, int y, int cx, int cy) {
  DialogItem i;
  i.id = id;
  i.kind = kind;
  i.caption = std::move(caption);
  i.x = x;
  i.y = y;
  i.cx = cx;
  i.cy = cy;
  return i;
}

class QtWindowHostTest : public ::testing::Test {
 protected:
  // Widgets need a QApplication, so qt_app() comes before a test can create a dialog. The service
  // is registered by address and therefore has to be taken back in TearDown, before `items` is
  // destroyed.
  void SetUp() override {
    wb::testing::qt_app();
    set_dialog_items(&items);
  }
  // Windows destroyed by a test go with it: their panes forward to this
  // fixture's host, which does not outlive the test.
  void TearDown() override {
    set_dialog_items(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  QtDialogItems items;
  QtWindowHost host;
  std::vector<Message> seen;
  // Records the message before acting on it, so a close that destroys the window leaves WM_CLOSE
  // ahead of WM_DESTROY in `seen`. The answer is 1 for WM_CLOSE and 0 otherwise, whether or not
  // the window was destroyed. The closure holds `this`, so it must not be called after the fixture
  // is gone.
  DialogProc recorder(bool close_destroys = true) {
    return [this, close_destroys](Window w, unsigned m, std::uintptr_t wp, std::intptr_t) -> std::intptr_t {
      seen.push_back({m, wp});
      if (m == WM_CLOSE && close_destroys) host.destroy_window(w);
      return m == WM_CLOSE;
    };
  }
  // Positions and sizes are dialog units, not pixels, so tests compare rectangles the host reports
  // rather than these numbers. The ids matter to the callers: 1 is the button, 2 the label, 3 the
  // pane.
  DialogTemplate dialog() {
    DialogTemplate t;
    t.id = 300;
    t.title = u"Проба";
    t.cx = 200;
    t.cy = 100;
    t.style = kDialogCaption;
    t.items = {item(1, ItemKind::button, u"Бутон", 0, 0, 40, 12), item(2, ItemKind::label, u"етикет", 0, 20, 80, 10),
               item(3, ItemKind::pane, u"", 0, 40, 200, 60)};
    return t;
  }
};

TEST_F(QtWindowHostTest, ControlsReachTheProcedureAsMessages) {
  Window w = host.create_dialog(dialog(), recorder());
  ASSERT_NE(w, 0u);
  ASSERT_FALSE(seen.empty());
  // WM_INITDIALOG has already arrived when create_dialog returns, while the window is still
  // hidden.
  EXPECT_EQ(seen[0].msg, WM_INITDIALOG);
  EXPECT_FALSE(host.is_visible(w));
  host.show_window(w, SW_SHOW);
  EXPECT_TRUE(host.is_visible(w));
  // Id 0 names the window itself, so this reads the title.
  EXPECT_EQ(host.item_text(w, 0), u"Проба");

  auto* button = qobject_cast<QPushButton*>(host.dialog(w)->item(1));
  ASSERT_NE(button, nullptr);
  button->click();
  EXPECT_EQ(seen.back().msg, WM_COMMAND);
  EXPECT_EQ(seen.back().wp, 1u);

  // A change of the pane comes as EN_CHANGE of its control.
  RichPane* pane = host.item_pane(w, 3);
  ASSERT_NE(pane, nullptr);
  // The mask is set before the text, so that the change made by set_text is one the pane has been
  // asked to report.
  pane->set_event_mask(ENM_CHANGE);
  pane->set_text(u"нов текст");
  EXPECT_EQ(seen.back().msg, WM_COMMAND);
  // A control's notice packs two values into one word: the notice code in the high 16 bits and the
  // control id in the low 16. A plain click has a zero high word, which is why the button above
  // gave just 1.
  EXPECT_EQ(seen.back().wp, (std::uintptr_t(EN_CHANGE) << 16) | 3u);

  // Labels are status labels too.
  Window label = dialog_items().get_dlg_item(w, 2);
  ASSERT_NE(label, 0u);
  host.set_item_text(w, 2, u"готово");
  EXPECT_EQ(qobject_cast<QLabel*>(host.dialog(w)->item(2))->text(), QString::fromUtf8("готово"));

  // The close box asks the procedure; this one destroys the window.
  QCloseEvent e;
  QApplication::sendEvent(host.dialog(w), &e);
  // The event must come back ignored even though the window is gone: an accepted close would let
  // Qt hide the window on its own, past the procedure's decision.
  EXPECT_FALSE(e.isAccepted());
  EXPECT_FALSE(host.is_window(w));
  EXPECT_EQ(seen.back().msg, WM_DESTROY);
  EXPECT_EQ(host.send(w, WM_COMMAND, 1), 0);  // a gone window answers nothing
}

TEST_F(QtWindowHostTest, AProcedureThatKeepsItsWindowOpenKeepsIt) {
  // This procedure still answers 1 to WM_CLOSE but does not destroy the window, which shows that
  // the host closes nothing by itself on the strength of that answer.
  Window w = host.create_dialog(dialog(), recorder(false));
  host.show_window(w, SW_SHOW);
  QCloseEvent e;
  QApplication::sendEvent(host.dialog(w), &e);
  EXPECT_TRUE(host.is_window(w));
  EXPECT_TRUE(host.is_visible(w));
  host.destroy_window(w);
}

TEST_F(QtWindowHostTest, MenusCarryIdsChecksAndGreying) {
  Window w = host.create_dialog(dialog(), recorder());
  MenuItem open;
  open.id = 10;
  open.caption = u"Отвори";
  // Copies the caption along with the rest, then differs in id and in being greyed.
  MenuItem later = open;
  later.id = 11;
  later.enabled = false;
  MenuItem file;
  file.caption = u"Файл";
  file.items = {open, menu_separator(), later};
  const Rect button_before = host.item_rect(w, 1);
  host.set_menu_bar(w, {file});
  // The bar pushes no control under itself: client positions stay.
  EXPECT_EQ(host.item_rect(w, 1).top, button_before.top);
  // geometry() is in widget coordinates, where the menu bar takes up the upper part; top() is the
  // widget row at which client row 0 lies. A control must therefore start at top() or lower.
  EXPECT_GE(host.dialog(w)->item(1)->geometry().top(), host.dialog(w)->top());
  QAction* a = host.dialog(w)->action(10);
  ASSERT_NE(a, nullptr);
  a->trigger();
  EXPECT_EQ(seen.back().msg, WM_COMMAND);
  EXPECT_EQ(seen.back().wp, 10u);
  EXPECT_FALSE(host.dialog(w)->action(11)->isEnabled());
  host.set_menu_item_text(w, 10, u"Open");
  // The action fetched earlier is changed in place, so a pointer to it stays good across a change
  // of text or check mark.
  EXPECT_EQ(a->text(), QString("Open"));
  EXPECT_EQ(host.menu_item(w, 10).caption, u"Open");
  host.check_menu_item(w, 10, true);
  EXPECT_TRUE(a->isChecked());
  // The controls sit below the menu bar; client coordinates do not see it.
  host.move_item(w, 3, 0, 0, 100, 50);
  EXPECT_EQ(host.item_rect(w, 3).top, 0);
  EXPECT_GT(host.dialog(w)->item(3)->geometry().top(), 0);
  host.destroy_window(w);
}

TEST_F(QtWindowHostTest, ModalDialogReturnsWhatEndedIt) {
  DialogTemplate t = dialog();
  int result = host.dialog_box(0, t, [this](Window w, unsigned m, std::uintptr_t, std::intptr_t) -> std::intptr_t {
    // dialog_box blocks in its own event loop, so the end has to come from inside. The queued call
    // waits until that loop handles events, which puts end_dialog after WM_INITDIALOG has
    // returned; 42 then becomes the result of dialog_box.
    if (m == WM_INITDIALOG) QMetaObject::invokeMethod(qApp, [this, w] { host.end_dialog(w, 42); }, Qt::QueuedConnection);
    return 0;
  });
  EXPECT_EQ(result, 42);
}

}  // namespace

namespace {

// Adds the second parameter to what Message keeps, because mouse messages carry their position
// there.
struct Seen {
  unsigned msg;
  std::uintptr_t wp;
  std::intptr_t lp;
};

TEST_F(QtWindowHostTest, CheckBoxesMouseKeysAndControlLooks) {
  std::vector<Seen> all;
  DialogTemplate t = dialog();
  t.items.push_back(item(4, ItemKind::check_box, u"Клипборд", 100, 0, 60, 12));
  // The procedure writes to a local vector by reference, so the window is destroyed at the end of
  // the test, before `all` goes out of scope.
  Window w = host.create_dialog(t, [&all](Window, unsigned m, std::uintptr_t wp, std::intptr_t lp) -> std::intptr_t {
    all.push_back({m, wp, lp});
    return 0;
  });
  host.show_window(w, SW_SHOW);
  QtDialog* d = host.dialog(w);
  // A click ticks the box first; the procedure then reads the new state.
  auto* box = qobject_cast<QAbstractButton*>(d->item(4));
  ASSERT_NE(box, nullptr);
  bool ticked_when_told = false;
  all.clear();
  box->click();
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.back().msg, WM_COMMAND);
  EXPECT_EQ(all.back().wp, 4u);
  ticked_when_told = host.item_checked(w, 4);
  EXPECT_TRUE(ticked_when_told);
  host.set_item_checked(w, 4, false);
  EXPECT_FALSE(box->isChecked());
  // Mouse messages of the background in client coordinates, with the keys.
  all.clear();
  // The event is given in widget coordinates, hence the added top(); the host must take it off
  // again, so widget row 40 + top() arrives as client row 40.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(30, 40 + d->top()), QPointF(30, 40 + d->top()), Qt::LeftButton,
                    Qt::LeftButton, Qt::ControlModifier);
  QApplication::sendEvent(d, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(31, 41 + d->top()), QPointF(31, 41 + d->top()),
                      Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
  QApplication::sendEvent(d, &release);
  // Exactly two messages: neither the press nor the release may bring along another one.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].msg, WM_LBUTTONDOWN);
  EXPECT_EQ(all[0].wp, unsigned(MK_LBUTTON | MK_CONTROL));
  EXPECT_EQ(point_x(all[0].lp), 30);
  EXPECT_EQ(point_y(all[0].lp), 40);
  EXPECT_EQ(all[1].msg, WM_LBUTTONUP);
  EXPECT_EQ(all[1].wp, unsigned(MK_CONTROL)) << "the released button is no longer held";
  // An accelerator reaches its target from a key press anywhere.
  host.set_accelerators(w, {{int(VK_F1) + 4, 0, 40027}, {'O', kAccelCtrl, 40062}});
  all.clear();
  QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
  // Sent to the pane and not to the dialog, since the focus is normally on a control when the user
  // presses an accelerator.
  QApplication::sendEvent(d->item(3), &f5);
  QKeyEvent ctrl_o(QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier);
  QApplication::sendEvent(d->item(3), &ctrl_o);
  QKeyEvent plain_o(QEvent::KeyPress, Qt::Key_O, Qt::NoModifier);
  QApplication::sendEvent(d->item(3), &plain_o);
  std::vector<std::uintptr_t> commands;
  for (const Seen& s : all)
    if (s.msg == WM_COMMAND) commands.push_back(s.wp);
  EXPECT_EQ(commands, (std::vector<std::uintptr_t>{40027, 40062}));
  // Tooltips, fonts (a bad one refused), visibility, enabling, cursors.
  host.set_item_tooltip(w, 1, u"Подсказка");
  EXPECT_EQ(d->item(1)->toolTip(), QString::fromUtf8("Подсказка"));
  EXPECT_TRUE(host.set_item_font(w, 3, {u"Sans", 11, 500}));
  EXPECT_EQ(d->item(3)->font().pointSize(), 11);
  // A size of 0 is refused and the font set before stays, as the unchanged 11 points on the next
  // line show.
  EXPECT_FALSE(host.set_item_font(w, 3, {u"Sans", 0, 500}));
  EXPECT_EQ(d->item(3)->font().pointSize(), 11);
  host.show_item(w, 1, false);
  EXPECT_FALSE(host.item_shown(w, 1));
  host.enable_item(w, 1, false);
  EXPECT_FALSE(host.item_enabled(w, 1));
  host.set_cursor(w, Cursor::size_we);
  EXPECT_EQ(d->cursor().shape(), Qt::SizeHorCursor);
  // Flashing leaves nothing to read back; the call just has to go through on a visible window.
  host.flash_window(w);
  // Takes the accelerator table off before its target window is destroyed.
  host.set_accelerators(0, {});
  host.destroy_window(w);
}

TEST_F(QtWindowHostTest, MenuItemsCanBeRemoved) {
  Window w = host.create_dialog(dialog(), recorder());
  MenuItem a, b, sub;
  a.id = 20;
  a.caption = u"A";
  a.checkable = true;
  b.id = 21;
  b.caption = u"B";
  sub.caption = u"Меню";
  sub.items = {a, b};
  host.set_menu_bar(w, {sub});
  EXPECT_TRUE(host.dialog(w)->action(20)->isCheckable());
  EXPECT_FALSE(host.dialog(w)->action(20)->isChecked());
  host.remove_menu_item(w, 20);
  // Looking up an id the menus do not hold gives an item with id 0, which is how the tests
  // recognise a removed item.
  EXPECT_EQ(host.menu_item(w, 20).id, 0);
  EXPECT_EQ(host.dialog(w)->action(20), nullptr);
  EXPECT_EQ(host.menu_item(w, 21).id, 21);
  host.destroy_window(w);
}

// The captions a window's menus show, the bar's first, each drop-down
// menu's after its title.
std::vector<QString> shown_menus(QtDialog* d) {
  // Walks two levels: the bar and its drop-down menus, whose rows get two leading blanks, with "
  // -" for a separator. A menu nested deeper shows its title alone, so removing something inside
  // it does not alter this list.
  std::vector<QString> shown;
  for (QMenuBar* bar : d->findChildren<QMenuBar*>(Qt::FindDirectChildrenOnly))
    for (QAction* top : bar->actions()) {
      shown.push_back(top->text());
      if (QMenu* m = top->menu())
        for (QAction* a : m->actions()) shown.push_back(u"  "_s + (a->isSeparator() ? u"-"_s : a->text()));
    }
  return shown;
}

// What a removal leaves shown, wherever the item was: the other items in
// their order, each still sending its command.
TEST_F(QtWindowHostTest, ARemovedMenuItemLeavesTheOthersShownAndWorking) {
  auto leaf = [](int id, std::u16string caption) {
    MenuItem m;
    m.id = id;
    m.caption = std::move(caption);
    return m;
  };
  MenuItem file, edit, deep;
  file.caption = u"Файл";
  deep.caption = u"Още";
  deep.items = {leaf(40, u"Дълбоко"), leaf(41, u"Още едно")};
  // The default MenuItem stands as a separator, as the "  -" rows below expect, and `deep` nests a
  // second level between ordinary rows.
  file.items = {leaf(30, u"Отвори"), MenuItem{}, leaf(31, u"Запиши"), deep, leaf(32, u"Затвори")};
  edit.caption = u"Редакция";
  edit.items = {leaf(33, u"Копирай")};
  const std::vector<MenuItem> bar = {file, edit, leaf(34, u"Помощ")};
  struct Case {
    int id;
    std::vector<QString> shown;
  };
  // The ids cover four places: the middle of a drop-down (31), a nested menu (40), the bar itself
  // (34) and nowhere (99). The full list has nine rows; 31 and 34 each leave eight, while 40 lies
  // too deep to be listed and 99 removes nothing, so both expect all nine.
  const std::vector<Case> cases = {
      {31, {u"Файл"_s, u"  Отвори"_s, u"  -"_s, u"  Още"_s, u"  Затвори"_s, u"Редакция"_s, u"  Копирай"_s, u"Помощ"_s}},
      {40, {u"Файл"_s, u"  Отвори"_s, u"  -"_s, u"  Запиши"_s, u"  Още"_s, u"  Затвори"_s, u"Редакция"_s, u"  Копирай"_s,
            u"Помощ"_s}},
      {34, {u"Файл"_s, u"  Отвори"_s, u"  -"_s, u"  Запиши"_s, u"  Още"_s, u"  Затвори"_s, u"Редакция"_s, u"  Копирай"_s}},
      {99, {u"Файл"_s, u"  Отвори"_s, u"  -"_s, u"  Запиши"_s, u"  Още"_s, u"  Затвори"_s, u"Редакция"_s, u"  Копирай"_s,
            u"Помощ"_s}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // A fresh window for each case keeps one removal from showing up in the next.
    Window w = host.create_dialog(dialog(), recorder());
    host.set_menu_bar(w, bar);
    host.remove_menu_item(w, c.id);
    EXPECT_EQ(shown_menus(host.dialog(w)), c.shown);
    EXPECT_EQ(host.menu_item(w, c.id).id, 0);
    for (int other : {30, 31, 32, 33, 34, 40, 41}) {
      if (other == c.id) continue;
      // Cleared before each trigger, so that a size of one proves the item sent its command once
      // and nothing else.
      seen.clear();
      ASSERT_NE(host.dialog(w)->action(other), nullptr) << other;
      host.dialog(w)->action(other)->trigger();
      ASSERT_EQ(seen.size(), 1u) << other;
      EXPECT_EQ(seen[0].wp, std::uintptr_t(other));
    }
    host.destroy_window(w);
  }
}

// An id the menus hold twice goes once, the other staying shown; an item
// whose own command removes it goes without harm.
TEST_F(QtWindowHostTest, MenuItemRemovalOfATwiceHeldIdAndFromItsOwnCommand) {
  MenuItem a, again, sub;
  a.id = 50;
  a.caption = u"Едно";
  again.id = 50;
  again.caption = u"Пак";
  sub.caption = u"Меню";
  sub.items = {a, again};
  Window w = host.create_dialog(dialog(), [this](Window win, unsigned m, std::uintptr_t wp, std::intptr_t) {
    seen.push_back({m, wp});
    // Removes the item while its own trigger is still being handled. Deleting the action on the
    // spot would leave Qt returning into a dead object.
    if (m == WM_COMMAND && wp == 50) host.remove_menu_item(win, 50);
    return std::intptr_t(0);
  });
  host.set_menu_bar(w, {sub});
  // Two items share id 50; the first in menu order goes, which leaves the second to be found,
  // shown and triggered under the same id.
  host.remove_menu_item(w, 50);
  EXPECT_EQ(shown_menus(host.dialog(w)), (std::vector<QString>{u"Меню"_s, u"  Пак"_s}));
  EXPECT_EQ(host.menu_item(w, 50).caption, u"Пак");
  host.dialog(w)->action(50)->trigger();
  // Carries out deletions queued by the removal, so the menu is read after the action is really
  // gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(shown_menus(host.dialog(w)), std::vector<QString>{u"Меню"_s});
  EXPECT_EQ(host.menu_item(w, 50).id, 0);
  host.destroy_window(w);
}

// A bitmap item of the bar shows its picture, not a blank row.
TEST_F(QtWindowHostTest, ABitmapItemOfTheBarShowsItsPicture) {
  Window w = host.create_dialog(dialog(), recorder());
  MenuItem audio, sub;
  audio.id = 8200;
  audio.swatches = {0x00B000};
  sub.caption = u"Edit";
  sub.items = {audio};
  host.set_menu_bar(w, {sub});
  QAction* a = host.dialog(w)->action(8200);
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->isSeparator());
  ASSERT_FALSE(a->icon().isNull());
  const QImage picture = a->icon().pixmap(16, 14).toImage();
  // The pixel in the middle of the 16 by 14 picture has the swatch's colour, 0x00B000 being pure
  // green.
  EXPECT_EQ(picture.pixelColor(8, 7), QColor(0, 0xB0, 0));
  a->trigger();
  EXPECT_EQ(seen.back().wp, 8200u);
  host.destroy_window(w);
}

}  // namespace

// A status text given by the dialog and the label's id shows in the label,
// as one given by the label's own handle does, and reads back from it.
TEST_F(QtWindowHostTest, AStatusTextByDialogAndIdShowsInTheLabel) {
  QtStatusLabels labels;
  // Registers a local object, so it has to be taken back before the test returns.
  set_status_labels(&labels);
  Window w = host.create_dialog(dialog(), recorder());
  auto* label = qobject_cast<QLabel*>(host.dialog(w)->item(2));
  ASSERT_NE(label, nullptr);
  labels.set_text(w, 2, u"Готово.");
  EXPECT_EQ(label->text(), QStringLiteral("Готово."));
  EXPECT_EQ(host.item_text(w, 2), u"Готово.");
  host.set_item_text(w, 2, u"coloring: 10 2 / 5");
  EXPECT_EQ(labels.text(w, 2), u"coloring: 10 2 / 5");
  // Ids that name no label keep their text for reading back only.
  labels.set_text(w, 1179, u"(status)");
  EXPECT_EQ(labels.text(w, 1179), u"(status)");
  EXPECT_EQ(host.item_text(w, 1), u"Бутон");
  host.destroy_window(w);
  set_status_labels(nullptr);
}

TEST_F(QtWindowHostTest, ANotifyingLabelTheIconTheDragBarAndMinimising) {
  DialogTemplate t = dialog();
  t.items.push_back(item(5, ItemKind::label, u"min", 100, 20, 20, 10));
  t.items.back().notify = true;
  Window w = host.create_dialog(t, recorder());
  host.show_window(w, SW_SHOW);
  QtDialog* d = host.dialog(w);
  // A click on the notifying label is its command; a plain label sends none.
  for (int id : {5, 2}) {
    seen.clear();
    QWidget* label = d->item(id);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(label, &press);
    QApplication::sendEvent(label, &release);
    bool command = false;
    for (const Message& m : seen) command = command || (m.msg == WM_COMMAND && m.wp == std::uintptr_t(id));
    EXPECT_EQ(command, id == 5) << id;
  }
  EXPECT_TRUE(d->windowIcon().isNull());
  host.set_window_icon(w);
  // Equal cache keys mean the window holds the program's own icon, not merely one that looks like
  // it.
  EXPECT_EQ(d->windowIcon().cacheKey(), program_icon().cacheKey());
  // The drag bar sits at client coordinates below the menu bar.
  host.show_drag_bar(w, {40, 10, 43, 90});
  auto* bar = d->findChild<QFrame*>("wb_drag_bar");
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->geometry(), QRect(40, 10 + d->top(), 3, 80));
  // Showing the bar again moves the same frame, so `bar` found above is still the one on screen.
  host.show_drag_bar(w, {60, 10, 63, 90});
  EXPECT_EQ(bar->geometry().left(), 60);
  host.hide_drag_bar(w);
  EXPECT_FALSE(bar->isVisible());
  host.show_window(w, SW_MINIMIZE);
  EXPECT_TRUE(d->isMinimized());
  // A minimised window still counts as visible to the program; hiding is a separate state.
  EXPECT_TRUE(host.is_visible(w));
  host.destroy_window(w);
}
