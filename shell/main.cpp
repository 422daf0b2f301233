// wordbench: starts on a start folder (the current folder, or a folder named
// on the command line) and opens its windows; a file named on the command
// line opens in the main window, or in the copy that already runs.
// --console performs the start-up only and prints what it loaded; the
// windows need a graphical display, and without one the program says so.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/process.h"
#include "foundation/common.h"
#include "text/cp1251.h"
#include "platform/fatal_error.h"
#include "platform/message_box.h"
#include "platform/qt/system_clipboard.h"
#include "platform/start_trace.h"
#include "shell/qt/wordbench_app.h"
#include "shell/startup/startup.h"

namespace {

class ConsoleMessageBoxHost : public wb::platform::MessageBoxHost {
 public:
  int show(const wb::platform::MessageBoxCall& call) override {
    std::fprintf(stderr, "[%s] %s\n", wb::cp1251::utf16_to_utf8(call.caption).c_str(),
                 wb::cp1251::utf16_to_utf8(call.text).c_str());
    return (call.flags & 0xF) == wb::platform::MB_YESNO ? wb::platform::IDYES : wb::platform::IDOK;
  }
};

int console_start(const wb::CommandLine& cl) {
  ConsoleMessageBoxHost boxes;
  wb::platform::set_message_box_host(&boxes);
  return wb::platform::run_or_exit([&] {
    wb::StartupOptions options;
    options.start_folder = cl.start_folder;
    options.log = stdout;
    auto report = wb::wordbench_startup(options);
    const auto& s = report.store;
    std::printf(
        "Loaded %ld word lists, %ld translation sets, %ld English lists and %ld sentence sets "
        "(%ld word slots, %ld sentence slots in use), %ld Bulgarian word forms.\n",
        s.lists_loaded, s.sets_loaded, s.english_loaded, s.sentence_sets_loaded, s.words,
        s.sentences, s.word_forms < 0 ? 0L : s.word_forms);
    char stamp[64];
    wb::format_clock(stamp, sizeof stamp, report.total_us);
    std::printf("Start-up done in %s.\n", stamp);
    return 0;
  });
}

}  // namespace

int main(int argc, char** argv) {
  wb::platform::trace_start("main");
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // The start-up lowers this process, not a test's that runs it.
  wb::platform::use_real_process_priority(true);
  wb::CommandLine cl = wb::parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
  if (!cl.error.empty()) return wb::refuse_argument(argc, argv, cl);
  if (!cl.folder_error.empty()) return wb::refuse_start(argc, argv, cl);
  if (cl.console) return console_start(cl);
  // Without a display Qt would abort with a misleading word on its plugins.
  if (const std::string why = wb::platform::missing_display(); !why.empty()) {
    std::fprintf(stderr, "wordbench: a graphical display is needed (%s)\n", why.c_str());
    return 1;
  }
  return wb::run_windowed(argc, argv, cl);
}
