/*
 * Rebuilds the main text from its tokens, once per result file, and saves each version whole.
 * result_files is the entry: it checks the source pane, then runs the one-shot copies, the
 * spelling corrections and the look-alike replacement as their switches ask. All of them walk the
 * tokens from first_token to end_token, adding separator and word in turn, and need the guard's
 * separator at the end to complete the text. The correction step also sorts the shared list of
 * unknown words in place.
 */
#include "pipeline/reports/result_files.h"

#include <algorithm>
#include <cstring>

#include "base/live_settings.h"
#include "base/last_file.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/file_replace.h"
#include "foundation/gmake.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/result_files.h"
#include "foundation/settings.h"
#include "pipeline/tokens/pipeline_questions.h"
#include "platform/window_host.h"
#include "spelling/bg_verdict.h"
#include "text/cp1251.h"

namespace wb {

namespace fs = std::filesystem;
namespace p = platform;

namespace {

constexpr int b_ocrskip = list_tables::b_list_row("b_ocrskip");
constexpr size_t kContextSeparatorMax = 96;  // a longer separator before the word: no context
// Tokens shown on either side of the corrected word.
constexpr int kContextReach = 5;
constexpr uint32_t kKeptCount = 3;  // an unknown word this frequent is meant as written
constexpr char kPilcrow = '\xB6';


// The text after the last word (the first guard's separator).
std::string_view trailing_text(const TextRun& run) {
  // end_token is not a word of the text, but its separator holds what follows the last word;
  // without it the files would lose their ending.
  return run.end_token && run.end_token->separator ? run.end_token->separator : "";
}

// A string_view must not be built from a null pointer, so a null separator or word counts as
// empty.
std::string_view sep_of(const TextToken& t) { return t.separator ? t.separator : ""; }
std::string_view word_of(const TextToken& t) { return t.word ? t.word : ""; }

void save(std::string_view prefix, const std::string& bytes) {
  const fs::path path = result_file_path(prefix);
  // With an empty path nothing is written and nothing is said.
  if (!path.empty()) save_file_or_say(path, bytes);
}

// ------------------------------------------------------------ one-shot copies

void one_shot_copies(const TextRun& run) {
  if (!gl_SHOW_ONCE) return;
  // The switch and its menu tick are cleared before the mode is checked, so the request is used up
  // even when no copy is made.
  gl_SHOW_ONCE = 0;
  if (hBig) p::window_host().check_menu_item(hBig, kItemShowOnce, false);
  if (!is_maintainer_mode()) return;
  std::string copy, copy2;
  for (const TextToken* t = run.first_token; t < run.end_token; ++t) {
    // Reports a null separator with the word after it, then goes on with the separator taken as
    // empty.
    if (!t->separator) {
      format_glMsg("NULL comment before: %s", t->word ? t->word : "");
      pipeline_ask_a(hMain, glMsg, "", p::MB_OK | p::MB_ICONINFORMATION);
    }
    copy += restore_line_ends(sep_of(*t));
    copy += word_of(*t);
    if (t != run.first_token) copy2 += "\r\n";
    // COPY2 shows the token borders, one token per line: separator ", " and word "cat" give "|,
    // |cat|".
    copy2.append("|").append(sep_of(*t)).append("|").append(word_of(*t)).append("|");
  }
  copy += restore_line_ends(trailing_text(run));
  save("COPY", copy);
  save("COPY2", copy2);
}

// ------------------------------------------------------------ AUTO

// The replacement of an unknown word, or empty to keep it.
std::string auto_replacement(const char* w) {
  // auto_files sorts this list before the first look-up. A word that is not in it is not unknown
  // and is kept.
  TokenCounter* e = find_in_g(g_floor, g_nd, w);
  if (!e || e->count >= kKeptCount) return {};
  // A word that starts with a Cyrillic capital is kept, whatever the suggestions are.
  if (ascii_cyrillic_upper.has(w[0])) return {};
  char text[kGlSugSize] = "";
  COLORREF colour = 0;
  uint8_t known = 0;
  // Asks for the suggestion list as display text; the buffer size goes along as the last argument.
  get_lensug(w, text, 1, &colour, nullptr, &known, nullptr, nullptr, nullptr, sizeof text);
  if (known) return {};
  std::string_view s(text);
  if (s.substr(0, 4) == " -> ") s.remove_prefix(4);
  else return {};  // a verdict without a list
  // Takes the first suggestion: " -> cat | cot (2)" has lost its arrow above and is cut at " |" to
  // "cat". If neither mark occurs, both finds give npos and the whole text stays.
  s = s.substr(0, std::min(s.find(" |"), s.find(" (")));
  if (s.empty() || s == "no suggestions") return {};
  const char* hyphen = std::strchr(w, '-');
  // A word with a hyphen inside is not replaced by a suggestion with a space; a hyphen at the very
  // end does not count.
  if (hyphen && hyphen[1] && s.find(' ') != std::string_view::npos) return {};
  return std::string(s);
}

void auto_files(const TextRun& run) {
  // Puts the unknown words in strcmp order for the look-ups in auto_replacement; code that runs
  // later finds the list in this order.
  if (g_floor && g_nd > g_floor)
    std::sort(g_floor, g_nd, [](const TokenCounter& a, const TokenCounter& b) {
      return std::strcmp(a.text, b.text) < 0;
    });
  std::string text, log;
  for (const TextToken* t = run.first_token; t < run.end_token; ++t) {
    text += sep_of(*t);
    const std::string_view w = word_of(*t);
    if (w.empty()) continue;
    // Without a list of unknown words nothing is replaced and the text is copied as it is.
    const std::string s = g_floor ? auto_replacement(t->word) : std::string();
    if (s.empty()) {
      text += w;
      continue;
    }
    text += s;
    log.append(w).append(" -> ").append(s).append("\t\t");
    // A long separator leaves the log line with the word and its replacement but no context.
    if (t->separator && std::strlen(t->separator) < kContextSeparatorMax)
      log += auto_log_context(run.first_token, run.end_token, t);
    log += "\r\n";
  }
  text += trailing_text(run);
  save("AUTO", text);
  save("AUTO_LOG", log);
}

// ------------------------------------------------------------ OCR

void ocr_file(const TextRun& run) {
  std::string text;
  for (const TextToken* t = run.first_token; t < run.end_token; ++t) {
    text += restore_line_ends(sep_of(*t));
    // ocr_word decides per word, so a word it leaves alone goes into the file unchanged.
    text += ocr_word(word_of(*t));
  }
  text += restore_line_ends(trailing_text(run));
  save("OCR", text);
}

}  // namespace


std::string restore_line_ends(std::string_view separator) {
  // gl_0D0A is tested first and wins if both flags are set. With it ".\r\r" grows from 3 bytes to
  // 5.
  const char* end = gl_0D0A ? "\r\n" : gl_0A ? "\n" : "\r";
  std::string out;
  out.reserve(separator.size());
  for (char c : separator) {
    if (c == '\r') out += end;
    else out += c;
  }
  return out;
}

std::string ocr_word(std::string_view word) {
  std::string out(word);
  for (char& c : out) {
    if (!ascii_latin.has(c)) continue;
    const char cyrillic = latin_lookalike_to_cyrillic(c);
    // The letter comes back unchanged when it has no Cyrillic look-alike. The whole word is then
    // returned as it came, so no word ends up half converted.
    if (cyrillic == c) return std::string(word);
    c = cyrillic;
  }
  // The skip list is keyed by the word as written, not by the converted form.
  if (!word.empty() && find_in_b(b_ocrskip, std::string(word).c_str())) return std::string(word);
  return out;
}

std::string auto_log_context(const TextToken* first, const TextToken* end, const TextToken* at) {
  // Both ends are clamped to the token range, and to is exclusive: in 20 tokens the word at index
  // 2 gets 0 to 7, the one at index 18 gets 13 to 19.
  const TextToken* from = at - std::min<long>(kContextReach, at - first);
  const TextToken* to = at + std::min<long>(kContextReach + 1, end - at);
  std::string raw;
  for (const TextToken* t = from; t < to; ++t) {
    if (t != from) raw += sep_of(*t);
    if (t == at) raw.append("|").append(word_of(*t)).append("|");
    else raw += word_of(*t);
  }
  for (char& c : raw)
    if (c == '\r' || c == '\n') c = kPilcrow;
  std::string out;
  out.reserve(raw.size());
  // Skips the second mark of a pair, so CR LF or two CRs leave one mark, while three in a row
  // leave two.
  for (size_t i = 0; i < raw.size(); ++i) {
    out += raw[i];
    if (raw[i] == kPilcrow && i + 1 < raw.size() && raw[i + 1] == kPilcrow) ++i;
  }
  return out;
}

void result_files(TextRun& run) {
  // The phases below walk these pointers without checking them again.
  if (!run.first_token || !run.end_token) return;
  // Only the main text is the loaded file; a run over another pane would
  // overwrite its results with unrelated text.
  if (run.src == nullptr || run.src != hBigReRight) return;
  one_shot_copies(run);
  if (gl_AUTO_SPELL) auto_files(run);
  if (gl_AUTO_OCR) ocr_file(run);
}

}  // namespace wb
