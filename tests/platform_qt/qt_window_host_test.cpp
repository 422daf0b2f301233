#include "platform/qt/qt_window_host.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <vector>

#include "platform/dialog_items.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/qt/qt_services.h"
#include "platform/status_label.h"
#include "tests/platform_qt/qt_app.h"

using namespace wb::platform;

namespace {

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
  void SetUp() override { wb::testing::qt_app(); }
  QtWindowHost host;
  std::vector<Message> seen;
  DialogProc recorder(bool close_destroys = true) {
    return [this, close_destroys](Window w, unsigned m, std::uintptr_t wp, std::intptr_t) -> std::intptr_t {
      seen.push_back({m, wp});
      if (m == WM_CLOSE && close_destroys) host.destroy_window(w);
      return m == WM_CLOSE;
    };
  }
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
  EXPECT_EQ(seen[0].msg, WM_INITDIALOG);
  EXPECT_FALSE(host.is_visible(w));
  host.show_window(w, SW_SHOW);
  EXPECT_TRUE(host.is_visible(w));
  EXPECT_EQ(host.item_text(w, 0), u"Проба");

  auto* button = qobject_cast<QPushButton*>(host.dialog(w)->item(1));
  ASSERT_NE(button, nullptr);
  button->click();
  EXPECT_EQ(seen.back().msg, WM_COMMAND);
  EXPECT_EQ(seen.back().wp, 1u);

  // A change of the pane comes as EN_CHANGE of its control.
  RichPane* pane = host.item_pane(w, 3);
  ASSERT_NE(pane, nullptr);
  pane->set_event_mask(ENM_CHANGE);
  pane->set_text(u"нов текст");
  EXPECT_EQ(seen.back().msg, WM_COMMAND);
  EXPECT_EQ(seen.back().wp, (std::uintptr_t(EN_CHANGE) << 16) | 3u);

  // Labels are status labels too.
  Window label = dialog_items().get_dlg_item(w, 2);
  ASSERT_NE(label, 0u);
  host.set_item_text(w, 2, u"готово");
  EXPECT_EQ(qobject_cast<QLabel*>(host.dialog(w)->item(2))->text(), QString::fromUtf8("готово"));

  // The close box asks the procedure; this one destroys the window.
  QCloseEvent e;
  QApplication::sendEvent(host.dialog(w), &e);
  EXPECT_FALSE(e.isAccepted());
  EXPECT_FALSE(host.is_window(w));
  EXPECT_EQ(seen.back().msg, WM_DESTROY);
  EXPECT_EQ(host.send(w, WM_COMMAND, 1), 0);  // a gone window answers nothing
}

TEST_F(QtWindowHostTest, AProcedureThatKeepsItsWindowOpenKeepsIt) {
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
  MenuItem later = open;
  later.id = 11;
  later.enabled = false;
  MenuItem file;
  file.caption = u"Файл";
  file.items = {open, menu_separator(), later};
  host.set_menu_bar(w, {file});
  QAction* a = host.dialog(w)->action(10);
  ASSERT_NE(a, nullptr);
  a->trigger();
  EXPECT_EQ(seen.back().msg, WM_COMMAND);
  EXPECT_EQ(seen.back().wp, 10u);
  EXPECT_FALSE(host.dialog(w)->action(11)->isEnabled());
  host.set_menu_item_text(w, 10, u"Open");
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
    if (m == WM_INITDIALOG) QMetaObject::invokeMethod(qApp, [this, w] { host.end_dialog(w, 42); }, Qt::QueuedConnection);
    return 0;
  });
  EXPECT_EQ(result, 42);
}

}  // namespace
