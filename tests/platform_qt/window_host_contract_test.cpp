// One suite for both forms of the window host and the platform services
// the windows use (status labels and titles, dialog items, the event pump,
// the clipboard): whatever the program sees of a window must be the same on
// the in-memory host of the tests and on the Qt windows of the program.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QListWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <set>
#include <vector>

#include "platform/clipboard.h"
#include "platform/dialog_items.h"
#include "platform/event_pump.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_window_host.h"
#include "platform/status_label.h"
#include "platform/window_host.h"
#include "tests/platform_qt/qt_app.h"

namespace wb::platform {
namespace {

// ---------------------------------------------------------------- the forms

// The in-memory host with the default services.
struct MemoryForm {
  MemoryWindowHost host;
  MemoryEventPump pump;
  MemoryClipboard clipboard;
  // The default services are shared by the whole process, so they are emptied here and again in
  // the destructor; otherwise texts and handles of one test would be found by the next.
  MemoryForm() {
    default_status_labels().clear();
    default_dialog_items().clear();
    set_event_pump(&pump);
  }
  ~MemoryForm() {
    // The pump is a member and about to be destroyed, so the global pointer to it is cleared
    // first.
    set_event_pump(nullptr);
    default_status_labels().clear();
    default_dialog_items().clear();
  }
  void click(Window w, int id) { host.click(w, id); }
  void close_box(Window w) { host.send(w, WM_CLOSE); }
  // The loop runs for a while: each running timer of the window ticks once.
  void let_timers_tick(Window w, std::initializer_list<int> ids) {
    // Callers also name timers already killed and windows already destroyed. The ids are passed on
    // unfiltered, so it is up to fire_timer to stay silent for those.
    for (int id : ids) host.fire_timer(w, id);
  }
  // A key pressed in the window.
  void key(Window, int vk) { host.press_key(vk); }
  // A key pressed with the focus on a control of the window.
  void key_in(Window w, int id, int vk, unsigned modifiers) {
    // press_key takes no window or control; the key goes by the focus, which therefore has to be
    // set first.
    host.set_item_focus(w, id);
    host.press_key(vk, modifiers);
  }
  // Runs `during` while a modal dialog of the template is open.
  int modal(const DialogTemplate& t, DialogProc proc, std::function<void(Window)> during) {
    // dialog_box does not return until the dialog has ended, so the hook must be in place
    // beforehand. It is cleared afterwards because `during` usually refers to locals of the
    // calling test.
    host.on_modal = std::move(during);
    int r = host.dialog_box(0, t, std::move(proc));
    host.on_modal = nullptr;
    return r;
  }
  // Esc pressed inside the modal dialog.
  void esc_in(Window) {}
  // Where the pane draws the character at pos (client pixels of the pane):
  // cells of 8 x 16 pixels, a line per paragraph.
  std::pair<int, int> pixel_of(Window w, int id, long pos) {
    RichPane* pane = host.item_pane(w, id);
    const long line = pane->line_from_char(pos), column = pos - pane->line_index(line);
    return {int(column) * MemoryRichPane::kCellWidth + 3, int(line) * MemoryRichPane::kLineHeight + 8};
  }
  // The user picks the item in the next popup (0: closes it); `shown`
  // receives the popup's items as {id, enabled}.
  void pick(int id, std::vector<std::pair<int, bool>>* shown) {
    // The hook answers with the wanted id even when that item is greyed; turning such a choice
    // into 0 is left to track_popup. `shown` is kept as a pointer, so it must live until the popup
    // has run, and null means the items are not wanted.
    host.on_popup = [id, shown](const MemoryWindowHost::ShownPopup& p) {
      if (shown)
        for (const MenuItem& m : p.menu) shown->push_back({m.id, m.enabled});
      return id;
    };
  }
  // A key for a control that waits in the queue; `typed` is what it types.
  void post_key(Window, int, Window control, int vk, char16_t typed, unsigned modifiers = 0) {
    // A control that is not a pane gives null here, and the key then types nothing.
    auto* pane = dynamic_cast<PaneCore*>(dialog_items().pane_of(control));
    // The message and its effect are queued together: the closure holds what the key types, and
    // the pump decides when it runs. It keeps a pointer to the pane, so the pane must outlive the
    // queued key.
    pump.post_key(Msg{control, WM_KEYDOWN, std::uintptr_t(vk), 0, 0, modifiers}, [pane, typed] {
      if (pane && typed) pane->type_text(std::u16string(1, typed));
    });
  }
  // A menu item chosen as the user chooses it.
  void choose(Window w, int id) { host.choose(w, id); }
  // The check mark the user sees on the item.
  bool shows_check(Window w, int id) { return host.menu_item(w, id).checked; }
  void type_into(Window w, int id, std::u16string_view text) { host.type_into_number(w, id, text); }
  void double_click_line(Window w, int id, int index) { host.double_click_list(w, id, index); }
  bool shows_picture(Window w, int id) { return !host.item_swatches(w, id).empty(); }
  bool caption_uncovered(Window, int) { return true; }  // no drawing here
  void put_mouse(Point p) { host.set_cursor_pos(p); }
  // A line width of 0 means lines break at the pane's own width; a pane that scrolls sideways has
  // another value.
  bool wraps(Window w, int id) { return static_cast<MemoryRichPane*>(host.item_pane(w, id))->line_width() == 0; }
};

// The Qt windows with the Qt services, on the offscreen platform.
struct QtForm {
  // Declared first and so destroyed last: the other services go while the host is still there.
  QtWindowHost host;
  QtEventPump pump;
  QtStatusLabels labels;
  QtDialogItems items;
  QtClipboard clipboard;
  // The application object has to exist before a test creates a window. The four services are
  // members registered by address, one of them, the clipboard, being reached through the form
  // instead.
  QtForm() {
    wb::testing::qt_app();
    set_status_labels(&labels);
    set_dialog_items(&items);
    set_event_pump(&pump);
  }
  ~QtForm() {
    set_status_labels(nullptr);
    set_dialog_items(nullptr);
    set_event_pump(nullptr);
    // Runs in the destructor's body, before the members are destroyed, because widgets queued for
    // deletion have panes that still forward to the host.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The user reaches only what is shown and not greyed.
  void click(Window w, int id) {
    // QAbstractButton::click() ignores a disabled button but would still work on a hidden one,
    // hence the visibility test. It also fails for controls of a window not yet shown, so a test
    // shows the window before clicking.
    auto* b = qobject_cast<QAbstractButton*>(host.control(w, id));
    if (b && b->isVisible() && b->isEnabled()) b->click();
  }
  void close_box(Window w) {
    QCloseEvent e;
    QApplication::sendEvent(host.dialog(w), &e);
  }
  void let_timers_tick(Window, std::initializer_list<int>) {
    // Qt timers fire on their own, so the ids are not needed; the loop just runs for 120 ms in
    // slices of at most 10. A 20 ms timer can tick several times in that span, so callers look at
    // which ids ticked, not how often.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 120) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  // A key pressed in the window's pane.
  void key(Window w, int vk) {
    // Escape is the one key translated here. Letters and digits have the same code in both
    // numberings, but function keys do not, so those go through post_key.
    const int qt_key = vk == int(VK_ESCAPE) ? Qt::Key_Escape : vk;
    QKeyEvent press(QEvent::KeyPress, qt_key, Qt::NoModifier);
    QWidget* target = host.dialog(w);
    // The last pane of the template gets the key; a dialog without a pane gets it itself.
    for (const DialogItem& it : host.dialog(w)->tmpl().items)
      if (it.kind == ItemKind::pane) target = host.control(w, it.id);
    QApplication::sendEvent(target, &press);
  }
  void key_in(Window w, int id, int vk, unsigned modifiers) {
    host.set_item_focus(w, id);
    Qt::KeyboardModifiers mods;
    // Ctrl and Shift are carried over here; Alt is handled in post_key alone.
    if (modifiers & kAccelCtrl) mods |= Qt::ControlModifier;
    if (modifiers & kAccelShift) mods |= Qt::ShiftModifier;
    QWidget* target = host.control(w, id);
    // A pane's keys have to go to its editor widget, which is where the user's typing would
    // arrive.
    if (auto* pane = dynamic_cast<QtRichPane*>(host.item_pane(w, id))) target = pane->widget();
    QKeyEvent press(QEvent::KeyPress, vk, mods);
    QApplication::sendEvent(target, &press);
  }
  int modal(const DialogTemplate& t, DialogProc proc, std::function<void(Window)> during) {
    // The modal loop runs the work once it is open.
    QTimer::singleShot(0, [during] {
      // Under Qt a window handle is the address of the dialog widget, so the active modal widget
      // can be cast straight to the handle `during` expects. The timer was queued before
      // dialog_box blocks, and fires inside its loop.
      if (QWidget* m = QApplication::activeModalWidget()) during(reinterpret_cast<Window>(m));
    });
    return host.dialog_box(0, t, std::move(proc));
  }
  void esc_in(Window modal) {
    // Sent to the modal widget directly, unlike key(), which aims at a pane of the window it is
    // given.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(reinterpret_cast<QWidget*>(modal), &press);
  }
  // Where the editor draws the character at pos, by its own cursor rectangles.
  std::pair<int, int> pixel_of(Window w, int id, long pos) {
    QTextEdit* edit = static_cast<QtRichPane*>(host.item_pane(w, id))->widget();
    QTextCursor c(edit->document());
    c.setPosition(int(pos));
    // The rectangle is the caret standing before the character, so 3 pixels to the right of it
    // lies within the glyph, and the vertical centre lies within its line.
    const QRect r = edit->cursorRect(c);
    return {r.left() + 3, r.center().y()};
  }
  void pick(int id, std::vector<std::pair<int, bool>>* shown) {
    // track_popup blocks while the popup is open, so the choice is queued beforehand and made from
    // inside the popup's own loop.
    QTimer::singleShot(0, [this, id, shown] { pick_now(id, shown); });
  }
  // The timer may fire before the menu is on screen; it then tries again every 5 ms. The wait
  // lasts until a popup is active, so a call to pick has to be followed by a track_popup that
  // opens one.
  void pick_now(int id, std::vector<std::pair<int, bool>>* shown) {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) {
      QTimer::singleShot(5, [this, id, shown] { pick_now(id, shown); });
      return;
    }
    QAction* chosen = nullptr;
    for (QAction* a : menu->actions()) {
      // Separators and submenu titles are reported as id 0, the form in which the in-memory host
      // lists them too; other rows carry their id in the action's data.
      const int aid = a->isSeparator() || a->menu() ? 0 : a->data().toInt();
      if (shown) shown->push_back({aid, a->isEnabled()});
      // The test for a nonzero id keeps "close it" (0) from picking a separator, which also has id
      // 0.
      if (aid == id && id != 0) chosen = a;
    }
    // A greyed or absent item is answered with Escape, so the popup closes without a choice. The
    // chosen one is made active and confirmed with Return, as from the keyboard.
    if (chosen && chosen->isEnabled()) {
      menu->setActiveAction(chosen);
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(menu, &enter);
    } else {
      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(menu, &esc);
    }
  }
  void post_key(Window, int, Window control, int vk, char16_t typed, unsigned modifiers = 0) {
    // Three ranges: Escape by name, twelve function keys by their distance from F1, and the rest
    // unchanged. VK_F1 + 4 becomes Key_F1 + 4, which is F5, and 'A' stays 'A'.
    const int qt_key = vk == int(VK_ESCAPE)                           ? int(Qt::Key_Escape)
                       : vk >= int(VK_F1) && vk < int(VK_F1) + 12 ? int(Qt::Key_F1) + (vk - int(VK_F1))
                                                                  : vk;
    Qt::KeyboardModifiers mods;
    if (modifiers & kAccelCtrl) mods |= Qt::ControlModifier;
    if (modifiers & kAccelShift) mods |= Qt::ShiftModifier;
    if (modifiers & kAccelAlt) mods |= Qt::AltModifier;
    QString text = typed ? QString(QChar(typed)) : QString();
    // Posted rather than sent, so that the key waits in the queue for the pump to find. Qt takes
    // over the event and deletes it, so it must come from the heap.
    QCoreApplication::postEvent(reinterpret_cast<QObject*>(control),
                                new QKeyEvent(QEvent::KeyPress, qt_key, mods, text));
  }
  void choose(Window w, int id) {
    QAction* a = host.dialog(w)->action(id);
    if (a && a->isEnabled() && a->isVisible()) a->trigger();
  }
  bool shows_check(Window w, int id) {
    QAction* a = host.dialog(w)->action(id);
    return a && a->isChecked();
  }
  // Each character typed as a key press into the field.
  void type_into(Window w, int id, std::u16string_view text) {
    // The key code is 0 and just the text is set, so what the field accepts depends on the
    // character typed. The event goes straight to the control and needs no focus.
    for (char16_t c : text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c)));
      QApplication::sendEvent(host.control(w, id), &press);
    }
  }
  void double_click_line(Window w, int id, int index) {
    auto* list = qobject_cast<QListWidget*>(host.control(w, id));
    // A real double click makes its line the current one first; the signal emitted by hand would
    // not do that, and the procedure may ask for the caret.
    list->setCurrentRow(index);
    Q_EMIT list->itemDoubleClicked(list->item(index));
  }
  bool shows_picture(Window w, int id) { return shows_swatches(host.control(w, id)); }
  // A captioned button keeps its caption in sight: no picture over it.
  bool caption_uncovered(Window w, int id) {
    // Passes when the button has no caption or no icon, and fails for a control that is no button.
    auto* b = qobject_cast<QAbstractButton*>(host.control(w, id));
    return b && (b->text().isEmpty() || b->icon().isNull());
  }
  void put_mouse(Point p) { QCursor::setPos(p.x, p.y); }
  bool wraps(Window w, int id) {
    return static_cast<QtRichPane*>(host.item_pane(w, id))->widget()->lineWrapMode() != QTextEdit::NoWrap;
  }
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

struct Seen {
  unsigned msg;
  std::uintptr_t wp;
  std::intptr_t lp;
};

template <class Form>
class WindowHostContract : public ::testing::Test {
 protected:
  Form form;
  // Gives the common interface, so a test body cannot use something one form alone offers; what
  // differs between them goes through `form`.
  WindowHost& host() { return form.host; }
  // Declared after `form` and so destroyed before it. The tests destroy their windows themselves,
  // since a message sent while the form is torn down would find this vector gone.
  std::vector<Seen> seen;

  DialogProc recorder() {
    // Records first, then destroys on WM_CLOSE, so the order in `seen` is the order in which the
    // messages began. The result is 1 for WM_CLOSE and 0 for the rest.
    return [this](Window w, unsigned m, std::uintptr_t wp, std::intptr_t lp) -> std::intptr_t {
      seen.push_back({m, wp, lp});
      if (m == WM_CLOSE) host().destroy_window(w);
      return m == WM_CLOSE;
    };
  }
  // A row of too narrow check boxes and a button, a label and a pane.
  static DialogTemplate dialog(int font_size = 8) {
    DialogTemplate t;
    t.id = 300;
    t.title = u"Проба";
    t.cx = 300;
    t.cy = 150;
    // The template's font decides how many pixels a dialog unit has, which is why the placing test
    // varies it.
    t.font_size = font_size;
    t.style = kDialogCaption;
    // The first three controls are 20 units wide with gaps of 2: the first ends at 2 + 20 = 22 and
    // the next starts at 24. Their captions need more, so the host must widen them and push the
    // following ones along.
    t.items = {item(1, ItemKind::check_box, u"Word Wrap", 2, 2, 20, 11),
               item(2, ItemKind::check_box, u"Главни букви", 24, 2, 20, 11),
               item(3, ItemKind::button, u"Find+replace", 46, 2, 20, 11),
               item(4, ItemKind::label, u"Status line", 2, 16, 120, 10),
               item(5, ItemKind::pane, u"", 2, 30, 200, 100)};
    return t;
  }
  std::vector<unsigned> messages() const {
    std::vector<unsigned> m;
    for (const Seen& s : seen) m.push_back(s.msg);
    return m;
  }
  int count(unsigned msg) const {
    int n = 0;
    for (const Seen& s : seen) n += s.msg == msg;
    return n;
  }
};

using Forms = ::testing::Types<MemoryForm, QtForm>;
class FormNames {
 public:
  template <class T>
  static std::string GetName(int) {
    // Names the test instances after their form. Whatever is not MemoryForm is called "qt", so a
    // third form needs its own case here.
    return std::is_same_v<T, MemoryForm> ? "memory" : "qt";
  }
};
TYPED_TEST_SUITE(WindowHostContract, Forms, FormNames);

// ---------------------------------------------------------------- placing

TYPED_TEST(WindowHostContract, ControlsSitInDialogUnitsOfTheTemplateFont) {
  for (int font : {8, 10}) {
    SCOPED_TRACE(font);
    const DialogTemplate t = this->dialog(font);
    const BaseUnits b = this->host().dialog_base_units(t);
    Window w = this->host().create_dialog(t, this->recorder());
    ASSERT_NE(w, 0u);
    // A pane has no caption to fit: exactly where its dialog units say.
    EXPECT_EQ(this->host().item_rect(w, 5), dialog_units_to_pixels(b, 2, 30, 200, 100));
    const Rect size = dialog_units_to_pixels(b, 0, 0, 300, 150);
    EXPECT_EQ(this->host().client_rect(w), (Rect{0, 0, size.right, size.bottom}));
    this->host().destroy_window(w);
  }
  // A bigger font gives bigger units.
  const BaseUnits small = this->host().dialog_base_units(this->dialog(8));
  const BaseUnits big = this->host().dialog_base_units(this->dialog(10));
  EXPECT_GT(big.x, small.x);
  EXPECT_GT(big.y, small.y);
}

TYPED_TEST(WindowHostContract, EveryCaptionFitsAndNoControlCoversItsNeighbour) {
  Window w = this->host().create_dialog(this->dialog(), this->recorder());
  auto fits = [&](int id) { return this->host().item_rect(w, id).width() >= this->host().caption_extent(w, id); };
  // Checks the pairs 1-2 and 2-3. Touching edges are allowed: right is the first column no longer
  // covered, so it may equal the neighbour's left.
  auto apart = [&] {
    for (int a : {1, 2})
      if (this->host().item_rect(w, a).right > this->host().item_rect(w, a + 1).left) return false;
    return true;
  };
  for (int id : {1, 2, 3, 4}) {
    EXPECT_GT(this->host().caption_extent(w, id), 0) << id;
    EXPECT_TRUE(fits(id)) << id;
  }
  EXPECT_TRUE(apart());
  EXPECT_EQ(this->host().caption_extent(w, 5), 0) << "a pane has no caption";
  // A longer caption given later still fits, and pushes what follows.
  const int button_left = this->host().item_rect(w, 3).left;
  // A change of text alone must trigger the new layout; no move or resize is asked for.
  this->host().set_item_text(w, 2, u"Главни букви и цифри");
  EXPECT_TRUE(fits(2));
  EXPECT_TRUE(apart());
  EXPECT_GT(this->host().item_rect(w, 3).left, button_left);
  this->host().destroy_window(w);
}

// Rows set a unit or two apart, and a tall pane beside a row of buttons,
// are rows too: the widened buttons push them along and cover nothing.
TYPED_TEST(WindowHostContract, WidenedButtonsPushRowsSetApartAndAPaneBeside) {
  DialogTemplate t;
  t.id = 301;
  t.cx = 300;
  t.cy = 120;
  t.style = kDialogCaption;
  // The tops differ within one row: 34 and 32 in the second, 72, 74 and 73 in the third. The pane
  // reaches from 4 to 46 and so stands beside both the row at 19 to 32 and the one at 32 to 45; it
  // starts at 24, right where button 5 ends (14 + 10).
  t.items = {item(1, ItemKind::button, u"place", 2, 19, 10, 13),   item(2, ItemKind::button, u"cult", 12, 19, 10, 13),
             item(3, ItemKind::pane, u"", 24, 4, 80, 42),             item(4, ItemKind::button, u"n geo", 2, 34, 10, 10),
             item(5, ItemKind::button, u"обл.", 14, 32, 10, 13),     item(6, ItemKind::button, u"(M)", 2, 72, 13, 13),
             item(7, ItemKind::check_box, u"изреч.", 17, 74, 33, 10), item(8, ItemKind::button, u"голям", 52, 73, 25, 11)};
  Window w = this->host().create_dialog(t, this->recorder());
  for (size_t a = 0; a < t.items.size(); ++a)
    for (size_t b = a + 1; b < t.items.size(); ++b) {
      const Rect ra = this->host().item_rect(w, t.items[a].id), rb = this->host().item_rect(w, t.items[b].id);
      // Two rectangles overlap when they cross on both axes. The strict comparisons let neighbours
      // share an edge.
      const bool overlap = ra.left < rb.right && rb.left < ra.right && ra.top < rb.bottom && rb.top < ra.bottom;
      EXPECT_FALSE(overlap) << t.items[a].id << " and " << t.items[b].id;
    }
  for (int id : {1, 2, 4, 5, 6, 7, 8})
    EXPECT_GE(this->host().item_rect(w, id).width(), this->host().caption_extent(w, id)) << id;
  this->host().destroy_window(w);
}

// Neighbours the template lets reach a unit into each other meet edge to
// edge: buttons stacked closer than their height, a caption widened into
// the pane beside it, a row over the pane below (the pane gives way); a row
// cut at its bottom stays even. A control set on a pane stays as placed.
TYPED_TEST(WindowHostContract, SliversBetweenNeighboursMeetEdgeToEdge) {
  using K = ItemKind;
  DialogTemplate t;
  t.id = 302;
  t.cx = 300;
  t.cy = 160;
  t.style = kDialogCaption;
  // The overlaps are one unit each: button 1 ends at 64 + 12 = 76 while 2 starts at 75; the row of
  // 4, 5 and 6 ends at 32 while 7 starts at 31; 8 ends at 85 over pane 3, which starts at 84.
  // Button 10 lies wholly inside pane 9.
  t.items = {item(1, K::button, u"#a", 3, 64, 15, 12),   item(2, K::button, u"adv", 3, 75, 15, 12),
             item(3, K::pane, u"", 18, 84, 100, 61),      item(4, K::button, u"tran", 30, 19, 20, 13),
             item(5, K::button, u"cult", 50, 19, 20, 13), item(6, K::button, u"pf", 70, 19, 20, 13),
             item(7, K::button, u"обл.", 55, 31, 20, 13), item(8, K::button, u"ə", 100, 72, 13, 13),
             item(9, K::pane, u"", 150, 100, 100, 40),    item(10, K::button, u"x", 170, 110, 20, 12)};
  Window w = this->host().create_dialog(t, this->recorder());
  auto rect = [&](int id) { return this->host().item_rect(w, id); };
  // Stops at 8, because 9 and 10 are meant to overlap.
  for (int a = 1; a <= 8; ++a)
    for (int b = a + 1; b <= 8; ++b) {
      const Rect ra = rect(a), rb = rect(b);
      EXPECT_FALSE(ra.left < rb.right && rb.left < ra.right && ra.top < rb.bottom && rb.top < ra.bottom)
          << a << " and " << b;
    }
  for (int id : {1, 2, 4, 5, 6, 7, 8}) EXPECT_GE(rect(id).width(), this->host().caption_extent(w, id)) << id;
  // Button 7 spans 55 to 75 and so lies under 5 and 6 but not under 4, which ends at 50. Still 4
  // must end level with the other two.
  EXPECT_EQ(rect(4).bottom, rect(5).bottom);
  EXPECT_EQ(rect(6).bottom, rect(5).bottom);
  const BaseUnits b = this->host().dialog_base_units(t);
  // Between a button and a pane the button keeps its full height, so the overlap has to be taken
  // from the pane.
  EXPECT_EQ(rect(8).height(), dialog_units_to_pixels(b, 100, 72, 13, 13).height()) << "the pane gave way";
  EXPECT_EQ(rect(10), dialog_units_to_pixels(b, 170, 110, 20, 12));
  EXPECT_EQ(rect(9), dialog_units_to_pixels(b, 150, 100, 100, 40));
  this->host().destroy_window(w);
}

// ---------------------------------------------------------------- texts

TYPED_TEST(WindowHostContract, TitleAndLabelsAreOneTextForHostAndStatusLabels) {
  Window w = this->host().create_dialog(this->dialog(), this->recorder());
  // kWindowTitle used as an id means the handle's own text: a window's title here, and a label's
  // text when the handle is a control's, as further down. The template's title is readable through
  // the service without having been set there.
  EXPECT_EQ(status_labels().text(w, kWindowTitle), u"Проба");
  // The title as the loaded file's path and the load progress set it.
  status_labels().set_text(w, kWindowTitle, u" /home/а/текст.txt");
  EXPECT_EQ(this->host().item_text(w, kWindowTitle), u" /home/а/текст.txt");
  this->host().set_item_text(w, kWindowTitle, u" Wordbench");
  EXPECT_EQ(status_labels().text(w, kWindowTitle), u" Wordbench");
  // A label is a status label under its control handle.
  Window label = dialog_items().get_dlg_item(w, 4);
  ASSERT_NE(label, 0u);
  // The text arrives as bytes, one per letter: 0xE4 is д and 0xE0 is а in the Windows Cyrillic
  // code page, so the label must read "да".
  set_status_text_a(label, kWindowTitle, "\xE4\xE0");
  EXPECT_EQ(this->host().item_text(w, 4), u"да");
  this->host().set_item_text(w, 4, u"готово");
  EXPECT_EQ(status_labels().text(label, kWindowTitle), u"готово");
  this->host().destroy_window(w);
}

TYPED_TEST(WindowHostContract, DialogItemsFindControlsPanesAndTheirDialog) {
  Window w = this->host().create_dialog(this->dialog(), this->recorder());
  DialogItems& items = dialog_items();
  Window pane_handle = items.get_dlg_item(w, 5);
  ASSERT_NE(pane_handle, 0u);
  // A lookup that succeeds leaves the error at 0, so the codes checked below come from the failing
  // calls.
  EXPECT_EQ(items.last_error(), 0);
  RichPane* pane = this->host().item_pane(w, 5);
  ASSERT_NE(pane, nullptr);
  // pane_of and dialog_of run in opposite directions: from the control's handle to its pane, and
  // from the pane back to the dialog that holds it.
  EXPECT_EQ(items.pane_of(pane_handle), pane);
  EXPECT_EQ(items.dialog_of(pane), w);
  Window button = items.get_dlg_item(w, 3);
  ASSERT_NE(button, 0u);
  EXPECT_NE(button, pane_handle);
  EXPECT_EQ(items.pane_of(button), nullptr);
  EXPECT_EQ(items.get_dlg_item(w, 999), 0u);
  EXPECT_EQ(items.last_error(), int(ERROR_CONTROL_ID_NOT_FOUND));
  this->host().destroy_window(w);
  EXPECT_EQ(items.get_dlg_item(w, 5), 0u);
  // The two failures are told apart: an unknown id in a living dialog gives one code, a destroyed
  // dialog another, even for an id that used to exist.
  EXPECT_EQ(items.last_error(), int(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_EQ(items.dialog_of(pane), 0u);
}

// ---------------------------------------------------------------- messages

TYPED_TEST(WindowHostContract, SizeMessagesTellEachNewClientSizeOnce) {
  Window w = this->host().create_dialog(this->dialog(), this->recorder());
  // Drops whatever creation sent, so the counts start from zero.
  this->seen.clear();
  // Hidden windows are told too, at once.
  this->host().move_window(w, 10, 20, 500, 300);
  ASSERT_EQ(this->count(WM_SIZE), 1);
  const Rect client = this->host().client_rect(w);
  // The size passed to move_window is that of the client area, without a frame or title: 500 comes
  // back as 500.
  EXPECT_EQ(client.right, 500);
  EXPECT_EQ(point_x(this->seen.back().lp), client.right);
  EXPECT_EQ(point_y(this->seen.back().lp), client.bottom);
  this->host().move_window(w, 30, 40, 500, 300);  // moved, same size
  // A width and height of -1 keep the size the window has.
  this->host().move_window(w, 30, 40, -1, -1);
  this->host().show_window(w, SW_SHOW);
  // Showing a Qt window can queue resize events; they are let through here, before the count, to
  // prove that a size already told is not told again.
  QCoreApplication::processEvents();
  EXPECT_EQ(this->count(WM_SIZE), 1);
  this->host().move_window(w, 30, 40, 520, 300);
  EXPECT_EQ(this->count(WM_SIZE), 2);
  this->host().destroy_window(w);
}

TYPED_TEST(WindowHostContract, TimersTickUntilKilledOrTheWindowGoes) {
  Window w = this->host().create_dialog(this->dialog(), this->recorder());
  // Returns the ids as a set, since one form ticks once per round and the other several times.
  // Clearing `seen` makes each call report just the ticks since the one before.
  auto ticked = [this] {
    std::set<std::uintptr_t> ids;
    for (const auto& m : this->seen)
      if (m.msg == WM_TIMER) ids.insert(m.wp);
    this->seen.clear();
    return ids;
  };
  this->host().set_timer(w, 10999, 20);
  this->host().set_timer(w, 11000, 20);
  this->form.let_timers_tick(w, {10999, 11000});
  EXPECT_EQ(ticked(), (std::set<std::uintptr_t>{10999, 11000}));
  this->host().kill_timer(w, 10999);
  // The killed id is named again on purpose: its absence from the result is what is tested.
  this->form.let_timers_tick(w, {10999, 11000});
  EXPECT_EQ(ticked(), (std::set<std::uintptr_t>{11000}));
  this->host().destroy_window(w);
  this->form.let_timers_tick(w, {11000});
  EXPECT_TRUE(ticked().empty());
}

TYPED_TEST(WindowHostContract, ClicksChecksAndTheCloseBoxReachTheProcedure) {
  Window w = this->host().create_dialog(this->dialog(), this->recorder());
  ASSERT_EQ(this->messages(), std::vector<unsigned>{WM_INITDIALOG});
  // Needed before the clicks, as the Qt form does not click what is not visible.
  this->host().show_window(w, SW_SHOW);
  this->seen.clear();
  this->form.click(w, 3);
  ASSERT_EQ(this->seen.size(), 1u);
  EXPECT_EQ(this->seen[0].msg, unsigned(WM_COMMAND));
  EXPECT_EQ(this->seen[0].wp, 3u);
  // A check box is ticked when its command arrives.
  this->form.click(w, 1);
  EXPECT_EQ(this->seen.back().wp, 1u);
  EXPECT_TRUE(this->host().item_checked(w, 1));
  // A greyed or hidden control sends nothing.
  this->seen.clear();
  this->host().enable_item(w, 3, false);
  this->form.click(w, 3);
  // Enabled again before the next step, so that greying and hiding are tested one at a time. The
  // empty record afterwards also shows that these state changes send nothing themselves.
  this->host().enable_item(w, 3, true);
  this->host().show_item(w, 1, false);
  this->form.click(w, 1);
  EXPECT_TRUE(this->seen.empty());
  // The close box asks the procedure; this one destroys the window.
  this->form.close_box(w);
  EXPECT_EQ(this->messages(), (std::vector<unsigned>{WM_CLOSE, WM_DESTROY}));
  EXPECT_FALSE(this->host().is_window(w));
}

TYPED_TEST(WindowHostContract, PaneNoticesAndDroppedFilesGoToTheProcedure) {
  Window w = this->host().create_dialog(this->dialog(), this->recorder());
  RichPane* pane = this->host().item_pane(w, 5);
  // PaneCore is the base both forms' panes share; it offers what a user does to a pane, such as
  // dropping files or typing, which RichPane is not used for here.
  auto* core = dynamic_cast<PaneCore*>(pane);
  ASSERT_NE(core, nullptr);
  this->seen.clear();
  pane->set_event_mask(ENM_CHANGE);
  pane->set_text(u"нов текст");
  ASSERT_EQ(this->seen.size(), 1u);
  EXPECT_EQ(this->seen[0].wp, (std::uintptr_t(EN_CHANGE) << 16) | 5u);
  // A drop is delivered only while the mask asks for it.
  this->seen.clear();
  // The mask still holds just ENM_CHANGE, so the drop is refused and reported as false.
  EXPECT_FALSE(core->drop_files({u"/tmp/a.txt"}));
  EXPECT_TRUE(this->seen.empty());
  pane->set_event_mask(ENM_DROPFILES);
  std::vector<std::u16string> files;
  auto proc = [&](Window, unsigned m, std::uintptr_t, std::intptr_t lp) -> std::intptr_t {
    // The list is taken over while the message is being handled and the pointer in lp is not kept.
    // It is assigned, not appended, so finding both names below proves that one drop arrives as
    // one notice.
    if (m == WM_NOTIFY) files = reinterpret_cast<const PaneNotice*>(lp)->notification->files;
    return 0;
  };
  Window w2 = this->host().create_dialog(this->dialog(), proc);
  auto* core2 = dynamic_cast<PaneCore*>(this->host().item_pane(w2, 5));
  core2->set_event_mask(ENM_DROPFILES);
  EXPECT_TRUE(core2->drop_files({u"/tmp/а.txt", u"/tmp/b.txt"}));
  EXPECT_EQ(files, (std::vector<std::u16string>{u"/tmp/а.txt", u"/tmp/b.txt"}));
  this->host().destroy_window(w2);
  this->host().destroy_window(w);
}

// ---------------------------------------------------------------- popups

TYPED_TEST(WindowHostContract, ThePaneTellsWhichCharacterIsDrawnAtAPoint) {
  Window w = this->host().create_dialog(this->dialog(), this->recorder());
  this->host().show_window(w, SW_SHOW);
  RichPane* pane = this->host().item_pane(w, 5);
  // The first line holds positions 0 to 9 and the break is 10, so the second starts at 11 and its
  // last letter is 26. The positions tried below include both ends of both lines and the blank at
  // 17.
  pane->set_text(u"първа дума\rsecond line here");
  // Lets the shown window finish its layout before positions are asked for.
  QCoreApplication::processEvents();
  // Every character of both lines, by where the form draws it.
  for (long pos : {0L, 1L, 4L, 6L, 9L, 11L, 17L, 26L}) {
    SCOPED_TRACE(pos);
    auto [x, y] = this->form.pixel_of(w, 5, pos);
    EXPECT_EQ(pane->char_from_point(x, y), pos);
  }
  // Past the end of a line, below the last line, outside: no character.
  auto [x_end, y_first] = this->form.pixel_of(w, 5, 9);
  // Position 9 is the last letter of the first line; 60 pixels further right there is no text, and
  // the answer must be -1 rather than the nearest character.
  EXPECT_EQ(pane->char_from_point(x_end + 60, y_first), -1);
  auto [x_last, y_last] = this->form.pixel_of(w, 5, 26);
  EXPECT_EQ(pane->char_from_point(x_last, y_last + 40), -1);
  EXPECT_EQ(pane->char_from_point(-1, y_first), -1);
  // The word around a character.
  EXPECT_EQ(word_at(pane, 2).cpMin, 0);
  EXPECT_EQ(word_at(pane, 2).cpMax, 5);
  EXPECT_EQ(word_at(pane, 5).cpMax, 5) << "a blank is no word";
  EXPECT_EQ(word_at(pane, 16).cpMin, 11);
  // The end is exclusive: "second" covers 11 to 16, so cpMax is 17, the place of the blank.
  EXPECT_EQ(word_at(pane, 16).cpMax, 17);
  this->host().destroy_window(w);
}

TYPED_TEST(WindowHostContract, APopupGivesTheChosenItemAndNothingForAGreyedOne) {
  Window w = this->host().create_dialog(this->dialog(), this->recorder());
  this->host().show_window(w, SW_SHOW);
  MenuItem greyed{8103, u"&Undo"};
  greyed.enabled = false;
  MenuItem sub{0, u"Вмъкни"};
  sub.items = {MenuItem{8105, u"—"}};
  MenuItem bitmap{8200, u""};
  // An item without a caption but with a swatch must count as an ordinary item and not as a
  // separator; below it is listed with its own id.
  bitmap.swatches = {0x00B000};
  const std::vector<MenuItem> menu = {sub, bitmap, MenuItem{8085, u"&Copy"}, menu_separator(), greyed};
  // Popup positions are screen coordinates, so they are derived from where the pane lies on the
  // screen.
  const Rect pane = this->host().item_client_on_screen(w, 5);
  std::vector<std::pair<int, bool>> shown;
  // Called before track_popup, which does not return until the popup is closed.
  this->form.pick(8085, &shown);
  EXPECT_EQ(this->host().track_popup(w, menu, pane.left + 10, pane.top + 10), 8085);
  // The submenu shows up as {0, true} and its inner item 8105 is not listed, since one level is
  // read. The separator has id 0 too and counts as enabled.
  EXPECT_EQ(shown, (std::vector<std::pair<int, bool>>{{0, true}, {8200, true}, {8085, true}, {0, true}, {8103, false}}));
  this->form.pick(8103, nullptr);
  EXPECT_EQ(this->host().track_popup(w, menu, pane.left + 10, pane.top + 10), 0);
  this->form.pick(0, nullptr);
  EXPECT_EQ(this->host().track_popup(w, menu, pane.left + 10, pane.top + 10), 0);
  // No owner, no popup.
  EXPECT_EQ(this->host().track_popup(0, menu, 0, 0), 0);
  this->host().destroy_window(w);
}

TYPED_TEST(WindowHostContract, APanesClientAreaOnTheScreenMovesWithItsWindow) {
  Window w = this->host().create_dialog(this->dialog(), this->recorder());
  this->host().move_window(w, 100, 80, 640, 400);
  this->host().show_window(w, SW_SHOW);
  QCoreApplication::processEvents();
  const Rect a = this->host().item_client_on_screen(w, 5);
  const Rect item = this->host().item_rect(w, 5);
  EXPECT_GT(a.width(), 0);
  // The client area may be smaller than the control by its frame and scroll bars. Just the sizes
  // are compared, because one rectangle is in screen and the other in window coordinates.
  EXPECT_LE(a.width(), item.width());
  EXPECT_LE(a.height(), item.height());
  this->host().move_window(w, 150, 90, -1, -1);
  QCoreApplication::processEvents();
  const Rect b = this->host().item_client_on_screen(w, 5);
  // The window went from 100 to 150 across and from 80 to 90 down, so the pane must have moved by
  // 50 and 10 on the screen, whatever frame the window has.
  EXPECT_EQ(b.left - a.left, 50);
  EXPECT_EQ(b.top - a.top, 10);
  EXPECT_EQ(this->host().item_client_on_screen(w, 999), Rect{});
  this->host().destroy_window(w);
}

// ---------------------------------------------------------------- keys

TYPED_TEST(WindowHostContract, AcceleratorsReachTheTargetButNotInsideAModalDialog) {
  std::vector<std::uintptr_t> commands;
  Window w = this->host().create_dialog(
      this->dialog(), [&](Window, unsigned m, std::uintptr_t wp, std::intptr_t) -> std::intptr_t {
        // Counts the accelerator's command alone, so that other commands of the controls do not
        // disturb the numbers.
        if (m == WM_COMMAND && wp == 40065) commands.push_back(wp);
        return 0;
      });
  this->host().show_window(w, SW_SHOW);
  this->host().set_accelerators(w, {{int(VK_ESCAPE), 0, 40065}});
  this->form.key(w, int(VK_ESCAPE));
  EXPECT_EQ(commands.size(), 1u);
  // Inside a modal dialog Esc is the dialog's: it closes it, and the
  // accelerator stays silent.
  DialogTemplate box = this->dialog();
  box.id = 301;
  bool closed = false;
  int result = this->form.modal(
      box,
      [&](Window m, unsigned msg, std::uintptr_t, std::intptr_t) -> std::intptr_t {
        // Esc reaches the modal dialog as WM_CLOSE, and the procedure itself has to end the
        // dialog; otherwise dialog_box would not return.
        if (msg == WM_CLOSE) {
          closed = true;
          this->host().end_dialog(m, IDCANCEL);
          return 1;
        }
        return 0;
      },
      [&](Window modal) {
        // The same Esc takes two paths. In memory this press goes to the host, which has the modal
        // dialog open, and esc_in does nothing. Under Qt this one is sent to the owner's pane,
        // where the accelerator must stay silent, and esc_in then closes the dialog.
        this->form.key(w, int(VK_ESCAPE));
        this->form.esc_in(modal);
      });
  EXPECT_EQ(result, int(IDCANCEL));
  EXPECT_TRUE(closed);
  EXPECT_EQ(commands.size(), 1u) << "Esc in the modal dialog is no accelerator";
  // Window 0 with an empty table withdraws the accelerators before their target is destroyed.
  this->host().set_accelerators(0, {});
  this->host().destroy_window(w);
}

TYPED_TEST(WindowHostContract, ThePumpHandsOutWaitingInputAndEscCancelsTheJob) {
  Window w = this->host().create_dialog(this->dialog(), this->recorder());
  this->host().show_window(w, SW_SHOW);
  Window control = dialog_items().get_dlg_item(w, 5);
  RichPane* pane = this->host().item_pane(w, 5);
  EventPump& pump = event_pump();
  Msg m;
  while (pump.peek(m, true)) pump.dispatch(m);  // nothing left over
  this->form.post_key(w, 5, control, 'A', u'a');
  // With false the message is looked at and left in the queue, so the loop below must still find
  // it, and find it once.
  ASSERT_TRUE(pump.peek(m, false));
  EXPECT_EQ(m.hwnd, control);
  EXPECT_EQ(m.message, unsigned(WM_KEYDOWN));
  EXPECT_EQ(m.wParam, std::uintptr_t('A'));
  EXPECT_EQ(pane->get_text(), u"") << "a peek delivers nothing";
  int handed = 0;
  while (pump.peek(m, true)) {
    ++handed;
    // translate comes between taking the message and dispatching it; without it the key would type
    // no character.
    pump.translate(m);
    pump.dispatch(m);
  }
  EXPECT_EQ(handed, 1);
  EXPECT_EQ(pane->get_text(), u"a");
  // Esc dispatched while a job runs sets its flag; with no job, nothing.
  std::uint8_t cancel = 0;
  this->form.post_key(w, 5, control, int(VK_ESCAPE), 0);
  while (pump.peek(m, true)) pump.dispatch(m);
  // The flag has not been registered yet, so this Esc must pass through the pump like any other
  // key.
  EXPECT_EQ(cancel, 0);
  pump.set_cancel_flag(&cancel);
  this->form.post_key(w, 5, control, int(VK_ESCAPE), 0);
  while (pump.peek(m, true)) pump.dispatch(m);
  // The pump holds the address of a local variable, so it is taken back before the variable goes
  // away.
  pump.set_cancel_flag(nullptr);
  EXPECT_EQ(cancel, 1);
  this->host().destroy_window(w);
}

// A job's pump offers the key it took to the accelerator table: a table
// key becomes its command, anything else stays for dispatch.
TYPED_TEST(WindowHostContract, APumpedKeyOfTheTableBecomesItsCommand) {
  std::vector<std::uintptr_t> commands;
  Window w = this->host().create_dialog(
      this->dialog(), [&](Window, unsigned m, std::uintptr_t wp, std::intptr_t) -> std::intptr_t {
        // Takes down whatever command arrives, so the exact comparison below also shows that the
        // typed "s" caused no further one.
        if (m == WM_COMMAND) commands.push_back(wp);
        return 0;
      });
  this->host().show_window(w, SW_SHOW);
  Window control = dialog_items().get_dlg_item(w, 5);
  RichPane* pane = this->host().item_pane(w, 5);
  this->host().set_accelerators(w, {{'S', kAccelCtrl, 40059}, {int(VK_F1) + 4, 0, 40027}});
  EventPump& pump = event_pump();
  Msg m;
  while (pump.peek(m, true)) pump.dispatch(m);
  // Three keys wait in turn: Ctrl+S and F5 stand in the table, while the last S comes without Ctrl
  // and is ordinary typing.
  this->form.post_key(w, 5, control, 'S', 0, kAccelCtrl);
  this->form.post_key(w, 5, control, int(VK_F1) + 4, 0);
  this->form.post_key(w, 5, control, 'S', u's');
  std::vector<bool> taken;
  while (pump.peek(m, true)) {
    const bool accelerator = this->host().translate_accelerator(m);
    taken.push_back(accelerator);
    // The command has already been sent by translate_accelerator. Dispatching the key as well
    // would hand it to the pane too.
    if (accelerator) continue;
    pump.translate(m);
    pump.dispatch(m);
  }
  EXPECT_EQ(taken, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(commands, (std::vector<std::uintptr_t>{40059, 40027}));
  EXPECT_EQ(pane->get_text(), u"s");
  this->host().set_accelerators(0, {});
  this->host().destroy_window(w);
}

TYPED_TEST(WindowHostContract, AKeyMakesItsCharacterOnlyWhenTranslated) {
  Window w = this->host().create_dialog(this->dialog(), this->recorder());
  this->host().show_window(w, SW_SHOW);
  Window control = dialog_items().get_dlg_item(w, 5);
  RichPane* pane = this->host().item_pane(w, 5);
  EventPump& pump = event_pump();
  Msg m;
  while (pump.peek(m, true)) pump.dispatch(m);
  this->form.post_key(w, 5, control, 'B', u'b');
  ASSERT_TRUE(pump.peek(m, true));
  pump.dispatch(m);
  EXPECT_EQ(pane->get_text(), u"") << "no translation, no character";
  this->form.post_key(w, 5, control, 'C', u'c');
  ASSERT_TRUE(pump.peek(m, true));
  pump.translate(m);
  pump.dispatch(m);
  // The text is "c", not "bc": the character of the untranslated key is lost for good and does not
  // turn up with the next one.
  EXPECT_EQ(pane->get_text(), u"c");
  this->host().destroy_window(w);
}

// ---------------------------------------------------------------- menus

TYPED_TEST(WindowHostContract, MenusKeepTheirStateAndSendTheirCommands) {
  Window w = this->host().create_dialog(this->dialog(), this->recorder());
  this->host().show_window(w, SW_SHOW);
  MenuItem open;
  open.id = 10;
  open.caption = u"Отвори";
  // Qt flips the mark of a checkable action whenever it is triggered, so the host has to put it
  // back for the program to stay in charge of it.
  open.checkable = true;
  MenuItem later;
  later.id = 11;
  later.caption = u"По-късно";
  later.enabled = false;
  MenuItem file;
  file.caption = u"Файл";
  file.items = {open, menu_separator(), later};
  this->host().set_menu_bar(w, {file});
  this->seen.clear();

  // A chosen item sends its command; the check mark is the program's to
  // set, never the click's.
  this->form.choose(w, 10);
  ASSERT_EQ(this->seen.size(), 1u);
  EXPECT_EQ(this->seen[0].msg, unsigned(WM_COMMAND));
  EXPECT_EQ(this->seen[0].wp, 10u);
  // The state is read twice, from the host's own record and from what the user sees, since the two
  // could drift apart.
  EXPECT_FALSE(this->host().menu_item(w, 10).checked);
  EXPECT_FALSE(this->form.shows_check(w, 10));
  this->host().check_menu_item(w, 10, true);
  EXPECT_TRUE(this->host().menu_item(w, 10).checked);
  EXPECT_TRUE(this->form.shows_check(w, 10));
  this->form.choose(w, 10);
  // Choosing a checked item must not clear the mark either.
  EXPECT_TRUE(this->form.shows_check(w, 10));

  // A greyed item sends nothing until it is enabled.
  this->seen.clear();
  this->form.choose(w, 11);
  EXPECT_TRUE(this->seen.empty());
  this->host().enable_menu_item(w, 11, true);
  EXPECT_TRUE(this->host().menu_item(w, 11).enabled);
  this->form.choose(w, 11);
  ASSERT_EQ(this->seen.size(), 1u);
  EXPECT_EQ(this->seen[0].wp, 11u);

  this->host().set_menu_item_text(w, 10, u"Open");
  EXPECT_EQ(this->host().menu_item(w, 10).caption, u"Open");
  this->host().remove_menu_item(w, 10);
  EXPECT_EQ(this->host().menu_item(w, 10).id, 0);
  // Removing one item leaves the others reachable under their ids with their captions.
  EXPECT_EQ(this->host().menu_item(w, 11).caption, u"По-късно");
  this->host().destroy_window(w);
}

// ---------------------------------------------------------------- states

TYPED_TEST(WindowHostContract, ItemAndWindowStatesReadBackAsSet) {
  Window w = this->host().create_dialog(this->dialog(), this->recorder());
  EXPECT_TRUE(this->host().is_window(w));
  EXPECT_FALSE(this->host().is_visible(w));
  this->host().show_window(w, SW_SHOW);
  EXPECT_TRUE(this->host().is_visible(w));
  // Check box 2 is left out because the check marks are tested on it below, while these four stay
  // greyed after the loop.
  for (int id : {1, 3, 4, 5}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(this->host().item_shown(w, id));
    EXPECT_TRUE(this->host().item_enabled(w, id));
    this->host().show_item(w, id, false);
    this->host().enable_item(w, id, false);
    EXPECT_FALSE(this->host().item_shown(w, id));
    EXPECT_FALSE(this->host().item_enabled(w, id));
    this->host().show_item(w, id, true);
    EXPECT_TRUE(this->host().item_shown(w, id));
  }
  this->seen.clear();
  this->host().set_item_checked(w, 2, true);
  EXPECT_TRUE(this->host().item_checked(w, 2));
  this->host().set_item_checked(w, 2, false);
  EXPECT_FALSE(this->host().item_checked(w, 2));
  EXPECT_TRUE(this->seen.empty()) << "setting a check sends nothing";
  this->host().move_item(w, 3, 5, 6, 70, 20);
  // Width and height become edges: 5 + 70 = 75 and 6 + 20 = 26. The place the program asks for is
  // taken exactly, without the widening done for the template.
  EXPECT_EQ(this->host().item_rect(w, 3), (Rect{5, 6, 75, 26}));
  this->host().show_window(w, SW_HIDE);
  EXPECT_FALSE(this->host().is_visible(w));
  this->host().destroy_window(w);
  EXPECT_FALSE(this->host().is_window(w));

  // A modal dialog returns what ended it.
  DialogTemplate box = this->dialog();
  box.id = 302;
  // The procedure answers 0 to everything, so it is end_dialog alone that closes the dialog and
  // supplies the result.
  const int result = this->form.modal(
      box, [](Window, unsigned, std::uintptr_t, std::intptr_t) -> std::intptr_t { return 0; },
      [&](Window modal) { this->host().end_dialog(modal, 42); });
  EXPECT_EQ(result, 42);
}

TYPED_TEST(WindowHostContract, TheClipboardCarriesTextBothWays) {
  Clipboard& c = this->form.clipboard;
  ASSERT_TRUE(c.open(0));
  ASSERT_TRUE(c.empty());
  ASSERT_TRUE(c.set_data(CF_UNICODETEXT, make_block_w(u"Речник")));
  // Just the Unicode form was put in; the byte form must be offered and converted on demand, one
  // byte per Cyrillic letter, starting with 0xD0 for Р.
  EXPECT_TRUE(c.is_format_available(CF_TEXT));
  EXPECT_EQ(block_text_a(*c.get_data(CF_TEXT)), "\xD0\xE5\xF7\xED\xE8\xEA");
  c.close();
  // After close() the clipboard takes no more data until it is opened again.
  EXPECT_FALSE(c.set_data(CF_TEXT, make_block_a("closed")));
}

// ---------------------------------------------------------------- controls

// A frame with a number field, a list, a button with a picture, a label of
// two lines with a neighbour on its row, and a pane that does not wrap.
DialogTemplate controls_dialog() {
  // Several places are tight on purpose. Button 29 ends at 169 + 20 = 189 while 30 starts at 188,
  // and button 31 has 16 units from 280 for a longer caption in a window 300 wide. Label 23 ends
  // at 230, five units short of label 24.
  DialogTemplate t;
  t.id = 303;
  t.title = u"Controls";
  t.cx = 300;
  t.cy = 160;
  t.style = kDialogCaption;
  DialogItem sideways = item(27, ItemKind::pane, u"", 120, 100, 60, 14);
  sideways.hscroll = true;
  DialogItem audio = item(26, ItemKind::button, u"?", 120, 60, 20, 14);
  audio.swatches = {0x00B000};
  t.items = {item(20, ItemKind::group_box, u"", 2, 2, 110, 40),
             item(21, ItemKind::number, u"", 8, 12, 40, 13),
             item(22, ItemKind::list, u"", 2, 50, 100, 100),
             item(23, ItemKind::label, u"Select one or more lines.\r\nClick OK when done.", 120, 8, 110, 18),
             item(24, ItemKind::label, u"Table", 235, 8, 60, 8),
             item(25, ItemKind::button, u"OK", 120, 40, 40, 14),
             audio,
             sideways,
             item(28, ItemKind::pane, u"", 190, 100, 60, 14),
             item(29, ItemKind::button, u"multi", 169, 40, 20, 13),
             item(30, ItemKind::button, u"multi", 188, 40, 20, 13),
             item(31, ItemKind::button, u"промяна", 280, 140, 16, 12)};
  return t;
}

TYPED_TEST(WindowHostContract, GroupBoxesAndTwoLineLabelsCrowdNoNeighbour) {
  Window w = this->host().create_dialog(controls_dialog(), this->recorder());
  const BaseUnits b = this->host().dialog_base_units(controls_dialog());
  // A group box frames what lies inside it and keeps its place and size.
  const Rect box = dialog_units_to_pixels(b, 2, 2, 110, 40);
  // Compared exactly, because the frame surrounds the number field and must not be treated as a
  // neighbour to be pushed away from it.
  EXPECT_EQ(this->host().item_rect(w, 20), box);
  EXPECT_NE(dialog_items().get_dlg_item(w, 20), 0u);
  // The label of two lines is measured by its longer line: the label to its
  // right stays where the template puts it.
  EXPECT_EQ(this->host().item_rect(w, 24).left, dialog_units_to_pixels(b, 235, 8, 60, 8).left);
  EXPECT_LE(this->host().item_rect(w, 23).right, this->host().item_rect(w, 24).left);
  // Two buttons whose template places overlap are set apart.
  EXPECT_LE(this->host().item_rect(w, 29).right, this->host().item_rect(w, 30).left);
  // A window whose row grew past its edge is widened to hold it.
  EXPECT_GT(this->host().item_rect(w, 31).right, dialog_units_to_pixels(b, 0, 0, 300, 160).right);
  // The window's own client width has to follow, or the widened button would be cut off at the
  // edge.
  EXPECT_LE(this->host().item_rect(w, 31).right, this->host().client_rect(w).right);
  this->host().destroy_window(w);
}

TYPED_TEST(WindowHostContract, NumberFieldsTakeDigitsOnly) {
  Window w = this->host().create_dialog(controls_dialog(), this->recorder());
  this->host().set_item_text(w, 21, u"100");
  EXPECT_EQ(this->host().item_text(w, 21), u"100");
  // Empties the field, so the result below consists of typed characters alone.
  this->host().set_item_text(w, 21, u"");
  this->form.type_into(w, 21, u"12");
  this->form.type_into(w, 21, u"a");
  this->form.type_into(w, 21, u"-");
  this->form.type_into(w, 21, u"3");
  // Of "12", "a", "-" and "3" the letter and the minus are dropped and the digits keep their
  // order. A refused character does not end the input, nor does it clear what was typed before.
  EXPECT_EQ(this->host().item_text(w, 21), u"123");
  this->host().destroy_window(w);
}

TYPED_TEST(WindowHostContract, ListsHoldLinesSelectionsAndTellADoubleClick) {
  Window w = this->host().create_dialog(controls_dialog(), this->recorder());
  for (std::u16string_view line : {u"(0)  0  Null character", u"(41)  65  A ", u"(E0)  224  а "})
    this->host().list_add(w, 22, line);
  ASSERT_EQ(this->host().list_count(w, 22), 3);
  // The trailing blank has to survive, as lines are given back exactly as added. An index past the
  // end gives an empty text.
  EXPECT_EQ(this->host().list_text(w, 22, 2), u"(E0)  224  а ");
  EXPECT_EQ(this->host().list_text(w, 22, 3), u"");
  EXPECT_TRUE(this->host().list_selection(w, 22).empty());
  this->host().list_select(w, 22, 0, true);
  this->host().list_select(w, 22, 2, true);
  EXPECT_EQ(this->host().list_selection(w, 22), (std::vector<int>{0, 2}));
  // The caret follows the line selected last, while the selection is listed in line order.
  EXPECT_EQ(this->host().list_caret(w, 22), 2);
  this->host().list_select(w, 22, 0, false);
  EXPECT_EQ(this->host().list_selection(w, 22), (std::vector<int>{2}));
  this->host().list_select(w, 22, 7, true);  // no such line
  EXPECT_EQ(this->host().list_selection(w, 22), (std::vector<int>{2}));

  this->seen.clear();
  this->form.double_click_line(w, 22, 1);
  // Counts commands and not messages in general, since one double click must give one notice.
  ASSERT_EQ(this->count(WM_COMMAND), 1);
  EXPECT_EQ(this->seen.back().wp, (std::uintptr_t(LBN_DBLCLK) << 16) | 22u);
  EXPECT_EQ(this->host().list_caret(w, 22), 1);
  this->host().destroy_window(w);
}

// A window's own keys reach it from whichever of its controls has the
// focus, and the control does not see them; another window's focus leaves
// them silent.
TYPED_TEST(WindowHostContract, AWindowsKeysReachItFromAnyOfItsControls) {
  std::vector<std::uintptr_t> commands;
  auto proc = [&](Window, unsigned m, std::uintptr_t wp, std::intptr_t) -> std::intptr_t {
    // A zero high word leaves out the notices of controls, and the lower bound leaves out buttons,
    // whose ids here are far below 40000.
    if (m == WM_COMMAND && (wp >> 16) == 0 && wp >= 40000) commands.push_back(wp);
    return 0;
  };
  Window w = this->host().create_dialog(controls_dialog(), proc);
  Window other = this->host().create_dialog(controls_dialog(), proc);
  for (Window x : {w, other}) this->host().show_window(x, SW_SHOW);
  // The table belongs to `w`; `other` has the same controls and the same procedure, so a key
  // leaking across would show up in the same list.
  this->host().set_window_keys(w, {{'Z', kAccelCtrl, 40071}, {'Z', kAccelCtrl | kAccelShift, 40072}});
  auto* pane = static_cast<PaneCore*>(this->host().item_pane(w, 28));
  pane->set_event_mask(0);
  pane->type_text(u"ab");
  this->form.key_in(w, 28, 'Z', kAccelCtrl);
  // Here the focus is on a button and Shift is held as well. The entry without Shift must not
  // match, so the command is 40072.
  this->form.key_in(w, 25, 'Z', kAccelCtrl | kAccelShift);
  EXPECT_EQ(commands, (std::vector<std::uintptr_t>{40071, 40072}));
  // Ctrl+Z is undo in a Qt editor, so the text would have changed if the pane had seen the key.
  EXPECT_EQ(pane->get_text(), u"ab") << "the pane did not take the key";
  this->form.key_in(w, 28, 'Y', kAccelCtrl);
  this->form.key_in(other, 28, 'Z', kAccelCtrl);
  EXPECT_EQ(commands.size(), 2u);
  this->host().set_window_keys(w, {});
  this->form.key_in(w, 25, 'Z', kAccelCtrl);
  EXPECT_EQ(commands.size(), 2u);
  for (Window x : {w, other}) this->host().destroy_window(x);
}

TYPED_TEST(WindowHostContract, TheFocusGoesToButtonsLabelsAndPanes) {
  Window w = this->host().create_dialog(controls_dialog(), this->recorder());
  this->host().show_window(w, SW_SHOW);
  // Qt gives the keyboard focus to a widget of the active window, so the window is brought forward
  // before the focus is set.
  this->host().to_foreground(w);
  RichPane* pane = this->host().item_pane(w, 28);
  pane->set_event_mask(0);
  this->host().set_item_focus(w, 25);
  EXPECT_EQ(this->host().focused_item(w), std::optional<int>(25));
  this->host().set_item_focus(w, 28);
  EXPECT_EQ(this->host().focused_item(w), std::optional<int>(28));
  EXPECT_EQ(focused_pane(), pane);
  // Leaving the pane for a label tells the pane it lost the focus.
  this->seen.clear();
  this->host().set_item_focus(w, 24);
  EXPECT_EQ(this->host().focused_item(w), std::optional<int>(24));
  EXPECT_EQ(focused_pane(), nullptr);
  bool kill_focus = false;
  // The pane's event mask is 0, so this notice must come without having been asked for, unlike
  // EN_CHANGE.
  for (const Seen& s : this->seen) kill_focus |= s.msg == WM_COMMAND && s.wp == ((std::uintptr_t(EN_KILLFOCUS) << 16) | 28u);
  EXPECT_TRUE(kill_focus);
  this->host().set_item_focus(w, 99);  // no such control: the focus stays
  EXPECT_EQ(this->host().focused_item(w), std::optional<int>(24));
  this->host().destroy_window(w);
}

TYPED_TEST(WindowHostContract, PicturesMousePlaceAndPanesThatScrollSideways) {
  Window w = this->host().create_dialog(controls_dialog(), this->recorder());
  EXPECT_TRUE(this->form.shows_picture(w, 26));
  EXPECT_TRUE(this->form.caption_uncovered(w, 26));  // the "?" stays readable
  EXPECT_EQ(this->host().item_text(w, 26), u"?");
  EXPECT_FALSE(this->form.shows_picture(w, 25));
  // A picture can be given to a button whose template had none, and an empty list takes one away
  // again, as tried on 26 below.
  this->host().set_item_swatches(w, 25, {0x0000D0});
  EXPECT_TRUE(this->form.shows_picture(w, 25));
  EXPECT_TRUE(this->form.caption_uncovered(w, 25));
  this->host().set_item_swatches(w, 26, {});
  EXPECT_FALSE(this->form.shows_picture(w, 26));
  // Pane 27 has hscroll set in the template and so keeps long lines whole; 28 leaves it unset and
  // wraps.
  EXPECT_FALSE(this->form.wraps(w, 27));
  EXPECT_TRUE(this->form.wraps(w, 28));
  this->form.put_mouse({140, 96});
  EXPECT_EQ(this->host().cursor_pos(), (Point{140, 96}));
  this->host().destroy_window(w);
}

}  // namespace
}  // namespace wb::platform
