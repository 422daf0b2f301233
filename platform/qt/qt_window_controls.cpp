// The Qt form of the controls beyond buttons, labels and panes (group
// boxes, number fields, lists), pictures on controls, the keyboard focus on
// a control and the mouse position.
#include <QAbstractButton>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QRegularExpressionValidator>

#include "platform/qt/qt_rich_pane.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_window_host.h"

namespace wb::platform {
namespace {

// A button's picture: 16 x 14 pixels, smaller when the button is.
constexpr QSize kButtonPicture(16, 14);

// Name of the dynamic property that marks a button whose caption carries the colour. Such a button
// has no icon, so shows_swatches() could not tell it otherwise.
constexpr const char* kCaptionColoured = "wb_caption_coloured";

// Null when the dialog or the control is missing or the control is no list; the list methods below
// then give their empty answers.
QListWidget* list_of(const QtWindowHost& host, Window w, int item) {
  return qobject_cast<QListWidget*>(host.control(w, item));
}

}  // namespace

// Cuts the width into equal strips, left to right. Each strip ends where the next begins, so
// rounding leaves no gap: 16 pixels for 3 colours give 0-5, 5-10 and 10-16. The lowest byte of a
// colour is red, as in a COLORREF, so 0x0000FF is pure red. An empty list gives a transparent
// picture.
QPixmap swatch_picture(const std::vector<std::uint32_t>& colours, QSize size) {
  // A pixmap without width or height is null and cannot be painted on, hence at least one pixel
  // each way.
  QPixmap pm(std::max(1, size.width()), std::max(1, size.height()));
  pm.fill(Qt::transparent);
  QPainter painter(&pm);
  const int n = int(colours.size());
  for (int i = 0; i < n; ++i) {
    const std::uint32_t c = colours[size_t(i)];
    const int x0 = pm.width() * i / n, x1 = pm.width() * (i + 1) / n;
    painter.fillRect(x0, 0, x1 - x0, pm.height(), QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
  }
  return pm;
}

// The new control is a child of the dialog, which deletes it. It has no place yet: the QtDialog
// constructor sets the geometry once all controls exist. Kinds not built here give null.
QWidget* make_qt_control(QtDialog* dialog, const DialogItem& it) {
  switch (it.kind) {
    case ItemKind::group_box: {
      auto* box = new QGroupBox(to_q(it.caption), dialog);
      // The box only frames other controls, so clicks inside it must pass through to what lies
      // there.
      box->setAttribute(Qt::WA_TransparentForMouseEvents);
      return box;
    }
    case ItemKind::number: {
      auto* field = new QLineEdit(dialog);
      // Limits what can be typed to digits. The pattern also accepts no digits at all, so the
      // field may be left empty, and it sets no upper limit.
      field->setValidator(
          new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
      field->setText(to_q(it.caption));
      return field;
    }
    case ItemKind::list: {
      auto* list = new QListWidget(dialog);
      list->setSelectionMode(QAbstractItemView::ExtendedSelection);
      // Lets the view measure one line for all, which holds while every line has the same height.
      list->setUniformItemSizes(true);
      const int id = it.id;
      // As a Win32 list box reports it: the notification in the high word, the id in the low one.
      // LBN_DBLCLK is 2, so id 1001 (0x3E9) gives 0x203E9.
      QObject::connect(list, &QListWidget::itemDoubleClicked, dialog, [dialog, id] {
        dialog->call(WM_COMMAND, (std::uintptr_t(LBN_DBLCLK) << 16) | unsigned(id));
      });
      return list;
    }
    default: return nullptr;
  }
}

// A label shows the strips over its whole area, a button without a caption shows them as an icon,
// and a button with one uses the first colour only. An empty list undoes each of these. The size
// is read from the control, so its geometry must be set first.
void show_swatches(QWidget* control, const std::vector<std::uint32_t>& colours) {
  if (auto* label = qobject_cast<QLabel*>(control)) {
    if (colours.empty()) return label->setPixmap(QPixmap());
    label->setPixmap(swatch_picture(colours, control->size()));
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    if (!button->text().isEmpty()) {
      // A picture would cover the caption of a small button: the caption
      // itself takes the colour, in bold.
      QPalette palette = button->palette();
      if (!colours.empty()) {
        const std::uint32_t c = colours.front();
        palette.setColor(QPalette::ButtonText, QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
      } else {
        // No former colour is remembered: going back means taking the parent's palette again.
        palette = button->parentWidget() ? button->parentWidget()->palette() : QPalette();
      }
      button->setPalette(palette);
      QFont font = button->font();
      font.setBold(!colours.empty());
      button->setFont(font);
      // An icon may remain from a time when the button had no caption.
      button->setIcon(QIcon());
      button->setProperty(kCaptionColoured, !colours.empty());
      return;
    }
    if (colours.empty()) return button->setIcon(QIcon());
    // Leaves 2 pixels on each side for the button's edge: a 12 x 12 button gets an 8 x 8 picture,
    // a 30 x 20 one the full 16 x 14.
    const QSize size = kButtonPicture.boundedTo(button->size() - QSize(4, 4));
    button->setIcon(QIcon(swatch_picture(colours, size)));
    button->setIconSize(size);
  }
}

bool shows_swatches(const QWidget* control) {
  if (auto* label = qobject_cast<const QLabel*>(control)) return !label->pixmap().isNull();
  auto* button = qobject_cast<const QAbstractButton*>(control);
  return button && (!button->icon().isNull() || button->property(kCaptionColoured).toBool());
}

void QtWindowHost::set_item_swatches(Window w, int item, std::vector<std::uint32_t> colours) {
  if (QWidget* c = control(w, item)) show_swatches(c, colours);
}

// A pane takes the focus by its own method; for other controls Qt moves it first and the panes are
// told afterwards. An unknown item changes nothing.
void QtWindowHost::set_item_focus(Window w, int item) {
  QtDialog* d = dialog(w);
  if (!d) return;
  if (QtRichPane* pane = d->pane(item)) return pane->set_focus();
  QWidget* c = d->item(item);
  if (!c) return;
  c->setFocus(Qt::OtherFocusReason);
  release_pane_focus();
}

std::optional<int> QtWindowHost::focused_item(Window w) const {
  QtDialog* d = dialog(w);
  if (!d) return std::nullopt;
  // The focus may sit on a widget inside a control, so the search climbs the parents until one of
  // them is an item of the template.
  for (QWidget* f = d->focusWidget(); f && f != d; f = f->parentWidget())
    for (const DialogItem& it : d->tmpl().items)
      if (d->item(it.id) == f) return it.id;
  return std::nullopt;
}

void QtWindowHost::list_add(Window w, int item, std::u16string_view text) {
  if (QListWidget* l = list_of(*this, w, item)) l->addItem(to_q(text));
}

int QtWindowHost::list_count(Window w, int item) const {
  QListWidget* l = list_of(*this, w, item);
  return l ? l->count() : 0;
}

// An index out of range gives the same empty text as an empty line; list_count() tells them apart.
std::u16string QtWindowHost::list_text(Window w, int item, int index) const {
  QListWidget* l = list_of(*this, w, item);
  QListWidgetItem* line = l ? l->item(index) : nullptr;
  return line ? from_q(line->text()) : std::u16string();
}

// Going row by row gives ascending indexes, whatever order the user selected them in.
std::vector<int> QtWindowHost::list_selection(Window w, int item) const {
  std::vector<int> rows;
  if (QListWidget* l = list_of(*this, w, item))
    for (int i = 0; i < l->count(); ++i)
      if (l->item(i)->isSelected()) rows.push_back(i);
  return rows;
}

void QtWindowHost::list_select(Window w, int item, int index, bool selected) {
  QListWidget* l = list_of(*this, w, item);
  if (!l || !l->item(index)) return;
  // Also moves the caret to the row, even when deselecting; the other rows keep their selection.
  l->setCurrentRow(index, selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

int QtWindowHost::list_caret(Window w, int item) const {
  QListWidget* l = list_of(*this, w, item);
  return l ? l->currentRow() : -1;
}

Point QtWindowHost::cursor_pos() const {
  const QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

}  // namespace wb::platform
