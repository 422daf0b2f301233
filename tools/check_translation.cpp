// check_translation: how well a start folder's machine translation renders
// English sentences a reader has judged.
//
//   check_translation [--judged FILE] [--all] START_FOLDER
//
// The folder is loaded as the developer tools load it; each sentence of
// the judged file (default tools/translation_check/judged_sentences.txt,
// see tools/translation_check/judged_sentences.h) is put into the main
// pane and translated by a report run, as the machine-translation window
// shows it. Printed: the wrong sentences with what the window showed (all
// with --all), the share right by group and in all, and the load average.
#include <cstdio>
#include <fstream>
#include <string>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "devtools/tool_world.h"
#include "pipeline/report_phases.h"
#include "pipeline/run/text_run.h"
#include "pipeline/translation/machine_translation.h"
#include "platform/rich_pane.h"
#include "text/cp1251.h"
#include "tools/translation_check/judged_sentences.h"

namespace {

using namespace wb;
namespace tc = wb::translation_check;

std::string load_average() {
  std::ifstream in("/proc/loadavg");
  std::string a, b, c;
  in >> a >> b >> c;
  return a + " " + b + " " + c;
}

int usage(const std::string& why) {
  if (!why.empty()) std::fprintf(stderr, "check_translation: %s\n", why.c_str());
  std::fprintf(stderr, "usage: check_translation [--judged FILE] [--all] START_FOLDER\n");
  return why.empty() ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string judged = std::string(WB_TRANSLATION_CHECK_DIR) + "/judged_sentences.txt", folder;
  bool all = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--judged" && i + 1 < argc) judged = argv[++i];
    else if (a == "--all") all = true;
    else if (!a.empty() && a[0] == '-') return usage(a == "-h" || a == "--help" ? "" : "unknown option " + a);
    else if (folder.empty()) folder = a;
    else return usage("one start folder expected");
  }
  if (folder.empty()) return usage("one start folder expected");
  std::ifstream in(judged);
  if (!in) return usage("cannot read " + judged);
  std::vector<tc::JudgedSentence> sentences;
  try {
    sentences = tc::read_judged_sentences(in);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "check_translation: %s: %s\n", judged.c_str(), e.what());
    return 1;
  }
  std::printf("load average at the start: %s\n", load_average().c_str());
  load_tool_world(folder);
  platform::MemoryRichPane text, report, bottom, machine;
  for (platform::MemoryRichPane* p : {&text, &report, &bottom, &machine}) p->set_text_limit(0x7FFFFFF);
  hBigReRight = &text;
  hBigReLeft = &report;
  hBigReBot = &bottom;
  hBig = 0x100;
  hBigLabel = 0x300;
  hMachine = 0x400;
  hMachineRe = &machine;
  gl_MACHINE_TRANSLATION = 1;
  register_report_phases();
  register_translation_phase();

  std::string buffer;
  const tc::TranslationScore score = tc::score_translations(sentences, [&](const std::string& english) {
    text.set_text(cp1251::utf8_to_utf16(english));
    buffer.clear();
    translate_text({.text = buffer, .src = &text, .report = &report, .label = hBigLabel, .tag = kTagMainReport});
    report.set_text(u"");
    return cp1251::utf16_to_utf8(machine.get_text());
  });
  for (const std::string& line : score.lines)
    if (all || line.rfind("WRONG", 0) == 0) std::printf("%s\n", line.c_str());
  std::printf("\n");
  for (const tc::GroupScore& g : score.groups)
    std::printf("%-45s %3ld of %3ld right\n", g.group.c_str(), g.right, g.sentences);
  std::printf("all: %ld of %ld sentences right (%.1f %%)\n", score.right, score.sentences, score.percent());
  std::printf("load average at the end: %s\n", load_average().c_str());
  return 0;
}
