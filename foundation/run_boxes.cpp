/*
 * Decides whether a fault box is shown or only logged, using one state shared by the whole
 * program. The outermost OopsBoxRun clears that state, oops_box_once_per_run consults and fills
 * it, and append_log_line reports its failed writes through the same gate.
 */
#include "foundation/run_boxes.h"

#include <set>

#include "platform/box_title.h"
#include "platform/file_replace.h"
#include "platform/message_box.h"
#include "text/cp1251.h"

namespace wb {

namespace {

struct BoxGate {
  int runs = 0;  // nested runs alive
  std::set<std::string, std::less<>> shown;
  std::vector<std::string> log;
  long suppressed = 0;
  std::FILE* file = nullptr;
};

BoxGate& gate() {
  static BoxGate g;
  return g;
}

}  // namespace

void append_log_line(const std::filesystem::path& file, std::string_view record, std::string_view what) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::string why;
  if (platform::append_log_record(file, record, &why)) return;
  // The kind leaves the path out, so within a run failures on two files with the same `what` share
  // one box.
  const std::string kind = std::string(what) + ": cannot write";
  oops_box_once_per_run(kind, kind + " " + cp1251::from_utf8(file.string()) + ", reason: " + cp1251::from_utf8(why) +
                                  ". The line is left out; the file keeps its earlier lines.");
}

void oops_box_once_per_run(std::string_view kind, std::string_view text) {
  BoxGate& g = gate();
  if (g.runs > 0) {
    if (g.shown.count(kind)) {
      ++g.suppressed;
      if (g.log.size() < kOopsBoxLogMax) g.log.emplace_back(text);
      if (g.file) std::fprintf(g.file, "%.*s\n", int(text.size()), text.data());
      return;
    }
    // Remembered only inside a run; a box shown outside one never silences a later one.
    g.shown.emplace(kind);
  }
  platform::message_box_a(0, text, platform::kOopsTitle, platform::MB_OK | platform::MB_ICONERROR);
}

OopsBoxRun::OopsBoxRun() {
  BoxGate& g = gate();
  // A nested run keeps the kinds already shown and the log of the outer one.
  if (g.runs++ == 0) {
    g.shown.clear();
    g.log.clear();
    g.suppressed = 0;
  }
}

OopsBoxRun::~OopsBoxRun() { --gate().runs; }

const std::vector<std::string>& oops_box_log() { return gate().log; }
long oops_box_suppressed() { return gate().suppressed; }
void set_oops_box_log_file(std::FILE* file) { gate().file = file; }

}  // namespace wb
