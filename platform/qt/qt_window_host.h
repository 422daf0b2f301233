// The Qt form of the window host: each dialog is a QDialog whose controls
// are push buttons, check boxes, labels and rich-text panes placed from the
// template's dialog units in the base units of the dialog font's real
// metrics, each button and check box widened to its caption; a button
// press and the close box reach the dialog's procedure as WM_COMMAND and
// WM_CLOSE (the procedure decides what closes), and so does Esc in a modal
// dialog (a modeless one has no dialog keys).
// The tray icon is a QSystemTrayIcon where the desktop has a tray: a left
// click, a right click and a middle click come as the Win32 mouse messages;
// Qt reports no hover over the icon, so the balloon shows on a middle click.
#pragma once

#include <QDialog>
#include <QPointer>
#include <map>
#include <memory>
#include <vector>

#include "platform/dialog_items.h"
#include "platform/status_label.h"
#include "platform/window_host.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPixmap;
class QSize;
class QSystemTrayIcon;
class QTimer;

namespace wb::platform {

class QtRichPane;
class QtDialog;

// The controls that are neither buttons, labels nor panes: a group box, a
// number field (digits only) and a list whose double click reaches the
// procedure as LBN_DBLCLK. Null for other kinds.
QWidget* make_qt_control(QtDialog* dialog, const DialogItem& item);
// A button's or a bitmap's picture of colour bands, as big as the control
// allows.
void show_swatches(QWidget* control, const std::vector<std::uint32_t>& colours);
// Whether the control shows colours: a picture, or a button's coloured caption.
bool shows_swatches(const QWidget* control);
// Bands of the colours (0x00BBGGRR), left to right, filling the size.
QPixmap swatch_picture(const std::vector<std::uint32_t>& colours, QSize size);

class QtDialog : public QDialog {
 public:
  QtDialog(WindowHost& host, const DialogTemplate& t, DialogProc proc);
  ~QtDialog() override;
  Window handle() const { return reinterpret_cast<Window>(this); }
  // The live dialog behind a handle (null when none is, or it is going).
  static QtDialog* from_handle(Window w);
  // Every live dialog, in no order.
  static std::vector<QtDialog*> all();
  // The base units of the template's font (its real metrics).
  BaseUnits base_units() const { return base_; }
  // The pixels the control's caption needs (0: none).
  int caption_extent(int id) const;
  // Widens a button or check box whose caption no longer fits; the controls
  // right of it on its row move along.
  void refit(int id);
  // WM_SIZE when the client size differs from the one last told.
  void tell_size();
  std::intptr_t call(unsigned msg, std::uintptr_t wp = 0, std::intptr_t lp = 0);
  QWidget* item(int id) const;
  QtRichPane* pane(int id) const;
  const DialogTemplate& tmpl() const { return tmpl_; }
  // The menu bar (replacing any earlier one) and its actions by id.
  void set_menus(const std::vector<MenuItem>& menus);
  QAction* action(int id) const;
  // Takes an item out of the menus: one of a drop-down menu goes from it in
  // place; the bar is made again only for an item of the bar itself, a
  // submenu or an id that is there twice.
  void remove_menu_item(int id);
  std::vector<MenuItem>& menus() { return menus_; }
  // The height the menu bar takes above the controls.
  int top() const;
  bool gone = false;  // destroyed, deletion pending
  // Marks the dialog gone and cuts its panes from the procedure: an event
  // that reaches them before the deletion (a late activation) tells no one.
  void detach();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void reject() override;
  void keyPressEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  // The background's mouse messages and the activation reach the procedure.
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void changeEvent(QEvent* e) override;
  // A right click anywhere in the dialog (the panes pass theirs on): the
  // procedure gets WM_CONTEXTMENU with the control under the point.
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  DialogTemplate tmpl_;
  DialogProc proc_;
  std::map<int, QPointer<QWidget>> items_;
  std::map<int, std::unique_ptr<QtRichPane>> panes_;
  std::vector<std::unique_ptr<PaneForwarder>> forwarders_;
  QMenuBar* menu_bar_ = nullptr;
  std::vector<MenuItem> menus_;
  std::map<int, QPointer<QAction>> actions_;
  BaseUnits base_;
  QSize told_size_;
  void add_items(QMenu* to, const std::vector<MenuItem>& items);
};

// The Qt form of the dialog items: a control's handle is its widget's
// address; panes and dialogs are found among the live dialogs.
class QtDialogItems : public DialogItems {
 public:
  Window get_dlg_item(Window dialog, int control_id) override;
  RichPane* pane_of(Window control) override;
  Window dialog_of(const RichPane* pane) override;
  int last_error() const override { return last_error_; }

 private:
  int last_error_ = 0;
};

// Labels are attached to (window, control id); besides, control id 0 of a
// dialog's handle is its title and of a label's handle the label's text.
// Labels are attached to (window, control id); a set reaches the attached
// label and is remembered either way.
class QtStatusLabels : public StatusLabels {
 public:
  void attach(Window window, int control_id, QLabel* label);
  void set_text(Window window, int control_id, std::u16string_view text) override;
  std::u16string text(Window window, int control_id) const override;

 private:
  std::map<std::pair<Window, int>, QPointer<QLabel>> labels_;
  std::map<std::pair<Window, int>, std::u16string> texts_;
};

// Installs the Qt forms of the services and of the windows' dialog items
// and status labels (kept for the life of the process).
void install_qt_services();

// The label behind a control handle of a live dialog (null when none).
QLabel* label_of(Window control);

class QtWindowHost : public WindowHost {
 public:
  QtWindowHost();
  ~QtWindowHost() override;

  Window create_dialog(const DialogTemplate& t, DialogProc proc) override;
  int dialog_box(Window owner, const DialogTemplate& t, DialogProc proc) override;
  void end_dialog(Window w, int result) override;
  void destroy_window(Window w) override;
  bool is_window(Window w) const override { return dialog(w) != nullptr; }
  void show_window(Window w, int cmd) override;
  bool is_visible(Window w) const override;
  void set_window_icon(Window w) override;
  void to_foreground(Window w) override;
  void repaint(Window w) override;
  void move_window(Window w, int x, int y, int cx, int cy) override;
  Rect window_rect(Window w) const override;
  Rect desktop_rect() const override;
  Rect client_rect(Window w) const override;
  BaseUnits dialog_base_units(const DialogTemplate& t) const override;
  int caption_extent(Window w, int item) const override;
  void move_item(Window w, int item, int x, int y, int cx, int cy) override;
  Rect item_rect(Window w, int item) const override;
  void set_item_text(Window w, int item, std::u16string_view text) override;
  std::u16string item_text(Window w, int item) const override;
  RichPane* item_pane(Window w, int item) override;
  std::intptr_t send(Window w, unsigned msg, std::uintptr_t wp = 0, std::intptr_t lp = 0) override;
  void set_menu_bar(Window w, std::vector<MenuItem> menus) override;
  void check_menu_item(Window w, int id, bool checked) override;
  void enable_menu_item(Window w, int id, bool enabled) override;
  void set_menu_item_text(Window w, int id, std::u16string_view text) override;
  void remove_menu_item(Window w, int id) override;
  MenuItem menu_item(Window w, int id) const override;
  void set_item_checked(Window w, int item, bool checked) override;
  bool item_checked(Window w, int item) const override;
  void show_item(Window w, int item, bool shown) override;
  bool item_shown(Window w, int item) const override;
  void enable_item(Window w, int item, bool enabled) override;
  bool item_enabled(Window w, int item) const override;
  void set_item_tooltip(Window w, int item, std::u16string_view text) override;
  bool set_item_font(Window w, int item, const FontSpec& font) override;
  void set_item_swatches(Window w, int item, std::vector<std::uint32_t> colours) override;
  void set_item_focus(Window w, int item) override;
  std::optional<int> focused_item(Window w) const override;
  void list_add(Window w, int item, std::u16string_view text) override;
  int list_count(Window w, int item) const override;
  std::u16string list_text(Window w, int item, int index) const override;
  std::vector<int> list_selection(Window w, int item) const override;
  void list_select(Window w, int item, int index, bool selected) override;
  int list_caret(Window w, int item) const override;
  void set_cursor(Window w, Cursor c) override;
  void flash_window(Window w) override;
  void show_drag_bar(Window w, const Rect& bar) override;
  void hide_drag_bar(Window w) override;
  void set_accelerators(Window target, std::vector<Accelerator> table) override;
  void set_window_keys(Window w, std::vector<Accelerator> keys) override;
  bool translate_accelerator(const Msg& m) override;
  Point cursor_pos() const override;
  // The popup is a QMenu whose actions carry their item ids as data.
  int track_popup(Window owner, const std::vector<MenuItem>& menu, int x, int y) override;
  Rect item_client_on_screen(Window w, int item) const override;
  // The command of an accelerator that matches the key; 0 when none.
  int accelerator_command(int qt_key, Qt::KeyboardModifiers mods) const;
  // The command of a key of the window that matches; 0 when none.
  int window_key_command(Window w, int qt_key, Qt::KeyboardModifiers mods) const;
  Window accelerator_target() const { return accel_target_; }
  bool tray_available() const override;
  bool add_tray_icon(Window owner, int id, unsigned callback_message) override;
  bool remove_tray_icon(Window owner, int id) override;
  bool set_tray_balloon(Window owner, int id, std::u16string_view text) override;
  int run_loop() override;
  void quit(int code) override;
  // A QTimer owned by the dialog: it goes with the window.
  void set_timer(Window w, int id, unsigned ms) override;
  void kill_timer(Window w, int id) override;

  // The dialog behind a handle (null when it is gone).
  QtDialog* dialog(Window w) const;
  // A control of the dialog (null when either is missing).
  QWidget* control(Window w, int item) const;
  // Adopts a window made elsewhere (the main window): it gets a handle.
  void adopt(QtDialog* d);

 protected:
  // A watch of the window's first paint and of the user's first input
  // (qt_after_paint.cpp).
  void arm_after_paint(Window w) override;

 private:
  std::unique_ptr<QObject> paint_watch_;
  // Installs the filter that offers key presses to the keys (once).
  void filter_keys();

  std::map<Window, QPointer<QtDialog>> dialogs_;
  std::unique_ptr<QSystemTrayIcon> tray_;
  std::unique_ptr<QObject> accel_filter_;
  Window accel_target_ = 0;
  std::vector<Accelerator> accelerators_;  // keys held as Qt keys
  std::map<Window, std::vector<Accelerator>> window_keys_;  // Qt keys too
  Window tray_owner_ = 0;
  int tray_id_ = 0;
  std::map<std::pair<Window, int>, QPointer<QTimer>> timers_;
};

}  // namespace wb::platform
