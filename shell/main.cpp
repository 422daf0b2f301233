// wordbench: starts up on a start folder (the current folder, or the one
// named on the command line) and reports what it loaded.
#include <cstdio>
#include <filesystem>

#include "foundation/common.h"
#include "shell/startup/startup.h"

int main(int argc, char** argv) {
  wb::StartupOptions options;
  options.start_folder = argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::current_path();
  options.log = stdout;
  auto report = wb::wordbench_startup(options);
  const auto& s = report.store;
  std::printf("Loaded %ld word pairs (%ld lists, %ld translation sets, %ld English lists) and %ld sentence pairs (%ld sets).\n",
              s.words, s.lists_loaded, s.sets_loaded, s.english_loaded, s.sentences, s.sentence_sets_loaded);
  char stamp[64];
  wb::format_clock(stamp, sizeof stamp, report.total_us);
  std::printf("Start-up done in %s.\n", stamp);
  return 0;
}
