// wbdev export [--start FOLDER] [--results DIR] [--auto-phrasing] FILE...
//
// Exports each text file (UTF-8 or Windows-1251) as a folder job of the
// phrase exporter: the text is tokenised, marked and, with
// --auto-phrasing, joined clause by clause; its phrases go into
// DIR/tts/<file name without extension>/phrases.txt (UTF-8), one line
// each: the phrase, a TAB and the phrase as the voice reads it (stressed).
// The stress-concatenation lists of the start folder are checked first.
// Boxes go to standard error. The exit code is 1 when a file could not be
// read.
#include "devtools/app/export_command.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "base/live_settings.h"
#include "base/shell_state.h"
#include "devtools/bulk_state.h"
#include "devtools/export/concat_lint.h"
#include "devtools/export/phrase_exporter.h"
#include "devtools/tool_world.h"
#include "pipeline/run/text_run.h"
#include "platform/rich_pane.h"
#include "text/cp1251.h"

namespace {

namespace fs = std::filesystem;

int usage() {
  std::cerr << "usage: wbdev export [--start FOLDER] [--results DIR] [--auto-phrasing] FILE...\n";
  return 2;
}

bool read_file(const fs::path& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  const std::string bytes = s.str();
  out = wb::cp1251::valid_utf8(bytes) ? wb::cp1251::from_utf8_nearest(bytes) : bytes;
  return true;
}

}  // namespace

int run_export_command(int argc, char** argv) {
  fs::path start, results = "wbdev_results";
  bool auto_phrasing = false;
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--start" || a == "--results") && i + 1 < argc) {
      (a == "--start" ? start : results) = argv[++i];
    } else if (a == "--auto-phrasing") {
      auto_phrasing = true;
    } else if (!a.empty() && a[0] == '-') {
      return usage();
    } else {
      files.emplace_back(a);
    }
  }
  if (files.empty()) return usage();

  wb::load_tool_world(start);
  std::error_code ec;
  fs::create_directories(results, ec);
  wb::gl_dir_res = fs::absolute(results, ec);
  wb::gl_STRESS_MODE = 1;
  wb::gl_STRESS_SILENT = 1;
  wb::gl_AUTO_PHRASING = auto_phrasing ? 1 : 0;
  wb::platform::MemoryRichPane pane;
  wb::hBigReRight = &pane;
  wb::prepare_phrase_stress_sets();
  wb::check_concat_lists();

  long phrases_total = 0;
  wb::set_export_later_phases([&](wb::ExportRun& run) {
    std::FILE* f = std::fopen("phrases.txt", "wb");
    if (f == nullptr) {
      std::cerr << "Cannot write " << (run.export_dir / "phrases.txt") << "\n";
      return;
    }
    for (size_t i = 0; i < run.phrases.size(); ++i) {
      const char* after = i + 1 < run.phrases.size() ? run.phrases[i + 1].first->word : nullptr;
      const std::string line = run.phrases[i].text + "\t" + wb::stress_export_phrase(run.phrases[i], after) + "\n";
      const std::string utf8 = wb::cp1251::to_utf8(line);
      std::fwrite(utf8.data(), 1, utf8.size(), f);
    }
    std::fclose(f);
    phrases_total += long(run.phrases.size());
    std::cout << run.export_dir.string() << ": " << run.phrases.size() << " phrases\n";
  });

  int failed = 0;
  wb::gl_dir_to_list_bulk_AUDIO_NEW = 1;  // a folder job: the table is ours, the folder is the results'
  for (const fs::path& file : files) {
    std::string text;
    if (!read_file(file, text)) {
      std::cerr << "Cannot read " << file << "\n";
      failed = 1;
      continue;
    }
    wb::gl_fn_bulk3 = wb::cp1251::from_utf8_nearest(file.filename().string());
    wb::translate_text(&pane, nullptr, 0, text, 1, nullptr, nullptr, 1, wb::kTagMainOriginal);
    wb::export_phrases(nullptr);
  }
  std::cout << "phrases " << phrases_total << "\n";
  wb::set_export_later_phases(nullptr);
  wb::hBigReRight = nullptr;
  return failed;
}
