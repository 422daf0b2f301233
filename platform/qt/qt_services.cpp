#include "platform/qt/qt_services.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QUrl>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>

#include "text/cp1251.h"

namespace wb::platform {
namespace {
QString to_q(std::u16string_view s) { return QString(reinterpret_cast<const QChar*>(s.data()), qsizetype(s.size())); }
std::u16string from_q(const QString& s) { return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size())); }
}  // namespace

// --- message boxes ----------------------------------------------------------

QMessageBox::StandardButtons buttons_for(unsigned flags) {
  switch (flags & 0xF) {
    case MB_OKCANCEL:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_YESNOCANCEL:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MB_YESNO:
      return QMessageBox::Yes | QMessageBox::No;
    default:
      return QMessageBox::Ok;
  }
}

QMessageBox::Icon icon_for(unsigned flags) {
  switch (flags & 0xF0) {
    case MB_ICONERROR:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONWARNING:
      return QMessageBox::Warning;
    case MB_ICONINFORMATION:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

int answer_of(QMessageBox::StandardButton b) {
  switch (b) {
    case QMessageBox::Yes:
      return IDYES;
    case QMessageBox::No:
      return IDNO;
    case QMessageBox::Cancel:
      return IDCANCEL;
    default:
      return IDOK;
  }
}

int QtMessageBoxHost::show(const MessageBoxCall& call) {
  QMessageBox box(icon_for(call.flags), to_q(call.caption), to_q(call.text), buttons_for(call.flags),
                  widget_of(call.owner));
  return answer_of(QMessageBox::StandardButton(box.exec()));
}

// --- clipboard --------------------------------------------------------------

bool QtClipboard::open(Window owner) {
  open_ = true;
  owner_ = owner;
  return true;
}

bool QtClipboard::empty() {
  if (!open_) return false;
  QGuiApplication::clipboard()->clear();
  return true;
}

bool QtClipboard::is_format_available(unsigned format) {
  if (format != CF_TEXT && format != CF_UNICODETEXT && format != CF_OEMTEXT) return false;
  return !QGuiApplication::clipboard()->text().isEmpty();
}

bool QtClipboard::set_data(unsigned format, std::string block) {
  if (!open_) return false;
  if (format == CF_UNICODETEXT)
    QGuiApplication::clipboard()->setText(to_q(block_text_w(block)));
  else if (format == CF_TEXT || format == CF_OEMTEXT)
    QGuiApplication::clipboard()->setText(to_q(cp1251::to_utf16(block_text_a(block))));
  else
    return false;
  return true;
}

std::optional<std::string> QtClipboard::get_data(unsigned format) {
  if (!open_ || !is_format_available(format)) return std::nullopt;
  std::u16string t = from_q(QGuiApplication::clipboard()->text());
  if (format == CF_UNICODETEXT) return make_block_w(t);
  return make_block_a(cp1251::from_utf16(t));
}

// --- event pump -------------------------------------------------------------

class QtEventPump::EscFilter : public QObject {
 public:
  explicit EscFilter(QtEventPump& pump) : pump_(pump) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) pump_.esc();
    return QObject::eventFilter(o, e);
  }

 private:
  QtEventPump& pump_;
};

QtEventPump::QtEventPump() : filter_(new EscFilter(*this)) {
  if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(filter_);
}

QtEventPump::~QtEventPump() { delete filter_; }

bool QtEventPump::peek(Msg& out, bool remove) {
  out = Msg{};
  if (remove) QCoreApplication::processEvents(QEventLoop::AllEvents);
  return false;
}

// --- status labels ----------------------------------------------------------

void QtStatusLabels::attach(Window window, int control_id, QLabel* label) {
  labels_[{window, control_id}] = label;
}

void QtStatusLabels::set_text(Window window, int control_id, std::u16string_view text) {
  texts_[{window, control_id}] = std::u16string(text);
  auto it = labels_.find({window, control_id});
  if (it != labels_.end() && it->second) it->second->setText(to_q(text));
}

std::u16string QtStatusLabels::text(Window window, int control_id) const {
  auto it = labels_.find({window, control_id});
  if (it != labels_.end() && it->second) return from_q(it->second->text());
  auto t = texts_.find({window, control_id});
  return t == texts_.end() ? std::u16string() : t->second;
}

// --- folder chooser ---------------------------------------------------------

std::optional<std::u16string> QtFolderChooser::choose_folder(Window owner) {
  QString dir = QFileDialog::getExistingDirectory(widget_of(owner));
  if (dir.isEmpty()) return std::nullopt;
  return from_q(dir);
}

bool QtWebOpener::open(Window, const std::u16string& url) { return QDesktopServices::openUrl(QUrl(to_q(url))); }

void install_qt_services() {
  static QtWebOpener web;
  set_web_opener(&web);
  static QtMessageBoxHost boxes;
  static QtClipboard clip;
  static QtEventPump pump;
  static QtStatusLabels labels;
  static QtFolderChooser chooser;
  set_message_box_host(&boxes);
  set_clipboard(&clip);
  set_event_pump(&pump);
  set_status_labels(&labels);
  set_folder_chooser(&chooser);
}

}  // namespace wb::platform
