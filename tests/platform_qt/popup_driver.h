// A user's right click on a Qt pane and what the popup that opens shows,
// for the Qt tests and benchmarks (header only).
#pragma once

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <utility>
#include <vector>

namespace wb::testing {

// The point inside the character at pos, in the editor's viewport, by the
// editor's own cursor rectangles.
inline QPoint char_point(QTextEdit* edit, long pos) {
  QTextCursor c(edit->document());
  c.setPosition(int(pos));
  const QRect r = edit->cursorRect(c);
  return {r.left() + 3, r.center().y()};
}

// A right click at the viewport point, as the window system reports it:
// the context-menu event goes to the widget under the mouse and on to its
// parents while they pass it.
inline void right_click(QTextEdit* edit, QPoint at) {
  QWidget* viewport = edit->viewport();
  QContextMenuEvent e(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at), Qt::NoModifier);
  QApplication::sendEvent(viewport, &e);
}

// The top-level items of a menu: {id, enabled}; separators and submenus 0.
inline std::vector<std::pair<int, bool>> menu_items(const QMenu& menu) {
  std::vector<std::pair<int, bool>> items;
  for (QAction* a : menu.actions())
    items.push_back({a->isSeparator() || a->menu() ? 0 : a->data().toInt(), a->isEnabled()});
  return items;
}

// Once the next popup is open: `inspect` sees it, then the item with the id
// is chosen (0 or a greyed item: Esc closes the menu).
inline void pick_in_next_popup(int id, std::function<void(QMenu&)> inspect = {}) {
  QTimer::singleShot(0, [id, inspect] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return pick_in_next_popup(id, inspect);
    if (inspect) inspect(*menu);
    QAction* chosen = nullptr;
    for (QAction* a : menu->actions())
      if (id != 0 && !a->isSeparator() && !a->menu() && a->data().toInt() == id) chosen = a;
    if (chosen && chosen->isEnabled()) {
      menu->setActiveAction(chosen);
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(menu, &enter);
    } else {
      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(menu, &esc);
    }
  });
}

}  // namespace wb::testing
