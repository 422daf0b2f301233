// The work queued with after_first_paint on the Qt form: a zero timer once
// the window has had its first paint event (the frame is on the screen when
// the timer fires), and the same work before any input of the user reaches
// a widget, whichever comes first.
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include "platform/fatal_error.h"
#include "platform/qt/qt_window_host.h"
#include "platform/start_trace.h"

namespace wb::platform {

namespace {

// What the user does that a window acts on.
bool is_input(const QEvent& e) {
  switch (e.type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::Drop:
    case QEvent::TouchBegin:
      return true;
    case QEvent::Close:  // the window manager's close button, not our own close
      return e.spontaneous();
    default:
      return false;
  }
}

// Without a paint (a window the system never exposes) the work still runs.
constexpr int kUnpaintedMs = 300;

class AfterPaint : public QObject {
 public:
  explicit AfterPaint(QtWindowHost& host) : host_(host) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] { run(); });
  }
  ~AfterPaint() override {
    if (filtering_ && qApp) qApp->removeEventFilter(this);
  }

  void watch(QWidget* window) {
    if (!filtering_ && qApp) {
      qApp->installEventFilter(this);  // the newest filter sees events first
      filtering_ = true;
    }
    // An exposed window has had its paint (Qt paints on the expose itself).
    const bool waits = window && window->isVisible() && window->windowHandle() && !window->windowHandle()->isExposed();
    window_ = waits ? window : nullptr;
    timer_.start(waits ? kUnpaintedMs : 0);
  }

  bool eventFilter(QObject* o, QEvent* e) override {
    if (!host_.deferred_work_waiting()) return false;
    if (is_input(*e)) {
      run();
    } else if (e->type() == QEvent::Paint && o == window_.data()) {
      trace_start("first paint");
      window_ = nullptr;
      timer_.start(0);  // after this paint has reached the screen
    }
    return false;
  }

 private:
  void run() {
    timer_.stop();
    guard_event([this] { host_.run_deferred_work(); });
    if (!host_.deferred_work_waiting() && filtering_ && qApp) {
      qApp->removeEventFilter(this);
      filtering_ = false;
    }
  }

  QtWindowHost& host_;
  QTimer timer_;
  QPointer<QWidget> window_;
  bool filtering_ = false;
};

}  // namespace

void QtWindowHost::arm_after_paint(Window w) {
  if (!paint_watch_) paint_watch_ = std::make_unique<AfterPaint>(*this);
  static_cast<AfterPaint*>(paint_watch_.get())->watch(dialog(w));
}

}  // namespace wb::platform
