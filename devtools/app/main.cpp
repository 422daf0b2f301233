// wbdev: the developer's folder runs without windows.
//
//   wbdev [--start FOLDER] [--results DIR] [--mode N] [--big] FOLDER...
//   wbdev export ... FILE...    the phrase exporter (devtools/app/export_command.cpp)
//
// Walks each FOLDER with the bulk folder walker in mode N (0 statistics, the
// default; 5 conversion check; see devtools/folder_walk.h) and writes the
// results into DIR ("wbdev_results" by default): the folder-run report
// "folder_run.txt", the per-file statistics "unique.txt", "missing.txt",
// "top3.txt", "top4.txt", "top5.txt", "top51.txt", "top55.txt", and in mode
// 0 the words of all files with their counts ("words.txt") and in how many
// files each occurs ("word_files.txt"). With --start the start folder's
// settings and word lists are loaded (the language classes and list a need
// them). --big keeps each converted text and its token stream in mode 0.
// Boxes go to standard error. The exit code is 1 when a folder or
// file could not be read or a file did not convert back byte for byte.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "devtools/app/export_command.h"
#include "devtools/bulk_state.h"
#include "devtools/folder_walk.h"
#include "devtools/tool_world.h"
#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/gmake.h"
#include "foundation/list_store_load.h"
#include "foundation/settings.h"
#include "morphology/form_generation.h"
#include "morphology/inflection_types.h"
#include "morphology/word_forms.h"
#include "pipeline/tokens/token_tables.h"
#include "platform/message_box.h"
#include "text/cp1251.h"

namespace {

namespace fs = std::filesystem;
namespace p = wb::platform;

// Boxes on standard error; questions are answered No, so nothing is
// deleted without a person.
class ConsoleBoxes : public p::MessageBoxHost {
 public:
  int show(const p::MessageBoxCall& call) override {
    ++shown;
    std::cerr << wb::cp1251::utf16_to_utf8(call.caption) << ": " << wb::cp1251::utf16_to_utf8(call.text) << "\n";
    return (call.flags & 0xF) == p::MB_YESNO ? p::IDNO : p::IDOK;
  }
  long shown = 0;
};

int usage() {
  std::cerr << "usage: wbdev [--start FOLDER] [--results DIR] [--mode N] [--big] FOLDER...\n"
               "       wbdev export [--start FOLDER] [--results DIR] [--auto-phrasing] FILE...\n";
  return 2;
}

void write_set(const fs::path& file, wb::TokenCounter* floor, wb::TokenCounter* nd) {
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (f == nullptr) {
    std::cerr << "Cannot write " << file << "\n";
    return;
  }
  std::vector<wb::TokenCounter> all(floor, nd);
  std::sort(all.begin(), all.end(),
            [](const wb::TokenCounter& a, const wb::TokenCounter& b) { return wb::cmp_g_strcasecmp_ct_nm(&a, &b) < 0; });
  for (const wb::TokenCounter& e : all) std::fprintf(f, "%s %u\r\n", e.text, e.count);
  std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "export") {
    ConsoleBoxes boxes;
    p::set_message_box_host(&boxes);
    const int code = run_export_command(argc - 1, argv + 1);
    wb::reset_devtools_state();
    p::set_message_box_host(nullptr);
    return code;
  }
  fs::path start, results = "wbdev_results";
  int mode = 0;
  std::vector<fs::path> folders;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if ((a == "--start" || a == "--results" || a == "--mode") && i + 1 < argc) {
      std::string v = argv[++i];
      if (a == "--start") start = v;
      if (a == "--results") results = v;
      if (a == "--mode") mode = std::atoi(v.c_str());
    } else if (a == "--big") {
      wb::gl_BigActive = 1;
    } else if (!a.empty() && a[0] == '-') {
      return usage();
    } else {
      folders.emplace_back(a);
    }
  }
  if (folders.empty()) return usage();

  ConsoleBoxes boxes;
  p::set_message_box_host(&boxes);
  wb::load_tool_world(start);

  std::error_code ec;
  fs::create_directories(results, ec);
  wb::gl_dir_res = results;
  auto open = [&](const char* name) { return std::fopen((results / name).c_str(), "wb"); };
  wb::gl_fl_stat = open("folder_run.txt");
  wb::gl_fl_stat_unique = open("unique.txt");
  wb::gl_fl_stat2 = open("missing.txt");
  wb::gl_fl_stat3 = open("top3.txt");
  wb::gl_fl_stat4 = open("top4.txt");
  wb::gl_fl_stat5 = open("top5.txt");
  wb::gl_fl_stat51 = open("top51.txt");
  wb::gl_fl_stat55 = open("top55.txt");

  wb::WalkTotals totals;
  for (const fs::path& f : folders) wb::dir_to_list_bulk_context234(f, mode, &totals);

  if (mode == 0) {
    wb::FinishGmakeAlphaCase();
    write_set(results / "words.txt", wb::g_floor, wb::g_nd);
    wb::FinishGmakeAlphaCase3(1);
    write_set(results / "word_files.txt", wb::g_floor3[1], wb::g_nd3[1]);
  }
  for (std::FILE* f : {wb::gl_fl_stat, wb::gl_fl_stat_unique, wb::gl_fl_stat2, wb::gl_fl_stat3, wb::gl_fl_stat4,
                       wb::gl_fl_stat5, wb::gl_fl_stat51, wb::gl_fl_stat55})
    if (f != nullptr) std::fclose(f);

  std::printf("files %" PRIu64 ", bytes %" PRIu64 ", empty %u, folders %u, skipped %u\n", totals.files, totals.bytes,
              wb::fl_ct_global_zero, wb::dir_ct_global, totals.unreadable);
  if (mode == 0) std::printf("distinct words %ld\n", long(wb::g_nd - wb::g_floor));
  if (mode == 5)
    std::printf("converted back byte for byte %u, failed %u, with characters 1251 lacks %u\n", totals.round_trip_ok,
                totals.round_trip_failed, totals.lacking_1251);
  if (wb::gl_bulk_tables_full) std::printf("files cut short by MAX_WORDS_IN_FILE: %u\n", wb::gl_bulk_tables_full);
  const bool failed = totals.unreadable != 0 || totals.round_trip_failed != 0;
  wb::reset_devtools_state();
  p::set_message_box_host(nullptr);
  return failed ? 1 : 0;
}
