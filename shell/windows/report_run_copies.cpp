#include "shell/windows/report_run_copies.h"

#include "pipeline/run/text_run.h"
#include "platform/pane_mirror.h"
#include "platform/rich_pane.h"

namespace wb {

namespace p = platform;

bool gl_report_run_copies = true;
ReportRunStats gl_report_run_stats;

namespace {

struct Copies {
  p::PaneMirror text, report;
};

Copies& copies() {
  static Copies c;
  return c;
}

// A global that pointed at a copy during the run points at its pane again.
void point_back(Pane& global, Pane copy, Pane pane) {
  if (global == copy) global = pane;
}

}  // namespace

void report_run(Pane text_pane, std::string& text, std::u16string* wide) {
  auto* src = dynamic_cast<p::PaneCore*>(text_pane);
  auto* list = dynamic_cast<p::PaneCore*>(hBigReLeft);
  if (!gl_report_run_copies || !src || !list || src != hBigReRight ||
      p::get_text_length(src) <= kCopiesFromLength) {
    translate_text(text_pane, hBigReLeft, hBigLabel, text, 0, wide, nullptr, 0, kTagMainReport);
    return;
  }
  Copies& c = copies();
  p::MemoryRichPane& text_copy = c.text.catch_up(*src);
  p::MemoryRichPane& list_copy = c.report.catch_up(*list);
  hBigReRight = &text_copy;
  hBigReLeft = &list_copy;
  translate_text(&text_copy, &list_copy, hBigLabel, text, 0, wide, nullptr, 0, kTagMainReport);
  // The window may have closed while the run let events through.
  const bool alive = hBigReRight == &text_copy && hBigReLeft == &list_copy;
  point_back(hBigReRight, &text_copy, src);
  point_back(hBigReLeft, &list_copy, list);
  point_back(hReFocus, &text_copy, src);
  point_back(hReFocus, &list_copy, list);
  // A focus the run gave a copy goes to its pane.
  if (p::focused_pane() == &text_copy) src->set_focus();
  else if (p::focused_pane() == &list_copy) list->set_focus();
  if (!alive) {
    forget_report_run_copies();
    return;
  }
  const p::PaneMirror::Written t = c.text.write_back(*src, false);
  const p::PaneMirror::Written r = c.report.write_back(*list, true);
  ++gl_report_run_stats.on_copies;
  gl_report_run_stats.text_restyled = t.restyled;
  gl_report_run_stats.report_restyled = r.restyled;
  gl_report_run_stats.report_replaced = r.replaced;
  // The run brought the report's caret into view.
  if (list->get_selection() != p::CHARRANGE{0, 0}) list->scroll_caret();
}

void forget_report_run_copies() {
  copies().text.forget();
  copies().report.forget();
  gl_report_run_stats = {};
}

}  // namespace wb
