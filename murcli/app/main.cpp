// murcli: the console speech tool.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "murcli/clipboard_tool.h"
#include "murcli/copies.h"
#include "murcli/espeak_engine.h"
#include "murcli/main_flow.h"
#include "murcli/unicode_text.h"
#include "murcli/voice_choice.h"

int main(int argc, char** argv) {
  // A standard stream started closed is opened on /dev/null, for reading
  // only: otherwise the first file opened would take its number, and what
  // goes to standard output (messages, the audio of -o) would be written
  // into that file. Writes to it still fail as they would on a closed one.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
    if (fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
      const int null = open("/dev/null", O_RDONLY);
      if (null >= 0 && null != fd) {
        dup2(null, fd);
        close(null);
      }
    }
  // The system's "ANSI" code page is the locale's character set.
  wb::murcli::use_locale_code_page();
  wb::murcli::RunContext context;
  context.args.assign(argv + 1, argv + argc);
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  context.program_path = n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string(argv[0]);
  context.out = &std::cout;
  context.warnings = &std::cerr;
  context.in = &std::cin;
  context.stdin_file = wb::murcli::identity_of_descriptor(STDIN_FILENO);
  context.stdout_file = wb::murcli::identity_of_descriptor(STDOUT_FILENO);
  // The progress bar only where a person watches.
  if (isatty(STDOUT_FILENO)) context.progress = &std::cout;
  if (isatty(STDERR_FILENO)) context.progress_with_audio = &std::cerr;
  wb::murcli::EngineSet engines(std::make_unique<wb::murcli::EspeakEngine>(&std::cerr), nullptr, nullptr);
  context.engines = &engines;
  wb::murcli::ProcessCopies copies;
  context.copies = &copies;
  // The clipboard through its helper beside the program: murcli itself
  // does not load Qt at every start.
  wb::murcli::ClipboardTool clipboard(wb::murcli::ClipboardToolPath(context.program_path));
  context.clipboard = [&clipboard](std::string& reason) { return clipboard.read(reason); };
  // A stop by a signal ends the output cleanly first; a file-size limit
  // fails the write (the old file stays) instead of ending the program.
  wb::murcli::CatchStopSignals();
  std::signal(SIGXFSZ, SIG_IGN);
  return wb::murcli::EndOfProcess(wb::murcli::Main(context));
}
