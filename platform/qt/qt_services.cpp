/*
 * Answers the program's Win32-style requests with Qt: message boxes, the clipboard, the message
 * pump, file, folder and font dialogs, and opening web pages and folders. The pump is the stateful
 * core: peek runs Qt's event processing while an application-wide filter copies input into a
 * queue, then hands the copies out one at a time as Win32 messages, and translate and dispatch
 * send a taken one on to its widget. The same filter can hold back repaint requests until a due
 * time. The clipboard is stateful too: writing, emptying and reading data work between open and
 * close. Most of the rest are stateless helpers that turn request structures into Qt values and
 * back.
 */
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_text.h"

#include <algorithm>
#include <cstdio>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include "platform/clock.h"
#include "platform/qt/own_copy.h"

#include "text/cp1251.h"

namespace wb::platform {
namespace {
}  // namespace

// --- message boxes ----------------------------------------------------------

QMessageBox::StandardButtons buttons_for(unsigned flags) {
  // The low four bits choose the button set and the icon bits above them are masked off: MB_YESNO
  // | MB_ICONQUESTION is 0x24, and 0x24 & 0xF leaves 4, MB_YESNO. A set not listed here gets a
  // single OK.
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
  // The second hex digit chooses the icon, independently of the buttons: 0x24 & 0xF0 leaves 0x20,
  // the question mark.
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

// Captions go to the buttons present in the fixed order OK, Yes, No, Cancel, whatever order the
// desktop style shows them in. For a Yes/No/Cancel box with two captions, the first goes to Yes,
// the second to No, and Cancel keeps Qt's own text.
void label_buttons(QMessageBox& box, QMessageBox::StandardButtons buttons, const std::vector<std::u16string>& captions) {
  size_t next = 0;
  for (QMessageBox::StandardButton b : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) {
    if (!(buttons & b)) continue;
    if (next >= captions.size()) return;
    if (QAbstractButton* button = box.button(b)) button->setText(to_q(captions[next]));
    ++next;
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
  // Esc closes the box with its Cancel, its No, or the OK of a box that has
  // only that.
  const QMessageBox::StandardButtons buttons = buttons_for(call.flags);
  box.setEscapeButton(buttons & QMessageBox::Cancel ? QMessageBox::Cancel
                      : buttons & QMessageBox::No   ? QMessageBox::No
                                                    : QMessageBox::Ok);
  label_buttons(box, buttons, call.buttons);
  // exec() returns the pressed button's value, or the escape button's when the box is dismissed,
  // so Esc in a Yes/No box comes back as IDNO.
  return answer_of(QMessageBox::StandardButton(box.exec()));
}

// --- clipboard --------------------------------------------------------------

bool QtClipboard::open(Window owner) {
  open_ = true;
  emptied_ = false;
  owner_ = owner;
  return true;
}

// Without a preceding open this changes nothing on the clipboard, and a second close is harmless
// because both flags are cleared below.
void QtClipboard::close() {
  // Emptied and nothing set: the program holds an empty clipboard.
  if (open_ && emptied_) QGuiApplication::clipboard()->setMimeData(own_copy_data(QString()));
  open_ = emptied_ = false;
}

bool QtClipboard::empty() {
  if (!open_) return false;
  // Emptying is only noted here. The system clipboard keeps its content until set_data replaces it
  // or close writes an empty text, while is_format_available already answers no.
  emptied_ = true;
  return true;
}

bool QtClipboard::is_format_available(unsigned format) {
  if (format != CF_TEXT && format != CF_UNICODETEXT && format != CF_OEMTEXT) return false;
  // Any of the three text formats is offered whenever the clipboard has non-empty text, since
  // get_data converts on request. The clipboard need not be open for this question.
  return !emptied_ && !QGuiApplication::clipboard()->text().isEmpty();
}

bool QtClipboard::set_data(unsigned format, std::string block) {
  if (!open_) return false;
  QString text;
  if (format == CF_UNICODETEXT)
    text = to_q(block_text_w(block));
  else if (format == CF_TEXT || format == CF_OEMTEXT)
    text = to_q(cp1251::to_utf16(block_text_a(block)));
  else
    return false;
  // This replaces the clipboard's whole content, so after several set_data calls the last one
  // decides the text that every format is read from.
  QGuiApplication::clipboard()->setMimeData(own_copy_data(text));
  // With the flag cleared, close leaves the new text in place and get_data can read it back before
  // then.
  emptied_ = false;
  return true;
}

std::optional<std::string> QtClipboard::get_data(unsigned format) {
  if (!open_ || !is_format_available(format)) return std::nullopt;
  std::u16string t = from_q(QGuiApplication::clipboard()->text());
  if (format == CF_UNICODETEXT) return make_block_w(t);
  return make_block_a(cp1251::from_utf16(t));
}

bool QtClipboard::holds_own_copy() const { return is_own_copy(QGuiApplication::clipboard()->mimeData()); }

// --- event pump -------------------------------------------------------------

namespace {
// These two are global rather than members because qt_pump_dispatching is a free function with no
// pump at hand: one is set while dispatch delivers an event, the other while peek lets Qt process
// its events.
bool g_pump_dispatching = false;
bool g_pump_capturing = false;

// The event types that peek turns into messages. Others, such as mouse moves and timers, are
// handled by Qt directly while peek runs.
bool is_input(QEvent::Type t) {
  switch (t) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
      return true;
    default:
      return false;
  }
}

// Qt's codes for A to Z and 0 to 9 equal the Win32 ones and pass straight through. Function keys
// are shifted by their distance from F1, so F5 gives 0x70 + 4 = 0x74. Other keys fall back on the
// code the platform reports.
std::uintptr_t virtual_key(const QKeyEvent* k) {
  const int key = k->key();
  if (key == Qt::Key_Escape) return VK_ESCAPE;
  if (key == Qt::Key_Return || key == Qt::Key_Enter) return 0x0D;
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return std::uintptr_t(key);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + std::uintptr_t(key - Qt::Key_F1);  // VK_F1..
  return k->nativeVirtualKey();
}

unsigned key_modifiers(Qt::KeyboardModifiers mods) {
  unsigned m = 0;
  if (mods & Qt::ControlModifier) m |= kAccelCtrl;
  if (mods & Qt::ShiftModifier) m |= kAccelShift;
  if (mods & Qt::AltModifier) m |= kAccelAlt;
  return m;
}

// The Win32 message of an input event.
Msg message_of(QObject* o, const QEvent* e) {
  Msg m;
  // The receiver's address serves as the window handle. dispatch compares it but delivers through
  // Held's guarded pointer, so a widget deleted in between is not reached through this value.
  m.hwnd = reinterpret_cast<Window>(o);
  switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      m.message = e->type() == QEvent::KeyPress ? unsigned(WM_KEYDOWN) : 0x0101u;
      m.wParam = virtual_key(static_cast<const QKeyEvent*>(e));
      m.modifiers = key_modifiers(static_cast<const QKeyEvent*>(e)->modifiers());
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
      auto* me = static_cast<const QMouseEvent*>(e);
      const bool down = e->type() != QEvent::MouseButtonRelease;
      // Each button has a base number, to which a press adds 0, a release 1 and a double click 2:
      // a right double click is 0x204 + 2 = 0x206. Buttons other than right and middle count as
      // left.
      const int base = me->button() == Qt::RightButton ? 0x204 : me->button() == Qt::MiddleButton ? 0x207 : 0x201;
      m.message = unsigned(base + (down ? (e->type() == QEvent::MouseButtonDblClick ? 2 : 0) : 1));
      const QPoint p = me->position().toPoint();
      // y goes in the high 16 bits and x in the low ones, relative to the receiving widget: x 10,
      // y 20 gives 0x0014000A. The 16-bit casts keep a negative x from spilling its sign bits into
      // y.
      m.lParam = std::intptr_t((std::uint32_t(std::uint16_t(p.y())) << 16) | std::uint16_t(p.x()));
      break;
    }
    default:
      // The message carries no distance or position; the copied event still has them when it is
      // dispatched.
      m.message = 0x020A;  // the wheel
      break;
  }
  return m;
}
}  // namespace

bool qt_pump_dispatching() { return g_pump_dispatching || g_pump_capturing; }

// A captured input event waiting for the program: the message it sees, and the Qt event that
// dispatch delivers. The target pointer turns null if the widget is destroyed while the event
// waits.
struct QtEventPump::Held {
  Msg msg;
  QPointer<QObject> target;
  std::unique_ptr<QEvent> event;
};

class QtEventPump::Capture : public QObject {
 public:
  explicit Capture(QtEventPump& pump) : pump_(pump) {
    paint_timer_.setSingleShot(true);
    QObject::connect(&paint_timer_, &QTimer::timeout, [this] { pump_.post_held_paints(); });
  }
  bool eventFilter(QObject* o, QEvent* e) override {
    // Paint requests are looked at before the capturing test, because one that goes through
    // outside a peek must also restart the paint interval.
    if (e->type() == QEvent::UpdateRequest && o->isWidgetType() && pump_.paints_held()) return held_paint(o);
    // Outside a peek, input goes straight to its widget. That serves the nested loops of dialogs
    // and menus, and lets the events that dispatch sends pass without being queued again.
    if (!pump_.capturing_ || !o->isWidgetType() || !is_input(e->type())) return false;
    auto held = std::make_unique<Held>();
    held->msg = message_of(o, e);
    held->target = o;
    // Qt keeps ownership of the original event and destroys it after delivery, so the queue needs
    // a copy. Returning true then keeps the widget from getting the event now.
    held->event.reset(e->clone());
    pump_.held_.push_back(std::move(held));
    return true;
  }
  QTimer paint_timer_;  // puts the held paint requests back when they are due

 private:
  // A paint request while paints are held: kept when it comes in a peek
  // before it is due (a timer puts it back then, whatever loop runs).
  bool held_paint(QObject* o) {
    const std::uint64_t now = active_clock().now_us();
    // A request is let through when it comes outside a peek or is already due, and the next
    // interval is counted from that moment.
    if (!pump_.capturing_ || now >= pump_.paint_due_us_) {
      pump_.paint_seen();
      return false;
    }
    QPointer<QWidget> w(static_cast<QWidget*>(o));
    // Each widget is listed once, so it gets one request back however many were held.
    if (std::find(pump_.held_paints_.begin(), pump_.held_paints_.end(), w) == pump_.held_paints_.end())
      pump_.held_paints_.push_back(w);
    // Microseconds are rounded up to whole milliseconds: 16100 left gives (16100 + 999) / 1000 =
    // 17. Rounding down would wake at 16 ms, before the paint is due.
    pump_.wake_after(int((pump_.paint_due_us_ - now + 999) / 1000));
    return true;
  }

  QtEventPump& pump_;
};

QtEventPump::QtEventPump() : capture_(new Capture(*this)) {}

QtEventPump::~QtEventPump() {
  // This uses the capture's timer, so it must run before the capture is deleted. Deleting the
  // capture also takes its filter off the application.
  post_held_paints();  // the windows may outlive the pump
  delete capture_;
}

bool QtEventPump::peek(Msg& out, bool remove) {
  out = Msg{};
  // The filter goes in once there is an application (it may come later
  // than the pump).
  if (!installed_ && QCoreApplication::instance()) {
    QCoreApplication::instance()->installEventFilter(capture_);
    installed_ = true;
  }
  // Qt's events are processed only once the queue has run dry. If one round captures three keys,
  // the next two removing peeks hand out the remaining ones in order without running Qt.
  if (held_.empty()) {
    capturing_ = g_pump_capturing = true;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // One round of the dispatcher may leave posted events for the next.
    QCoreApplication::sendPostedEvents();
    capturing_ = g_pump_capturing = false;
  }
  if (held_.empty()) return false;
  out = held_.front()->msg;
  // A taken message becomes current_, the one translate and dispatch work on; an earlier one that
  // was not dispatched is dropped. Without remove, the next peek returns the same message.
  if (remove) {
    current_ = std::move(held_.front());
    held_.pop_front();
    translated_ = false;
  }
  return true;
}

void QtEventPump::paint_hold_started() { paint_seen(); }

void QtEventPump::paint_hold_ended() { post_held_paints(); }

void QtEventPump::paint_seen() {
  // The interval is in milliseconds and the clock in microseconds, so 20 ms adds 20000. A negative
  // interval counts as 0, which makes the next paint due at once.
  paint_due_us_ = active_clock().now_us() + std::uint64_t(std::max(paint_every_ms(), 0)) * 1000;
}

void QtEventPump::wake_after(int ms) {
  // A timer already running keeps its earlier deadline, so further held requests cannot push the
  // repaint back.
  if (!capture_->paint_timer_.isActive()) capture_->paint_timer_.start(ms);
}

// A held request goes back as the window system's own would come (the
// window's painter asks for no other until it has had this one).
void QtEventPump::post_held_paints() {
  capture_->paint_timer_.stop();
  // The list is emptied before anything is posted, and widgets deleted meanwhile are skipped. The
  // low priority places the requests behind other posted events.
  for (const QPointer<QWidget>& w : std::exchange(held_paints_, {}))
    if (w) QCoreApplication::postEvent(w, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

void QtEventPump::translate(const Msg& m) {
  // This only marks the message; the character comes from the text in the key event, which
  // dispatch strips if the mark is missing.
  if (current_ && current_->msg.hwnd == m.hwnd && current_->msg.message == m.message) translated_ = true;
}

void QtEventPump::dispatch(const Msg& m) {
  // Taking the event out of current_ first means it is delivered at most once and leaves current_
  // free for a peek made inside a handler. A message that does not match the taken one delivers
  // nothing.
  std::unique_ptr<Held> held = std::move(current_);
  if (!held || held->msg.hwnd != m.hwnd || held->msg.message != m.message) return;
  if (!held->target) return;
  // Esc cancels where the program's own windows get it (not in a menu or a box).
  if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE && held->target->isWidgetType() &&
      is_program_window(static_cast<QWidget*>(held->target.data())->window()))
    raise_cancel();
  QEvent* e = held->event.get();
  std::unique_ptr<QKeyEvent> plain;
  if (e->type() == QEvent::KeyPress && !translated_) {
    // An untranslated key press makes no character.
    auto* k = static_cast<QKeyEvent*>(e);
    // The key and modifiers are kept, so arrows and key commands still work; only the text is left
    // empty.
    plain = std::make_unique<QKeyEvent>(k->type(), k->key(), k->modifiers(), QString());
    e = plain.get();
  }
  g_pump_dispatching = true;
  // Delivery is synchronous and may run a whole dialog. The event stays alive through it because
  // held and plain are locals of this call.
  QCoreApplication::sendEvent(held->target, e);
  g_pump_dispatching = false;
}

// --- program windows --------------------------------------------------------

namespace {
constexpr char kProgramWindow[] = "wb_program_window";
}

void mark_program_window(QWidget* w) { w->setProperty(kProgramWindow, true); }

bool is_program_window(const QWidget* w) { return w && w->property(kProgramWindow).toBool(); }

// The handle is compared with the windows that exist now and is not dereferenced, so one for a
// window already closed gives null.
QWidget* live_top_level(Window w) {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (window_of(top) == w) return top;
  return nullptr;
}

// --- folder chooser ---------------------------------------------------------

std::optional<std::u16string> QtFolderChooser::choose_folder(Window owner) {
  QString dir = QFileDialog::getExistingDirectory(widget_of(owner));
  if (dir.isEmpty()) return std::nullopt;
  return from_q(dir);
}

// --- Qt's font fallback messages -----------------------------------------

namespace {

QtMessageHandler g_next_handler = nullptr;
int g_dropped_font_warnings = 0;

void font_warning_filter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // Only warnings beginning with this text are dropped, and they are counted; everything else goes
  // on to the handler installed before, or to stderr if there is none.
  if (type == QtWarningMsg && message.trimmed().startsWith(QLatin1String("OpenType support missing for"))) {
    ++g_dropped_font_warnings;
    return;
  }
  if (g_next_handler) {
    g_next_handler(type, context, message);
  } else {
    const QByteArray line = qFormatLogMessage(type, context, message).toLocal8Bit();
    std::fprintf(stderr, "%s\n", line.constData());
  }
}

}  // namespace

void quiet_font_fallback_warnings() {
  const QtMessageHandler before = qInstallMessageHandler(font_warning_filter);
  // On a second call the handler found is this filter itself. Storing it would make the filter
  // call itself without end, so the first one saved is kept.
  if (before != font_warning_filter) g_next_handler = before;
}

int dropped_font_warnings() { return g_dropped_font_warnings; }

// --- font and file dialogs ---------------------------------------------

QStringList font_families_of(std::u16string_view face) {
  // The requested face comes first, so it is used where it is installed; Qt tries the later
  // families in order.
  QStringList families{to_q(face)};
  // The Windows interface faces the settings name by default are not on
  // this system. Their stand-in must put a combining accent on its Cyrillic
  // letter (stressed vowels are a vowel and U+0300): the system's default
  // sans face draws the accent a line too high.
  static const std::u16string_view windows_faces[] = {u"Microsoft Sans Serif", u"MS Sans Serif", u"MS Shell Dlg",
                                                       u"MS Shell Dlg 2", u"Tahoma"};
  if (std::find(std::begin(windows_faces), std::end(windows_faces), face) != std::end(windows_faces))
    families << QStringLiteral("Open Sans");
  return families;
}

QFont qfont_of(const FontSpec& f) {
  QFont q(to_q(f.face), f.points);
  q.setFamilies(font_families_of(f.face));
  // Weights outside the range move to its nearer end: 0 becomes 100 and 950 becomes 900.
  q.setWeight(QFont::Weight(std::clamp(f.weight, 100, 900)));
  q.setItalic(f.italic);
  q.setUnderline(f.underline);
  q.setStrikeOut(f.strikeout);
  return q;
}

FontSpec font_spec_of(const QFont& q) {
  FontSpec f;
  f.face = from_q(q.family());
  f.points = q.pointSize() > 0 ? q.pointSize() : int(q.pointSizeF() + 0.5);
  f.weight = int(q.weight());
  f.italic = q.italic();
  f.underline = q.underline();
  f.strikeout = q.strikeOut();
  return f;
}

std::optional<FontSpec> QtFontDialog::choose_font(Window owner, const FontSpec& initial) {
  // Looking the owner up among live windows means one that has closed leaves the dialog without a
  // parent.
  QFontDialog dialog(qfont_of(initial), live_top_level(owner));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return font_spec_of(dialog.selectedFont());
}

QStringList qt_name_filters(const std::vector<FileFilter>& filters) {
  QStringList out;
  for (const FileFilter& f : filters) {
    // Semicolons and blanks both separate patterns, and empty pieces are dropped: caption "Text"
    // with "*.txt;*.doc" becomes "Text (*.txt *.doc)".
    QString patterns = to_q(f.patterns).replace(u';', u' ');
    QStringList each = patterns.split(u' ', Qt::SkipEmptyParts);
    // In Qt's matching "*.*" requires a dot, so it is widened to "*" to show files without an
    // extension too.
    for (QString& p : each)
      if (p == QLatin1String("*.*")) p = QStringLiteral("*");
    // The caption stays whole: the dialog shows what precedes the last
    // parenthesis, which holds the patterns it matches.
    out << to_q(f.caption) + QStringLiteral(" (") + each.join(u' ') + u')';
  }
  return out;
}

QString with_default_extension(const QString& chosen, const QString& extension) {
  if (extension.isEmpty()) return chosen;
  const QFileInfo typed(chosen);
  const QString with = chosen + u'.' + extension;
  // The extension, given without its dot, is added only when that leads to an existing file:
  // "notes" with "txt" becomes "notes.txt" if "notes" does not exist and "notes.txt" does. A name
  // that contains a dot is left as typed.
  if (!typed.exists() && !typed.fileName().contains(u'.') && QFileInfo::exists(with)) return with;
  return chosen;
}

namespace {

// QFileDialog's own default suffix would also be added to an existing file
// without a dot, which then could not be opened.
class OpenDialog : public QFileDialog {
 public:
  OpenDialog(QWidget* parent, const QString& folder, QString extension)
      : QFileDialog(parent, QString(), folder), extension_(std::move(extension)) {}
  // The name is completed before the base class runs, so its check that the file exists sees the
  // completed name. A selection of several files is left alone.
  void accept() override {
    const QStringList files = selectedFiles();
    if (files.size() == 1) {
      const QString file = with_default_extension(files.front(), extension_);
      if (file != files.front()) selectFile(file);
    }
    QFileDialog::accept();
  }

 private:
  QString extension_;
};

}  // namespace

// Returns the first program found, trying xdg-open, then the BROWSER entries in their order, then
// x-www-browser; an empty string means none was found.
QString web_browser_program() {
  auto found = [](const QString& name) {
    // A name with a slash is a path and is checked directly; a bare name is searched for in PATH.
    if (name.contains(u'/')) {
      const QFileInfo f(name);
      return f.isFile() && f.isExecutable() ? f.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(name);
  };
  QStringList names{QStringLiteral("xdg-open")};
  // BROWSER names programs, ':' between them; an entry with blanks or "%s"
  // is a shell command, which is not run.
  for (const QString& entry : qEnvironmentVariable("BROWSER").split(u':', Qt::SkipEmptyParts))
    if (!entry.contains(u' ') && !entry.contains(u'%')) names << entry;
  names << QStringLiteral("x-www-browser");
  for (const QString& name : names)
    if (QString path = found(name); !path.isEmpty()) return path;
  return {};
}

WebOpenResult QtWebOpener::open(Window, const std::u16string& url) {
  const QString program = web_browser_program();
  WebOpenResult r;
  if (program.isEmpty()) {
    r.failure = WebOpenResult::Failure::no_browser;
    return r;
  }
  QProcess process;
  process.setProgram(program);
  // The address is one argument and no shell is involved, so characters such as & and ? arrive
  // unchanged.
  process.setArguments({to_q(url)});
  process.setStandardInputFile(QProcess::nullDevice());
  // The started program runs on independently of this one. Success means that it started, not that
  // the page opened.
  if (process.startDetached()) return r;
  r.failure = WebOpenResult::Failure::not_started;
  r.program = from_q(program);
  r.reason = from_q(process.errorString());
  return r;
}

bool QtFolderOpener::open_folder(Window, const std::u16string& folder) {
  // fromLocalFile treats the text as a path, so a # or ? in a folder name is not read as part of a
  // URL's syntax.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(to_q(folder)));
}

std::optional<std::u16string> QtFileChooser::choose_file(Window owner, const FileDialogRequest& r) {
  // OpenDialog gets the extension only for opening, where it may complete a name to an existing
  // file. For saving, Qt's default suffix below does the work, since the file may not exist yet.
  OpenDialog dialog(widget_of(owner), to_q(r.folder), r.save ? QString() : to_q(r.default_extension));
  dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(r.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  if (!r.name.empty()) dialog.selectFile(to_q(r.name));
  const QStringList filters = qt_name_filters(r.filters);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  if (r.save && !r.default_extension.empty()) dialog.setDefaultSuffix(to_q(r.default_extension));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty() || chosen.front().isEmpty()) return std::nullopt;
  return from_q(chosen.front());
}

}  // namespace wb::platform
