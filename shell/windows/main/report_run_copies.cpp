#include "shell/windows/main/report_run_copies.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <list>
#include <memory>
#include <utility>
#include <vector>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/pane_helpers.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "dictionary/dictionary_state.h"
#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "pipeline/reports/reports_after.h"
#include "pipeline/run/text_run.h"
#include "pipeline/tokens/token_quotes.h"
#include "pipeline/tokens/tokeniser.h"
#include "platform/message_box.h"
#include "platform/pane_mirror.h"
#include "platform/rich_pane.h"
#include "platform/status_label.h"
#include "spelling/suggestion_results.h"
#include "shell/windows/dictionary/dictionary_window.h"
#include "shell/windows/main/main_controls.h"
#include "text/compact_utf16.h"

namespace wb {

namespace p = platform;

bool gl_report_run_copies = true;
bool gl_report_run_reuse = true;
bool gl_report_run_word_results = true;
ReportRunStats gl_report_run_stats;

namespace {

// A text with more words than a phrase: its run never ends in the look-up
// display (which a kept run would not repeat). The run counted before the
// stand-in for characters outside 1251 was a token character, so each one
// of them counts as a word of margin.
constexpr uint64_t kKeptFromWords = 9;

// The formats of a text pane as they count for a run: the run first sets
// colour, bold and underline of the whole text, so only the rest counts.
// Maximal runs of them, read straight off the formats the copy holds.
std::vector<p::FormatRun> neutral_of(const p::MemoryRichPane& copy) {
  constexpr std::uint32_t kSet = p::CFE_BOLD | p::CFE_UNDERLINE | p::CFE_AUTOCOLOR;
  const std::vector<p::PaneCharFmt>& fmt = copy.held_formats();
  std::vector<p::FormatRun> out;
  for (size_t i = 0; i < fmt.size();) {
    const p::PaneCharFmt& f = fmt[i];
    size_t j = i + 1;
    while (j < fmt.size() && ((fmt[j].effects ^ f.effects) & ~kSet) == 0 && fmt[j].height == f.height &&
           fmt[j].offset == f.offset)
      ++j;
    p::CharFormat c;
    c.mask = p::kAllCharFormatMask & ~std::uint32_t(p::CFM_COLOR | p::CFM_BOLD | p::CFM_UNDERLINE);
    c.effects = f.effects & ~kSet;
    c.height = f.height;
    c.offset = f.offset;
    out.push_back({long(i), long(j - i), c});
    i = j;
  }
  return out;
}

// A pane's whole content as a kept run holds it: the text about a byte a
// position (1251, the units it lacks beside it), the formats packed; some
// 3 bytes a position where the copy's content takes 2 and a FormatRun a
// run of formats.
class KeptContent {
 public:
  KeptContent() = default;
  explicit KeptContent(const p::PaneMirror::Content& c)
      : text_(c.text), runs_(c.packed), selection_(c.selection), default_format_(c.default_format) {}
  bool empty() const { return text_.empty(); }
  // Whether `text` is this text.
  bool holds(std::u16string_view text) const { return text_.holds(text); }
  bool same_text(const KeptContent& o) const { return text_ == o.text_; }
  // The content whole again; its text is `text` when given (this text,
  // already at hand), else made from what is kept.
  p::PaneMirror::Content content(const std::u16string* text = nullptr) const {
    p::PaneMirror::Content c;
    c.text = text ? *text : text_.text();
    c.packed = runs_;
    c.selection = selection_;
    c.default_format = default_format_;
    return c;
  }
  size_t bytes() const { return text_.bytes() + runs_.bytes() + sizeof(KeptContent); }

 private:
  cp1251::CompactUtf16 text_;
  p::PaneMirror::PackedRuns runs_;
  p::CHARRANGE selection_;
  p::CharFormat default_format_;
};

// The text a run analyses when it reads it from the pane (as the run's
// reading does): its 1251 form up to a NUL, the leading blanks left out.
std::string run_text_of(std::u16string_view pane_text) {
  std::string text = p::to_ansi(pane_text, kTokenReplacement);
  text.resize(std::strlen(text.c_str()));
  text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size() : text.find_first_not_of(' '));
  return text;
}

// What one run left: the copies, the run's text, and what it wrote into
// the window's labels and its bottom pane.
struct KeptRun {
  KeptContent text;               // its text is the key
  std::vector<p::FormatRun> key;  // neutral formats of the text before the run
  KeptContent report;
  std::string text8;              // the run's text (1251), when it is not run_text_of the pane's
  bool text8_read = false;        // it is
  std::string classes;            // the character classes the run read
  std::u16string label, status, code, bottom;
  bool wide_outputs = false;      // the run wrote the code label and the bottom pane
  bool asked_slow = false;        // it asked the slow-text question (answered: check it)
  size_t bytes() const {
    return text.bytes() + report.bytes() + key.capacity() * sizeof(p::FormatRun) + text8.capacity() +
           classes.capacity() + 2 * (label.size() + status.size() + code.size() + bottom.size()) + sizeof(KeptRun);
  }
};

// The character classes as they are now (a run may change them for the
// runs after it).
std::string char_classes() {
  std::string out;
  out.reserve(kCharClassTableCount * 256);
  for (size_t i = 0; i < kCharClassTableCount; ++i)
    out.append(reinterpret_cast<const char*>(kCharClassTables[i].table->flags), 256);
  return out;
}

struct Kept {
  std::list<KeptRun> runs;  // the last used first
  size_t bytes = 0;
  std::uint64_t generation = 0;  // bumped whenever they are dropped
  bool owed = false;             // the panes show a kept run, not analysed
  Pane owed_pane = nullptr;
  bool settling = false;
  // The word results of the runs since the last drop, and the character
  // classes they were found under.
  std::unique_ptr<SuggestionMemo> words;
  std::string words_classes;
};

Kept& kept() {
  static Kept k;
  return k;
}

// The word results for the next run: kept from the runs before while the
// character classes are the same (the first run changes them).
void hold_word_results() {
  Kept& k = kept();
  if (!gl_report_run_word_results) {
    k.words.reset();
    return;
  }
  std::string classes = char_classes();
  if (k.words && k.words_classes == classes) return;
  k.words.reset();
  k.words = std::make_unique<SuggestionMemo>();
  k.words_classes = std::move(classes);
}

void count_kept() {
  gl_report_run_stats.kept_runs = kept().runs.size();
  gl_report_run_stats.kept_bytes = kept().bytes;
}

// Runs that leave more than the panes and the labels (files, other
// windows, boxes, the look-up display) are neither kept nor given back.
bool keepable_now() {
  return gl_report_run_reuse && !gl_STRESS_MODE && !gl_cancel && !gl_SHOW_ONCE && !gl_AUTO_SPELL && !gl_AUTO_OCR &&
         !(gl_MACHINE_TRANSLATION && hMachine != 0) && !fg_from_dropped && !fg_from_clipboard && !fg_from_add &&
         !(gl_SPELL_CHECKER_LOG && (gl_isFromClipboard == 1 || gl_isFromFile == 1));
}

// The kept run of the copy's text and formats, as it was caught up.
const KeptRun* find_kept(const p::MemoryRichPane& copy) {
  Kept& k = kept();
  const std::u16string& text = copy.held_text();
  std::vector<p::FormatRun> key;
  std::string classes;
  for (auto it = k.runs.begin(); it != k.runs.end(); ++it) {
    if (!it->text.holds(text)) continue;
    if (classes.empty()) {
      key = neutral_of(copy);
      classes = char_classes();
    }
    if (it->key != key || it->classes != classes) continue;
    k.runs.splice(k.runs.begin(), k.runs, it);
    return &k.runs.front();
  }
  return nullptr;
}

void keep(KeptRun run) {
  Kept& k = kept();
  const size_t n = run.bytes();
  if (n > kKeptRunsBytes) return;
  // A run kept for the same text and formats goes: the new one replaces it.
  for (auto it = k.runs.begin(); it != k.runs.end(); ++it)
    if (it->text.same_text(run.text) && it->key == run.key && it->classes == run.classes) {
      k.bytes -= it->bytes();
      k.runs.erase(it);
      break;
    }
  while (!k.runs.empty() && (k.runs.size() >= kKeptRunsMax || k.bytes + n > kKeptRunsBytes)) {
    k.bytes -= k.runs.back().bytes();
    k.runs.pop_back();
  }
  k.bytes += n;
  k.runs.push_front(std::move(run));
  count_kept();
}

std::u16string label_text(Window w, int id) { return w ? p::status_labels().text(w, id) : std::u16string(); }

// What the run wrote outside the panes, as the kept run gives it back.
void outputs_of(KeptRun& run) {
  run.label = label_text(hBigLabel, 0);
  run.status = label_text(hBig, kBigStatusLine);
  run.wide_outputs = !gl_REAL_TIME;
  if (run.wide_outputs) {
    run.code = label_text(hBig, kBigCodeLabel);
    if (hBigReBot) run.bottom = p::get_text(hBigReBot);
  }
}

// Set while a run, real or given back, writes its line into the bottom
// pane: that pane's notices are then the run's own.
bool g_writing_bottom = false;

struct WritingBottom {
  WritingBottom() { g_writing_bottom = true; }
  ~WritingBottom() { g_writing_bottom = false; }
  WritingBottom(const WritingBottom&) = delete;
  WritingBottom& operator=(const WritingBottom&) = delete;
};

void give_outputs(const KeptRun& run) {
  // What a run over a report clears besides the report.
  set_text_ex(hAddReSaved, u"", p::ST_DEFAULT);
  set_text_ex(hAddReShort3, u"", p::ST_DEFAULT);
  p::set_target_device(hAddReSaved, 1);
  if (run.wide_outputs) {
    if (hBig) p::status_labels().set_text(hBig, kBigCodeLabel, run.code);
    if (hBigReBot) {
      const WritingBottom writing;
      WideToREdef(hBigReBot, run.bottom);
    }
  }
  if (hBigLabel) p::status_labels().set_text(hBigLabel, 0, run.label);
  if (!hBig) return;
  // The time of the run is this one's.
  if (run.status.starts_with(u"Done! (")) {
    format_glMsg("Done! (%.3lf s)", seconds_since_run_start());
    p::set_status_text_a(hBig, kBigStatusLine, glMsg);
  } else {
    p::status_labels().set_text(hBig, kBigStatusLine, run.status);
  }
}

struct Copies {
  p::PaneMirror text, report;
  bool running = false;       // a run works on the copies now
  Pane text_pane = nullptr;   // the pane whose copy it works on, meanwhile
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
    c_.text_pane = text;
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
    c_.text_pane = nullptr;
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

namespace {

void count_written(const p::PaneMirror::Written& t, const p::PaneMirror::Written& r) {
  ++gl_report_run_stats.on_copies;
  gl_report_run_stats.text_restyled = t.restyled;
  gl_report_run_stats.report_restyled = r.restyled;
  gl_report_run_stats.report_replaced = r.replaced;
}

// The copies into the panes after a run.
void write_copies_back(Copies& c, p::PaneCore& src, p::PaneCore& list) {
  count_written(c.text.write_back(src, false), c.report.write_back(list, true));
  // The run brought the report's caret into view.
  if (list.get_selection() != p::CHARRANGE{0, 0}) list.scroll_caret();
}

// The pane kept from redrawing while a run works on it (the run over the
// copies fell back to the pane), shown whole afterwards.
class RedrawOff {
 public:
  explicit RedrawOff(Pane pane) : pane_(pane) {
    if (pane_) pane_->set_redraw(false);
  }
  ~RedrawOff() {
    // The window may have gone while the run let events through.
    if (!pane_ || pane_ != hBigReRight) return;
    pane_->set_redraw(true);
    pane_->invalidate();
  }
  RedrawOff(const RedrawOff&) = delete;
  RedrawOff& operator=(const RedrawOff&) = delete;

 private:
  Pane pane_;
};

bool on_copies(Pane text_pane, p::PaneCore* src, p::PaneCore* list) {
  return gl_report_run_copies && !copies().running && src && list && text_pane == hBigReRight &&
         p::get_text_length(src) > kCopiesFromLength;
}

}  // namespace

Pane users_text_pane() {
  const Copies& c = copies();
  return c.running && hBigReRight == c.text.copy() ? c.text_pane : hBigReRight;
}

bool report_run_on_copies(Pane text_pane) {
  return on_copies(text_pane, dynamic_cast<p::PaneCore*>(text_pane), dynamic_cast<p::PaneCore*>(hBigReLeft));
}

void report_run(Pane text_pane, std::string& text, std::u16string* wide) {
  auto* src = dynamic_cast<p::PaneCore*>(text_pane);
  auto* list = dynamic_cast<p::PaneCore*>(hBigReLeft);
  Copies& c = copies();
  Kept& k = kept();
  hold_word_results();
  if (!on_copies(text_pane, src, list)) {
    k.owed = false;
    translate_text({.text = text,
                    .src = text_pane,
                    .report = hBigReLeft,
                    .label = hBigLabel,
                    .wtext = wide,
                    .tag = kTagMainReport});
    drop_unused_suggestions();
    return;
  }
  // An untouched pane asks for the run again ("run again"): it analyses.
  const bool edited = !c.text.has_copy() || src->touched().any;
  p::MemoryRichPane& text_copy = c.text.catch_up(*src);
  p::MemoryRichPane& list_copy = c.report.catch_up(*list);
  const bool keepable = keepable_now() && !k.settling;
  std::uint8_t fast = 0;
  if (keepable && edited) {
    const KeptRun* run = find_kept(text_copy);
    if (run && run->asked_slow) {
      // A real run would ask again: the kept run answers for "check it".
      const std::uint64_t before = k.generation;
      fast = ask_slow_text() == p::IDYES ? 1 : 0;
      if (fast || k.generation != before) run = nullptr;
      // The box let events through: the window may have gone, the copies
      // may have been dropped or the panes changed.
      if (hBigReRight != src || hBigReLeft != list) return;
      if (!c.text.has_copy() || !c.report.has_copy() || src->touched().any || list->touched().any) {
        k.owed = false;
        const RedrawOff off(text_pane);
        translate_text({.text = text,
                        .src = text_pane,
                        .report = hBigReLeft,
                        .label = hBigLabel,
                        .wtext = wide,
                        .fast = fast != 0,
                        .tag = kTagMainReport});
        return;
      }
    }
    if (run) {
      // (The copy's text is the kept run's: it is its key.)
      const std::u16string wide_text = text_copy.held_text();
      const p::PaneMirror::Written t = c.text.give_back(*src, run->text.content(&wide_text));
      const p::PaneMirror::Written r = c.report.give_back(*list, run->report.content());
      count_written(t, r);
      if (list->get_selection() != p::CHARRANGE{0, 0}) list->scroll_caret();
      give_outputs(*run);
      text = run->text8_read ? run_text_of(wide_text) : run->text8;
      if (wide) *wide = wide_text;
      ++gl_report_run_stats.kept_given_back;
      k.owed = true;
      k.owed_pane = src;
      return;
    }
  }
  k.owed = false;
  const std::uint64_t generation = k.generation;
  const long boxes = p::message_boxes_shown();
  KeptRun run;
  if (keepable) {
    run.key = neutral_of(text_copy);
    run.classes = char_classes();
  }
  bool write = false, gave_way = false;
  uint64_t words = 0;
  {
    OnCopies on(c, text_copy, list_copy, src, list);
    // With real time on, the user's edit of the pane meanwhile (the run
    // lets events through) makes the run's text old: it gives way to the
    // run that edit asks for.
    const std::uint64_t edits = src->user_edits();
    auto stale = [&text_copy, src, edits] {
      return hBigReRight != &text_copy || (gl_REAL_TIME && src->user_edits() != edits);
    };
    translate_text({.text = text,
                    .src = &text_copy,
                    .report = &list_copy,
                    .label = hBigLabel,
                    .wtext = wide,
                    .fast = fast != 0,
                    .tag = kTagMainReport,
                    .word_count = &words,
                    .stale = stale,
                    .gave_way = &gave_way});
    on.finished();
    write = on.alive();
  }
  if (gave_way && write) {
    // Nothing of it is shown: the copies go back to what the panes held
    // when it began (the next run reads only what the user changed since).
    ++gl_report_run_stats.gave_way;
    c.text.revert();
    c.report.revert();
    return;
  }
  if (!write) return;
  // Kept only when nothing the run reads changed meanwhile, it asked
  // nothing and it left nothing but the panes and the labels.
  const long asked = gl_slow_text_answer != 0 ? 1 : 0;
  const bool keep_it = keepable && !fast && keepable_now() && generation == k.generation &&
                       p::message_boxes_shown() - boxes == asked && gl_slow_text_answer != p::IDYES &&
                       !gl_fg_subtitle &&
                       words >= kKeptFromWords + uint64_t(std::count(text.begin(), text.end(), kTokenReplacement));
  if (keep_it) {
    // (Not when the run changed the text: its key would be another's.)
    if (!c.text.text_changed()) {
      run.text = KeptContent(c.text.content());
      run.report = KeptContent(c.report.content());
    }
  }
  write_copies_back(c, *src, *list);
  // The run asked for every word of its text: the word results kept for
  // words no longer in it go past a bound.
  drop_unused_suggestions();
  if (keep_it && !run.text.empty()) {
    run.text8_read = run_text_of(c.text.copy()->held_text()) == text;
    if (!run.text8_read) run.text8 = text;
    run.asked_slow = asked != 0;
    outputs_of(run);
    keep(std::move(run));
  }
}

void drop_kept_report_runs() {
  Kept& k = kept();
  ++k.generation;
  k.words.reset();
  if (k.runs.empty()) return;
  k.runs.clear();
  k.bytes = 0;
  count_kept();
}

size_t kept_word_results() { return kept().words ? suggestion_memo_entries() : 0; }

bool report_run_owed() { return kept().owed && kept().owed_pane == hBigReRight && hBigReRight != nullptr; }

// An edit of the main text pane, or a message whose handler neither reads
// nor changes anything a run leaves or reads: size and mouse moves, and the
// panes' notices the main and the dictionary windows pass over (selection
// and focus notices of the text pane; every notice of the dictionary
// window's panes but a change of its look-up fields, a click or a drop).
bool text_edit_or_harmless(Window main, Window w, unsigned msg, std::uintptr_t wp, std::intptr_t lp) {
  if (msg == p::WM_SIZE || msg == p::WM_MOUSEMOVE) return true;
  const int id = int(wp & 0xFFFF);
  const unsigned code = unsigned(wp >> 16);
  const auto* n = msg == p::WM_NOTIFY ? reinterpret_cast<const p::PaneNotice*>(lp) : nullptr;
  const bool passed_notice = n && n->notification && n->notification->code != p::EN_MSGFILTER &&
                             n->notification->code != p::EN_DROPFILES;
  const bool own_bottom = gl_translate_text_running || g_writing_bottom;
  if (w == main) {
    // Undo and redo, by button or key, are edits of the text pane too.
    if (msg == p::WM_COMMAND)
      return (id == kBigReRight && code != 0) ||
             (code == 0 && (id == kBigUndo || id == kBigRedo || id == kKeyUndo || id == kKeyRedo)) ||
             (id == kBigReBot && code == p::EN_CHANGE && own_bottom);
    // The run's own line in the bottom pane (no run reads that pane).
    if (n && n->id == kBigReBot && own_bottom && n->notification &&
        n->notification->code == p::EN_SELCHANGE)
      return true;
    return passed_notice && n->id == kBigReRight;
  }
  if (w != 0 && w == hMain) {
    if (msg == p::WM_COMMAND)
      return code != 0 && !(code == p::EN_CHANGE && (id == kAddReShort || id == kAddReShortCopy));
    return passed_notice;
  }
  return false;
}

bool begin_owed_run() {
  Kept& k = kept();
  if (!report_run_owed() || k.settling) return false;
  k.settling = true;
  return true;
}

void end_owed_run(bool made) {
  Kept& k = kept();
  if (made) {
    ++gl_report_run_stats.settled;
    k.owed = false;
  }
  k.settling = false;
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
  drop_kept_report_runs();
  kept().owed = false;
  kept().owed_pane = nullptr;
  gl_report_run_stats = {};
}

}  // namespace wb
