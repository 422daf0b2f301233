/*
 * Turns a run over one word or a found phrase into a dictionary view. lookup_display reduces the
 * text to a key, fills the hyphen panel, shows the stretch of word list around the key in the
 * report pane, then prints definitions, speaks the word and builds the balloon. An early return
 * drops the steps after it, so their order decides what a partial look-up still shows. An exact
 * hit goes to log_exact_search, which carries previous_exact from one search to the next.
 */
#include "pipeline/lookup/lookup_display.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "base/folders.h"
#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/pane_helpers.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "dictionary/dictionary_state.h"
#include "dictionary/english_definition.h"
#include "dictionary/entry_colour.h"
#include "dictionary/entry_printers.h"
#include "dictionary/neighbourhood.h"
#include "dictionary/stats_printers.h"
#include "dictionary/summary_line.h"
#include "dictionary/text/entry_text.h"
#include "foundation/char_classes.h"
#include "foundation/file_replace.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/settings.h"
#include "foundation/text_utils.h"
#include "pipeline/run/speech_seam.h"
#include "platform/box_title.h"
#include "pipeline/tokens/pipeline_questions.h"
#include "platform/rich_pane.h"
#include "platform/window_host.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;
namespace lt = list_tables;

namespace {

constexpr COLORREF kKeyColour = 0x2900FF;
constexpr long kKeyLine = 15;            // the key's line stands about this far from the top
constexpr size_t kAccrueShown = 1024;    // UTF-16 units of an accumulator put into the balloon

// The blanks are removed in place on the C string, so the length must be taken again from the
// terminator; otherwise the old tail would stay in the key.
void squeeze_to_key(std::string& s) {
  s.push_back('\0');
  remove_extra_spaces(s.data());
  s.resize(std::strlen(s.c_str()));
  std::replace(s.begin(), s.end(), ' ', '_');
}

// A "[" that opens a label: "[B", or "[A" not followed by "D".
bool opens_label(std::string_view text, size_t bracket) {
  // Positions past the end read as 0, so a "[" that closes the text opens no label.
  const char a = bracket + 1 < text.size() ? text[bracket + 1] : 0;
  const char b = bracket + 2 < text.size() ? text[bracket + 2] : 0;
  return a == 'B' || (a == 'A' && b != 'D');
}

void balloon_line(std::string_view text_1251) {
  // The cut is made in cp1251 bytes before conversion; one byte is one character there, so it also
  // bounds the UTF-16 length.
  std::u16string w = cp1251::to_utf16(text_1251.substr(0, kAccrueShown));
  balloon_append(u"\r\n" + w);
}

}  // namespace

// With squeeze_first off, "give up [x" is cut at the bracket to "give up ", loses its last blank
// and becomes "give_up". With it on, blanks are squeezed before the bracket is sought and before
// the length is tested.
std::string lookup_key(std::string_view text, bool squeeze_first) {
  std::string s(text);
  if (squeeze_first) squeeze_to_key(s);
  const size_t bracket = s.find('[');
  if (bracket != std::string::npos) {
    s.resize(bracket);
    while (!s.empty() && s.back() == ' ') s.pop_back();
  } else if (s.size() >= kLookupKeyMax) {
    // 64 bytes still pass and 65 are refused; text with a bracket is not measured, since it has
    // been cut already.
    return {};
  }
  squeeze_to_key(s);
  return s;
}

// The key that gets written is the previous one, not the key passed in. With nologfile_fg set the
// file is left alone, but previous_exact still moves on.
void log_exact_search(const std::filesystem::path& log, const std::string& key) {
  if (!nologfile_fg) {
    std::error_code ec;
    // A missing log makes file_size fail and set ec, which counts as fresh just like an empty
    // file, so the header is written first.
    const bool fresh = std::filesystem::file_size(log, ec) == 0 || ec;
    std::string add;
    if (fresh) add = kSearchLogHeader;
    // The new key has grown if it begins with the previous one: after "cat", "cats" or "cat" again
    // logs nothing, while "dog" logs "cat". Previous keys under 3 bytes are not logged either.
    const bool grew = key.size() >= previous_exact.size() &&
                      cp1251::icmp_n(key.c_str(), previous_exact.c_str(), previous_exact.size()) == 0;
    if (previous_exact.size() >= 3 && !grew) add += previous_exact + "\r\n";
    std::string why;
    // A log that cannot be read is never replaced by a fresh one.
    if (!add.empty() && !platform::append_file_replacing(log, add, &why)) {
      pipeline_ask_a(hMain,
                     "Cannot write the search log \"" + cp1251::from_utf8(log.string()) + "\": " + why +
                         ". The old log is kept.",
                     p::kOopsTitle, p::MB_OK | p::MB_ICONERROR);
    }
  }
  // Runs after a failed write too, so a key that could not be logged is not tried again.
  previous_exact = key.substr(0, kPreviousExactMax);
}

void lookup_display(TextRun& run) {
  std::string& text = run.text;
  const bool single = run.word_count <= 1 || run.phrase_found;
  if (!single || text.empty() || ascii_cyrillic.has(text[0])) {
    fg_from_dropped = 0;
    return;
  }
  // A caret inside a transcription bracket: nothing new to show yet.
  const size_t bracket = text.find('[');
  // For "cat [k" the bracket is at 4; without leading blanks a selection end of 6 lies beyond 4 +
  // 1, and the run stops here. A run with fg_from_add set goes on regardless of the caret.
  if (bracket != std::string::npos && !opens_label(text, bracket)) {
    const p::CHARRANGE sel = run.src ? run.src->get_selection() : p::CHARRANGE{0, 0};
    if (!fg_from_add && long(bracket) + run.leading_blanks + 1 < sel.cpMax) return;
    if (bracket == 0) return;
  }
  const std::string key =
      lookup_key(text, run.tokens_seen >= 2 && run.tokens_seen <= 8);
  if (key.empty()) return;

  set_text_ex(hAddReHyphen, u"", p::ST_DEFAULT);
  PrintH_Triple(hAddReHyphen, key.c_str());
  print_DEL_HARD_data(hAddReHyphen, key.c_str());
  print_corpus_data_Double(hAddReHyphen, key.c_str());
  if (ascii_cyrillic.has(key[0])) return;

  const WordPair* list = nullptr;
  long count = 0;
  // The first list that has entries wins, and the others are not searched even if they alone hold
  // the key. With all three empty, just the hyphen panel has been filled.
  if (const ListInfo& b = b_glob[size_t(lt::b_row::b_en_bg)]; b.count > 0) list = b.first, count = b.count;
  else if (const EnglishListInfo& e2 = m_glob[size_t(lt::kMWlEnglish2)]; e2.count > 0) list = e2.first, count = e2.count;
  else if (const EnglishListInfo& e = m_glob[0]; e.count > 0) list = e.first, count = e.count;
  if (!list) return;
  ChunkMark mark;
  const std::string chunk = GetRichChunk(key.c_str(), list, count, kLookupHalf, &mark);

  set_text_ex(run.report, u"", p::ST_DEFAULT);
  if (!gl_MACHINE_TRANSLATION) {
    // mark.offset counts bytes of the chunk. Each ascii_grave character before the key moves the
    // position by one, so 300 with two of them becomes 302; the colouring and selection below need
    // the moved value.
    long offset = mark.offset;
    for (long i = 0; i < mark.offset && size_t(i) < chunk.size(); ++i)
      if (ascii_grave.has(chunk[size_t(i)])) ++offset;
    std::u16string shown = cp1251::to_utf16(chunk);
    ReplaceAChars(shown);
    WideToREdef(run.report, shown);
    // A key at index 40 scrolls by 25 lines; from index 110 on the scroll stays at 95.
    if (run.report) run.report->line_scroll(mark.index < kLookupHalf ? mark.index - kKeyLine : kLookupHalf - kKeyLine);
    if (mark.found) {
      ColorRangeOn(run.report, offset, offset + long(key.size()), p::CFM_COLOR | p::CFM_BOLD, kKeyColour,
                   p::CFE_BOLD);
      ColorTranscription(run.report, shown, offset, 1);
      p::hide_selection(run.report, true);
      log_exact_search(dir_alt / kSearchLogName, key);
    } else {
      // Without an exact hit, two characters at the place found are selected and coloured. Nothing
      // is logged and previous_exact keeps its value.
      p::ex_set_sel(run.report, offset, offset + 2);
      p::hide_selection(run.report, false);
      ColorRangeOnNoHide(run.report, offset, offset + 2, p::CFM_COLOR | p::CFM_BOLD, kKeyColour,
                         p::CFE_BOLD);
    }
  }
  // A run from this pane ends here, so the information panes, the sound and the balloon are left
  // as they were.
  if (run.src != nullptr && run.src == hAddReShortCopy) return;

  // The information panes.
  set_text_ex(hAddReShort3, u"", p::ST_DEFAULT);
  Pane definitions = hInfo != 0 ? hInfoReTop : hAddReSaved;
  // Redrawing stays off until the matching call below; a return placed between the two would leave
  // the pane frozen.
  p::set_redraw(definitions, false);
  // After an add, the definitions are printed without first clearing the chosen pane, except that
  // the checked option empties hAddReSaved. Other runs start from an empty pane.
  if (fg_from_add) {
    p::set_target_device(definitions, 1);
    if (hAddUpdateDefAfterAdd_checked) set_text_ex(hAddReSaved, u"", p::ST_DEFAULT);
    else if (hAddReSaved) hAddReSaved->v_scroll(p::SB_BOTTOM);
  } else {
    set_text_ex(definitions, u"", p::ST_DEFAULT);
    p::set_target_device(definitions, 0);
  }
  print_multiline_english_definition_to_re(definitions, key.c_str());
  if (gl_PRINT_ENGLISH_ENGLISH_UP) print_English_definition(definitions, key.c_str(), 1);
  print_EN_detailed_SHORTER(definitions, key.c_str(), 0, 0, 0);
  move_carret_to_the_start(definitions);
  p::set_redraw(definitions, true);
  if (hInfo != 0) {
    set_text_ex(hInfoReBot, u"", p::ST_DEFAULT);
    if (gl_PRINT_ENGLISH_ENGLISH_DOWN) {
      print_English_definition(hInfoReBot, key.c_str(), 0);
      move_carret_to_the_start(hInfoReBot);
    }
  }

  // Sound and tray.
  constexpr int kAo0 = lt::b_list_row("b_english_ao0"), kAo1 = lt::b_list_row("b_english_ao1"),
                kAo2 = lt::b_list_row("b_english_ao2");
  // The word is spoken if at least one of the three lists is loaded.
  if (b_glob[kAo0].count > 0 || b_glob[kAo1].count > 0 || b_glob[kAo2].count > 0)
    speak_word(key.c_str());
  if (!harddelaccrue.empty()) balloon_line(harddelaccrue);
  if (option_int(opt_row::LOAD_B_CORPUS)) balloon_line(corpusaccrue);
  if (gl_icon_exists && gl_TRANSLATE_IN_TRAY_BALLOON) {
    // The tray receives its cut copy first; the two trims after it change just the string that
    // stays in balloon, removing a closing line break and then the excess length.
    p::window_host().set_tray_balloon(hMain, kTrayIconId, std::u16string_view(balloon).substr(0, kBalloonMax));
    if (balloon.size() >= 2 && balloon[balloon.size() - 2] == u'\r') balloon.resize(balloon.size() - 2);
    if (balloon.size() > kBalloonMax) balloon.resize(kBalloonMax);
  }
}

// The function's address identifies the phase, so a repeated call finds it and does not make the
// look-up run twice.
void register_lookup_phase() {
  for (const RunPhase& ph : run_phases())
    if (ph.run == &lookup_display) return;
  add_run_phase({PhaseId::lookup, "look-up display", &lookup_display});
}

}  // namespace wb
