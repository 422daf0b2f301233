/*
 * Turns a mouse selection in a pane into one word information run: word_info_click compares the
 * selection at button down and button up, and GetCleanToken takes over from there. The run picks
 * its output panes, silences them, trims the selection and hands it to the mirror and context
 * steps before cleaning it into the token that the English or Bulgarian steps explain. A
 * RunContext carries panes, selection and token from step to step, while gl_GetCleanTokenRunning
 * and gl_info_printed are shared with other code. Once the event masks are saved, each way out has
 * to restore them and clear the running flag.
 */
#include "dictionary/info/word_info.h"

#include <algorithm>
#include <cstring>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/pane_helpers.h"
#include "base/window_handles.h"
#include "dictionary/info/word_info_internal.h"
#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/list_store.h"
#include "foundation/settings.h"
#include "foundation/text_utils.h"
#include "platform/dialog_items.h"
#include "platform/rich_pane.h"
#include "platform/status_label.h"
#include "platform/window_host.h"
#include "speech/word_pronunciation.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;

uint8_t gl_GetCleanTokenRunning = 0;
uint8_t gl_info_printed = 0;
uint8_t gl_BIG_ACTIVE = 0;
uint8_t gl_inc_method = 0;
uint8_t gl_SEARCH_IN_C_FROM_LEFT = 0;
long gl_onbuttondown_min = 0, gl_onbuttondown_max = 0;

namespace word_info {

// False for a null pane or a zero window, so callers need not test either first.
bool in_window(Pane pane, Window w) { return pane && w != 0 && p::dialog_items().dialog_of(pane) == w; }

}  // namespace word_info

using word_info::in_window;
using word_info::RunContext;

namespace {

// The curly double quotes of Windows-1251 and the straight one; single quotes stay part of the
// token.
bool quote(unsigned char c) { return c == 0x94 || c == 0x22 || c == 0x93; }

// A blank is kept only after a non-blank, so leading blanks vanish and at most one is left at the
// end to pop: "  a   b " gives "a b". Tabs are not blanks here, which is why clean_token converts
// them first.
void squeeze(std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  s = std::move(out);
}

// With none of these switches on, the report pane is neither emptied before the printing nor
// rewound after it.
bool any_mode() { return gl_MACHINE_TRANSLATION || gl_SHOW_CONTEXT || gl_CORPUS_TRANSLATION || gl_PRINT_DOWN; }

// The report pane (null: no run) and the example pane.
bool choose_panes(RunContext& r) {
  if (!gl_PRINT_DOWN) {
    r.report = hBigReLeft;
  } else {
    r.report = hBigReBot;
    // The lower info pane reports unless the selection was made there; then the upper one does, so
    // the text being read is not overwritten.
    if (hInfo != 0) r.report = r.source == hInfoReBot ? hInfoReTop : hInfoReBot;
    if (is_test_pane(r.source) && r.source != hTestReLeft) r.report = hTestReLeft;
    // Here the report pane would be the source itself, so there is no run.
    if (r.source == hBigReBot && hInfo == 0) return false;
  }
  if (r.source == hTestReTop || r.source == hTestReWord) r.example = hTestReBot;
  else r.example = r.source == hBigReBot ? hInfoReBot : hBigReBot;
  if (!r.example) r.example = r.report;
  return r.report != nullptr;
}

// A null pane means no mask was saved. When both roles fall to one pane only the report mask is
// kept: a second set_event_mask(0) would hand back 0 as the old mask, and restoring that would
// leave the pane silent for good.
struct Masks {
  Pane report = nullptr, example = nullptr;
  uint32_t report_mask = 0, example_mask = 0;
  void save(const RunContext& r) {
    report = r.report;
    report_mask = report->set_event_mask(0);
    if (r.example && r.example != r.report) {
      example = r.example;
      example_mask = example->set_event_mask(0);
    }
  }
  void restore() const {
    if (report) report->set_event_mask(report_mask);
    if (example) example->set_event_mask(example_mask);
  }
};

// The way out for a selection that is empty, blank or has too many words: state is undone as in
// finish, but carets and pane contents are left alone.
int end_early(const Masks& m, Pane source) {
  gl_info_printed = 0;
  m.restore();
  gl_GetCleanTokenRunning = 0;
  SetFocusWB(source);
  return 0;
}

// The end of a run: carets to the start, event masks back, focus to the
// source.
int finish(const RunContext& r, const Masks& m) {
  if (any_mode()) {
    move_carret_to_the_start(r.report);
    r.report->hide_selection(false);
  }
  // m.example is set only when it differs from the report pane, so no pane is rewound twice.
  if (m.example && (gl_SEARCH_IN_BULK_BG || gl_SEARCH_IN_BULK_EN || is_test_pane(r.source)))
    move_carret_to_the_start(m.example);
  m.restore();
  // Nothing the run prints reaches the text panes' change notices, so the
  // flag is not left for them: it would swallow the user's next edit.
  gl_info_printed = 0;
  gl_GetCleanTokenRunning = 0;
  SetFocusWB(r.source);
  return 1;
}

}  // namespace

// Only breaks are counted, not blanks, because the caller shortens the pane's selection by this
// number: "  two  words\r\n" gives "two words" and 2. Breaks inside the text stay for clean_token.
std::string trim_selection_text(std::string_view selection, int* dropped) {
  int n = 0;
  while (!selection.empty() && (selection.back() == '\r' || selection.back() == '\n')) {
    selection.remove_suffix(1);
    ++n;
  }
  if (dropped) *dropped = n;
  std::string s(selection);
  const size_t lead = s.find_first_not_of(' ');
  s.erase(0, lead == std::string::npos ? s.size() : lead);
  squeeze(s);
  return s;
}

std::string clean_token(std::string_view selection_text) {
  std::string s(selection_text);
  // One mark goes from each end. The second emptiness test matters for a selection that is a
  // single quotation mark.
  if (!s.empty() && quote(static_cast<unsigned char>(s.back()))) s.pop_back();
  if (!s.empty() && quote(static_cast<unsigned char>(s.front()))) s.erase(0, 1);
  // Lines joined: a break after a hyphen joins the word.
  std::string joined;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '\r' || c == '\n') {
      // CR LF counts as one break; its CR has already added the blank or been swallowed after a
      // hyphen. "ex-\r\nample" becomes "ex-ample", the hyphen itself staying.
      if (c == '\n' && i > 0 && s[i - 1] == '\r') continue;
      if (!joined.empty() && joined.back() == '-') continue;
      joined += ' ';
      continue;
    }
    joined += c;
  }
  std::string out;
  for (char c : joined) {
    if (c == '^') break;
    if (c == '`') continue;
    if (c == '\t') c = ' ';
    if (static_cast<unsigned char>(c) == 0x92) c = '\'';
    out += c;
  }
  const size_t lead = out.find_first_not_of(' ');
  out.erase(0, lead == std::string::npos ? out.size() : lead);
  squeeze(out);
  return out;
}

bool latin_phrase(std::string& token, int* words) {
  int n = 1;
  // Looking at two bytes lets a token such as "(to go" count as Latin. clean_token has squeezed
  // the blanks, so "to go on" becomes "to_go_on" with 3 words; any other token is left unchanged
  // and counts as 1.
  const bool latin = (!token.empty() && ascii_latin.has(static_cast<unsigned char>(token[0]))) ||
                     (token.size() > 1 && ascii_latin.has(static_cast<unsigned char>(token[1])));
  if (latin)
    for (char& c : token)
      if (c == ' ') {
        c = '_';
        ++n;
      }
  if (words) *words = n;
  return latin;
}

bool bulgarian_token(std::string_view token) {
  return !token.empty() && ascii_cyrillic_rus.has(static_cast<unsigned char>(token[0]));
}

// "house", 12, 5 gives "house 12(5)"; the length part is left out for an empty selection.
std::string position_label(const char* word, long index, long selection_length) {
  std::string s = word ? word : "";
  s += ' ';
  s += std::to_string(index);
  if (selection_length > 0) s += "(" + std::to_string(selection_length) + ")";
  if (s.size() > 63) s.resize(63);
  return s;
}

const TextToken* caret_token(const TextToken* first, const TextToken* end, long caret) {
  if (!first || end <= first) return nullptr;
  const TextToken* last = end - 1;
  for (const TextToken* t = first; t <= last; ++t) {
    // Testing for the last token first keeps t[1] inside the table. With offsets 0, 5 and 9, caret
    // 6 gives the token at 5 and caret 20 the one at 9.
    if (t == last) return t;
    if (t->offset <= caret && t[1].offset > caret) return t;
    if (caret <= first->offset) return first;
  }
  return last;
}

int GetCleanToken(Pane source, int caller) {
  (void)caller;
  if (gl_GetCleanTokenRunning) {
    SetFocusWB(source);
    return 0;
  }
  if (!source) return 0;
  gl_GetCleanTokenRunning = 1;
  // The selection is spoken (in talking mode) whenever English clips exist,
  // even with the main window switched off.
  namespace lt = list_tables;
  for (int row : {lt::b_list_row("b_english_ao0"), lt::b_list_row("b_english_ao1"), lt::b_list_row("b_english_ao2"),
                  lt::b_list_row("b_english_ao8")})
    if (b_glob[size_t(row)].count != 0) {
      GetCleanTokenAudio(source);
      break;
    }
  if (!gl_BIG_ACTIVE) {
    gl_GetCleanTokenRunning = 0;
    return 0;
  }
  RunContext r;
  r.source = source;
  if (!choose_panes(r)) {
    gl_GetCleanTokenRunning = 0;
    return 0;
  }
  Masks masks;
  masks.save(r);
  const p::CHARRANGE sel = source->get_selection();
  r.selection_length = sel.cpMax - sel.cpMin;
  // Has to come before the exit for an empty selection, or a plain click would never update the
  // label.
  if ((source == hBigReRight || source == hBgTextRe) && !word_info::position_step(r)) {
    masks.restore();
    gl_GetCleanTokenRunning = 0;
    return 0;
  }
  if (r.selection_length == 0) return end_early(masks, source);
  if (hInfo != 0 && !in_window(source, hInfo) && hInfoReTop) p::set_text_ex(hInfoReTop, u"", p::ST_DEFAULT);
  // Measured in pane positions, trailing breaks included: 255 passes, 256 is refused.
  if (r.selection_length >= kSelectionLimit) {
    masks.restore();
    format_glMsg("SELECTION SIZE: %ld (> 256)", r.selection_length);
    if (hBig != 0) p::window_host().set_item_text(hBig, kBigStatusLine, cp1251::to_utf16(glMsg));
    gl_GetCleanTokenRunning = 0;
    SetFocusWB(source);
    return 0;
  }
  int dropped = 0;
  r.selection = trim_selection_text(cp1251::from_utf16(source->get_text(p::GT_SELECTION)), &dropped);
  // The pane's selection shrinks along with the text, since word_entry_step later colours that
  // range in the source.
  if (dropped > 0) {
    const p::CHARRANGE now = source->get_selection();
    source->set_selection({now.cpMin, std::max(now.cpMin, now.cpMax - dropped)});
    r.selection_length = std::max(0L, r.selection_length - dropped);
  }
  if (r.selection.empty()) return end_early(masks, source);
  word_info::find_field_mirror(r);
  // Noted now because the token loses its accents; the Bulgarian steps consult it later.
  r.stressed = r.selection.find('`') != std::string::npos;
  word_info::stress_log_step(r);
  word_info::word_entry_step(r);
  word_info::context_steps(r);
  r.token = clean_token(r.selection);
  r.words = 1;
  // Reset before phrase_translations, which may set it to keep the upper info pane for a sentence.
  gl_info_printed = 0;
  if (latin_phrase(r.token, &r.words)) word_info::phrase_translations(r);
  // Checked after the phrase lookup, so a sentence of 31 words can still show its stored
  // translation before the run ends.
  if (r.words > kTokenWordLimit || r.token.empty()) return end_early(masks, source);
  if (any_mode()) p::set_text_ex(r.report, u"", p::ST_DEFAULT);
  // The panes are emptied only past the last early end, and the lower info pane is spared when it
  // holds the user's selection.
  if (hInfo != 0 && hInfoReBot && hInfoReBot != r.report && hInfoReBot != source)
    p::set_text_ex(hInfoReBot, u"", p::ST_DEFAULT);
  if (r.example && r.example == hTestReBot) p::set_text_ex(hTestReBot, u"", p::ST_DEFAULT);
  word_info::dictionary_field_mirror(r);
  if (bulgarian_token(r.token)) {
    word_info::bulgarian_example_page(r);
    word_info::bulgarian_notes(r);
    word_info::explanatory_entries(r);
    word_info::bulgarian_information(r);
  } else {
    word_info::english_information(r);
  }
  return finish(r, masks);
}

void word_info_click(Pane pane, unsigned mouse_message, int caller) {
  if (!pane) return;
  if (mouse_message == p::WM_LBUTTONDOWN) {
    const p::CHARRANGE s = pane->get_selection();
    gl_onbuttondown_min = s.cpMin;
    gl_onbuttondown_max = s.cpMax;
    pane->hide_selection(false);
  } else if (mouse_message == p::WM_LBUTTONUP) {
    const p::CHARRANGE s = pane->get_selection();
    // With {5,5} recorded, a release at {5,9} starts a run and one at {5,5} does not; the pane
    // becomes current in both cases.
    if (s.cpMin != gl_onbuttondown_min || s.cpMax != gl_onbuttondown_max) GetCleanToken(pane, caller);
    hReFocus = pane;
  }
}

// Also switches gl_BIG_ACTIVE off, so afterwards runs stop after their speech until it is set
// again.
void reset_word_info_state() {
  gl_GetCleanTokenRunning = gl_info_printed = gl_inc_method = 0;
  gl_onbuttondown_min = gl_onbuttondown_max = 0;
  gl_BIG_ACTIVE = gl_SEARCH_IN_C_FROM_LEFT = 0;
}

}  // namespace wb
