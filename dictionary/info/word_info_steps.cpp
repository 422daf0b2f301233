// The steps of the word information run: position label, context and
// frequency lines, passage alignment, phrase and sentence translations,
// the English and the Bulgarian word information.
#include <algorithm>
#include <cstring>
#include <string>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/pane_helpers.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "corpus/aligner.h"
#include "corpus/corpus_state.h"
#include "corpus/example_search.h"
#include "corpus/rtf_cache.h"
#include "dictionary/bg_word_printers.h"
#include "dictionary/dictionary_state.h"
#include "dictionary/english_definition.h"
#include "dictionary/entry_printers.h"
#include "dictionary/increase_string.h"
#include "dictionary/info/info_texts.h"
#include "dictionary/info/word_info.h"
#include "dictionary/info/word_info_internal.h"
#include "dictionary/paradigm_print.h"
#include "dictionary/print_stress_setname.h"
#include "dictionary/reverse_search.h"
#include "dictionary/text/entry_format.h"
#include "dictionary/word_context.h"
#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/gmake.h"
#include "foundation/list_store.h"
#include "foundation/pane_output.h"
#include "foundation/settings.h"
#include "foundation/text_utils.h"
#include "morphology/queries_agreement.h"
#include "morphology/queries_core.h"
#include "platform/rich_pane.h"
#include "platform/status_label.h"
#include "platform/window_host.h"
#include "stress/context_stress.h"
#include "stress/spoken_spelling.h"
#include "stress/stress_sets.h"
#include "text/cp1251.h"

namespace wb::word_info {

namespace p = platform;
namespace lt = list_tables;

namespace {

using lt::c_set_row;
// Rows of the phrase sets, worked out at compile time; phrase_translations tries them in this
// order.
constexpr int kOne = c_set_row("c_one11"), kEnd = c_set_row("cs_1end11"), kStart = c_set_row("cs_1start11");

// A COLORREF keeps blue in its high byte and red in its low one, so 0x00007F is a dark red and
// 0xFF3800 a blue.
constexpr COLORREF kGrey = 0x878787, kCitations = 0xBD7ABD, kBlue = 0xFF3800, kDarkRed = 0x00007F,
                   kNearBlack = 0x010101;
// Both attributes are named in the mask, so passing effects 0 with it also switches bold off in
// the range.
constexpr uint32_t kColourBold = p::CFM_COLOR | p::CFM_BOLD;

// Takes 1251 text and does nothing while the main window does not exist.
void status_line(std::string_view text) {
  if (hBig != 0) p::window_host().set_item_text(hBig, kBigStatusLine, cp1251::to_utf16(text));
}

void line_break(Pane pane) { WordbenchShowMessage(pane, "", 1); }

bool table_has_tokens(const TextToken* first, const TextToken* end) { return first && end > first; }

// Counting set 1 of the family of 100: the Bulgarian text's words.
const TokenCounter* bg_text_count(const char* word) {
  // A binary search over [lo, hi), so the table must be sorted by the same cp1251::icmp that
  // compares here. Null means an absent or empty table as well as a word that is not in it.
  const TokenCounter* lo = g_floor4[1];
  const TokenCounter* hi = g_nd4[1];
  if (!lo || hi <= lo) return nullptr;
  while (lo < hi) {
    const TokenCounter* mid = lo + (hi - lo) / 2;
    const int c = cp1251::icmp(word, mid->text);
    if (c == 0) return mid;
    if (c < 0) hi = mid;
    else lo = mid + 1;
  }
  return nullptr;
}

}  // namespace

// ------------------------------------------------------------ position

}  // namespace wb::word_info

namespace wb {

namespace {

bool has_break(const char* text) { return std::strpbrk(text, "\r\n") != nullptr; }

// A line of the text that begins with '>' starts a paragraph.
bool quote_line_start(const char* separator) {
  // Only the first '>' of the separator is looked at, and it must follow the break directly:
  // "\r\n>" starts a paragraph, "\r\n >" does not. The gt != separator test keeps gt[-1] inside
  // the string.
  const char* gt = std::strchr(separator, '>');
  return gt && gt != separator && (gt[-1] == '\r' || gt[-1] == '\n');
}

// The outline's line of the paragraph from t: its first words up to the
// end of its first line, at most 30 tokens and about 450 bytes.
std::string paragraph_line(const TextToken* t, const TextToken* end) {
  std::string line;
  // A separator is the gap before its word, so the first token's is neither tested nor copied. The
  // size is tested before each append, and one step adds at most 15 + 39 bytes, so a line can
  // reach 504 bytes.
  for (const TextToken* u = t; u <= end && (u == t || !has_break(u->separator)) && u - t < 30 && line.size() <= 450;
       ++u) {
    if (u != t) line.append(u->separator, std::min<size_t>(std::strlen(u->separator), 15));
    line.append(u->word, std::min<size_t>(std::strlen(u->word), 39));
  }
  return line;
}

}  // namespace

// Tokens at 0, 4, 10, 16 and 22 with a '>' line at 10 and the caret at 17 give "(10) One two\r(6)
// (12) Three four five\r". The first paragraph is 10 long, the caret's token at 16 lies 6 into the
// second, and that one runs 12 up to the last token. grey_end is 13, the size of the first line.
std::string paragraph_outline(const TextToken* first, const TextToken* end, long caret, long* grey_end,
                              long* caret_line) {
  std::string out, line, caret_mark;
  *grey_end = *caret_line = 0;
  if (!first || end <= first) return out;
  const TextToken* last = end - 1;
  const TextToken* p = first;
  const TextToken* found = nullptr;
  long last_line_start = 0;
  for (const TextToken* t = first; t <= last; ++t) {
    if (t == first || t == last || quote_line_start(t->separator)) {
      // A paragraph's length is known only when the next one begins, so its words wait in `line`
      // until then. The length must be taken before p moves on to the new start.
      const std::string length = "(" + std::to_string(t->offset - p->offset) + ") ";
      p = t;
      if (!line.empty()) {
        // The distance was worked out while the caret's paragraph was being walked; it goes out
        // here, just before that paragraph's line, and is then cleared so that no later line gets
        // it.
        if (found && !caret_mark.empty()) {
          out += caret_mark;
          caret_mark.clear();
        }
        last_line_start = long(out.size());
        out += length + line + "\r";
      }
      line = paragraph_line(t, end);
    }
    if (!found) {
      // The same choice as in caret_token, made within the walk because p must still be the start
      // of the paragraph that holds the token.
      if (t == last || (t->offset <= caret && t[1].offset > caret)) found = t;
      else if (caret <= first->offset) found = first;
      if (found) {
        // `out` holds only the paragraphs before the caret's one at this point, so its size is
        // where the grey ends. The caret goes to the start of the line just before the clicked
        // paragraph; when that is the outline's first line, whose start is 0, it goes to the end
        // of the grey part instead.
        caret_mark = "(" + std::to_string(found->offset - p->offset) + ") ";
        *grey_end = long(out.size());
        *caret_line = last_line_start != 0 ? last_line_start : long(out.size());
      }
    }
  }
  return out;
}

}  // namespace wb

namespace wb::word_info {

namespace p = platform;

// Called only for the main and the Bulgarian text pane, so a source that is not the main one means
// the Bulgarian tables.
bool position_step(const RunContext& r) {
  const bool main = r.source == hBigReRight;
  const TextToken* first = main ? sen_floorR : sen_floor2;
  const TextToken* end = main ? sen_ndR : sen_nd2;
  if (!first) return false;
  // A table that exists but is empty lets the run go on without a label, unlike a null one.
  if (end <= first) return true;
  const long caret = r.source->get_selection().cpMin;
  const TextToken* t = caret_token(first, end, caret);
  if (!gl_cancel && hBig != 0)
    p::window_host().set_item_text(hBig, kBigCodeLabel,
                                   cp1251::to_utf16(position_label(t->word, long(t - first), r.selection_length)));
  if (r.selection_length != 0 || !(gl_NOVEL_MODE || is_maintainer_mode()) || !hBigReBot) return true;
  // The outline of the paragraphs in the bottom pane, the lines before the
  // clicked paragraph grey. The pane's text is one byte per position.
  long grey_end = 0, caret_line = 0;
  const std::string outline = paragraph_outline(first, end, caret, &grey_end, &caret_line);
  hBigReBot->set_redraw(false);
  // GetCleanToken may already have silenced this pane as the run's example or report pane. Putting
  // back whatever mask was found, rather than a fixed one, keeps the pane silent until the run
  // ends.
  const uint32_t mask = hBigReBot->set_event_mask(0);
  p::set_text_ex(hBigReBot, u"", p::ST_DEFAULT);
  if (!outline.empty()) {
    ACPtoREdefKill(hBigReBot, outline);
    hBigReBot->hide_selection(false);
    // Zero means the clicked paragraph is the first: there is nothing to grey and the view starts
    // at the top.
    if (grey_end > 0) {
      ColorRangeOnNoHide(hBigReBot, 0, grey_end, kColourBold, kGrey, 0);
      hBigReBot->set_selection({caret_line, caret_line});
    } else {
      hBigReBot->set_selection({0, 0});
    }
    hBigReBot->scroll_caret();
  }
  hBigReBot->set_event_mask(mask);
  hBigReBot->set_redraw(true);
  // Switching redraw on again does not repaint what changed meanwhile, so the pane is invalidated
  // as well.
  hBigReBot->invalidate();
  return true;
}

// ------------------------------------------------------------ context

void context_steps(const RunContext& r) {
  // Three independent parts, each with its own conditions: context lines into the
  // machine-translation pane, the frequency line into its filter field, and the passage alignment.
  // They work on the selection before cleaning, so accents and '^' are still in it.
  const Pane src = r.source;
  const bool machine = hMachine != 0 && hMachineRe;
  bool from_bg_text = false;
  const bool bulgarian_first = !r.selection.empty() && ascii_cyrillic.has(static_cast<unsigned char>(r.selection[0]));
  if (machine && gl_SHOW_CONTEXT && src && (src == hBigReRight || src == hBigReBot || src == hBgTextRe)) {
    // Read again from the pane as UTF-16 because print_context takes a wide string, while
    // r.selection is in 1251.
    std::u16string word = src->get_text(p::GT_SELECTION);
    while (!word.empty() && (word.back() == u'\r' || word.back() == u'\n')) word.pop_back();
    word += u'\0';
    remove_extra_spacesW(word.data());
    // remove_extra_spacesW shortens the text in place as a C string; the string object learns its
    // new length only here.
    word.resize(std::char_traits<char16_t>::length(word.c_str()));
    int flags = p::FR_DOWN | p::FR_WHOLEWORD;
    if (gl_CONTEXT_CASE_SENSITIVE) flags |= p::FR_MATCHCASE;
    Pane searched = nullptr;
    const bool main_tokens = table_has_tokens(sen_floorR, sen_ndR);
    const bool bg_tokens = table_has_tokens(sen_floor2, sen_nd2);
    // A selection in one of the texts is looked up in that same text. For one in the bottom pane
    // the language decides: a Bulgarian word prefers the Bulgarian text, any other word the main
    // text, and each falls back to the other when its first choice has no tokens.
    if (src == hBigReRight || src == hBgTextRe) {
      searched = src;
    } else if (gl_CONTEXT_IN_BOTTOM_PANEL) {
      searched = hBigReBot;
    } else if (bulgarian_first) {
      if (bg_tokens) {
        searched = hBgTextRe;
        // Lets the frequency line below appear although the selection was made in the bottom pane.
        from_bg_text = true;
      } else if (main_tokens) {
        searched = hBigReRight;
      }
    } else {
      searched = main_tokens ? hBigReRight : bg_tokens ? hBgTextRe : nullptr;
    }
    // `searched` stays null when neither text has tokens, and then nothing is printed.
    if (searched && !word.empty()) print_context(word.c_str(), searched, hMachineRe, flags, 0);
  }
  // Frequency line of a Bulgarian word of the Bulgarian text.
  if (machine && sen_floor2 && hMachineReFilter && (src == hBgTextRe || from_bg_text) && bulgarian_first) {
    char frequency[1024] = {};
    get_increase_string(r.selection.c_str(), frequency);
    // With 5000 tokens in the text and 12 occurrences the field shows "bg:5000 дом:12", followed
    // by the string from get_increase_string; a word not counted in the text leaves that string
    // alone.
    if (const TokenCounter* c = bg_text_count(r.selection.c_str())) {
      char line[128];
      // The selection can be up to 255 bytes long, so snprintf may cut this line at 127.
      std::snprintf(line, sizeof line, "bg:%ld %s:%u\n", long(sen_nd2 - sen_floor2), r.selection.c_str(),
                    unsigned(c->count));
      ACPtoREdef(hMachineReFilter, line);
      WordbenchShowMessage(hMachineReFilter, frequency, 0);
    } else {
      ACPtoREdef(hMachineReFilter, frequency);
    }
  }
  // Runs only for the main text with the Bulgarian text window open; gl_inc_method tells the
  // aligner whether the run came from a right click on Refresh.
  if (src == hBigReRight && hBgText != 0) find_bg_part(kAlignLocate, 0, 0, 0, gl_inc_method);
}

// ------------------------------------------------------------ translations

void phrase_translations(const RunContext& r) {
  const char* token = r.token.c_str();
  for (int row : {kOne, kEnd, kStart})
    if (const WordPair* w = find_in_c(row, token)) {
      if (w->value.get()) status_line(w->value.get());
      break;
    }
  std::string key = r.token;
  const unsigned char mark = key.empty() ? 0 : static_cast<unsigned char>(key.back());
  // Only a token ending in punctuation can be a stored sentence. The mark picks the table family
  // and is then cut from the key: "how_are_you?" is looked up as "how_are_you" in the csq tables.
  // Marks without a branch of their own use the cs tables.
  if (!ascii_punct.has(mark)) return;
  key.pop_back();
  const SentenceFamilyTable* custom = &cs_cust_glob;
  const SentenceFamilyTable* main = &cs_glob;
  if (mark == '!') custom = &cse_cust_glob, main = &cse_glob;
  else if (mark == '?') custom = &csq_cust_glob, main = &csq_glob;
  else if (mark == ',') custom = &csc_cust_glob, main = &csc_glob;
  // The custom family is asked first, so its translation hides one for the same key in the main
  // family.
  const SentencePair* hit = find_sentence((*custom)[0], key.c_str());
  if (!hit) hit = find_sentence((*main)[0], key.c_str());
  if (!hit || !hit->bg) return;
  // For en_mark '?', bg "Как си" and bg_mark '?' this builds "(?) Как си?". It replaces any phrase
  // translation the status line got above.
  std::string text = "(";
  text += char(hit->en_mark);
  text += ") ";
  text += hit->bg;
  if (hit->bg_mark) text += char(hit->bg_mark);
  status_line(text);
  // A single word with an entry of its own leaves the upper pane to that entry. Otherwise the
  // sentence goes there, and the flag keeps english_information from printing over it.
  if (hInfo != 0 && hInfoReTop && (r.words > 1 || !find_in_b(lt::b_row::b_en_bg, key.c_str()))) {
    WideToREdef(hInfoReTop, cp1251::to_utf16(text));
    gl_info_printed = 1;
  }
}

// ------------------------------------------------------------ English

namespace {

// The headword the token's entry refers to, searched in the corpus under a
// grey "stem" heading.
void stem_citations(const RunContext& r) {
  const WordPair* e = find_in_b(lt::b_row::b_en_bg, r.token.c_str());
  if (!e || !e->value) return;
  char stem[kStemSize] = {};
  GetStem(e->value, stem, sizeof stem);
  // An entry that names no stem, or names the token itself, adds nothing to the token's own
  // citations.
  if (!*stem || cp1251::icmp(stem, r.token.c_str()) == 0) return;
  // The end of the text is taken before the heading is printed, so that the grey covers the
  // heading alone. The heading goes into the report pane, the citations into the example pane.
  CHARRANGE at{};
  SelectReEnd(r.report, &at);
  WordbenchShowMessage(r.report, "\n------------ stem ------------", 0);
  ColorRangeOn(r.report, at.cpMin, GetReEndOffset(r.report), kColourBold, kGrey, 0);
  search_EN_in_bulk(stem, r.example, kCitationsHeader, kCitations);
}

}  // namespace

void english_information(RunContext& r) {
  const char* token = r.token.c_str();
  // When the lower info pane is itself the report pane the entry is printed once. Otherwise it
  // goes to the report pane if one of the output modes is on, and to the lower info pane as well
  // unless the selection was made there.
  if (r.report == hInfoReBot) {
    print_EN_detailed(hInfoReBot, token, 0);
  } else {
    if (gl_MACHINE_TRANSLATION || gl_SHOW_CONTEXT || gl_CORPUS_TRANSLATION || gl_PRINT_DOWN)
      print_EN_detailed(r.report, token, 1);
    if (hInfo != 0 && hInfoReBot && r.source != hInfoReBot) print_EN_detailed(hInfoReBot, token, 1);
  }
  // Skipped after a sentence translation, which already occupies the upper pane; the English
  // definition below is then left out too.
  if (!gl_info_printed) {
    print_in_info(token);
    if (hInfo != 0 && hInfoReBot && r.source != hInfoReBot) {
      if (gl_PRINT_ENGLISH_ENGLISH_DOWN) {
        hInfoReBot->set_redraw(false);
        print_English_definition(hInfoReBot, token, 0);
        move_carret_to_the_start(hInfoReBot);
        hInfoReBot->set_redraw(true);
        hInfoReBot->invalidate();
      } else {
        move_carret_to_the_start(hInfoReBot);
      }
    }
  }
  // An upper pane still empty here received neither an entry nor a sentence, so it gets the
  // balloon text instead.
  if (hInfo != 0 && hInfoReTop && !gl_info_printed && p::get_window_text_length(hInfoReTop) == 0)
    p::set_text_ex(hInfoReTop, balloon, p::ST_DEFAULT);
  const bool from_test = is_test_pane(r.source);
  // A vocabulary test pane gets citations whatever gl_SEARCH_IN_BULK_EN says; the result list
  // needs gl_SEARCH_IN_C_FROM_LEFT besides that switch.
  if ((gl_SEARCH_IN_BULK_EN || from_test) && (gl_SEARCH_IN_C_FROM_LEFT || r.source != hBigReLeft) && r.example) {
    bool show = true;
    if (r.example == hTestReBot) {
      move_carret_to_the_start(r.report);
      show = gl_TEST_SHOW_TRANS != 0;
    }
    if (r.token.size() >= 2 && show) {
      const bool forced =
          from_test ? gl_TEST_SEARCH_IN_BULK_FORCED || gl_cancel : gl_SEARCH_IN_BULK_FORCED || gl_cancel;
      // Normally rtf_word is tried first and the bulk search runs only when it returns false. The
      // forced settings, or a raised gl_cancel, go straight to the search.
      if (forced) {
        // The raised flag works once as a request for a new search. It is cleared before the
        // search starts, so the next run tries rtf_word first again unless a forced setting is on.
        if (gl_cancel == 1) {
          gl_cancel = 0;
          if (hBig != 0 && !fg_rtf_running) p::window_host().set_item_text(hBig, kBigCodeLabel, u"");
        }
        search_EN_in_bulk(token, r.example, kCitationsHeader, kCitations);
      } else if (!rtf_word(r.example, r.token.data())) {
        search_EN_in_bulk(token, r.example, kCitationsHeader, kCitations);
      }
    }
    if (gl_TEST_SEARCH_IN_BULK_LEMMA) stem_citations(r);
    line_break(r.report);
  }
}

// ------------------------------------------------------------ Bulgarian

void bulgarian_example_page(const RunContext& r) {
  // Selections in the result list show an example page only with gl_PRINT_BG_RTF_FROM_LEFT or
  // stress mode on.
  if (r.source == hBigReLeft && !gl_PRINT_BG_RTF_FROM_LEFT && !gl_STRESS_MODE) return;
  Pane target = nullptr;
  // The pane holding the selection is passed over, so the page does not replace the text being
  // read; without another pane to take it, no page is shown.
  if (hInfo != 0 && r.source != hInfoReTop) target = hInfoReTop;
  else if (hMachine != 0 && r.source != hMachineRe) target = hMachineRe;
  if (target) rtf_bg_word(target, r.token.c_str());
}

namespace {

void bulgarian_printers(const RunContext& r) {
  const char* token = r.token.c_str();
  Pane out = r.report;
  const bool from_list = r.source == hBigReLeft;
  if (print_stress_setname(out, token) == 1) line_break(out);
  std::string notes;
  if (print_stress_prefer_problem_skip_manual(token, notes) && !notes.empty()) {
    WordbenchShowMessage(out, notes.c_str(), 0);
    WordbenchShowMessage(out, "", 2);
  }
  // The type line and the similar words are printed only when this call returns 0, and not for a
  // click in the result list.
  if (print_suggestions_for_one_word(out, token) == 0) {
    if (gl_PRINT_BG_TYPE && !from_list) {
      if (out != hBigReBot) out->set_target_device(1);
      char line[kWordInfoLineSize] = {};
      word_PLUS_rank_PLUS_type_string(token, line);
      WordbenchShowMessage(out, line, 0);
      WordbenchShowMessage(out, "", 2);
      PrintBgTypeAuto(out, token);
    }
    if (gl_PRINT_BG_SIMILAR && !from_list) {
      line_break(out);
      Blizki_dumi(out, token);
    }
  }
  if (out == hInfoReBot || is_maintainer_mode()) PrintWordParts(out, token);
  // A word picked with its accents from the lower info pane gets no corpus suggestions. Otherwise
  // they need the info window open or a selection in the main text or a test pane.
  if (!(r.source == hInfoReBot && r.stressed) && (hInfo != 0 || r.source == hBigReRight || is_test_pane(r.source)))
    print_suggestions_for_corpus_word(out, token);
  line_break(out);
  PrintReductionInfo(out, token);
}

// The indefinite form of a definite noun, else the lemma of an adjective
// form; empty when neither.
std::string related_form(const char* token, bool* noun) {
  char buf[256] = {};
  // The noun is tried first, so a form that could be both is treated as a noun. `noun` lets
  // bulgarian_information choose the heading of the citations.
  if (GetNechlenuvanNoun(token, buf) == 1 && buf[0]) {
    *noun = true;
    return buf;
  }
  // Cleared so that anything the noun query wrote cannot pass for a lemma.
  std::memset(buf, 0, sizeof buf);
  *noun = false;
  if (GetAdjLemma(token, buf) == 1 && buf[0]) return buf;
  return {};
}

// A word of the word-form dictionary: its every form can be searched.
bool known_bg_word(const char* token) {
  char lemma[128] = {};
  // Only the sign of the result counts; the lemma text is thrown away. Callers test this before
  // every_form_searched, so a word the dictionary does not know neither starts the walk nor
  // reports "Done!".
  return GetBgLemma(token, -1, lemma) >= 0;
}

// Every other form of the token's paradigm, the k-th (from 1) searched by
// `search`. Esc during a search (it toggles the cancel flag) stops the
// walk, so that the next form is not searched over every set; false then.
template <class Search>
bool every_form_searched(const char* token, const Search& search) {
  // Compared with its value at the start rather than with 0, because Esc toggles the flag: one
  // that was already 1 drops to 0, and that must stop the walk too.
  const uint8_t cancel = gl_cancel;
  int k = 0;
  for (const ParadigmForm& f : searched_bg_forms(token, gl_SEARCH_ALL_BG_VERB_FORMS)) {
    search(f, ++k);
    if (gl_cancel != cancel) return false;
  }
  return true;
}

// Finds the token's English value in the sorted list, then walks the whole unsorted list for each
// word with the same value, which gives the token's synonyms along with it.
void bulgarian_english_pairs(const RunContext& r) {
  const ListInfo& sorted = b_glob[size_t(lt::b_row::b_bulgarian_english)];
  if (!gl_SEARCH_BG_IN_UNSORTED || sorted.count == 0) return;
  const WordPair* w = find_in_b(lt::b_row::b_bulgarian_english, r.token.c_str());
  if (!w) return;
  Pane out = r.report;
  line_break(out);
  if (w->value) {
    append_coloured(out, std::string("bulk: ") + w->key.get() + " " + w->value.get(), 1, kBlue, false);
  }
  // For a selection in the bottom pane with gl_PRINT_DOWN on, the "bulk:" line is all that is
  // printed. Without a value there is nothing to compare the unsorted list with.
  if ((r.source == hBigReBot && gl_PRINT_DOWN) || !w->value) return;
  line_break(out);
  const ListInfo& unsorted = b_glob[size_t(lt::b_row::b_bulgarian_english_unsorted)];
  for (long i = 0; i < unsorted.count; ++i) {
    const WordPair& e = unsorted.first[i];
    if (!e.value || cp1251::icmp(e.value, w->value) != 0) continue;
    const std::string number = std::to_string(i) + ". ";
    const std::string key = std::string(e.key) + " ";
    const long at = GetReEndOffset(out);
    WordbenchShowMessage(out, (number + key + e.value.get()).c_str(), 1);
    // Text in 1251 takes one byte per pane position, so byte lengths serve as offsets. With at =
    // 100, "7. " and "дом " end at 107, and "house" ends at 112.
    const long key_end = at + long(number.size() + key.size());
    const long end = key_end + long(std::strlen(e.value));
    // The token's own row stands out in blue and dark red; in the other rows the number is blue,
    // the word near black and the translation grey.
    if (cp1251::icmp(e.key, r.token.c_str()) == 0) {
      ColorRangeOn(out, at, key_end, kColourBold, kBlue, 0);
      ColorRangeOn(out, key_end, end, kColourBold, kDarkRed, 0);
    } else {
      ColorRangeOn(out, at, at + long(number.size()), kColourBold, kBlue, 0);
      ColorRangeOn(out, at + long(number.size()), key_end, kColourBold, kNearBlack, 0);
      ColorRangeOn(out, key_end, end, kColourBold, kGrey, 0);
    }
  }
}

}  // namespace

// Maintainer mode: every line of the note list that mentions the token,
// the token's occurrences in magenta; into the info window's upper pane
// when the word has no example page there.
void bulgarian_notes(const RunContext& r) {
  // Notes are also left out for an accented word picked from the lower info pane.
  if (!is_maintainer_mode() || r.source == hBigReLeft || (r.source == hInfoReBot && r.stressed)) return;
  const ListInfo& notes = b_glob[size_t(lt::b_list_row("b_bg_notes"))];
  if (notes.count == 0 || r.token.size() < 2) return;
  Pane out = notes_pane(r);
  constexpr COLORREF kNote = 0xFF00AB;
  bool printed = false;
  out->set_redraw(false);
  for (long i = 0; i < notes.count; ++i) {
    const WordPair& e = notes.first[i];
    const std::string line = std::string(e.key.get()) + (e.value.get() ? std::string(" ") + e.value.get() : std::string(" (липсва коментар)"_cp));
    const char* hit = my_strcasestr(line.c_str(), r.token.c_str());
    if (!hit) continue;
    const long at = GetReEndOffset(out);
    // The empty range at the end resets colour and bold for what is inserted next, so the new line
    // does not take on the magenta of a hit that closed the line before.
    ColorRangeOn(out, at, at, kColourBold, 0, 0);
    WordbenchShowMessage(out, line.c_str(), 1);
    // The search goes on behind each hit, so hits do not overlap. For a line printed at offset 50,
    // a hit at byte 4 with a token of 3 bytes is coloured from 54 to 57.
    for (; hit; hit = my_strcasestr(hit + r.token.size(), r.token.c_str())) {
      const long from = at + long(hit - line.c_str());
      ColorRangeOn(out, from, from + long(r.token.size()), kColourBold, kNote, 0);
    }
    printed = true;
  }
  // The closing line break and the rewind are left out when no note matched, so the pane stays as
  // it was.
  if (printed) {
    line_break(out);
    move_carret_to_the_start(out);
  }
  out->set_redraw(true);
  out->invalidate();
}

// The order here is the order on screen: the word's own information, the hits from the text
// search, the citations, then the translation pairs. Both searches follow one pattern: the token
// itself, then either its whole paradigm or, only if the token found nothing, one related form.
void bulgarian_information(RunContext& r) {
  const char* token = r.token.c_str();
  bulgarian_printers(r);
  if (gl_SEARCH_IN_C_BG && r.source != hBigReLeft) {
    const int found = search_BG_in_c_word(token, r.source, r.report);
    // With gl_SEARCH_ALL_BG_FORMS on, the other forms are searched even when the token itself was
    // found.
    if (gl_SEARCH_ALL_BG_FORMS) {
      if (known_bg_word(token) && every_form_searched(token, [&](const ParadigmForm& f, int) {
            search_BG_in_c_word(f.form.c_str(), r.source, r.report);
          }))
        status_line("Done!");
    } else if (!found) {
      bool noun = false;
      const std::string other = related_form(token, &noun);
      if (!other.empty()) search_BG_in_c_word(other.c_str(), r.source, r.report);
    }
  }
  // One-byte words are left out of the citation search. gl_SEARCH_IN_BULK_BG_SINGLE overrides the
  // search for all forms as well as the related form.
  if (gl_SEARCH_IN_BULK_BG && r.token.size() >= 2 && r.example) {
    if (r.example == hTestReBot) move_carret_to_the_start(r.report);
    const bool found = search_BG_in_bulk(token, r.example, "--------google citations --------\n", kCitations);
    if (gl_SEARCH_IN_BULK_BG_SINGLE) {
      // the word alone
    } else if (gl_SEARCH_ALL_BG_FORMS) {
      if (known_bg_word(token) && every_form_searched(token, [&](const ParadigmForm& f, int k) {
            // The status line shows the form and its running number before each search, and
            // "Done!" only if Esc did not stop the walk.
            status_line(form_search_status(f.form, f.ending_length, k));
            search_BG_in_bulk(f.form.c_str(), r.example, "-------google citations (form) ------\n", kCitations,
                              true);
          }))
        status_line("Done!");
    } else if (!found) {
      bool noun = false;
      const std::string other = related_form(token, &noun);
      if (!other.empty())
        search_BG_in_bulk(other.c_str(), r.example,
                          noun ? "------google citations (2) -----\n" : "------google citations (lemma) -----\n",
                          kCitations);
    }
  }
  bulgarian_english_pairs(r);
  if (b_glob[size_t(lt::b_row::b_bulgarian_english)].count == 0) return;
  // The English side is shown only with both the info and the machine-translation window open, and
  // not for a selection made in the info window, whose panes would be printed over.
  if (in_window(r.source, hInfo) || hInfo == 0 || hMachine == 0) return;
  const WordPair* w = find_in_b(lt::b_row::b_bulgarian_english, token);
  if (w && w->value) {
    // From here the English value is treated like a selected English word: its short entry goes
    // through print_in_info and the detailed one into the lower info pane.
    print_in_info(w->value);
    line_break(hInfoReBot);
    print_EN_detailed(hInfoReBot, w->value, 0);
  } else if (hInfoReTop) {
    p::set_text_ex(hInfoReTop, u"", p::ST_DEFAULT);
  }
}

}  // namespace wb::word_info
