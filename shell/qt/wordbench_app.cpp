#include "shell/qt/wordbench_app.h"

#include <QApplication>
#include <QClipboard>
#include <QSocketNotifier>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>

#include "base/live_settings.h"
#include "base/window_handles.h"
#include "foundation/settings.h"
#include "foundation/list_store_image.h"
#include "platform/box_title.h"
#include "platform/fatal_error.h"
#include "platform/message_box.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_window_host.h"
#include "platform/qt/system_clipboard.h"
#include "platform/regular_file.h"
#include "platform/start_trace.h"
#include "shell/files/file_refusals.h"
#include "shell/qt/instance_watch.h"
#include "shell/startup/clipboard_capture.h"
#include "shell/startup/lifecycle.h"
#include "shell/windows/dictionary/dictionary_window.h"
#include "shell/windows/main/main_window.h"
#include "text/cp1251.h"

namespace wb {

namespace fs = std::filesystem;

namespace {

// The name of a current folder that can no longer be had (it was removed):
// what the system still knows of it.
std::string lost_current_folder() {
  std::error_code ec;
  std::string link = fs::read_symlink("/proc/self/cwd", ec).string();
  constexpr std::string_view kDeleted = " (deleted)";
  if (!ec && link.ends_with(kDeleted)) link.resize(link.size() - kDeleted.size());
  if (!ec && !link.empty()) return link;
  const char* pwd = std::getenv("PWD");
  return pwd && *pwd ? pwd : "(unknown)";
}

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& args) {
  CommandLine cl;
  for (const std::string& a : args) {
    if (a == "--console") cl.console = true;
    else if (a == "--quit-after-start") cl.quit_after_start = true;
    else if (a == "--boxes-to-stderr") cl.boxes_to_stderr = true;
    else {
      std::error_code ec;
      const bool folder = fs::is_directory(a, ec), file = !folder && fs::is_regular_file(a, ec);
      if (folder && cl.start_folder.empty()) {
        cl.start_folder = a;
      } else if (file && cl.file.empty()) {
        cl.file = cp1251::utf8_to_utf16(fs::absolute(a, ec).string());
      } else if (cl.error.empty()) {
        cl.error = a;
        using K = CommandLine::ErrorKind;
        cl.error_kind = folder ? K::second_folder : file ? K::second_file : K::not_a_file;
      }
    }
  }
  if (cl.start_folder.empty()) {
    std::error_code ec;
    cl.start_folder = fs::current_path(ec);
    if (ec)
      cl.folder_error = "cannot use the current folder " + lost_current_folder() + " (" + ec.message() +
                        "); start wordbench from an existing folder or name its start folder";
  }
  return cl;
}

namespace {

// Boxes on standard error, each answered by its default button.
class StderrBoxes : public platform::MessageBoxHost {
 public:
  int show(const platform::MessageBoxCall& call) override {
    std::fprintf(stderr, "[%s] %s\n", cp1251::utf16_to_utf8(call.caption).c_str(),
                 cp1251::utf16_to_utf8(call.text).c_str());
    return (call.flags & 0xF) == platform::MB_YESNO ? platform::IDYES : platform::IDOK;
  }
};

void print_steps(const LifecycleState& s) {
  int64_t total = 0;
  for (const StepTime& t : s.steps) total += t.us;
  for (const StepTime& t : s.steps)
    std::printf("step %-40s %9.3f ms %5.1f%%\n", t.step, double(t.us) / 1000.0,
                total ? 100.0 * double(t.us) / double(total) : 0.0);
  std::printf("first window shown after %.3f ms; windows shown after %.3f ms; start-up %.3f ms\n",
              double(s.first_window_us) / 1000.0, double(s.windows_us) / 1000.0, double(total) / 1000.0);
  std::fflush(stdout);
}

}  // namespace

void watch_clipboard() {
  static bool watching = false;  // one watch, however often asked
  if (std::exchange(watching, true)) return;
  QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, [] {
    // A change before the start's own capture is served by that capture.
    platform::guard_event([] {
      if (!finish_start_now()) on_clipboard_change();
    });
  });
}

std::u16string argument_refusal(const CommandLine& cl) {
  // The settings are not loaded yet: the interface's language is read
  // from the start folder's file (the current folder's when none is named).
  std::error_code ec;
  const fs::path folder = cl.start_folder.empty() ? fs::current_path(ec) : cl.start_folder;
  const std::optional<std::string> english = settings_file_value(folder, "ENGLISH_VERSION");
  gl_ENGLISH_VERSION = english && std::atoi(english->c_str()) != 0 ? 1 : 0;
  const std::u16string name = cp1251::utf8_to_utf16(cl.error);
  using K = CommandLine::ErrorKind;
  switch (cl.error_kind) {
    case K::second_folder:
      return gl_ENGLISH_VERSION ? u"\"" + name + u"\" is a second start folder; name one folder at most."
                                : u"\u201E" + name + u"\u201C е втора папка за старт; посочете най-много една.";
    case K::second_file:
      return gl_ENGLISH_VERSION ? u"\"" + name + u"\" is a second file to open; name one file at most."
                                : u"\u201E" + name + u"\u201C е втори файл за отваряне; посочете най-много един.";
    case K::not_a_file:
    case K::none: break;
  }
  platform::RegularFile file;
  file.open(fs::path(cl.error));
  return refused_file_text(name, file,
                           gl_ENGLISH_VERSION ? u"name a text file or a start folder"
                                              : u"посочете текстов файл или папка за старт");
}

int refuse_argument(int argc, char** argv, const CommandLine& cl) {
  const std::u16string text = argument_refusal(cl);
  std::fprintf(stderr, "wordbench: %s\n", cp1251::utf16_to_utf8(text).c_str());
  std::string no_display;
  if (cl.console || platform::usable_qt_platform(no_display).empty()) return 2;
  QApplication app(argc, argv);
  platform::install_qt_services();
  StderrBoxes stderr_boxes;
  if (cl.boxes_to_stderr) platform::set_message_box_host(&stderr_boxes);
  platform::message_box(0, text, platform::kOopsTitleW, platform::MB_OK | platform::MB_ICONERROR);
  platform::set_message_box_host(nullptr);
  return 2;
}

int refuse_start(int argc, char** argv, const CommandLine& cl) {
  std::fprintf(stderr, "wordbench: %s\n", cl.folder_error.c_str());
  std::string no_display;
  if (cl.console || platform::usable_qt_platform(no_display).empty()) return 1;
  QApplication app(argc, argv);
  platform::install_qt_services();
  StderrBoxes stderr_boxes;
  if (cl.boxes_to_stderr) platform::set_message_box_host(&stderr_boxes);
  platform::message_box(0, cp1251::utf8_to_utf16("wordbench " + cl.folder_error), platform::kOopsTitleW,
                        platform::MB_OK | platform::MB_ICONERROR);
  platform::set_message_box_host(nullptr);
  return 1;
}

int run_windowed(int argc, char** argv, const CommandLine& cl) {
  platform::begin_session_bus();         // first: it may set the environment
  platform::begin_font_configuration();  // beside the application's start
  QApplication app(argc, argv);
  platform::trace_start("application made");
  QApplication::setQuitOnLastWindowClosed(false);  // the program ends through its shutdown
  platform::install_qt_services();
  StderrBoxes stderr_boxes;
  if (cl.boxes_to_stderr) platform::set_message_box_host(&stderr_boxes);
  platform::QtWindowHost windows;
  platform::set_window_host(&windows);

  register_main_window();
  register_dictionary_window();
  LifecycleOptions o;
  o.startup.start_folder = cl.start_folder;
  o.startup.log = nullptr;
  o.file = cl.file;
  // The lists and word forms from their images where current (made after a
  // load from the lists).
  set_data_images(true);
  o.capture_clipboard = !cl.quit_after_start;
  // The main window shows before the work that can follow it.
  o.finish_after_paint = true;
  int code = 0;
  try {
    LifecycleState& state = start_wordbench(o);
    std::unique_ptr<InstanceWatch> requests;
    if (state.server) requests = std::make_unique<InstanceWatch>(state.server->fd());
    // Every later clipboard change; the text on it at start was taken by
    // the start-up (unless a file was named).
    watch_clipboard();
    if (cl.quit_after_start) {
      // After the work that follows the first paint, whose step is timed too.
      windows.after_first_paint(hBig != 0 ? hBig : hMain, [&state] {
        print_steps(state);
        end_program();
      });
    }
    code = windows.run_loop();
  } catch (const InstanceHandedOver&) {
    code = 0;
  } catch (const platform::FatalError& e) {
    platform::end_on_event_error(e);  // raised outside any handler, after start-up
  }
  platform::set_window_host(nullptr);
  platform::set_message_box_host(nullptr);
  return code;
}

}  // namespace wb
