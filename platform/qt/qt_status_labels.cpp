// The status labels of the Qt windows (titles and label controls) and the
// installation of every Qt form: both need the window host's dialogs.
#include <QLabel>

#include "platform/qt/qt_icons.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_window_host.h"

namespace wb::platform {
namespace {

// A label item of a live dialog: the static control a dialog and its id
// name (null when there is none).
QLabel* item_label(Window window, int control_id) {
  QtDialog* d = control_id == kWindowTitle ? nullptr : QtDialog::from_handle(window);
  return d ? qobject_cast<QLabel*>(d->item(control_id)) : nullptr;
}

}  // namespace

void QtStatusLabels::attach(Window window, int control_id, QLabel* label) {
  labels_[{window, control_id}] = label;
}

void QtStatusLabels::set_text(Window window, int control_id, std::u16string_view text) {
  texts_[{window, control_id}] = std::u16string(text);
  if (control_id == kWindowTitle) {
    if (QtDialog* d = QtDialog::from_handle(window)) return d->setWindowTitle(to_q(text));
    if (QLabel* l = label_of(window)) return l->setText(to_q(text));
  }
  auto it = labels_.find({window, control_id});
  if (it != labels_.end() && it->second) return it->second->setText(to_q(text));
  if (QLabel* l = item_label(window, control_id)) l->setText(to_q(text));
}

std::u16string QtStatusLabels::text(Window window, int control_id) const {
  if (control_id == kWindowTitle) {
    if (QtDialog* d = QtDialog::from_handle(window)) return from_q(d->windowTitle());
    if (QLabel* l = label_of(window)) return from_q(l->text());
  }
  auto it = labels_.find({window, control_id});
  if (it != labels_.end() && it->second) return from_q(it->second->text());
  if (const QLabel* l = item_label(window, control_id)) return from_q(l->text());
  auto t = texts_.find({window, control_id});
  return t == texts_.end() ? std::u16string() : t->second;
}

void install_qt_services() {
  quiet_font_fallback_warnings();
  install_lazy_standard_icons();
  static QtWebOpener web;
  set_web_opener(&web);
  static QtFolderOpener folders;
  set_folder_opener(&folders);
  static QtMessageBoxHost boxes;
  static QtClipboard clip;
  static QtEventPump pump;
  static QtStatusLabels labels;
  static QtFolderChooser chooser;
  static QtFileChooser files;
  set_file_chooser(&files);
  static QtFontDialog fonts;
  set_font_dialog(&fonts);
  static QtDialogItems items;
  set_dialog_items(&items);
  set_message_box_host(&boxes);
  set_clipboard(&clip);
  set_event_pump(&pump);
  set_status_labels(&labels);
  set_folder_chooser(&chooser);
}

}  // namespace wb::platform
