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
  bool running = false;       // a run works on the copies now
  bool forget_after = false;  // they were dropped meanwhile: drop them after it
};

Copies& copies() {
  static Copies c;
  return c;
}

// A global that pointed at a copy during the run points at its pane again.
void point_back(Pane& global, Pane copy, Pane pane) {
  if (global == copy) global = pane;
}

// The globals point at the copies for the run and back at the panes
// however it ends; copies dropped during the run (the window closed while
// the run let events through) or left half-done by an error go after it.
class OnCopies {
 public:
  OnCopies(Copies& c, p::MemoryRichPane& text_copy, p::MemoryRichPane& list_copy, Pane text, Pane list)
      : c_(c), text_copy_(text_copy), list_copy_(list_copy), text_(text), list_(list) {
    c_.running = true;
    c_.forget_after = false;
    hBigReRight = &text_copy_;
    hBigReLeft = &list_copy_;
  }
  ~OnCopies() {
    // The window may have closed while the run let events through.
    alive_ = alive_ && hBigReRight == &text_copy_ && hBigReLeft == &list_copy_;
    const bool panes = hBigReRight == &text_copy_ && hBigReLeft == &list_copy_;
    point_back(hBigReRight, &text_copy_, text_);
    point_back(hBigReLeft, &list_copy_, list_);
    // Pointers and the focus the run gave a copy go to its pane, or
    // nowhere when the panes are gone.
    point_back(hReFocus, &text_copy_, panes ? text_ : nullptr);
    point_back(hReFocus, &list_copy_, panes ? list_ : nullptr);
    if (panes && p::focused_pane() == &text_copy_) text_->set_focus();
    else if (panes && p::focused_pane() == &list_copy_) list_->set_focus();
    c_.running = false;
    if (!alive_ || c_.forget_after) forget_report_run_copies();
  }
  OnCopies(const OnCopies&) = delete;
  OnCopies& operator=(const OnCopies&) = delete;
  void finished() { alive_ = true; }
  // The run is over and the panes are still the window's.
  bool alive() const { return alive_ && !c_.forget_after && hBigReRight == &text_copy_ && hBigReLeft == &list_copy_; }

 private:
  Copies& c_;
  p::MemoryRichPane &text_copy_, &list_copy_;
  Pane text_, list_;
  bool alive_ = false;
};

}  // namespace

void report_run(Pane text_pane, std::string& text, std::u16string* wide) {
  auto* src = dynamic_cast<p::PaneCore*>(text_pane);
  auto* list = dynamic_cast<p::PaneCore*>(hBigReLeft);
  Copies& c = copies();
  if (!gl_report_run_copies || c.running || !src || !list || src != hBigReRight ||
      p::get_text_length(src) <= kCopiesFromLength) {
    translate_text(text_pane, hBigReLeft, hBigLabel, text, 0, wide, nullptr, 0, kTagMainReport);
    return;
  }
  p::MemoryRichPane& text_copy = c.text.catch_up(*src);
  p::MemoryRichPane& list_copy = c.report.catch_up(*list);
  bool write = false;
  {
    OnCopies on(c, text_copy, list_copy, src, list);
    translate_text(&text_copy, &list_copy, hBigLabel, text, 0, wide, nullptr, 0, kTagMainReport);
    on.finished();
    write = on.alive();
  }
  if (!write) return;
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
  Copies& c = copies();
  if (c.running) {
    c.forget_after = true;
    return;
  }
  c.text.forget();
  c.report.forget();
  c.forget_after = false;
  gl_report_run_stats = {};
}

}  // namespace wb
