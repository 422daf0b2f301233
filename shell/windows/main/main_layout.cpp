// The main window's layout: the maintainer's button rows and the three
// panes with their splitters, for the client size.
#include <algorithm>
#include <cmath>
#include <span>

#include "base/handle_types.h"
#include "base/window_handles.h"
#include "platform/window_host.h"
#include "shell/startup/startup.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/main_window.h"

namespace wb {

namespace p = platform;

namespace {

p::WindowHost& host() { return p::window_host(); }

void move(Window w, int id, const p::Rect& r) { host().move_item(w, id, r.left, r.top, r.width(), r.height()); }

// The curation buttons that are shown (the maintainer's) flow after the
// fixed controls of the second and third rows and wrap onto rows of their
// own below them, so that none lies past the client's right edge. The
// bottom of the lowest row.
int flow_curation_buttons(Window w, int right) {
  const p::Rect min = My_GetRect(w, kBigMin), refresh = My_GetRect(w, kBigRefresh);
  const p::Rect find = My_GetRect(w, kBigFindReplace);
  const int gap = std::max(0, My_GetRect(w, kBigUndo).left - refresh.right);
  const int pitch = std::max(1, refresh.top - min.top);
  const std::span<const int> ids = main_curation_buttons();
  const int row_ends[] = {min.right + gap, find.right + gap};
  int row = 0, x = row_ends[0], y = min.top, bottom = refresh.bottom;
  for (size_t i = 0; i + 3 < ids.size(); ++i) {  // the last three stand by the status line
    if (!host().item_shown(w, ids[i])) continue;
    const p::Rect b = My_GetRect(w, ids[i]);
    if (x + b.width() > right && x > refresh.left) {
      ++row;
      x = row < 2 ? row_ends[row] : refresh.left;
      y += pitch;
    }
    move(w, ids[i], {x, y, x + b.width(), y + b.height()});
    x += b.width() + gap;
    bottom = std::max(bottom, y + b.height());
  }
  return bottom;
}

}  // namespace

p::Rect My_GetRect(Window parent, int child) { return host().item_rect(parent, child); }

void size_big(Window w) {
  p::Rect cl = host().client_rect(w);
  if (cl.width() <= 0 || cl.height() <= 0) return;
  const int rows_bottom = flow_curation_buttons(w, cl.right - 3);
  p::Rect k = My_GetRect(w, kBigClear);
  const int down = rows_bottom + 4 - k.top;
  k = {k.left, rows_bottom + 4, k.left + k.width(), rows_bottom + 4 + k.height()};
  move(w, kBigClear, k);
  // The web column stays under clr, however far the rows above pushed it.
  if (down != 0)
    for (int id : main_web_buttons()) {
      const p::Rect b = My_GetRect(w, id);
      move(w, id, {b.left, b.top + down, b.right, b.bottom + down});
    }
  p::Rect l = My_GetRect(w, kBigLabel);
  l = {k.right + 2, cl.bottom - l.height() - 3, k.right + 2 + l.width(), cl.bottom - 3};
  move(w, kBigLabel, l);
  int bx = k.right + 2 + l.width() + 1;
  for (int id : {kBigConcatFast, kBigConcatClitic, kBigConcatPref}) {
    p::Rect b = My_GetRect(w, id);
    move(w, id, {bx, cl.bottom - b.height(), bx + b.width(), cl.bottom});
    bx += b.width();
  }
  const int x0 = k.right + 2, top0 = rows_bottom + 4, reserve = l.height() + 6;
  const int sw = gl_big_splitter_width, sh = gl_big_splitter_height;
  const int free_w = cl.right - k.right - sw - 5, free_h = cl.bottom - reserve - top0;
  if (gl_big_left_ratio == 0) gl_big_left_ratio = 0.4;
  int width = int(std::trunc(double(free_w) * gl_big_left_ratio));
  if (gl_xSizing) width = (gl_xPos_old - gl_xPos_offset) - x0;
  if (width <= k.right + 9) width = k.right + 10;
  if (gl_xSizing && free_w > 0) gl_big_left_ratio = double(width) / free_w;
  if (gl_big_right_ratio == 0) gl_big_right_ratio = 0.93;
  int height = int(std::trunc(double(free_h) * gl_big_right_ratio));
  if (gl_ySizing) height = (gl_yPos_old - gl_yPos_offset) - top0;
  if (height > 0.97 * free_h) height = int(std::trunc(0.97 * free_h));
  if (0.04 * free_h > height) height = int(std::trunc(0.04 * free_h));
  if (gl_ySizing && free_h > 0) gl_big_right_ratio = double(height) / free_h;
  const int x1 = x0 + width + sw;
  host().move_item(w, kBigReLeft, x0, top0, width, cl.bottom - reserve - top0);
  host().move_item(w, kBigReRight, x1, top0, cl.right - x1 - 3, height);
  host().move_item(w, kBigReBot, x1, top0 + height + sh, cl.right - x1 - 3, cl.bottom - (top0 + height + sh) - reserve);
}

void size_big_less(Window w, int d) {
  p::Rect left = My_GetRect(w, kBigReLeft);
  host().move_item(w, kBigReLeft, left.left, left.top, left.width() - d, left.height());
  for (int id : {kBigReRight, kBigReBot}) {
    p::Rect r = My_GetRect(w, id);
    host().move_item(w, id, r.left - d, r.top, r.width() + d, r.height());
  }
}

}  // namespace wb
