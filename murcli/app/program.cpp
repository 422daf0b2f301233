// murcli: the console speech tool.
#include <unistd.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "murcli/copies.h"
#include "murcli/espeak_engine.h"
#include "murcli/main_flow.h"
#include "murcli/voice_choice.h"
#include "platform/clipboard.h"

int main(int argc, char** argv) {
  wb::murcli::RunContext context;
  context.args.assign(argv + 1, argv + argc);
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  context.program_path = n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string(argv[0]);
  context.out = &std::cout;
  context.warnings = &std::cerr;
  context.in = &std::cin;
  // The progress bar only where a person watches.
  if (isatty(STDOUT_FILENO)) context.progress = &std::cout;
  if (isatty(STDERR_FILENO)) context.progress_with_audio = &std::cerr;
  wb::murcli::EngineSet engines(std::make_unique<wb::murcli::EspeakEngine>(), nullptr, nullptr);
  context.engines = &engines;
  wb::murcli::ProcessCopies copies;
  context.copies = &copies;
  context.clipboard = &wb::platform::clipboard();
  return wb::murcli::Main(context);
}
