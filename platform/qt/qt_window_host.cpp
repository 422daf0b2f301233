/*
 * Runs the program's Win32-style dialogs on Qt. A template becomes a QtDialog with child widgets,
 * and clicks, keys, mouse moves, resizing and closing go as WM_ messages through QtDialog::call()
 * to the dialog procedure. A handle is the widget's address and is looked up before its dialog is
 * used, so a dead one gives an empty answer. Destroying a window first detaches it, which silences
 * it, and leaves the deletion to the event loop. Client positions start below the menu bar, hence
 * the shifts by top(). Menus are kept both as items and as Qt actions, which must change together.
 */
#include "platform/qt/qt_window_host.h"
#include "platform/qt/qt_text.h"

#include <algorithm>
#include <set>

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QResizeEvent>
#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QFrame>
#include <QIcon>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QElapsedTimer>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include "platform/dialog_items.h"
#include "platform/fatal_error.h"
#include "platform/message_watch.h"
#include "platform/qt/qt_icons.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/qt/qt_services.h"
#include "platform/status_label.h"

namespace wb::platform {
namespace {

// The dialog font: the application's face at the template's point size.
QFont dialog_font(const DialogTemplate& t) {
  QFont f = QApplication::font();
  // Qt needs a point size above zero, so a template without one gets 8.
  f.setPointSize(t.font_size > 0 ? t.font_size : 8);
  return f;
}

// Base units as Windows takes them: half the average width of the 52 Latin
// letters, rounded, and the font's height.
BaseUnits base_units_of(const QFont& f) {
  QFontMetrics fm(f);
  const int letters = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // The sum over 26 is twice the average letter width; adding 1 before halving rounds to the
  // nearest pixel. A sum of 338 gives 13, then 7. The lower limit of 1 keeps the units from
  // collapsing to nothing.
  return {std::max(1, (letters / 26 + 1) / 2), std::max(1, fm.height())};
}

// Every QtDialog between its constructor and destructor, detached ones included. from_handle()
// tests an address against this set before it touches the object.
std::set<QtDialog*>& live() {
  static std::set<QtDialog*> dialogs;
  return dialogs;
}

// The pixels a control needs to show its caption whole.
int extent_of(const QWidget* w) {
  // A QCheckBox is a QAbstractButton too, so it must be tested first: its size hint counts the box
  // beside the text. Zero means that the control asks for no room.
  if (auto* box = qobject_cast<const QCheckBox*>(w)) return box->text().isEmpty() ? 0 : box->sizeHint().width();
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
    if (b->text().isEmpty()) return 0;
    const QStyle* st = b->style();
    // Text, margin and frame; not the style's minimum button width.
    return b->fontMetrics().horizontalAdvance(b->text()) + st->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
           2 * st->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b) + 2;
  }
  if (auto* l = qobject_cast<const QLabel*>(w)) {
    // A label that shows a picture has no caption to fit.
    if (l->text().isEmpty() || !l->pixmap().isNull()) return 0;
    int widest = 0;
    // The widest line decides. With "\r\n" line ends the split leaves a '\r' on the line, which
    // must not be measured.
    for (QString line : l->text().split(u'\n')) {
      if (line.endsWith(u'\r')) line.chop(1);
      widest = std::max(widest, l->fontMetrics().horizontalAdvance(line));
    }
    return widest + 2 * (l->margin() + l->frameWidth());
  }
  return 0;
}

// An item's action: its caption, or the picture of a bitmap item.
QAction* add_menu_action(QMenu* to, const MenuItem& m) {
  if (m.swatches.empty()) return to->addAction(to_q(m.caption));
  return to->addAction(QIcon(swatch_picture(m.swatches, QSize(16, 14))), QString());
}

// A label that sends its command when clicked, as a notifying static does.
class ClickLabel : public QLabel {
 public:
  ClickLabel(const QString& text, QtDialog* dialog, int id) : QLabel(text, dialog), dialog_(dialog), id_(id) {}

 protected:
  // The click counts only when the left button comes up over the label; pressing and then dragging
  // off it sends nothing.
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
      dialog_->call(WM_COMMAND, std::uintptr_t(id_));
  }

 private:
  QtDialog* dialog_;
  int id_;
};

}  // namespace

// Works in a fixed order: the font gives the base units, these give the window size, then all
// controls are made, and only then are they placed, because fitting the captions needs every
// widget to measure. Nothing is sent to the procedure from here; WM_INITDIALOG follows from the
// host once the handle is registered.
QtDialog::QtDialog(WindowHost& host, const DialogTemplate& t, DialogProc proc)
    : tmpl_(t), proc_(std::move(proc)) {
  Qt::WindowFlags flags = Qt::Window;
  if (!(t.style & kDialogCaption)) flags |= Qt::FramelessWindowHint;
  if (t.style & kDialogTopmost) flags |= Qt::WindowStaysOnTopHint;
  setWindowFlags(flags);
  setWindowTitle(to_q(t.title));
  // Without tracking Qt reports moves only while a button is down, and WM_MOUSEMOVE is wanted at
  // all times.
  setMouseTracking(true);
  mark_program_window(this);
  // Has to precede the font work below, which measures the first text.
  await_font_configuration();
  setFont(dialog_font(t));
  base_ = base_units_of(font());
  live().insert(this);
  const Rect size = dialog_units_to_pixels(base_, 0, 0, t.cx, t.cy);
  resize(size.right, size.bottom);
  for (const DialogItem& it : t.items) {
    QWidget* w = nullptr;
    switch (it.kind) {
      case ItemKind::button:
      case ItemKind::default_button: {
        auto* b = new QPushButton(to_q(it.caption), this);
        b->setDefault(it.kind == ItemKind::default_button);
        // Qt makes the push buttons of a dialog auto-default, so Enter would press whichever has
        // the focus. Switched off, this leaves Enter to the template's default button.
        b->setAutoDefault(false);
        // The handler outlives this loop and the caller's template, so it holds a copy of the id,
        // not a reference to the item.
        const int id = it.id;
        QObject::connect(b, &QPushButton::clicked, this, [this, id] { call(WM_COMMAND, std::uintptr_t(id)); });
        w = b;
        break;
      }
      case ItemKind::check_box: {
        auto* b = new QCheckBox(to_q(it.caption), this);
        const int id = it.id;
        // A click toggles the box first, then the procedure reads it.
        QObject::connect(b, &QCheckBox::clicked, this, [this, id] { call(WM_COMMAND, std::uintptr_t(id)); });
        w = b;
        break;
      }
      case ItemKind::bitmap:
      case ItemKind::label: {
        QLabel* label = it.notify ? new ClickLabel(to_q(it.caption), this, it.id) : new QLabel(to_q(it.caption), this);
        w = label;
        break;
      }
      case ItemKind::pane: {
        // The pane object is owned by panes_, while its widget is also entered in items_ like that
        // of any other control. The forwarder is allocated on its own, so the listener's address
        // stays good when forwarders_ grows.
        auto pane = std::make_unique<QtRichPane>(this);
        if (it.hscroll) {
          pane->set_target_device(1);
          pane->widget()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
        w = pane->widget();
        forwarders_.push_back(std::make_unique<PaneForwarder>(host, handle(), it.id));
        pane->set_listener(forwarders_.back().get());
        panes_[it.id] = std::move(pane);
        break;
      }
      default: w = make_qt_control(this, it); break;
    }
    // Controls made before the box would otherwise lie beneath it.
    if (it.kind == ItemKind::group_box) w->lower();
    // Ids have to be unique within a template: the placing below finds each widget by its id.
    items_[it.id] = w;
  }
  // Places from the dialog units, then room for every caption.
  std::vector<PlacedItem> placed;
  for (const DialogItem& it : t.items) {
    const Rect r = dialog_units_to_pixels(base_, it.x, it.y, it.cx, it.cy);
    // Holds a pointer into the template's items, which must stay in place until the placing is
    // done.
    placed.push_back({&it, r.left, r.top, r.right, r.bottom});
  }
  fit_captions(placed, [this](const DialogItem& it) { return extent_of(item(it.id)); });
  // The window only grows here, when the fitted captions need more width than the template gave.
  if (const int room = room_for(placed, base_); room > width()) resize(room, height());
  for (const PlacedItem& p : placed) {
    QWidget* w = item(p.item->id);
    w->setGeometry(p.left, p.top, p.right - p.left, p.bottom - p.top);
    // Comes after setGeometry() because the picture is made to the control's size.
    if (!p.item->swatches.empty()) show_swatches(w, p.item->swatches);
    // A pane of one line shows no scroll arrows beside it.
    if (QtRichPane* one = pane(p.item->id); one && w->height() < 2 * w->fontMetrics().lineSpacing() + 4)
      one->widget()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  if (t.style & kDialogCentred) {
    if (QScreen* s = QGuiApplication::primaryScreen()) {
      QRect r = s->availableGeometry();
      // Half the size is taken off the centre: a 400 x 300 window on a free area of 1920 x 1040 at
      // the origin goes to (759, 369).
      move(r.center() - QPoint(width() / 2, height() / 2));
    }
  }
  // Noted as already told, so the resize event of the first showing sends no WM_SIZE unless the
  // size has changed by then.
  told_size_ = QSize(width(), height() - top());
}

QtDialog::~QtDialog() {
  // Off the list first, so that the handle no longer resolves during the teardown. The panes go
  // next, while their widgets, deleted by the base class, and their forwarders still exist.
  live().erase(this);
  panes_.clear();
}

// Only the address is compared until the set confirms it, so a stale handle is answered with null
// and not read. A detached dialog still awaiting deletion counts as gone.
QtDialog* QtDialog::from_handle(Window w) {
  auto* d = reinterpret_cast<QtDialog*>(w);
  return live().count(d) != 0 && !d->gone ? d : nullptr;
}

// A copy, so the caller's loop survives dialogs being made or destroyed meanwhile. Detached
// dialogs are in it too.
std::vector<QtDialog*> QtDialog::all() { return {live().begin(), live().end()}; }

int QtDialog::caption_extent(int id) const {
  QWidget* w = item(id);
  return w ? extent_of(w) : 0;
}

// Called after a caption or font change. Only buttons and check boxes are widened, and only when
// the caption no longer fits; a shorter caption leaves the width as it is.
void QtDialog::refit(int id) {
  QWidget* w = item(id);
  if (!qobject_cast<QAbstractButton*>(w)) return;
  const int need = extent_of(w);
  if (need <= w->width()) return;
  std::vector<PlacedItem> placed;
  size_t grown = 0;
  for (const DialogItem& it : tmpl_.items) {
    const QWidget* c = item(it.id);
    if (!c) continue;
    // Missing controls are skipped, so the position in placed can differ from that in the template
    // and has to be noted here.
    if (it.id == id) grown = placed.size();
    placed.push_back({&it, c->x(), c->y(), c->x() + c->width(), c->y() + c->height()});
  }
  // clear_row() gets the places from before the growth as well as the new ones.
  const std::vector<PlacedItem> before = placed;
  placed[grown].right = placed[grown].left + need;
  clear_row(placed, grown, before);
  for (const PlacedItem& p : placed) item(p.item->id)->setGeometry(p.left, p.top, p.right - p.left, p.bottom - p.top);
}

void QtDialog::tell_size() {
  const QSize now(width(), height() - top());
  if (now == told_size_) return;
  // Stored before the call: a procedure that resizes or moves the window while handling WM_SIZE
  // comes back here and must find the current size.
  told_size_ = now;
  // Height in the high word, width in the low: a client area 400 wide and 300 high gives
  // 0x012C0190.
  call(WM_SIZE, 0, std::intptr_t((now.height() << 16) | (now.width() & 0xFFFF)));
}

// Gives 0 without running the procedure once the dialog is detached, so late signals and events of
// a dying window have no effect.
std::intptr_t QtDialog::call(unsigned msg, std::uintptr_t wp, std::intptr_t lp) {
  if (gone || !proc_) return 0;
  DialogProc proc = proc_;  // the dialog may go while it runs
  // Every message reaches the program through here: no error of its
  // handling may cross the event loop.
  return guard_event([&] {
    watch_message(handle(), msg, wp, lp);
    return proc(handle(), msg, wp, lp);
  });
}

QWidget* QtDialog::item(int id) const {
  auto it = items_.find(id);
  return it == items_.end() ? nullptr : it->second.data();
}

// For a window whose object must live on a little, since deletion is deferred. From here call()
// and from_handle() refuse it, and its panes no longer report to their forwarders.
void QtDialog::detach() {
  gone = true;
  for (auto& [id, pane] : panes_) pane->set_listener(nullptr);
}

QtRichPane* QtDialog::pane(int id) const {
  auto it = panes_.find(id);
  return it == panes_.end() ? nullptr : it->second.get();
}

// Recurses into submenus. An entry with neither id, caption nor picture is a separator; anything
// else without subitems becomes a command, entered in actions_ by its id.
void QtDialog::add_items(QMenu* to, const std::vector<MenuItem>& items) {
  for (const MenuItem& m : items) {
    if (!m.items.empty()) {
      add_items(to->addMenu(to_q(m.caption)), m.items);
    } else if (m.id == 0 && m.caption.empty() && m.swatches.empty()) {
      to->addSeparator();
    } else {
      QAction* a = add_menu_action(to, m);
      // An action shows a check mark only if it is checkable, so an item that starts checked has
      // to be made so.
      a->setCheckable(m.checkable || m.checked);
      a->setChecked(m.checked);
      a->setEnabled(m.enabled);
      const int id = m.id;
      QObject::connect(a, &QAction::triggered, this, [this, id, a] {
        // The check mark is the program's to set (check_menu_item), not the
        // click's: the toggle Qt made is undone before the command goes.
        if (const MenuItem* item = find_menu_item(menus_, id)) a->setChecked(item->checked);
        call(WM_COMMAND, std::uintptr_t(id));
      });
      actions_[id] = a;
    }
  }
}

// Builds the whole bar anew. The old bar's height is read before the deletion, since the controls
// move by the difference: from no bar to one of 22 pixels, each goes down by 22.
void QtDialog::set_menus(const std::vector<MenuItem>& menus) {
  const int old_top = top();
  delete menu_bar_;
  actions_.clear();
  menus_ = menus;
  menu_bar_ = new QMenuBar(this);
  for (const MenuItem& m : menus) {
    if (!m.items.empty()) {
      add_items(menu_bar_->addMenu(to_q(m.caption)), m.items);
    } else if (m.id != 0) {
      QAction* a = menu_bar_->addAction(to_q(m.caption));
      a->setEnabled(m.enabled);
      const int id = m.id;
      QObject::connect(a, &QAction::triggered, this, [this, id] { call(WM_COMMAND, std::uintptr_t(id)); });
      actions_[id] = a;
    }
  }
  // The dialog has no layout to place the bar; resizeEvent() keeps its width in step later.
  menu_bar_->setGeometry(0, 0, width(), menu_bar_->sizeHint().height());
  menu_bar_->show();
  // The controls keep their client positions below the bar.
  if (const int shift = top() - old_top; shift != 0)
    for (auto& [id, w] : items_)
      if (w) w->move(w->x(), w->y() + shift);
  // The window kept its size, but a bar of another height changes the client area.
  tell_size();
}

void QtDialog::remove_menu_item(int id) {
  const MenuItem* m = find_menu_item(menus_, id);
  if (!m) return;
  QAction* a = action(id);
  // Only a plain command inside a menu can be taken out alone. An item on the bar itself, or one
  // with subitems, needs the bar rebuilt.
  const bool of_bar = std::any_of(menus_.begin(), menus_.end(), [id](const MenuItem& top) { return top.id == id; });
  const bool in_place = a && !of_bar && m->items.empty();
  std::vector<MenuItem> rest = menus_;
  erase_menu_item(rest, id);
  // The id may occur a second time; actions_ holds one action per id, so the rebuild is what
  // enters the remaining one.
  if (!in_place || find_menu_item(rest, id)) {
    set_menus(rest);
    return;
  }
  menus_ = std::move(rest);
  actions_.erase(id);
  // The action may be the one whose command runs now: it leaves its menus
  // at once and is deleted on the next turn of the loop.
  for (QObject* o : a->associatedObjects())
    if (auto* w = qobject_cast<QWidget*>(o)) w->removeAction(a);
  a->deleteLater();
}

QAction* QtDialog::action(int id) const {
  auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second.data();
}

// Added to a client y to get the widget's y, and subtracted on the way back: with a bar of 22
// pixels, client y 10 is widget y 32. Zero without a bar.
int QtDialog::top() const { return menu_bar_ ? menu_bar_->sizeHint().height() : 0; }

void QtDialog::closeEvent(QCloseEvent* e) {
  e->ignore();  // the procedure decides
  call(WM_CLOSE);
}

// QDialog calls this for Esc. Sending WM_CLOSE instead leaves closing, and the result, to the
// procedure.
void QtDialog::reject() { call(WM_CLOSE); }

// A modeless dialog has no dialog keys (Esc closes nothing, as without
// IsDialogMessage); a modal one closes on Esc through WM_CLOSE.
void QtDialog::keyPressEvent(QKeyEvent* e) {
  if (!isModal() && e->key() == Qt::Key_Escape) {
    e->ignore();
    return;
  }
  QDialog::keyPressEvent(e);
}

void QtDialog::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  if (menu_bar_) menu_bar_->setGeometry(0, 0, width(), top());
  tell_size();
}

namespace {

// The wParam of the mouse messages: the left button held with Ctrl gives MK_LBUTTON | MK_CONTROL,
// 9.
unsigned mouse_keys(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
  unsigned k = 0;
  if (buttons & Qt::LeftButton) k |= MK_LBUTTON;
  if (buttons & Qt::RightButton) k |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) k |= MK_MBUTTON;
  if (mods & Qt::ShiftModifier) k |= MK_SHIFT;
  if (mods & Qt::ControlModifier) k |= MK_CONTROL;
  return k;
}

// The message of a button going down or up; 0 for other buttons.
unsigned button_message(Qt::MouseButton b, bool down) {
  switch (b) {
    case Qt::LeftButton: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case Qt::RightButton: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case Qt::MiddleButton: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default: return 0;
  }
}

// The keys and buttons held and the client position below the menu bar.
void send_mouse(QtDialog& d, unsigned msg, const QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  d.call(msg, mouse_keys(e->buttons(), e->modifiers()), make_point(p.x(), p.y() - d.top()));
}

}  // namespace

void QtDialog::mousePressEvent(QMouseEvent* e) {
  // Other buttons, such as back and forward, have no message here and are dropped.
  if (unsigned msg = button_message(e->button(), true)) send_mouse(*this, msg, e);
}

// The buttons still held, as Windows reports them after a release.
void QtDialog::mouseReleaseEvent(QMouseEvent* e) {
  if (unsigned msg = button_message(e->button(), false)) send_mouse(*this, msg, e);
}

void QtDialog::mouseMoveEvent(QMouseEvent* e) { send_mouse(*this, WM_MOUSEMOVE, e); }

void QtDialog::contextMenuEvent(QContextMenuEvent* e) {
  QWidget* under = childAt(mapFromGlobal(e->globalPos()));
  // The control is the dialog's item the widget belongs to (a pane's
  // viewport is part of its pane).
  Window control = 0;
  // Climbs from the innermost widget to the first that is an item. A click on bare dialog ground
  // leaves the control at 0.
  for (QWidget* w = under; w && w != this && control == 0; w = w->parentWidget())
    for (const auto& [id, item] : items_)
      if (item == w) control = reinterpret_cast<Window>(w);
  const QPoint at = e->globalPos();
  // WM_CONTEXTMENU carries screen coordinates, unlike the other mouse messages, so top() is not
  // subtracted.
  call(WM_CONTEXTMENU, control, make_point(at.x(), at.y()));
}

void QtDialog::changeEvent(QEvent* e) {
  QDialog::changeEvent(e);
  if (e->type() == QEvent::ActivationChange) call(WM_ACTIVATE, isActiveWindow() ? WA_ACTIVE : WA_INACTIVE);
}

// ---------------------------------------------------------------- host

namespace {

// Offers every key press of the program to the accelerator table first.
class AcceleratorFilter : public QObject {
 public:
  explicit AcceleratorFilter(QtWindowHost& host) : host_(host) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    // Qt shows a key to the window object before the focus widget; letting only widgets through
    // keeps one press from giving two commands, and the cast below relies on it. While a pump
    // dispatches, keys are left to its loop, which may ask translate_accelerator().
    if (e->type() != QEvent::KeyPress || !o->isWidgetType() || qt_pump_dispatching()) return false;
    // A menu, a message box or a modal dialog keeps its keys (Esc closes
    // it), and so does any window that is not one of ours.
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget()) return false;
    const Window top = reinterpret_cast<Window>(static_cast<QWidget*>(o)->window());
    if (!QtDialog::from_handle(top)) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    // The window's own keys win over the shared table, and their command goes to that window, not
    // to the accelerator target. Returning true consumes the key, so no control sees it.
    if (int own = host_.window_key_command(top, k->key(), k->modifiers())) {
      host_.send(top, WM_COMMAND, std::uintptr_t(own), 0);
      return true;
    }
    int command = host_.accelerator_command(k->key(), k->modifiers());
    // Without a match or a living target the key goes on to the focused control.
    if (command == 0 || !host_.is_window(host_.accelerator_target())) return false;
    host_.send(host_.accelerator_target(), WM_COMMAND, std::uintptr_t(command), 0);
    return true;
  }

 private:
  QtWindowHost& host_;
};

// From Win32 virtual keys to Qt's: letters, digits, F1 to F24, Return and Esc. VK_F1 + 4 gives
// Qt::Key_F5. Other keys give 0, which translate_accelerator() does not look up.
int qt_key(int vk) {
  if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + (vk - 'A');
  if (vk >= '0' && vk <= '9') return Qt::Key_0 + (vk - '0');
  if (vk >= int(VK_F1) && vk < int(VK_F1) + 24) return Qt::Key_F1 + (vk - int(VK_F1));
  if (vk == int(VK_RETURN)) return Qt::Key_Return;
  if (vk == int(VK_ESCAPE)) return Qt::Key_Escape;
  return 0;
}

}  // namespace

QtWindowHost::QtWindowHost() = default;
QtWindowHost::~QtWindowHost() {
  // The filter refers to this host, so it must be off before the host goes. The application may
  // have ended earlier, and then there is nothing to remove it from.
  if (accel_filter_ && qApp) qApp->removeEventFilter(accel_filter_.get());
  // Windows still open would tell a host that is gone.
  for (auto& [w, d] : dialogs_)
    if (d) {
      d->detach();
      d->hide();
      d->deleteLater();
    }
}

namespace {

// The command of the key in a list of Qt keys; 0 when none matches.
int matching_command(const std::vector<Accelerator>& keys, int key, Qt::KeyboardModifiers mods) {
  // Enter on the number pad counts as Return.
  if (key == Qt::Key_Enter) key = Qt::Key_Return;
  unsigned m = 0;
  if (mods & Qt::ControlModifier) m |= kAccelCtrl;
  if (mods & Qt::ShiftModifier) m |= kAccelShift;
  if (mods & Qt::AltModifier) m |= kAccelAlt;
  // The modifiers must match exactly: an entry for Ctrl+F5 does not answer to Ctrl+Shift+F5. The
  // first matching entry wins.
  for (const Accelerator& a : keys)
    if (a.key == key && a.modifiers == m) return a.command;
  return 0;
}

}  // namespace

int QtWindowHost::accelerator_command(int key, Qt::KeyboardModifiers mods) const {
  return matching_command(accelerators_, key, mods);
}

int QtWindowHost::window_key_command(Window w, int key, Qt::KeyboardModifiers mods) const {
  auto it = window_keys_.find(w);
  return it == window_keys_.end() || !dialog(w) ? 0 : matching_command(it->second, key, mods);
}

// For loops that take keys from the event pump as messages: turns the virtual key and modifiers
// back into Qt's and searches the same table as the filter. The keys of set_window_keys() are not
// consulted. True means that the command has been sent.
bool QtWindowHost::translate_accelerator(const Msg& m) {
  if (m.message != WM_KEYDOWN || QApplication::activePopupWidget() || QApplication::activeModalWidget())
    return false;
  Qt::KeyboardModifiers mods;
  if (m.modifiers & kAccelCtrl) mods |= Qt::ControlModifier;
  if (m.modifiers & kAccelShift) mods |= Qt::ShiftModifier;
  if (m.modifiers & kAccelAlt) mods |= Qt::AltModifier;
  const int key = qt_key(int(m.wParam));
  const int command = key ? accelerator_command(key, mods) : 0;
  if (command == 0 || !is_window(accel_target_)) return false;
  send(accel_target_, WM_COMMAND, std::uintptr_t(command), 0);
  return true;
}

void QtWindowHost::set_accelerators(Window target, std::vector<Accelerator> table) {
  accel_target_ = target;
  accelerators_ = std::move(table);
  // Converted once, here, so that later lookups compare Qt keys with Qt keys.
  for (Accelerator& a : accelerators_) a.key = qt_key(a.key);
  filter_keys();
}

void QtWindowHost::set_window_keys(Window w, std::vector<Accelerator> keys) {
  if (!dialog(w)) return;
  for (Accelerator& a : keys) a.key = qt_key(a.key);
  // An empty list takes the window's own keys away.
  if (keys.empty()) window_keys_.erase(w);
  else window_keys_[w] = std::move(keys);
  filter_keys();
}

void QtWindowHost::filter_keys() {
  // Installed once, on first need. Before the application exists nothing can be installed, and the
  // next call tries again.
  if (!accel_filter_ && qApp) {
    accel_filter_ = std::make_unique<AcceleratorFilter>(*this);
    qApp->installEventFilter(accel_filter_.get());
  }
}

namespace {

// The items of a popup into the menu; each action knows its item's id.
void fill_popup(QMenu* to, const std::vector<MenuItem>& items) {
  for (const MenuItem& m : items) {
    if (!m.items.empty()) {
      fill_popup(to->addMenu(to_q(m.caption)), m.items);
    } else if (m.id == 0 && m.caption.empty() && m.swatches.empty()) {
      to->addSeparator();
    } else {
      QAction* a = add_menu_action(to, m);
      a->setCheckable(m.checkable || m.checked);
      a->setChecked(m.checked);
      a->setEnabled(m.enabled);
      // No command is connected, unlike in the menu bar: track_popup() reads the id from the
      // action the user chose.
      a->setData(m.id);
    }
  }
}

}  // namespace

// Blocks until the menu closes, then returns the chosen id, or 0 when it was dismissed. It sends
// no WM_COMMAND; acting on the answer is the caller's part. The position is in screen coordinates.
int QtWindowHost::track_popup(Window owner, const std::vector<MenuItem>& menu, int x, int y) {
  QtDialog* d = dialog(owner);
  if (!d) return 0;
  QMenu popup(d);
  fill_popup(&popup, menu);
  QAction* chosen = popup.exec(QPoint(x, y));
  return chosen && chosen->isEnabled() ? chosen->data().toInt() : 0;
}

Rect QtWindowHost::item_client_on_screen(Window w, int item) const {
  QtDialog* d = dialog(w);
  QWidget* it = d ? d->item(item) : nullptr;
  if (!it) return {};
  // A pane's client area is its viewport, without the frame and scroll bars.
  if (QtRichPane* pane = d->pane(item)) it = pane->widget()->viewport();
  const QPoint at = it->mapToGlobal(QPoint(0, 0));
  return {at.x(), at.y(), at.x() + it->width(), at.y() + it->height()};
}

void QtWindowHost::set_item_checked(Window w, int item, bool checked) {
  if (auto* b = qobject_cast<QCheckBox*>(control(w, item))) b->setChecked(checked);
}

bool QtWindowHost::item_checked(Window w, int item) const {
  auto* b = qobject_cast<QCheckBox*>(control(w, item));
  return b && b->isChecked();
}

void QtWindowHost::show_item(Window w, int item, bool shown) {
  if (QWidget* it = control(w, item)) it->setVisible(shown);
}

bool QtWindowHost::item_shown(Window w, int item) const {
  QWidget* it = control(w, item);
  // Asks for the control's own state: isVisible() would also be false for a shown control in a
  // dialog that is not on screen yet.
  return it && !it->isHidden();
}

void QtWindowHost::enable_item(Window w, int item, bool enabled) {
  if (QWidget* it = control(w, item)) it->setEnabled(enabled);
}

bool QtWindowHost::item_enabled(Window w, int item) const {
  QWidget* it = control(w, item);
  return it && it->isEnabled();
}

void QtWindowHost::set_item_tooltip(Window w, int item, std::u16string_view text) {
  if (QWidget* it = control(w, item)) it->setToolTip(to_q(text));
}

bool QtWindowHost::set_item_font(Window w, int item, const FontSpec& font) {
  if (!font_spec_valid(font)) return false;
  QWidget* it = control(w, item);
  if (!it) return false;
  it->setFont(qfont_of(font));
  // Another font can make the caption wider than its button. The dialog is known to exist, since
  // its control was just found.
  dialog(w)->refit(item);
  return true;
}

void QtWindowHost::set_cursor(Window w, Cursor c) {
  QtDialog* d = dialog(w);
  if (!d) return;
  d->setMouseTracking(true);
  switch (c) {
    case Cursor::arrow: d->unsetCursor(); break;
    case Cursor::size_we: d->setCursor(Qt::SizeHorCursor); break;
    case Cursor::size_ns: d->setCursor(Qt::SizeVerCursor); break;
  }
}

void QtWindowHost::flash_window(Window w) {
  // A duration of 0 keeps the alert up until the window becomes active.
  if (QtDialog* d = dialog(w)) QApplication::alert(d, 0);
}

void QtWindowHost::remove_menu_item(Window w, int id) {
  if (QtDialog* d = dialog(w)) d->remove_menu_item(id);
}

// Null for a handle never adopted, for a dialog Qt has already deleted and for one that is
// detached. The methods below build on this test.
QtDialog* QtWindowHost::dialog(Window w) const {
  auto it = dialogs_.find(w);
  if (it == dialogs_.end() || !it->second || it->second->gone) return nullptr;
  return it->second.data();
}

QWidget* QtWindowHost::control(Window w, int item) const {
  QtDialog* d = dialog(w);
  return d ? d->item(item) : nullptr;
}

void QtWindowHost::adopt(QtDialog* d) { dialogs_[d->handle()] = d; }

Window QtWindowHost::create_dialog(const DialogTemplate& t, DialogProc proc) {
  auto* d = new QtDialog(*this, t, std::move(proc));
  // Registered before WM_INITDIALOG, so the procedure can already use its handle with the host's
  // methods. The window is not shown here.
  adopt(d);
  d->call(WM_INITDIALOG);
  return d->handle();
}

// Runs its own event loop in exec() until end_dialog() gives the result, then destroys the window,
// which sends WM_DESTROY. Blocks the caller meanwhile.
int QtWindowHost::dialog_box(Window owner, const DialogTemplate& t, DialogProc proc) {
  auto* d = new QtDialog(*this, t, std::move(proc));
  // setParent() resets the window flags unless they are passed along, which would lose the
  // template's frame and topmost choices. With an unknown owner the dialog stays without a parent
  // but is still modal.
  if (QtDialog* o = dialog(owner)) d->setParent(o, d->windowFlags() | Qt::Dialog);
  d->setModal(true);
  adopt(d);
  d->call(WM_INITDIALOG);
  int result = d->exec();
  Window h = d->handle();
  destroy_window(h);
  return result;
}

void QtWindowHost::end_dialog(Window w, int result) {
  // Ends exec() only; dialog_box() does the destroying once it returns.
  if (QtDialog* d = dialog(w)) d->done(result);
}

void QtWindowHost::destroy_window(Window w) {
  QtDialog* d = dialog(w);
  if (!d) return;
  // Sent first, while the handle, controls and timers still work for the procedure.
  d->call(WM_DESTROY);
  // The procedure may have destroyed the window itself while handling the message.
  if (!dialog(w)) return;
  if (tray_owner_ == w) remove_tray_icon(w, tray_id_);
  window_keys_.erase(w);
  // Drops this window's timers only. The timer objects are children of the dialog and are deleted
  // with it.
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (it->first.first != w) {
      ++it;
      continue;
    }
    if (it->second) it->second->stop();
    it = timers_.erase(it);
  }
  // Detached before hiding, so that the events hiding causes no longer reach the procedure.
  d->detach();
  d->hide();
  dialogs_.erase(w);
  d->deleteLater();  // a button of it may be the caller
}

// Setting an id that is already running restarts it with the new interval; the signal is connected
// only when the timer is made, so one tick sends one WM_TIMER.
void QtWindowHost::set_timer(Window w, int id, unsigned ms) {
  QtDialog* d = dialog(w);
  if (!d) return;
  QPointer<QTimer>& t = timers_[{w, id}];
  if (!t) {
    t = new QTimer(d);
    QObject::connect(t, &QTimer::timeout, d, [d, id] {
      if (!d->gone) d->call(WM_TIMER, std::uintptr_t(id), 0);
    });
  }
  t->start(int(ms));
}

void QtWindowHost::kill_timer(Window w, int id) {
  auto it = timers_.find({w, id});
  if (it == timers_.end()) return;
  if (it->second) {
    it->second->stop();
    // Deferred because the call may come from this timer's own WM_TIMER.
    it->second->deleteLater();
  }
  timers_.erase(it);
}

void QtWindowHost::show_window(Window w, int cmd) {
  QtDialog* d = dialog(w);
  if (!d) return;
  if (cmd == SW_HIDE) d->hide();
  else if (cmd == SW_RESTORE) d->showNormal();
  else if (cmd == SW_MINIMIZE) d->showMinimized();
  else if (cmd == SW_SHOWNOACTIVATE) {
    // The attribute applies just to this show(); restored afterwards, a later plain showing
    // activates the window again.
    const bool was = d->testAttribute(Qt::WA_ShowWithoutActivating);
    d->setAttribute(Qt::WA_ShowWithoutActivating, true);
    d->show();
    d->setAttribute(Qt::WA_ShowWithoutActivating, was);
  } else d->show();
}

void QtWindowHost::set_window_icon(Window w) {
  // The same picture as the tray icon.
  if (QtDialog* d = dialog(w)) d->setWindowIcon(program_icon());
}

namespace {
// Finds the frame again among the dialog's children. The style sheet in show_drag_bar() selects by
// the same name, so the two must be changed together.
constexpr const char* kDragBarName = "wb_drag_bar";
}

void QtWindowHost::show_drag_bar(Window w, const Rect& bar) {
  QtDialog* d = dialog(w);
  if (!d) return;
  auto* frame = d->findChild<QFrame*>(kDragBarName, Qt::FindDirectChildrenOnly);
  if (!frame) {
    frame = new QFrame(d);
    frame->setObjectName(kDragBarName);
    // The bar lies under the mouse during a drag, and the dialog must go on getting the moves and
    // the release.
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    frame->setStyleSheet(QStringLiteral("QFrame#wb_drag_bar { border: 1px dotted black; background: transparent; }"));
  }
  // The bar comes in client coordinates and is kept at least one pixel wide and high. The same
  // frame is reused from one call to the next.
  frame->setGeometry(bar.left, bar.top + d->top(), std::max(1, bar.width()), std::max(1, bar.height()));
  frame->raise();
  frame->show();
}

void QtWindowHost::hide_drag_bar(Window w) {
  QtDialog* d = dialog(w);
  if (!d) return;
  if (auto* frame = d->findChild<QFrame*>(kDragBarName, Qt::FindDirectChildrenOnly)) frame->hide();
}

bool QtWindowHost::is_visible(Window w) const {
  QtDialog* d = dialog(w);
  return d && d->isVisible();
}

void QtWindowHost::to_foreground(Window w) {
  if (QtDialog* d = dialog(w)) {
    d->raise();
    d->activateWindow();
  }
}

// UpdateWindow: paints now. A window just shown may not be on the screen
// yet: the window system is given a moment to map it (no user input runs
// meanwhile), then the paint happens at once.
void QtWindowHost::repaint(Window w) {
  QtDialog* d = dialog(w);
  if (!d || !d->isVisible()) return;
  QWindow* native = d->windowHandle();
  QElapsedTimer waited;
  waited.start();
  // Waits at most about half a second in steps of up to 20 ms; a window that is still not exposed
  // is painted all the same.
  while (native && !native->isExposed() && waited.elapsed() < 500)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
  d->repaint();
  // Updates asked for earlier wait in the queue as UpdateRequest events; delivering them now puts
  // them on screen before the caller goes on.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

// The position is that of the frame, the size that of the area inside it, menu bar included. A
// negative width or height keeps the present one.
void QtWindowHost::move_window(Window w, int x, int y, int cx, int cy) {
  QtDialog* d = dialog(w);
  if (!d) return;
  d->move(x, y);
  if (cx < 0) cx = d->width();
  if (cy < 0) cy = d->height();
  d->resize(cx, cy);
  d->tell_size();  // also while hidden, when Qt holds the resize back
}

Rect QtWindowHost::window_rect(Window w) const {
  QtDialog* d = dialog(w);
  if (!d) return {};
  QRect r = d->frameGeometry();
  // Right and bottom lie just past the last pixel, whereas QRect::right() names the last one: left
  // 100 with width 400 gives 500, not 499.
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

Rect QtWindowHost::desktop_rect() const {
  QScreen* s = QGuiApplication::primaryScreen();
  // Without a screen callers still get an area they can calculate with.
  if (!s) return {0, 0, 1024, 768};
  QRect r = s->availableGeometry();
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

Rect QtWindowHost::client_rect(Window w) const {
  QtDialog* d = dialog(w);
  // A window 300 high with a bar of 22 has a client height of 278.
  return d ? Rect{0, 0, d->width(), d->height() - d->top()} : Rect{};
}

// Uses the same font and measure as the constructor, so a layout can be worked out before the
// dialog is made.
BaseUnits QtWindowHost::dialog_base_units(const DialogTemplate& t) const { return base_units_of(dialog_font(t)); }

int QtWindowHost::caption_extent(Window w, int item) const {
  QtDialog* d = dialog(w);
  return d ? d->caption_extent(item) : 0;
}

void QtWindowHost::move_item(Window w, int item, int x, int y, int cx, int cy) {
  QtDialog* d = dialog(w);
  if (QWidget* it = d ? d->item(item) : nullptr) it->setGeometry(x, y + d->top(), cx, cy);
}

// The inverse of move_item(): a rectangle read here and given back there leaves the control in
// place.
Rect QtWindowHost::item_rect(Window w, int item) const {
  QtDialog* d = dialog(w);
  QWidget* it = d ? d->item(item) : nullptr;
  if (!it) return {};
  QRect r = it->geometry().translated(0, -d->top());
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void QtWindowHost::set_menu_bar(Window w, std::vector<MenuItem> menus) {
  if (QtDialog* d = dialog(w)) d->set_menus(menus);
}

void QtWindowHost::check_menu_item(Window w, int id, bool checked) {
  QtDialog* d = dialog(w);
  if (!d) return;
  // The stored item must change too: a click resets the action's mark from it, and a rebuild of
  // the bar starts from it.
  if (MenuItem* m = find_menu_item(d->menus(), id)) m->checked = checked;
  if (QAction* a = d->action(id)) {
    // Unchecking leaves the item checkable; it only loses its mark.
    a->setCheckable(a->isCheckable() || checked);
    a->setChecked(checked);
  }
}

void QtWindowHost::enable_menu_item(Window w, int id, bool enabled) {
  QtDialog* d = dialog(w);
  if (!d) return;
  // Kept in step so that the state survives when remove_menu_item() rebuilds the bar.
  if (MenuItem* m = find_menu_item(d->menus(), id)) m->enabled = enabled;
  if (QAction* a = d->action(id)) a->setEnabled(enabled);
}

void QtWindowHost::set_menu_item_text(Window w, int id, std::u16string_view text) {
  QtDialog* d = dialog(w);
  if (!d) return;
  if (MenuItem* m = find_menu_item(d->menus(), id)) m->caption = std::u16string(text);
  if (QAction* a = d->action(id)) a->setText(to_q(text));
}

// Returns a copy, so changing it does not touch the menu. An unknown window or id gives a default
// item.
MenuItem QtWindowHost::menu_item(Window w, int id) const {
  QtDialog* d = dialog(w);
  if (!d) return {};
  const MenuItem* m = find_menu_item(d->menus(), id);
  return m ? *m : MenuItem{};
}

void QtWindowHost::set_item_text(Window w, int item, std::u16string_view text) {
  QtDialog* d = dialog(w);
  if (!d) return;
  if (item == kWindowTitle) return d->setWindowTitle(to_q(text));
  // Has to come before the widget tests, since a pane's widget is an item too but its text belongs
  // to the pane.
  if (RichPane* p = d->pane(item)) return p->set_text(text);
  QWidget* it = d->item(item);
  if (auto* b = qobject_cast<QAbstractButton*>(it)) {
    b->setText(to_q(text));
    d->refit(item);
  } else if (auto* l = qobject_cast<QLabel*>(it)) {
    l->setText(to_q(text));
  } else if (auto* field = qobject_cast<QLineEdit*>(it)) {
    field->setText(to_q(text));
  }
}

std::u16string QtWindowHost::item_text(Window w, int item) const {
  QtDialog* d = dialog(w);
  if (!d) return {};
  if (item == 0) return from_q(d->windowTitle());
  if (RichPane* p = d->pane(item)) return p->get_text();
  QWidget* it = d->item(item);
  if (auto* b = qobject_cast<QAbstractButton*>(it)) return from_q(b->text());
  if (auto* l = qobject_cast<QLabel*>(it)) return from_q(l->text());
  if (auto* field = qobject_cast<QLineEdit*>(it)) return from_q(field->text());
  // Other controls, lists and group boxes among them, have no text here.
  return {};
}

RichPane* QtWindowHost::item_pane(Window w, int item) {
  QtDialog* d = dialog(w);
  return d ? d->pane(item) : nullptr;
}

std::intptr_t QtWindowHost::send(Window w, unsigned msg, std::uintptr_t wp, std::intptr_t lp) {
  QtDialog* d = dialog(w);
  return d ? d->call(msg, wp, lp) : 0;
}

bool QtWindowHost::tray_available() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

bool QtWindowHost::add_tray_icon(Window owner, int id, unsigned callback_message) {
  // The host holds one icon at a time, and a second request is refused until the first is removed.
  if (tray_ || !dialog(owner) || !tray_available()) return false;
  tray_ = std::make_unique<QSystemTrayIcon>(program_icon());
  tray_owner_ = owner;
  tray_id_ = id;
  // Passes the click on as Win32 does: the icon id in wParam, the mouse message in lParam. Other
  // reasons, such as a double click, leave mouse at 0 and send nothing.
  QObject::connect(tray_.get(), &QSystemTrayIcon::activated, [this, callback_message](auto reason) {
    std::intptr_t mouse = 0;
    if (reason == QSystemTrayIcon::Trigger) mouse = WM_LBUTTONDOWN;
    else if (reason == QSystemTrayIcon::Context) mouse = WM_RBUTTONDOWN;
    else if (reason == QSystemTrayIcon::MiddleClick) mouse = WM_MBUTTONDOWN;
    if (mouse != 0) send(tray_owner_, callback_message, std::uintptr_t(tray_id_), mouse);
  });
  tray_->show();
  return true;
}

bool QtWindowHost::remove_tray_icon(Window owner, int id) {
  // Only the owner and id that added the icon can remove it. destroy_window() relies on this when
  // the owner goes.
  if (!tray_ || owner != tray_owner_ || id != tray_id_) return false;
  tray_->hide();
  tray_.reset();
  tray_owner_ = 0;
  return true;
}

bool QtWindowHost::set_tray_balloon(Window owner, int id, std::u16string_view text) {
  if (!tray_ || owner != tray_owner_ || id != tray_id_) return false;
  // An empty text counts as success but shows nothing; otherwise the balloon asks for 15 seconds.
  if (!text.empty()) tray_->showMessage(QString(), to_q(text), QSystemTrayIcon::NoIcon, 15000);
  return true;
}

int QtWindowHost::run_loop() { return QApplication::exec(); }

// ---------------------------------------------------------------- dialog items

Window QtDialogItems::get_dlg_item(Window dialog, int control_id) {
  QtDialog* d = QtDialog::from_handle(dialog);
  if (!d) {
    last_error_ = ERROR_INVALID_WINDOW_HANDLE;
    return 0;
  }
  QWidget* w = d->item(control_id);
  if (!w) {
    last_error_ = ERROR_CONTROL_ID_NOT_FOUND;
    return 0;
  }
  last_error_ = 0;
  return reinterpret_cast<Window>(w);
}

// Finds the pane by asking those of all dialogs whether the control is their editor; null when
// none claims it.
RichPane* QtDialogItems::pane_of(Window control) {
  if (control == 0) return nullptr;
  for (QtDialog* d : QtDialog::all())
    for (const DialogItem& it : d->tmpl().items)
      if (QtRichPane* p = d->pane(it.id); p && p->is_editor(reinterpret_cast<QWidget*>(control))) return p;
  return nullptr;
}

Window QtDialogItems::dialog_of(const RichPane* pane) {
  if (!pane) return 0;
  // The list includes detached dialogs, so a pane found in one of them gives 0 and not a dead
  // handle.
  for (QtDialog* d : QtDialog::all())
    for (const DialogItem& it : d->tmpl().items)
      if (d->pane(it.id) == pane) return d->gone ? 0 : d->handle();
  return 0;
}

// Compares addresses only, so a handle that belongs to no item is not found rather than read. An
// item that is no label gives null as well.
QLabel* label_of(Window control) {
  if (control == 0) return nullptr;
  for (QtDialog* d : QtDialog::all())
    for (const DialogItem& it : d->tmpl().items)
      if (QWidget* w = d->item(it.id); w && reinterpret_cast<Window>(w) == control) return qobject_cast<QLabel*>(w);
  return nullptr;
}

// Makes run_loop() return the code.
void QtWindowHost::quit(int code) { QCoreApplication::exit(code); }

}  // namespace wb::platform
