// Top-level windows in the shape the program drives them: a dialog made from
// a template of controls, with one procedure that receives its messages
// (initialisation, commands of its buttons, close, destroy); show and hide,
// titles and control texts, the tray icon and the message loop.
//
// MemoryWindowHost keeps the windows as records, so tests press buttons
// (command) and close windows (send WM_CLOSE) without a display; the Qt form
// (platform/qt/qt_window_host.h) shows real windows.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/event_pump.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "platform/status_label.h"

namespace wb::platform {

enum : unsigned {
  WM_DESTROY = 0x0002,
  WM_SIZE = 0x0005,
  WM_NOTIFY = 0x004E,
  WM_INITDIALOG = 0x0110,
  WM_COMMAND = 0x0111,
};
enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOW = 5, SW_RESTORE = 9 };

// The tray icon's callback: the lParam of the notice is the mouse message.
enum : unsigned { WM_MOUSEMOVE = 0x200, WM_LBUTTONDOWN = 0x201, WM_RBUTTONDOWN = 0x204,
                  WM_MBUTTONDOWN = 0x207 };

// What a pane of a dialog tells the dialog's procedure: change and focus
// notices (codes below 0x0700) come as WM_COMMAND with the code in the high
// word and the control id in the low word; the others as WM_NOTIFY with
// lParam the address of a PaneNotice.
struct PaneNotice {
  int id = 0;
  RichPane* pane = nullptr;
  const PaneNotification* notification = nullptr;
};

using DialogProc = std::function<std::intptr_t(Window, unsigned, std::uintptr_t, std::intptr_t)>;

enum class ItemKind : std::uint8_t { button, default_button, label, pane };

// A control: position and size in dialog units.
struct DialogItem {
  int id = 0;
  ItemKind kind = ItemKind::label;
  std::u16string caption;
  int x = 0, y = 0, cx = 0, cy = 0;
};

enum : unsigned {
  kDialogCaption = 1,  // a title bar (else a bare popup)
  kDialogTopmost = 2,
  kDialogCentred = 4,
};

struct DialogTemplate {
  int id = 0;
  std::u16string title;
  int cx = 0, cy = 0;  // dialog units
  int font_size = 8;   // the dialog font's point size
  unsigned style = 0;
  std::vector<DialogItem> items;
};

// A menu item; an item with `items` is a submenu, one with id 0 and no
// caption a separator. Items are found by id anywhere in the bar.
struct MenuItem {
  int id = 0;
  std::u16string caption;
  bool checked = false;
  bool enabled = true;
  std::vector<MenuItem> items;
};
MenuItem menu_separator();
// The item with the id in the tree (null when none).
MenuItem* find_menu_item(std::vector<MenuItem>& menus, int id);
const MenuItem* find_menu_item(const std::vector<MenuItem>& menus, int id);

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

class WindowHost;

// Hands a pane's notifications to its dialog's procedure.
class PaneForwarder : public PaneListener {
 public:
  PaneForwarder(WindowHost& host, Window dialog, int id) : host_(host), dialog_(dialog), id_(id) {}
  std::intptr_t on_pane_notify(RichPane& pane, const PaneNotification& n) override;

 private:
  WindowHost& host_;
  Window dialog_;
  int id_;
};

class WindowHost {
 public:
  virtual ~WindowHost() = default;

  // A modeless dialog, created hidden; its procedure gets WM_INITDIALOG
  // before this returns. 0 when it cannot be made.
  virtual Window create_dialog(const DialogTemplate& t, DialogProc proc) = 0;
  // A modal dialog: returns the result given to end_dialog.
  virtual int dialog_box(Window owner, const DialogTemplate& t, DialogProc proc) = 0;
  virtual void end_dialog(Window w, int result) = 0;
  // Sends WM_DESTROY to the procedure, then the window is gone.
  virtual void destroy_window(Window w) = 0;
  virtual bool is_window(Window w) const = 0;

  virtual void show_window(Window w, int cmd) = 0;
  virtual bool is_visible(Window w) const = 0;
  virtual void to_foreground(Window w) = 0;
  virtual void repaint(Window w) = 0;
  // Position and size in pixels; a negative size keeps the current one.
  virtual void move_window(Window w, int x, int y, int cx, int cy) = 0;
  virtual Rect window_rect(Window w) const = 0;
  virtual Rect desktop_rect() const = 0;

  // The client area's size (left and top 0).
  virtual Rect client_rect(Window w) const = 0;
  // Places a control in pixels of the client area.
  virtual void move_item(Window w, int item, int x, int y, int cx, int cy) = 0;
  virtual Rect item_rect(Window w, int item) const = 0;

  // Item 0 is the title. Labels are also status labels: their handle is the
  // control's (dialog_items().get_dlg_item) with control id 0.
  virtual void set_item_text(Window w, int item, std::u16string_view text) = 0;
  virtual std::u16string item_text(Window w, int item) const = 0;
  virtual RichPane* item_pane(Window w, int item) = 0;

  // The menu bar; a chosen item comes as WM_COMMAND with its id.
  virtual void set_menu_bar(Window w, std::vector<MenuItem> menus) = 0;
  virtual void check_menu_item(Window w, int id, bool checked) = 0;
  virtual void enable_menu_item(Window w, int id, bool enabled) = 0;
  virtual void set_menu_item_text(Window w, int id, std::u16string_view text) = 0;
  // A copy of the item (id 0 when there is none).
  virtual MenuItem menu_item(Window w, int id) const = 0;

  // SendMessage: the procedure's answer; 0 for no window.
  virtual std::intptr_t send(Window w, unsigned msg, std::uintptr_t wp = 0, std::intptr_t lp = 0) = 0;

  // The tray icon (notify icon) of a window; notices come to the owner's
  // procedure as the callback message with lParam the mouse message.
  virtual bool tray_available() const = 0;
  virtual bool add_tray_icon(Window owner, int id, unsigned callback_message) = 0;
  virtual bool remove_tray_icon(Window owner, int id) = 0;
  virtual bool set_tray_balloon(Window owner, int id, std::u16string_view text) = 0;

  // The one message loop: returns the code given to quit.
  virtual int run_loop() = 0;
  virtual void quit(int code) = 0;
};

class MemoryWindowHost : public WindowHost {
 public:
  MemoryWindowHost();
  ~MemoryWindowHost() override;

  Window create_dialog(const DialogTemplate& t, DialogProc proc) override;
  int dialog_box(Window owner, const DialogTemplate& t, DialogProc proc) override;
  void end_dialog(Window w, int result) override;
  void destroy_window(Window w) override;
  bool is_window(Window w) const override { return windows_.count(w) != 0; }
  void show_window(Window w, int cmd) override;
  bool is_visible(Window w) const override;
  void to_foreground(Window w) override;
  void repaint(Window) override {}
  void move_window(Window w, int x, int y, int cx, int cy) override;
  Rect window_rect(Window w) const override;
  Rect desktop_rect() const override { return desktop_; }
  Rect client_rect(Window w) const override;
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
  MenuItem menu_item(Window w, int id) const override;
  // The whole bar (empty when none).
  std::vector<MenuItem> menu_bar(Window w) const;
  // A click on an item: WM_COMMAND with its id when it exists and is enabled.
  bool choose(Window w, int id);
  bool tray_available() const override { return tray_available_; }
  bool add_tray_icon(Window owner, int id, unsigned callback_message) override;
  bool remove_tray_icon(Window owner, int id) override;
  bool set_tray_balloon(Window owner, int id, std::u16string_view text) override;
  int run_loop() override;
  void quit(int code) override;

  // --- for tests ---
  void set_desktop(Rect r) { desktop_ = r; }
  void set_tray_available(bool on) { tray_available_ = on; }
  // A button press: WM_COMMAND with the control id.
  std::intptr_t command(Window w, int id) { return send(w, WM_COMMAND, std::uintptr_t(id), 0); }
  // A mouse message on the tray icon.
  void tray_event(unsigned mouse_message);
  // The first live window made from the template id; 0 when none.
  Window find(int template_id) const;
  int template_of(Window w) const;
  bool tray_icon_shown() const { return tray_owner_ != 0; }
  const std::u16string& tray_balloon() const { return balloon_; }
  Window foreground() const { return foreground_; }
  // Every template id created so far, in order (modal ones too).
  const std::vector<int>& created() const { return created_; }
  // What a modal dialog does while it is open (its window is given).
  std::function<void(Window)> on_modal;
  void reset();

 private:
  struct Win;
  std::map<Window, std::unique_ptr<Win>> windows_;
  Window next_ = 0x20000;
  Rect desktop_{0, 0, 1920, 1080};
  bool tray_available_ = true;
  Window tray_owner_ = 0;
  int tray_id_ = 0;
  unsigned tray_message_ = 0;
  std::u16string balloon_;
  Window foreground_ = 0;
  std::vector<int> created_;
  bool quit_ = false;
  int quit_code_ = 0;
};

// The installed host: a process-wide MemoryWindowHost until replaced.
WindowHost& window_host();
void set_window_host(WindowHost* h);  // nullptr restores the default
MemoryWindowHost& default_window_host();

}  // namespace wb::platform
