// The Qt forms of the platform services: message boxes, the clipboard, the
// event pump, status labels, the folder chooser and the font and file-open
// dialogs. install_qt_services()
// puts them in place of the in-memory forms for a windowed run.
#pragma once

#include <QFont>
#include <QMessageBox>
#include <QStringList>
#include <QPointer>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/clipboard.h"
#include "platform/event_pump.h"
#include "platform/file_chooser.h"
#include "platform/folder_chooser.h"
#include "platform/folder_opener.h"
#include "platform/font_dialog.h"
#include "platform/message_box.h"
#include "platform/status_label.h"
#include "platform/web_opener.h"

class QLabel;
class QWidget;

namespace wb::platform {

// A window handle is the address of its widget.
inline Window window_of(const QWidget* w) { return reinterpret_cast<Window>(w); }
inline QWidget* widget_of(Window w) { return reinterpret_cast<QWidget*>(w); }

// The buttons of a box for its MB_ flags, and the answer a button gives.
QMessageBox::StandardButtons buttons_for(unsigned flags);
QMessageBox::Icon icon_for(unsigned flags);
int answer_of(QMessageBox::StandardButton b);
// Gives the box's buttons (in the Win32 order: OK or Yes, No, Cancel) the
// captions in turn; buttons beyond the captions keep their own.
void label_buttons(QMessageBox& box, QMessageBox::StandardButtons buttons,
                   const std::vector<std::u16string>& captions);

class QtMessageBoxHost : public MessageBoxHost {
 public:
  int show(const MessageBoxCall& call) override;
};

// The system clipboard holds text; CF_TEXT is its Windows-1251 form. Opening
// never fails (nothing else locks it). What it writes is the program's own
// copy (platform/qt/own_copy.h). Emptying and then setting the text
// in one opening is one change: the emptying takes effect at close only
// when no text was set.
class QtClipboard : public Clipboard {
 public:
  bool open(Window owner) override;
  void close() override;
  bool empty() override;
  bool is_format_available(unsigned format) override;
  bool set_data(unsigned format, std::string block) override;
  std::optional<std::string> get_data(unsigned format) override;
  Window open_owner() const override { return owner_; }
  bool holds_own_copy() const override;

 private:
  bool open_ = false;
  bool emptied_ = false;  // emptied in this opening, no text set since
  Window owner_ = 0;
};

// The program's queue as the pumps see it. A peek lets Qt deliver what is
// pending and holds back the user's input (keys, mouse buttons, the wheel)
// as messages; dispatch delivers the held event to its control (a key with
// its text only after translate, as TranslateMessage makes the character).
// A dispatched Esc press raises the running job's cancel flag; the
// accelerator table is not consulted here: a job that wants its keys asks
// the window host (translate_accelerator) before it dispatches.
// While paints are held, a window's paint request (its UpdateRequest) that
// comes in a peek before the paint is due is kept and put back in the queue
// when it is due (whatever loop runs then) or when the hold ends. The time
// due is read on the platform clock (platform/clock.h).
class QtEventPump : public EventPump {
 public:
  QtEventPump();
  ~QtEventPump() override;
  bool peek(Msg& out, bool remove) override;
  void translate(const Msg& m) override;
  void dispatch(const Msg& m) override;

 protected:
  void paint_hold_started() override;
  void paint_hold_ended() override;
  // Asks for post_held_paints in `ms` milliseconds (a Qt timer, whatever
  // loop runs then), unless it is asked for already.
  virtual void wake_after(int ms);
  // Puts the held paint requests back in the queue.
  void post_held_paints();

 private:
  class Capture;
  struct Held;
  // A paint now: the next is due every_ms later.
  void paint_seen();
  std::deque<std::unique_ptr<Held>> held_;
  std::unique_ptr<Held> current_;
  std::vector<QPointer<QWidget>> held_paints_;
  std::uint64_t paint_due_us_ = 0;  // on the platform clock
  bool capturing_ = false;
  bool translated_ = false;
  bool installed_ = false;
  Capture* capture_;
};

// True while a pump takes in or dispatches events (the accelerator filter
// keeps out of it).
bool qt_pump_dispatching();

// The window host marks its dialogs as the program's windows: Esc cancels a
// job only where one of them gets it (not in a menu or a box).
void mark_program_window(QWidget* w);
bool is_program_window(const QWidget* w);
// The live top-level widget behind a handle (null when none is).
QWidget* live_top_level(Window w);

class QtFolderChooser : public FolderChooser {
 public:
  std::optional<std::u16string> choose_folder(Window owner) override;
};

// Text in a script that needs OpenType shaping and that no font here
// shapes (the UTF-8 table's Syriac and Thaana letters) makes Qt's font
// fallback warn once per installed font and script, on standard error:
// nothing a user can act on. Drops those lines; every other message goes
// on to the handler that was in place. dropped_font_warnings() counts them.
void quiet_font_fallback_warnings();
int dropped_font_warnings();

// The first text Qt measures reads the system's font configuration (its
// files parsed: most of what the first window costs). begin_ starts that
// read on a thread of its own, before the application is made; the first
// dialog awaits it (Qt would otherwise read it a second time beside it).
// Without the system's font library loaded both do nothing.
void begin_font_configuration();
void await_font_configuration();

// The first widget Qt makes starts its accessibility bridge, which connects
// to the session bus on the main thread and waits for it (without a bus, a
// fork of the process that starts dbus-launch, its search of the path and
// its end). begin_ makes that connection on a thread of its own, so the
// bridge finds it made (or its failure kept); where no bus can be found
// (platform/session_bus.h) it first names the bus as disabled, as libdbus
// would end up without one, so nothing forks. Call it first, before any
// other thread and the application. The thread is joined at the program's
// end.
void begin_session_bus();

// The families a face is looked for under, in order: the face, then for a
// Windows interface face missing here the stand-in that draws Cyrillic
// stress accents in place.
QStringList font_families_of(std::u16string_view face);

// A FontSpec as a QFont and back; weights share the 100-900 scale.
QFont qfont_of(const FontSpec& f);
FontSpec font_spec_of(const QFont& f);

// QFontDialog, started on the given font.
class QtFontDialog : public FontDialog {
 public:
  std::optional<FontSpec> choose_font(Window owner, const FontSpec& initial) override;
};

// The name filters of a QFileDialog for the request's filters: each shows
// its caption as given (its patterns hidden), and "*.*" becomes "*" so that
// names without a dot are listed too.
QStringList qt_name_filters(const std::vector<FileFilter>& filters);

// A chosen name without an extension that is no file, but is one with the
// default extension added, gets it; any other name stays as it is.
QString with_default_extension(const QString& chosen, const QString& extension);

// QFileDialog: open one existing file, or save one (replacing an existing
// file only after the user confirms).
class QtFileChooser : public FileChooser {
 public:
  std::optional<std::u16string> choose_file(Window owner, const FileDialogRequest& r) override;
};

// The page goes to the first program found of "xdg-open", the programs the
// BROWSER variable names and "x-www-browser", started on its own with the
// address as its one argument (no shell). It is not waited for.
class QtWebOpener : public WebOpener {
 public:
  WebOpenResult open(Window owner, const std::u16string& url) override;
};
// The program QtWebOpener would start (its full path), empty when none.
QString web_browser_program();

// The desktop's file manager, through QDesktopServices with a local file
// address (no shell, no program path).
class QtFolderOpener : public FolderOpener {
 public:
  bool open_folder(Window owner, const std::u16string& folder) override;
};



}  // namespace wb::platform
