/*
 * Builds one RunContext from the command line, the standard streams, the speech engine, the copy
 * control and the system clipboard, and returns what Main makes of it.
 */
#include "murcli/app/program.h"

#include <unistd.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "murcli/copies.h"
#include "murcli/espeak_engine.h"
#include "murcli/main_flow.h"
#include "murcli/unicode_text.h"
#include "murcli/voice_choice.h"
#include "platform/qt/system_clipboard.h"

namespace wb::murcli {

int RunProgram(int argc, char** argv) {
  // The system's "ANSI" code page is the locale's character set.
  use_locale_code_page();
  RunContext context;
  context.args.assign(argv + 1, argv + argc);
  char path[4096];
  // readlink adds no terminating NUL, so the string is built from the count n; when the link
  // cannot be read, argv[0] stands in.
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  context.program_path = n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string(argv[0]);
  context.out = &std::cout;
  context.warnings = &std::cerr;
  context.in = &std::cin;
  // The progress bar only where a person watches.
  if (isatty(STDOUT_FILENO)) context.progress = &std::cout;
  if (isatty(STDERR_FILENO)) context.progress_with_audio = &std::cerr;
  EngineSet engines(std::make_unique<EspeakEngine>(), nullptr, nullptr);
  // The context holds only the address, so engines, like copies below, must live until Main
  // returns.
  context.engines = &engines;
  ProcessCopies copies;
  context.copies = &copies;
  context.clipboard = platform::system_clipboard;
  return Main(context);
}

}  // namespace wb::murcli
