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
#include <optional>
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
  WM_ACTIVATE = 0x0006,
  WM_NOTIFY = 0x004E,
  // A right click (or the menu key): wParam the control under the point
  // (0: the dialog itself), lParam the screen point as two signed 16-bit
  // values (x low).
  WM_CONTEXTMENU = 0x007B,
  WM_INITDIALOG = 0x0110,
  WM_COMMAND = 0x0111,
  WM_TIMER = 0x0113,  // wParam: the timer's id
};
// SW_SHOWNOACTIVATE shows the window without taking the focus from another.
enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWNOACTIVATE = 4, SW_SHOW = 5, SW_MINIMIZE = 6, SW_RESTORE = 9 };

// The tray icon's callback: the lParam of the notice is the mouse message.
enum : unsigned { WM_MOUSEMOVE = 0x200, WM_LBUTTONDOWN = 0x201, WM_LBUTTONUP = 0x202,
                  WM_RBUTTONDOWN = 0x204, WM_RBUTTONUP = 0x205, WM_MBUTTONDOWN = 0x207,
                  WM_MBUTTONUP = 0x208 };
// Mouse messages of a window's background: wParam holds the keys and buttons
// held, lParam the client position as two signed 16-bit values (x low).
enum : unsigned { MK_LBUTTON = 0x1, MK_RBUTTON = 0x2, MK_SHIFT = 0x4, MK_CONTROL = 0x8,
                  MK_MBUTTON = 0x10 };
// WM_ACTIVATE's low word.
enum : unsigned { WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2 };
inline std::intptr_t make_point(int x, int y) {
  return std::intptr_t((std::uint32_t(std::uint16_t(y)) << 16) | std::uint16_t(x));
}
inline int point_x(std::intptr_t lp) { return std::int16_t(std::uint16_t(lp & 0xFFFF)); }
inline int point_y(std::intptr_t lp) { return std::int16_t(std::uint16_t((lp >> 16) & 0xFFFF)); }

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

// A check box toggles itself, then sends WM_COMMAND with its id; a bitmap
// is a label that shows an image. A group box frames the controls inside
// it (its caption, when any, on the frame) and takes no input. A number
// field takes digits only. A list shows lines to pick from (list_* below).
enum class ItemKind : std::uint8_t { button, default_button, label, pane, check_box, bitmap, group_box, number, list };

// A list's double click: WM_COMMAND with this code in the high word.
enum : unsigned { LBN_DBLCLK = 2 };

// A point on the screen, in pixels.
struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

// A control: position and size in dialog units.
struct DialogItem {
  int id = 0;
  ItemKind kind = ItemKind::label;
  std::u16string caption;
  int x = 0, y = 0, cx = 0, cy = 0;
  bool notify = false;  // a label that sends its command when clicked
  // A bitmap's picture, or a button's image beside its caption: bands of
  // these colours (0x00BBGGRR), left to right.
  std::vector<std::uint32_t> swatches = {};
  // A pane whose lines do not wrap: it scrolls sideways to the caret.
  bool hscroll = false;
};

// Dialog base units: the pixels of 4 horizontal and of 8 vertical dialog
// units, taken from the dialog font (its average character width and its
// height). Every edge is mapped on its own and cut toward zero.
struct BaseUnits {
  int x = 6, y = 13;
  bool operator==(const BaseUnits&) const = default;
};
struct Rect;
Rect dialog_units_to_pixels(BaseUnits b, int x, int y, int cx, int cy);

// Controls placed in pixels, before the captions are fitted.
struct PlacedItem {
  const DialogItem* item;
  int left, top, right, bottom;
};
// Widens every control whose caption needs more room than its template
// gives (extent: the pixels the caption needs), and clears its row; then
// controls that reach a sliver into a neighbour (stacked a unit closer than
// their height, a row a unit into the pane below) meet it edge to edge: a
// pane gives way to a control, else the nearer control's edge, unless that
// costs its caption or a quarter of its size.
void fit_captions(std::vector<PlacedItem>& items, const std::function<int(const DialogItem&)>& extent);
// After items[grown] was widened: the controls right of it on its row (the
// middle of either within the other's height: rows set a unit apart, and a
// tall pane beside a row) that it now reaches move right, as far as keeps
// the gap `before` (the places before the widening) had between them, and
// so on for those they reach in turn; one that started inside it moves out.
// A pane the template put under a control, and group boxes, which frame
// others, never move.
void clear_row(std::vector<PlacedItem>& items, size_t grown, const std::vector<PlacedItem>& before);
// Whether two controls (top and bottom edges in pixels) share a row, as
// fit_captions and a caption given later take it.
bool same_row(int a_top, int a_bottom, int b_top, int b_bottom);
// The width a dialog needs to show every placed control whole: the
// rightmost edge and a margin. A dialog whose controls grew past its edge
// is widened to it.
int room_for(const std::vector<PlacedItem>& items, BaseUnits b);
// The characters of the longest line of a caption (lines end at '\n').
size_t widest_line(std::u16string_view text);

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
  bool checkable = false;  // shows a check mark place
  bool checked = false;
  bool enabled = true;
  std::vector<MenuItem> items = {};
  // A bitmap item shows these colour bands (0x00BBGGRR, left to right)
  // instead of a caption.
  std::vector<std::uint32_t> swatches = {};
  // The item starts a new column of its menu (a form that cannot draw
  // columns lays the items out as it can).
  bool column_break = false;
  bool operator==(const MenuItem&) const = default;
};
MenuItem menu_separator();
// The item with the id in the tree (null when none).
MenuItem* find_menu_item(std::vector<MenuItem>& menus, int id);
const MenuItem* find_menu_item(const std::vector<MenuItem>& menus, int id);
// Removes the item with the id from the tree; false when there is none.
bool erase_menu_item(std::vector<MenuItem>& menus, int id);

// A font for a control: face, size in points, weight (400 normal, 700 bold)
// and the effects the font dialog offers.
struct FontSpec {
  std::u16string face;
  int points = 8;
  int weight = 500;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
  bool operator==(const FontSpec&) const = default;
};
// A font can be made for sizes 1 to 1638 points and a face name of at most
// 31 characters (the limits of a logical font); others are refused.
bool font_spec_valid(const FontSpec& f);

// A key of an accelerator table and the command it sends.
// kAccelCtrl, kAccelShift, kAccelAlt: event_pump.h.
enum : unsigned { VK_RETURN = 0x0D, VK_F1 = 0x70 };  // F1..F12: VK_F1 + n; VK_ESCAPE in event_pump.h
struct Accelerator {
  int key = 0;             // a virtual key: 'A'..'Z', VK_F1 + n, VK_RETURN, VK_ESCAPE
  unsigned modifiers = 0;  // kAccel*
  int command = 0;
};

// The mouse cursors a window asks for over parts of itself.
enum class Cursor : std::uint8_t { arrow, size_we, size_ns };

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool operator==(const Rect&) const = default;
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

  // SW_MINIMIZE leaves the window visible (iconic).
  virtual void show_window(Window w, int cmd) = 0;
  virtual bool is_visible(Window w) const = 0;
  // Gives the window the program's icon (the big icon of its title bar and
  // task switcher).
  virtual void set_window_icon(Window w) = 0;
  virtual void to_foreground(Window w) = 0;
  virtual void repaint(Window w) = 0;
  // Position and size in pixels; a negative size keeps the current one.
  virtual void move_window(Window w, int x, int y, int cx, int cy) = 0;
  virtual Rect window_rect(Window w) const = 0;
  virtual Rect desktop_rect() const = 0;

  // The client area's size (left and top 0). WM_SIZE reaches the procedure
  // once for every change of it (lParam: width low, height high), also while
  // the window is hidden, and never when the size stays.
  virtual Rect client_rect(Window w) const = 0;
  // The base units of the template's font; controls are placed with them.
  virtual BaseUnits dialog_base_units(const DialogTemplate& t) const = 0;
  // The pixels the control's caption needs to show whole (0: no caption).
  virtual int caption_extent(Window w, int item) const = 0;
  // Places a control in pixels of the client area.
  virtual void move_item(Window w, int item, int x, int y, int cx, int cy) = 0;
  virtual Rect item_rect(Window w, int item) const = 0;

  // Item 0 is the title, which is also the status label (w, kWindowTitle).
  // Labels are also status labels: their handle is the control's
  // (dialog_items().get_dlg_item) with control id 0.
  virtual void set_item_text(Window w, int item, std::u16string_view text) = 0;
  virtual std::u16string item_text(Window w, int item) const = 0;
  virtual RichPane* item_pane(Window w, int item) = 0;
  // Check boxes: setting the state sends nothing.
  virtual void set_item_checked(Window w, int item, bool checked) = 0;
  virtual bool item_checked(Window w, int item) const = 0;
  virtual void show_item(Window w, int item, bool shown) = 0;
  virtual bool item_shown(Window w, int item) const = 0;
  virtual void enable_item(Window w, int item, bool enabled) = 0;
  virtual bool item_enabled(Window w, int item) const = 0;
  virtual void set_item_tooltip(Window w, int item, std::u16string_view text) = 0;
  // False when the font cannot be made (font_spec_valid); the control keeps
  // its font then.
  virtual bool set_item_font(Window w, int item, const FontSpec& font) = 0;
  // The picture of a bitmap or a button (swatches of DialogItem); empty
  // takes it away.
  virtual void set_item_swatches(Window w, int item, std::vector<std::uint32_t> colours) = 0;
  // Gives the control the keyboard focus (a button, label, field or pane;
  // a pane also becomes its window's focused control).
  virtual void set_item_focus(Window w, int item) = 0;
  // The control of the window that holds the focus (none: no control of
  // the window has it).
  virtual std::optional<int> focused_item(Window w) const = 0;
  // Lists: lines added at the end, read back by index (from 0).
  virtual void list_add(Window w, int item, std::u16string_view text) = 0;
  virtual int list_count(Window w, int item) const = 0;
  virtual std::u16string list_text(Window w, int item, int index) const = 0;
  // The selected lines in order; the line with the list's caret (-1: none).
  virtual std::vector<int> list_selection(Window w, int item) const = 0;
  virtual void list_select(Window w, int item, int index, bool selected) = 0;
  virtual int list_caret(Window w, int item) const = 0;
  // The cursor shown over the window's background from now on.
  virtual void set_cursor(Window w, Cursor c) = 0;
  // Draws attention to the window's taskbar button until it is in front.
  virtual void flash_window(Window w) = 0;
  // The dotted bar that follows a splitter drag, in client pixels; moved
  // by each call until hidden.
  virtual void show_drag_bar(Window w, const Rect& bar) = 0;
  virtual void hide_drag_bar(Window w) = 0;
  // Keys that send their command as WM_COMMAND (lParam 0) to the target,
  // whichever window of the program has the focus; replaces any earlier
  // table. An empty table removes them. While a modal dialog, a message box
  // or a menu is open the keys are theirs (Esc closes them), as with a
  // modal loop of its own.
  virtual void set_accelerators(Window target, std::vector<Accelerator> table) = 0;
  // Keys of one window: a key of the list pressed while the focus is in
  // the window (any of its controls) sends its command to that window as
  // WM_COMMAND (lParam 0) instead of reaching the control, before the
  // accelerator table is looked at. Replaces the window's earlier keys; an
  // empty list removes them; they go with the window. Modal dialogs, boxes
  // and menus keep their keys, as above.
  virtual void set_window_keys(Window w, std::vector<Accelerator> keys) = 0;
  // TranslateAccelerator for a message a job's pump took from the queue: a
  // key press of the table sends its command to the table's target, as the
  // program's own loop does, and true tells the caller not to dispatch it.
  // False for any other message, while a modal dialog is open, or when the
  // target is gone.
  virtual bool translate_accelerator(const Msg& m) = 0;

  // The mouse pointer's place on the screen.
  virtual Point cursor_pos() const = 0;
  // A popup menu at the screen point (its top left corner there), tracked
  // until it closes: the id of the item chosen (an enabled item that is no
  // submenu), 0 when none was. The caller sends the command; nothing is
  // shown (0) when the owner is no window.
  virtual int track_popup(Window owner, const std::vector<MenuItem>& menu, int x, int y) = 0;
  // The control's client area in screen pixels: for a pane the text area
  // inside its frame and scroll bars, for another control the control.
  // Empty when there is no such control.
  virtual Rect item_client_on_screen(Window w, int item) const = 0;

  // The menu bar; a chosen item comes as WM_COMMAND with its id.
  virtual void set_menu_bar(Window w, std::vector<MenuItem> menus) = 0;
  virtual void check_menu_item(Window w, int id, bool checked) = 0;
  virtual void enable_menu_item(Window w, int id, bool enabled) = 0;
  virtual void set_menu_item_text(Window w, int id, std::u16string_view text) = 0;
  virtual void remove_menu_item(Window w, int id) = 0;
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

  // A window timer: WM_TIMER with the id reaches the window's procedure
  // every `ms` milliseconds from the message loop until it is killed or the
  // window goes. Setting an id that runs restarts it with the new interval.
  virtual void set_timer(Window w, int id, unsigned ms) = 0;
  virtual void kill_timer(Window w, int id) = 0;

  // The one message loop: returns the code given to quit.
  virtual int run_loop() = 0;
  virtual void quit(int code) = 0;

  // Work that may wait until the window has shown itself (the rest of a
  // start behind the shown window): the loop runs it once the window has
  // been painted (soon when it is not shown), and in any case before the
  // user's first input (a key, a mouse button, the wheel, a drop) reaches
  // a window, so no user action meets it undone. Work queued before the
  // first ran runs after it, in order.
  void after_first_paint(Window w, std::function<void()> work);
  // Runs the queued work now (a caller that must see it done: a request
  // from another copy, a clipboard change); false when none waited. Work
  // queued while it runs waits for the next turn.
  bool run_deferred_work();
  bool deferred_work_waiting() const { return !deferred_.empty(); }

 protected:
  // Arranges that run_deferred_work comes after the window's first paint.
  virtual void arm_after_paint(Window w) = 0;
  void forget_deferred_work() { deferred_.clear(); }

 private:
  std::vector<std::function<void()>> deferred_;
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
  void set_window_icon(Window w) override;
  void to_foreground(Window w) override;
  void repaint(Window w) override;
  void move_window(Window w, int x, int y, int cx, int cy) override;
  Rect window_rect(Window w) const override;
  Rect desktop_rect() const override { return desktop_; }
  Rect client_rect(Window w) const override;
  // 6 x 13 pixels at 8 points, in proportion at other sizes.
  BaseUnits dialog_base_units(const DialogTemplate& t) const override;
  // A character is as wide as the base unit; buttons add a border, check
  // boxes the box.
  int caption_extent(Window w, int item) const override;
  void move_item(Window w, int item, int x, int y, int cx, int cy) override;
  Rect item_rect(Window w, int item) const override;
  void set_item_text(Window w, int item, std::u16string_view text) override;
  std::u16string item_text(Window w, int item) const override;
  RichPane* item_pane(Window w, int item) override;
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
  std::intptr_t send(Window w, unsigned msg, std::uintptr_t wp = 0, std::intptr_t lp = 0) override;
  void set_menu_bar(Window w, std::vector<MenuItem> menus) override;
  void check_menu_item(Window w, int id, bool checked) override;
  void enable_menu_item(Window w, int id, bool enabled) override;
  void set_menu_item_text(Window w, int id, std::u16string_view text) override;
  void remove_menu_item(Window w, int id) override;
  MenuItem menu_item(Window w, int id) const override;
  // The whole bar (empty when none).
  std::vector<MenuItem> menu_bar(Window w) const;
  // A click on an item: WM_COMMAND with its id when it exists and is enabled.
  bool choose(Window w, int id);
  // The window's client area starts at its top left corner (no frame); a
  // pane's client area is its whole rectangle.
  Point cursor_pos() const override { return cursor_pos_; }
  void set_cursor_pos(Point p) { cursor_pos_ = p; }
  int track_popup(Window owner, const std::vector<MenuItem>& menu, int x, int y) override;
  Rect item_client_on_screen(Window w, int item) const override;
  // A popup as it was shown.
  struct ShownPopup {
    Window owner = 0;
    std::vector<MenuItem> menu;
    int x = 0, y = 0;
  };
  const std::vector<ShownPopup>& popups() const { return popups_; }
  // What the user picks in a popup (an id; 0 or none: the menu is closed).
  // An id that is missing, greyed or a submenu picks nothing.
  std::function<int(const ShownPopup&)> on_popup;
  bool tray_available() const override { return tray_available_; }
  bool add_tray_icon(Window owner, int id, unsigned callback_message) override;
  bool remove_tray_icon(Window owner, int id) override;
  bool set_tray_balloon(Window owner, int id, std::u16string_view text) override;
  int run_loop() override;
  void quit(int code) override;
  void set_timer(Window w, int id, unsigned ms) override;
  void kill_timer(Window w, int id) override;

  // --- for tests ---
  // The window shown and painted: the loop's turn for the work queued with
  // after_first_paint (run_loop, press_key, click, click_check and choose
  // run it first too). False when none waited.
  bool paint(Window w);
  // The interval of a running timer (none: not running).
  std::optional<unsigned> timer_interval(Window w, int id) const;
  // The timer's tick as the loop gives it: WM_TIMER to the window when the
  // timer runs; false when it does not.
  bool fire_timer(Window w, int id);
  void set_desktop(Rect r) { desktop_ = r; }
  // A click on a check box: it toggles, then its command comes.
  std::intptr_t click_check(Window w, int id);
  // A click on a button or a check box as the user makes it: nothing when
  // the control is disabled or hidden.
  std::intptr_t click(Window w, int id);
  std::u16string item_tooltip(Window w, int item) const;
  FontSpec item_font(Window w, int item) const;  // face empty: the dialog's font
  Cursor cursor(Window w) const;
  int flashes(Window w) const;
  bool is_minimized(Window w) const;
  bool has_icon(Window w) const;
  // The drag bar shown now (none: no value).
  std::optional<Rect> drag_bar(Window w) const;
  // A key press: the command of the matching key of the window that holds
  // the focus goes to that window, else the command of the matching
  // accelerator to the table's target; false when nothing matches or a
  // modal dialog is open.
  bool press_key(int key, unsigned modifiers = 0);
  // A double click on a list line: the caret and the selection go to it,
  // then LBN_DBLCLK comes; false when the line does not exist.
  bool double_click_list(Window w, int id, int index);
  // Typing into a number field as the user types: what is not a digit is
  // refused (false) and the field keeps its text.
  bool type_into_number(Window w, int id, std::u16string_view text);
  // A bitmap's or button's colours (empty when none).
  std::vector<std::uint32_t> item_swatches(Window w, int item) const;
  // Times the window was painted at once (repaint).
  int paints(Window w) const;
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

 protected:
  void arm_after_paint(Window) override {}  // the test's paint() or the loop runs it

 private:
  struct Win;
  // A button or check box whose caption grew: wider, its row moves along.
  void refit(Win& w, int item);
  std::map<Window, std::unique_ptr<Win>> windows_;
  Window next_ = 0x20000;
  Rect desktop_{0, 0, 1920, 1080};
  bool tray_available_ = true;
  Window tray_owner_ = 0;
  int tray_id_ = 0;
  unsigned tray_message_ = 0;
  std::u16string balloon_;
  Window foreground_ = 0;
  Point cursor_pos_{};
  std::vector<int> created_;
  std::vector<ShownPopup> popups_;
  Window accel_target_ = 0;
  std::vector<Accelerator> accelerators_;
  bool quit_ = false;
  int quit_code_ = 0;
  std::map<std::pair<Window, int>, unsigned> timers_;
  int modal_depth_ = 0;
};

// The installed host: a process-wide MemoryWindowHost until replaced.
WindowHost& window_host();
void set_window_host(WindowHost* h);  // nullptr restores the default
MemoryWindowHost& default_window_host();

}  // namespace wb::platform
