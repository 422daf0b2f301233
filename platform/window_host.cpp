/*
 * Simulates dialogs in memory: windows, controls, menus, timers, lists and the tray are plain
 * state, and simulated user actions become messages handed straight to the dialog procedure.
 * create_dialog turns a template into pixel rectangles, widens controls to their captions, builds
 * the panes and then sends WM_INITDIALOG. Messages reach a procedure through send, which runs it
 * before returning. The layout functions in the first half work on lists of PlacedItem and know
 * nothing of windows. Work queued with after_first_paint waits until a paint, a click, a key
 * press, a menu choice or run_loop runs it.
 */
#include "platform/window_host.h"

#include <algorithm>

#include "platform/dialog_items.h"
#include "platform/message_watch.h"
#include "platform/rich_pane.h"

namespace wb::platform {

// State of one simulated dialog. The maps are keyed by control id and a missing entry stands for
// the default, so hidden and disabled are stored in the negative: a control nobody touched reads
// as shown and enabled.
struct MemoryWindowHost::Win {
  DialogTemplate tmpl;
  DialogProc proc;
  bool visible = false;
  bool modal = false;
  int modal_result = 0;
  bool ended = false;
  Rect rect;
  std::map<int, std::u16string> texts;
  std::map<int, Rect> item_rects;
  std::map<int, bool> checked, hidden, disabled;
  std::map<int, std::u16string> tooltips;
  std::map<int, FontSpec> fonts;
  Cursor cursor = Cursor::arrow;
  int flashes = 0;
  bool minimized = false;
  bool icon = false;
  std::optional<Rect> drag_bar;
  int paints = 0;
  std::map<int, std::vector<std::uint32_t>> swatches;
  // lines and selected keep the same length; list_add extends both.
  struct List {
    std::vector<std::u16string> lines;
    std::vector<bool> selected;
    // The index list_select last touched, whether it selected or deselected it; -1 until then.
    int caret = -1;
  };
  std::map<int, List> lists;
  std::optional<int> focus;  // a control that is no pane
  std::vector<Accelerator> keys;  // set_window_keys
  std::vector<MenuItem> menus;
  // Declared before panes because members are destroyed in reverse order, and each pane was given
  // a raw pointer to its forwarder as listener.
  std::vector<std::unique_ptr<PaneForwarder>> forwarders;  // outlive the panes
  std::map<int, std::unique_ptr<MemoryRichPane>> panes;
};

// Turns a pane's notification into a message for its dialog. Codes below 0x0700 travel as
// WM_COMMAND with the code in the high word: code 0x0300 from control 5 gives wParam 0x03000005.
// The rest go as WM_NOTIFY with a pointer to the notice.
std::intptr_t PaneForwarder::on_pane_notify(RichPane& pane, const PaneNotification& n) {
  if (n.code < 0x0700)
    return host_.send(dialog_, WM_COMMAND, (std::uintptr_t(n.code) << 16) | unsigned(id_), 0);
  // The notice lives in this stack frame, so the procedure must not keep the pointer after it
  // returns.
  PaneNotice notice{id_, &pane, &n};
  return host_.send(dialog_, WM_NOTIFY, std::uintptr_t(id_), reinterpret_cast<std::intptr_t>(&notice));
}

MenuItem menu_separator() { return MenuItem{}; }

bool font_spec_valid(const FontSpec& f) {
  return f.points >= 1 && f.points <= 1638 && !f.face.empty() && f.face.size() <= 31;
}

// Searches depth first and returns the first item with the id; id 0 never matches. The pointer
// leads into the given vector, so it must not be kept across changes to the menus.
MenuItem* find_menu_item(std::vector<MenuItem>& menus, int id) {
  for (MenuItem& m : menus) {
    if (m.id == id && id != 0) return &m;
    if (MenuItem* in = find_menu_item(m.items, id)) return in;
  }
  return nullptr;
}

const MenuItem* find_menu_item(const std::vector<MenuItem>& menus, int id) {
  return find_menu_item(const_cast<std::vector<MenuItem>&>(menus), id);
}

// Both edges are converted from dialog units, not an edge and a width, so neighbours still meet
// after rounding. With b.x 6, an item at x 1 with cx 1 spans 1 to 3 and its neighbour at x 2
// starts at 3; adding a rounded width of 1 would end it at 2.
Rect dialog_units_to_pixels(BaseUnits b, int x, int y, int cx, int cy) {
  return {x * b.x / 4, y * b.y / 8, (x + cx) * b.x / 4, (y + cy) * b.y / 8};
}

// Counts UTF-16 units, not pixels, in the longest line: "ab\r\nabcd" gives 4. The condition start
// <= size lets empty text and the empty line after a final newline pass through once; start then
// exceeds the size and ends the loop.
size_t widest_line(std::u16string_view text) {
  size_t widest = 0;
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find(u'\n', start);
    if (end == std::u16string_view::npos) end = text.size();
    std::u16string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
    widest = std::max(widest, line.size());
    start = end + 1;
  }
  return widest;
}

// Two items share a row when the middle of either lies within the other's height; merely
// overlapping is not enough. Spans 0 to 10 and 4 to 30 match because 5 lies in the second, while 0
// to 10 and 8 to 30 do not, their middles being 5 and 19.
bool same_row(int a_top, int a_bottom, int b_top, int b_bottom) {
  const int a_mid = (a_top + a_bottom) / 2, b_mid = (b_top + b_bottom) / 2;
  return (a_mid >= b_top && a_mid < b_bottom) || (b_mid >= a_top && b_mid < a_bottom);
}

// Pushes the items right of a grown one along its row, then those right of each item it moved.
// `before` must hold the same items in the same order, as they stood before the growth: it decides
// who stands to the right and how wide the gap was. Because a push goes strictly rightwards by
// those old positions, the work list runs empty.
void clear_row(std::vector<PlacedItem>& items, size_t grown, const std::vector<PlacedItem>& before) {
  std::vector<size_t> moved{grown};
  while (!moved.empty()) {
    const size_t a = moved.back();
    moved.pop_back();
    const PlacedItem& p = items[a];
    for (size_t i = 0; i < items.size(); ++i) {
      PlacedItem& q = items[i];
      if (i == a || q.item->kind == ItemKind::group_box || !same_row(p.top, p.bottom, q.top, q.bottom)) continue;
      if (before[i].left <= before[a].left) continue;  // only what stands to its right
      // A pane the template put under the control stays; a control that
      // started inside it moves out; the rest keep the template's gap.
      const int gap = before[i].left - before[a].right;
      if (gap < 0 && q.item->kind == ItemKind::pane) continue;
      // With a control once at 0 to 50 and its neighbour at 60 to 100, the gap is 10. When the
      // first grows to 70, the neighbour shifts by 70 + 10 - 60 = 20 and starts at 80.
      const int shift = p.right + std::max(0, gap) - q.left;
      if (shift <= 0) continue;
      q.left += shift;
      q.right += shift;
      moved.push_back(i);
    }
  }
}

namespace {

// How far a and b overlap along one axis (0 when they do not).
int overlap(int a_from, int a_to, int b_from, int b_to) {
  return std::max(0, std::min(a_to, b_to) - std::max(a_from, b_from));
}

// Lists yield like panes when slivers are settled, although clear_row makes its exception for
// ItemKind::pane alone.
bool is_pane(const PlacedItem& p) { return p.item->kind == ItemKind::pane || p.item->kind == ItemKind::list; }

// One edge of items[n] and items[f] (n above or left of f) taken back to
// end their overlap `by` along one axis: a pane yields to a control, else
// the near control's edge moves in, unless it would lose room for its
// caption or a quarter of its size, then the far one's. A control cut at
// its bottom takes along the controls of its row that end where it ends, so
// the row stays even. False when neither can give way.
bool settle_edge(std::vector<PlacedItem>& items, size_t n, size_t f, bool across, int by,
                 const std::function<int(const DialogItem&)>& extent) {
  PlacedItem& near = items[n];
  PlacedItem& far = items[f];
  auto size = [across](const PlacedItem& p) { return across ? p.right - p.left : p.bottom - p.top; };
  // Whether p can lose `by` and stay usable: 40 pixels cut by 10 keep 30, exactly three quarters,
  // while a cut of 11 is refused. The caption is checked for cuts in width alone, since extent
  // measures width. Panes and lists pass without a check.
  auto room_kept = [&](const PlacedItem& p) {
    const int left = size(p) - by;
    return is_pane(p) || (left * 4 >= size(p) * 3 && (!across || left >= extent(*p.item)));
  };
  bool near_gives = false;
  // When just one of the two is a pane it gives way without the room check. Two of the same sort
  // try the near one first, then the far one.
  if (is_pane(near) != is_pane(far))
    near_gives = is_pane(near);
  else if (room_kept(near))
    near_gives = true;
  else if (!room_kept(far))
    return false;
  // Moving the far item's left or top edge shrinks it; its right and bottom edges stay where they
  // are.
  if (!near_gives) {
    (across ? far.left : far.top) += by;
    return true;
  }
  if (across) {
    near.right -= by;
    return true;
  }
  // The loop changes near itself, so row mates are compared with a copy of its old edges. A pane
  // is cut alone, without its row.
  const PlacedItem was = near;
  for (PlacedItem& p : items) {
    const bool row_mate = !is_pane(p) && p.item->kind != ItemKind::group_box && p.bottom == was.bottom &&
                          same_row(p.top, p.bottom, was.top, was.bottom);
    if (&p == &near || (!is_pane(near) && row_mate)) p.bottom -= by;
  }
  return true;
}

// Controls the template lets reach a sliver into a neighbour (buttons
// stacked a unit closer than their height, a row a unit into the pane
// below, a caption widened into the next column) are made to meet edge to
// edge, along the axis of the thinner overlap that can give way. A control
// set over another (more than a quarter of either) and group boxes, which
// frame others, are left alone.
void settle_slivers(std::vector<PlacedItem>& items, const std::function<int(const DialogItem&)>& extent) {
  for (size_t i = 0; i < items.size(); ++i) {
    for (size_t j = i + 1; j < items.size(); ++j) {
      const PlacedItem& a = items[i];
      const PlacedItem& b = items[j];
      if (a.item->kind == ItemKind::group_box || b.item->kind == ItemKind::group_box) continue;
      const int dx = overlap(a.left, a.right, b.left, b.right), dy = overlap(a.top, a.bottom, b.top, b.bottom);
      if (dx == 0 || dy == 0) continue;
      // Thin means at most a quarter of the smaller of the two: widths 40 and 100 allow an overlap
      // of 10, but not 11. Overlaps that are thin along neither axis are left as they are.
      const bool thin_x = dx * 4 <= std::min(a.right - a.left, b.right - b.left);
      const bool thin_y = dy * 4 <= std::min(a.bottom - a.top, b.bottom - b.top);
      const size_t left = a.left <= b.left ? i : j, right = left == i ? j : i;
      const size_t upper = a.top <= b.top ? i : j, lower = upper == i ? j : i;
      // The thinner overlap is tried first, and a tie goes to the horizontal one. When the first
      // choice cannot give way, the other axis is tried, provided its overlap is thin too.
      const bool across_first = thin_x && (!thin_y || dx <= dy);
      if (across_first && settle_edge(items, left, right, true, dx, extent)) continue;
      if (thin_y && settle_edge(items, upper, lower, false, dy, extent)) continue;
      if (thin_x && !across_first) settle_edge(items, left, right, true, dx, extent);
    }
  }
}

}  // namespace

// Widens controls to the width their captions need, pushes their row neighbours along and finally
// trims small overlaps. Controls never shrink in the first step: an extent of 70 in a width of 50
// adds 20, a smaller extent adds nothing. The copy taken first keeps the original gaps for
// clear_row. Settling comes last because the widening itself can cause overlaps.
void fit_captions(std::vector<PlacedItem>& items, const std::function<int(const DialogItem&)>& extent) {
  const std::vector<PlacedItem> before = items;
  // Left to right, so a control moved by an earlier one is measured where it ends up.
  std::vector<size_t> order(items.size());
  for (size_t i = 0; i < items.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return items[a].top != items[b].top ? items[a].top < items[b].top : items[a].left < items[b].left;
  });
  for (size_t i : order) {
    PlacedItem& p = items[i];
    if (p.item->kind == ItemKind::pane || p.item->kind == ItemKind::group_box || p.item->caption.empty()) continue;
    p.right += std::max(0, extent(*p.item) - (p.right - p.left));
    clear_row(items, i, before);
  }
  settle_slivers(items, extent);
}

// The width a window needs to hold the items; with no items it is the margin alone.
int room_for(const std::vector<PlacedItem>& items, BaseUnits b) {
  int right = 0;
  for (const PlacedItem& p : items) right = std::max(right, p.right);
  return right + b.x;  // a margin of 4 dialog units
}

namespace {
// Estimates a caption's width by counting b.x for each character of its longest line, plus room
// for the control's own parts. With b.x 6, "OK" needs 12 as a label, 20 as a button and 28 as a
// check box. A result of 0 means the caption asks for no room.
int memory_caption_extent(BaseUnits b, ItemKind kind, std::u16string_view caption) {
  if (caption.empty() || kind == ItemKind::pane || kind == ItemKind::list || kind == ItemKind::number) return 0;
  const int text = int(widest_line(caption)) * b.x;
  switch (kind) {
    case ItemKind::button:
    case ItemKind::default_button: return text + b.x + 2;
    case ItemKind::check_box: return text + 16;
    default: return text;
  }
}
}  // namespace

// Defined here, where Win is complete, because destroying the unique_ptr entries of windows_ needs
// the full type.
MemoryWindowHost::MemoryWindowHost() = default;
MemoryWindowHost::~MemoryWindowHost() = default;

// Builds the window completely before its procedure hears of it: layout first, then texts, lists,
// panes and handles, then the entry in windows_, then WM_INITDIALOG. The procedure can therefore
// use the host's item functions from its first message. The template is copied, as later calls
// look up control kinds in it.
Window MemoryWindowHost::create_dialog(const DialogTemplate& t, DialogProc proc) {
  auto w = std::make_unique<Win>();
  w->tmpl = t;
  w->proc = std::move(proc);
  const BaseUnits b = dialog_base_units(t);
  const Rect size = dialog_units_to_pixels(b, 0, 0, t.cx, t.cy);
  w->rect = {0, 0, size.right, size.bottom};
  Window h = next_++;
  status_labels().set_text(h, kWindowTitle, t.title);
  std::vector<PlacedItem> placed;
  for (const DialogItem& item : t.items) {
    Rect r = dialog_units_to_pixels(b, item.x, item.y, item.cx, item.cy);
    placed.push_back({&item, r.left, r.top, r.right, r.bottom});
  }
  fit_captions(placed, [b](const DialogItem& item) { return memory_caption_extent(b, item.kind, item.caption); });
  // Captions that grew past the template's right edge widen the window; it never becomes narrower
  // than the template asks.
  w->rect.right = std::max(w->rect.right, room_for(placed, b));
  for (const PlacedItem& p : placed) w->item_rects[p.item->id] = {p.left, p.top, p.right, p.bottom};
  for (const DialogItem& item : t.items) {
    w->texts[item.id] = item.caption;
    if (!item.swatches.empty()) w->swatches[item.id] = item.swatches;
    // Indexing creates the empty list; the list functions ignore ids that have no entry here.
    if (item.kind == ItemKind::list) w->lists[item.id];
    if (item.kind == ItemKind::pane) {
      auto pane = std::make_unique<MemoryRichPane>();
      if (item.hscroll) pane->set_target_device(1);
      w->forwarders.push_back(std::make_unique<PaneForwarder>(*this, h, item.id));
      pane->set_listener(w->forwarders.back().get());
      default_dialog_items().add(h, item.id, pane.get());
      w->panes[item.id] = std::move(pane);
    } else {
      // A label's text is also kept as the title of the control's own handle, which is where
      // item_text reads it.
      Window control = default_dialog_items().add(h, item.id);
      if (item.kind == ItemKind::label || item.kind == ItemKind::bitmap)
        status_labels().set_text(control, kWindowTitle, item.caption);
    }
  }
  // send finds the procedure through windows_, so the entry must exist before WM_INITDIALOG goes
  // out.
  windows_[h] = std::move(w);
  created_.push_back(t.id);
  send(h, WM_INITDIALOG);
  return h;
}

// Runs a modal box without a message loop: on_modal plays the user and is expected to lead to
// end_dialog. The box must still exist when on_modal returns, since windows_.at throws for a
// missing handle, so finish it with end_dialog and not destroy_window. The result stays 0 when
// nobody ends it. While modal_depth_ is above 0, accelerators and window keys are off.
int MemoryWindowHost::dialog_box(Window, const DialogTemplate& t, DialogProc proc) {
  Window h = create_dialog(t, std::move(proc));
  Win& w = *windows_.at(h);
  w.modal = true;
  w.visible = true;
  ++modal_depth_;
  if (on_modal) on_modal(h);
  --modal_depth_;
  // A box nobody ended is closed the way its close box would.
  if (!windows_.at(h)->ended) send(h, WM_CLOSE);
  int result = windows_.at(h)->modal_result;
  destroy_window(h);
  return result;
}

// Marks the box as ended and hides it but keeps the window, because dialog_box still has to read
// the result before it destroys the window.
void MemoryWindowHost::end_dialog(Window w, int result) {
  auto it = windows_.find(w);
  if (it == windows_.end()) return;
  it->second->modal_result = result;
  it->second->ended = true;
  it->second->visible = false;
}

void MemoryWindowHost::destroy_window(Window w) {
  auto it = windows_.find(w);
  if (it == windows_.end()) return;
  send(w, WM_DESTROY);
  it = windows_.find(w);  // the procedure may have destroyed it already
  if (it == windows_.end()) return;
  if (tray_owner_ == w) tray_owner_ = 0;
  if (foreground_ == w) foreground_ = 0;
  std::erase_if(timers_, [w](const auto& t) { return t.first.first == w; });
  // The registry was given raw pane pointers, so its entries go before the erase below frees the
  // panes.
  default_dialog_items().remove_dialog(w);
  windows_.erase(it);
}

namespace {
// Labels keep their text as status labels.
bool is_label(const DialogTemplate& t, int item) {
  for (const DialogItem& i : t.items)
    if (i.id == item) return i.kind == ItemKind::label || i.kind == ItemKind::bitmap;
  return false;
}
}  // namespace

// Widens a button or check box whose new text no longer fits and pushes its row along. It starts
// from the current rectangles, so controls moved with move_item keep their places and gaps. A
// shorter text does not take the room back.
void MemoryWindowHost::refit(Win& w, int item) {
  const DialogItem* found = nullptr;
  for (const DialogItem& i : w.tmpl.items)
    if (i.id == item) found = &i;
  if (!found || !(found->kind == ItemKind::button || found->kind == ItemKind::default_button ||
                  found->kind == ItemKind::check_box))
    return;
  const int need = memory_caption_extent(dialog_base_units(w.tmpl), found->kind, w.texts[item]);
  if (need <= w.item_rects[item].width()) return;
  std::vector<PlacedItem> placed;
  size_t grown = 0;
  for (const DialogItem& i : w.tmpl.items) {
    const Rect& r = w.item_rects[i.id];
    if (i.id == item) grown = placed.size();
    placed.push_back({&i, r.left, r.top, r.right, r.bottom});
  }
  const std::vector<PlacedItem> before = placed;
  placed[grown].right = placed[grown].left + need;
  clear_row(placed, grown, before);
  for (const PlacedItem& p : placed) w.item_rects[p.item->id] = {p.left, p.top, p.right, p.bottom};
}

void MemoryWindowHost::repaint(Window w) {
  auto it = windows_.find(w);
  // Repaints of a hidden window are not counted.
  if (it != windows_.end() && it->second->visible) ++it->second->paints;
}

int MemoryWindowHost::paints(Window w) const {
  auto it = windows_.find(w);
  return it == windows_.end() ? 0 : it->second->paints;
}

std::vector<std::uint32_t> MemoryWindowHost::item_swatches(Window w, int item) const {
  auto it = windows_.find(w);
  if (it == windows_.end()) return {};
  auto s = it->second->swatches.find(item);
  return s == it->second->swatches.end() ? std::vector<std::uint32_t>{} : s->second;
}

// Scales 6 by 13 pixels at 8 points with integer division: 10 points give 7 by 16. A size of 0 or
// less counts as 8.
BaseUnits MemoryWindowHost::dialog_base_units(const DialogTemplate& t) const {
  const int points = t.font_size > 0 ? t.font_size : 8;
  return {6 * points / 8, 13 * points / 8};
}

int MemoryWindowHost::caption_extent(Window w, int item) const {
  auto it = windows_.find(w);
  if (it == windows_.end()) return 0;
  for (const DialogItem& i : it->second->tmpl.items)
    if (i.id == item) return memory_caption_extent(dialog_base_units(it->second->tmpl), i.kind, item_text(w, item));
  return 0;
}

// Each command but SW_HIDE makes the window visible, SW_MINIMIZE included, and each command but
// those two clears the minimized flag. Hiding leaves that flag alone, so a minimized window stays
// minimized while hidden.
void MemoryWindowHost::show_window(Window w, int cmd) {
  auto it = windows_.find(w);
  if (it == windows_.end()) return;
  it->second->visible = cmd != SW_HIDE;
  if (cmd == SW_MINIMIZE) it->second->minimized = true;
  else if (cmd != SW_HIDE) it->second->minimized = false;
}

bool MemoryWindowHost::is_minimized(Window w) const {
  auto it = windows_.find(w);
  return it != windows_.end() && it->second->minimized;
}

void MemoryWindowHost::set_window_icon(Window w) {
  auto it = windows_.find(w);
  if (it != windows_.end()) it->second->icon = true;
}

bool MemoryWindowHost::has_icon(Window w) const {
  auto it = windows_.find(w);
  return it != windows_.end() && it->second->icon;
}

void MemoryWindowHost::show_drag_bar(Window w, const Rect& bar) {
  auto it = windows_.find(w);
  if (it != windows_.end()) it->second->drag_bar = bar;
}

// Records the interval and nothing more: no time passes here, and WM_TIMER goes out when
// fire_timer is called. Setting the same id again replaces the interval.
void MemoryWindowHost::set_timer(Window w, int id, unsigned ms) {
  if (is_window(w)) timers_[{w, id}] = ms;
}

void MemoryWindowHost::kill_timer(Window w, int id) { timers_.erase({w, id}); }

std::optional<unsigned> MemoryWindowHost::timer_interval(Window w, int id) const {
  auto it = timers_.find({w, id});
  if (it == timers_.end()) return std::nullopt;
  return it->second;
}

// The timer stays set after firing, like a periodic one, until the handler or someone else kills
// it.
bool MemoryWindowHost::fire_timer(Window w, int id) {
  if (!timers_.count({w, id})) return false;
  send(w, WM_TIMER, std::uintptr_t(id), 0);
  return true;
}

void MemoryWindowHost::hide_drag_bar(Window w) {
  auto it = windows_.find(w);
  if (it != windows_.end()) it->second->drag_bar.reset();
}

std::optional<Rect> MemoryWindowHost::drag_bar(Window w) const {
  auto it = windows_.find(w);
  return it == windows_.end() ? std::nullopt : it->second->drag_bar;
}

bool MemoryWindowHost::is_visible(Window w) const {
  auto it = windows_.find(w);
  return it != windows_.end() && it->second->visible;
}

void MemoryWindowHost::to_foreground(Window w) {
  if (is_window(w)) foreground_ = w;
}

// A negative cx or cy keeps the current size. WM_SIZE follows a change of size, not a mere move,
// with the width in the low word and the height in the high one: 300 by 200 gives 0x00C8012C. The
// new rectangle is stored first, so the procedure already reads it.
void MemoryWindowHost::move_window(Window w, int x, int y, int cx, int cy) {
  auto it = windows_.find(w);
  if (it == windows_.end()) return;
  Rect& r = it->second->rect;
  if (cx < 0) cx = r.width();
  if (cy < 0) cy = r.height();
  const bool resized = cx != r.width() || cy != r.height();
  r = {x, y, x + cx, y + cy};
  if (resized) send(w, WM_SIZE, 0, std::intptr_t((cy << 16) | (cx & 0xFFFF)));
}

Rect MemoryWindowHost::window_rect(Window w) const {
  auto it = windows_.find(w);
  return it == windows_.end() ? Rect{} : it->second->rect;
}

Rect MemoryWindowHost::client_rect(Window w) const {
  Rect r = window_rect(w);
  return {0, 0, r.width(), r.height()};
}

void MemoryWindowHost::move_item(Window w, int item, int x, int y, int cx, int cy) {
  auto it = windows_.find(w);
  if (it != windows_.end()) it->second->item_rects[item] = {x, y, x + cx, y + cy};
}

Rect MemoryWindowHost::item_rect(Window w, int item) const {
  auto it = windows_.find(w);
  if (it == windows_.end()) return {};
  auto r = it->second->item_rects.find(item);
  return r == it->second->item_rects.end() ? Rect{} : r->second;
}

void MemoryWindowHost::set_item_text(Window w, int item, std::u16string_view text) {
  auto it = windows_.find(w);
  if (it == windows_.end()) return;
  if (item == kWindowTitle) return status_labels().set_text(w, kWindowTitle, text);
  // The text is stored before refit, which measures the stored copy.
  it->second->texts[item] = std::u16string(text);
  refit(*it->second, item);
  if (item != 0 && is_label(it->second->tmpl, item)) {
    if (Window label = default_dialog_items().get_dlg_item(w, item))
      status_labels().set_text(label, kWindowTitle, text);
  }
}

std::u16string MemoryWindowHost::item_text(Window w, int item) const {
  auto it = windows_.find(w);
  if (it == windows_.end()) return {};
  if (item == kWindowTitle) return status_labels().text(w, kWindowTitle);
  // Labels are read from the status labels, so a text set there directly on the label's handle
  // shows up here too. Without a handle the stored copy is used.
  if (item != 0 && is_label(it->second->tmpl, item)) {
    if (Window label = default_dialog_items().get_dlg_item(w, item))
      return status_labels().text(label, kWindowTitle);
  }
  auto t = it->second->texts.find(item);
  return t == it->second->texts.end() ? std::u16string() : t->second;
}

RichPane* MemoryWindowHost::item_pane(Window w, int item) {
  auto it = windows_.find(w);
  if (it == windows_.end()) return nullptr;
  auto p = it->second->panes.find(item);
  return p == it->second->panes.end() ? nullptr : p->second.get();
}

namespace {
// Reads without inserting, which operator[] would do, so asking about an untouched control leaves
// the map as it was.
template <class T>
T find_or(const std::map<int, T>& m, int key, T fallback) {
  auto it = m.find(key);
  return it == m.end() ? fallback : it->second;
}
}  // namespace

void MemoryWindowHost::set_item_checked(Window w, int item, bool checked) {
  auto it = windows_.find(w);
  if (it != windows_.end()) it->second->checked[item] = checked;
}

bool MemoryWindowHost::item_checked(Window w, int item) const {
  auto it = windows_.find(w);
  return it != windows_.end() && find_or(it->second->checked, item, false);
}

void MemoryWindowHost::show_item(Window w, int item, bool shown) {
  auto it = windows_.find(w);
  if (it != windows_.end()) it->second->hidden[item] = !shown;
}

bool MemoryWindowHost::item_shown(Window w, int item) const {
  auto it = windows_.find(w);
  return it != windows_.end() && !find_or(it->second->hidden, item, false);
}

void MemoryWindowHost::enable_item(Window w, int item, bool enabled) {
  auto it = windows_.find(w);
  if (it != windows_.end()) it->second->disabled[item] = !enabled;
}

bool MemoryWindowHost::item_enabled(Window w, int item) const {
  auto it = windows_.find(w);
  return it != windows_.end() && !find_or(it->second->disabled, item, false);
}

void MemoryWindowHost::set_item_tooltip(Window w, int item, std::u16string_view text) {
  auto it = windows_.find(w);
  if (it != windows_.end()) it->second->tooltips[item] = std::u16string(text);
}

std::u16string MemoryWindowHost::item_tooltip(Window w, int item) const {
  auto it = windows_.find(w);
  return it == windows_.end() ? std::u16string() : find_or(it->second->tooltips, item, std::u16string());
}

// An invalid font is refused and the control keeps the one it had.
bool MemoryWindowHost::set_item_font(Window w, int item, const FontSpec& font) {
  auto it = windows_.find(w);
  if (it == windows_.end() || !font_spec_valid(font)) return false;
  it->second->fonts[item] = font;
  return true;
}

FontSpec MemoryWindowHost::item_font(Window w, int item) const {
  auto it = windows_.find(w);
  return it == windows_.end() ? FontSpec{} : find_or(it->second->fonts, item, FontSpec{});
}

void MemoryWindowHost::set_item_swatches(Window w, int item, std::vector<std::uint32_t> colours) {
  auto it = windows_.find(w);
  if (it == windows_.end()) return;
  if (colours.empty()) it->second->swatches.erase(item);
  else it->second->swatches[item] = std::move(colours);
}

// Ignores a control without a rectangle. A pane's focus is tracked outside Win, so focusing a pane
// clears this window's own entry. Focusing another control clears the entries of all windows and
// releases the pane focus, because focused_item asks for a focused pane first and would still
// report it.
void MemoryWindowHost::set_item_focus(Window w, int item) {
  auto it = windows_.find(w);
  if (it == windows_.end() || !it->second->item_rects.count(item)) return;
  if (RichPane* pane = item_pane(w, item)) {
    it->second->focus.reset();
    return pane->set_focus();
  }
  for (auto& [h, other] : windows_) other->focus.reset();
  it->second->focus = item;
  release_pane_focus();
}

std::optional<int> MemoryWindowHost::focused_item(Window w) const {
  auto it = windows_.find(w);
  if (it == windows_.end()) return std::nullopt;
  if (RichPane* focused = focused_pane())
    for (const auto& [id, pane] : it->second->panes)
      if (pane.get() == focused) return id;
  return it->second->focus;
}

namespace {
template <class L>
L* list_of(std::map<int, L>& lists, int item) {
  auto l = lists.find(item);
  return l == lists.end() ? nullptr : &l->second;
}
}  // namespace

void MemoryWindowHost::list_add(Window w, int item, std::u16string_view text) {
  auto it = windows_.find(w);
  if (it == windows_.end()) return;
  if (Win::List* l = list_of(it->second->lists, item)) {
    l->lines.emplace_back(text);
    l->selected.push_back(false);
  }
}

int MemoryWindowHost::list_count(Window w, int item) const {
  auto it = windows_.find(w);
  const Win::List* l = it == windows_.end() ? nullptr : list_of(it->second->lists, item);
  return l ? int(l->lines.size()) : 0;
}

std::u16string MemoryWindowHost::list_text(Window w, int item, int index) const {
  auto it = windows_.find(w);
  const Win::List* l = it == windows_.end() ? nullptr : list_of(it->second->lists, item);
  return l && index >= 0 && index < int(l->lines.size()) ? l->lines[size_t(index)] : std::u16string();
}

std::vector<int> MemoryWindowHost::list_selection(Window w, int item) const {
  std::vector<int> out;
  auto it = windows_.find(w);
  if (const Win::List* l = it == windows_.end() ? nullptr : list_of(it->second->lists, item))
    for (size_t i = 0; i < l->selected.size(); ++i)
      if (l->selected[i]) out.push_back(int(i));
  return out;
}

// Other selected lines stay selected; an index outside the list changes nothing, not even the
// caret.
void MemoryWindowHost::list_select(Window w, int item, int index, bool selected) {
  auto it = windows_.find(w);
  Win::List* l = it == windows_.end() ? nullptr : list_of(it->second->lists, item);
  if (!l || index < 0 || index >= int(l->lines.size())) return;
  l->selected[size_t(index)] = selected;
  l->caret = index;
}

int MemoryWindowHost::list_caret(Window w, int item) const {
  auto it = windows_.find(w);
  const Win::List* l = it == windows_.end() ? nullptr : list_of(it->second->lists, item);
  return l ? l->caret : -1;
}

// Acts as a user would, so a disabled or hidden list refuses. The line becomes the sole selection
// before LBN_DBLCLK is sent, letting the handler read it from list_selection.
bool MemoryWindowHost::double_click_list(Window w, int id, int index) {
  if (index < 0 || index >= list_count(w, id) || !item_enabled(w, id) || !item_shown(w, id)) return false;
  // The index test above passes only for a list with lines, so list_of cannot return null here.
  auto& list = *list_of(windows_.at(w)->lists, id);
  std::fill(list.selected.begin(), list.selected.end(), false);
  list_select(w, id, index, true);
  send(w, WM_COMMAND, (std::uintptr_t(LBN_DBLCLK) << 16) | unsigned(id), 0);
  return true;
}

// Appends typed digits to the control's text. One character other than a digit refuses the whole
// input before anything is added: "12a" leaves the text unchanged.
bool MemoryWindowHost::type_into_number(Window w, int id, std::u16string_view text) {
  auto it = windows_.find(w);
  if (it == windows_.end() || !item_enabled(w, id)) return false;
  for (char16_t c : text)
    if (c < u'0' || c > u'9') return false;
  it->second->texts[id] += text;
  return true;
}

void MemoryWindowHost::set_cursor(Window w, Cursor c) {
  auto it = windows_.find(w);
  if (it != windows_.end()) it->second->cursor = c;
}

Cursor MemoryWindowHost::cursor(Window w) const {
  auto it = windows_.find(w);
  return it == windows_.end() ? Cursor::arrow : it->second->cursor;
}

void MemoryWindowHost::flash_window(Window w) {
  auto it = windows_.find(w);
  if (it != windows_.end()) ++it->second->flashes;
}

int MemoryWindowHost::flashes(Window w) const {
  auto it = windows_.find(w);
  return it == windows_.end() ? 0 : it->second->flashes;
}

void MemoryWindowHost::set_accelerators(Window target, std::vector<Accelerator> table) {
  accel_target_ = target;
  accelerators_ = std::move(table);
}

void MemoryWindowHost::set_window_keys(Window w, std::vector<Accelerator> keys) {
  auto it = windows_.find(w);
  if (it != windows_.end()) it->second->keys = std::move(keys);
}

// Tries the keys of windows that hold a focused item first, then the shared accelerators. During a
// modal box both are skipped and the result is false.
bool MemoryWindowHost::press_key(int key, unsigned modifiers) {
  run_deferred_work();
  if (modal_depth_ == 0)
    for (const auto& [w, win] : windows_) {
      if (!focused_item(w)) continue;
      for (const Accelerator& a : win->keys)
        if (a.key == key && a.modifiers == modifiers) {
          // The handler may create or destroy windows, so the loop over windows_ must end right
          // after this call.
          send(w, WM_COMMAND, std::uintptr_t(a.command), 0);
          return true;
        }
    }
  return translate_accelerator(Msg{0, WM_KEYDOWN, std::uintptr_t(key), 0, 0, modifiers});
}

bool MemoryWindowHost::translate_accelerator(const Msg& m) {
  if (m.message != WM_KEYDOWN || modal_depth_ > 0) return false;
  for (const Accelerator& a : accelerators_)
    if (std::uintptr_t(a.key) == m.wParam && a.modifiers == m.modifiers) {
      // The target is not reset when its window is destroyed, so it is checked at each use.
      if (!is_window(accel_target_)) return false;
      send(accel_target_, WM_COMMAND, std::uintptr_t(a.command), 0);
      return true;
    }
  return false;
}

// Toggles the box before sending WM_COMMAND, so a handler that asks item_checked gets the new
// state.
std::intptr_t MemoryWindowHost::click_check(Window w, int id) {
  run_deferred_work();
  if (!is_window(w) || !item_enabled(w, id) || !item_shown(w, id)) return 0;
  set_item_checked(w, id, !item_checked(w, id));
  return send(w, WM_COMMAND, std::uintptr_t(id), 0);
}

// Deferred work runs before the lookup, because it may close the window or disable the control.
// Buttons and items marked notify send WM_COMMAND, check boxes go through click_check, and a click
// on anything else returns 0 without a message.
std::intptr_t MemoryWindowHost::click(Window w, int id) {
  run_deferred_work();
  auto it = windows_.find(w);
  if (it == windows_.end() || !item_enabled(w, id) || !item_shown(w, id)) return 0;
  for (const DialogItem& i : it->second->tmpl.items)
    if (i.id == id) {
      if (i.kind == ItemKind::check_box) return click_check(w, id);
      if (i.kind == ItemKind::button || i.kind == ItemKind::default_button || i.notify)
        return send(w, WM_COMMAND, std::uintptr_t(id), 0);
    }
  return 0;
}

// Calls the procedure directly and returns its answer, or 0 when the window is gone or has no
// procedure. watch_message sees a message before the procedure does, and does not see one that has
// no receiver. A caller should look its window up again afterwards, as the handler may have
// destroyed it.
std::intptr_t MemoryWindowHost::send(Window w, unsigned msg, std::uintptr_t wp, std::intptr_t lp) {
  auto it = windows_.find(w);
  if (it == windows_.end() || !it->second->proc) return 0;
  DialogProc proc = it->second->proc;  // the window may go while it runs
  watch_message(w, msg, wp, lp);
  return proc(w, msg, wp, lp);
}

void MemoryWindowHost::set_menu_bar(Window w, std::vector<MenuItem> menus) {
  auto it = windows_.find(w);
  if (it != windows_.end()) it->second->menus = std::move(menus);
}

void MemoryWindowHost::check_menu_item(Window w, int id, bool checked) {
  auto it = windows_.find(w);
  if (it == windows_.end()) return;
  if (MenuItem* m = find_menu_item(it->second->menus, id)) m->checked = checked;
}

void MemoryWindowHost::enable_menu_item(Window w, int id, bool enabled) {
  auto it = windows_.find(w);
  if (it == windows_.end()) return;
  if (MenuItem* m = find_menu_item(it->second->menus, id)) m->enabled = enabled;
}

void MemoryWindowHost::set_menu_item_text(Window w, int id, std::u16string_view text) {
  auto it = windows_.find(w);
  if (it == windows_.end()) return;
  if (MenuItem* m = find_menu_item(it->second->menus, id)) m->caption = std::u16string(text);
}

// Removes the first item with the id together with its submenu. It returns right after the erase,
// which invalidates the iterator.
bool erase_menu_item(std::vector<MenuItem>& menus, int id) {
  for (auto it = menus.begin(); it != menus.end(); ++it) {
    if (it->id == id && id != 0) {
      menus.erase(it);
      return true;
    }
    if (erase_menu_item(it->items, id)) return true;
  }
  return false;
}

void MemoryWindowHost::remove_menu_item(Window w, int id) {
  auto it = windows_.find(w);
  if (it != windows_.end()) erase_menu_item(it->second->menus, id);
}

MenuItem MemoryWindowHost::menu_item(Window w, int id) const {
  auto it = windows_.find(w);
  if (it == windows_.end()) return {};
  const MenuItem* m = find_menu_item(it->second->menus, id);
  return m ? *m : MenuItem{};
}

std::vector<MenuItem> MemoryWindowHost::menu_bar(Window w) const {
  auto it = windows_.find(w);
  return it == windows_.end() ? std::vector<MenuItem>{} : it->second->menus;
}

// Disabled items and those that open a submenu send nothing and return false. The item is a copy,
// so the handler may change the menu freely.
bool MemoryWindowHost::choose(Window w, int id) {
  run_deferred_work();
  MenuItem m = menu_item(w, id);
  if (m.id == 0 || !m.enabled || !m.items.empty()) return false;
  send(w, WM_COMMAND, std::uintptr_t(id), 0);
  return true;
}

// Records the popup, then lets on_popup choose in place of a user. An answer that is unknown,
// disabled or the head of a submenu becomes 0, the same result as choosing nothing.
int MemoryWindowHost::track_popup(Window owner, const std::vector<MenuItem>& menu, int x, int y) {
  if (!is_window(owner)) return 0;
  popups_.push_back({owner, menu, x, y});
  if (!on_popup) return 0;
  const int id = on_popup(popups_.back());
  const MenuItem* m = find_menu_item(menu, id);
  return m && m->enabled && m->items.empty() ? id : 0;
}

Rect MemoryWindowHost::item_client_on_screen(Window w, int item) const {
  auto it = windows_.find(w);
  if (it == windows_.end()) return {};
  auto r = it->second->item_rects.find(item);
  if (r == it->second->item_rects.end()) return {};
  const Rect& at = it->second->rect;
  // Item rectangles are relative to the window: an item at 10, 20 in a window at 100, 50 starts at
  // 110, 70.
  return {at.left + r->second.left, at.top + r->second.top, at.left + r->second.right, at.top + r->second.bottom};
}

// The host holds a single tray icon, and tray_owner_ 0 means there is none. A second icon is
// refused until the first is removed or its owner destroyed.
bool MemoryWindowHost::add_tray_icon(Window owner, int id, unsigned callback_message) {
  if (!tray_available_ || !is_window(owner) || tray_owner_ != 0) return false;
  tray_owner_ = owner;
  tray_id_ = id;
  tray_message_ = callback_message;
  balloon_.clear();
  return true;
}

bool MemoryWindowHost::remove_tray_icon(Window owner, int id) {
  if (tray_owner_ == 0 || tray_owner_ != owner || tray_id_ != id) return false;
  tray_owner_ = 0;
  balloon_.clear();
  return true;
}

bool MemoryWindowHost::set_tray_balloon(Window owner, int id, std::u16string_view text) {
  if (tray_owner_ == 0 || tray_owner_ != owner || tray_id_ != id) return false;
  balloon_ = std::u16string(text);
  return true;
}

void MemoryWindowHost::tray_event(unsigned mouse_message) {
  if (tray_owner_ != 0) send(tray_owner_, tray_message_, std::uintptr_t(tray_id_), mouse_message);
}

// The window does not matter: one paint runs the work queued for all of them.
bool MemoryWindowHost::paint(Window) { return run_deferred_work(); }

int MemoryWindowHost::run_loop() {
  // Nothing arrives by itself here but the work waiting for a paint; the
  // loop ends at once unless a quit came.
  run_deferred_work();
  // Read after the deferred work, which may itself call quit. Clearing the state lets the next
  // loop start afresh; without a quit the code is 0.
  int code = quit_code_;
  quit_ = false;
  quit_code_ = 0;
  return code;
}

void MemoryWindowHost::quit(int code) {
  quit_ = true;
  quit_code_ = code;
}

Window MemoryWindowHost::find(int template_id) const {
  for (const auto& [h, w] : windows_)
    if (w->tmpl.id == template_id) return h;
  return 0;
}

int MemoryWindowHost::template_of(Window w) const {
  auto it = windows_.find(w);
  return it == windows_.end() ? 0 : it->second->tmpl.id;
}

// Drops the windows without sending WM_DESTROY, so procedures are not called. Registry entries go
// first because they refer to panes the windows own. next_ is left alone, so a handle kept from
// before does not name a window made later.
void MemoryWindowHost::reset() {
  for (const auto& entry : windows_) default_dialog_items().remove_dialog(entry.first);
  windows_.clear();
  desktop_ = {0, 0, 1920, 1080};
  cursor_pos_ = {};
  tray_available_ = true;
  tray_owner_ = 0;
  balloon_.clear();
  foreground_ = 0;
  created_.clear();
  popups_.clear();
  on_popup = nullptr;
  accel_target_ = 0;
  accelerators_.clear();
  timers_.clear();
  quit_ = false;
  quit_code_ = 0;
  modal_depth_ = 0;
  on_modal = nullptr;
  forget_deferred_work();
}

// Arms the paint hook for the first entry alone, since one run empties the whole queue. An empty
// function is ignored.
void WindowHost::after_first_paint(Window w, std::function<void()> work) {
  if (!work) return;
  const bool first = deferred_.empty();
  deferred_.push_back(std::move(work));
  if (first) arm_after_paint(w);
}

bool WindowHost::run_deferred_work() {
  if (deferred_.empty()) return false;
  // Taken first: work that pumps messages (a box) meets an empty queue.
  std::vector<std::function<void()>> now = std::move(deferred_);
  // Work queued while these run finds the queue empty, so it arms a new paint and waits for the
  // next run instead of extending this one.
  deferred_.clear();
  for (auto& work : now) work();
  return true;
}

namespace {
WindowHost* g_host = nullptr;
}

MemoryWindowHost& default_window_host() {
  static MemoryWindowHost host;
  return host;
}
WindowHost& window_host() { return g_host ? *g_host : default_window_host(); }
// The host is not owned: it must outlive its use here, and nullptr brings the in-memory default
// back.
void set_window_host(WindowHost* h) { g_host = h; }

}  // namespace wb::platform
