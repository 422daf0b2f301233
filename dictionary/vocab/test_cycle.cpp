// The cycle of the vocabulary test on its window's controls.
#include "dictionary/vocab/test_cycle.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/pane_helpers.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "corpus/rtf_cache.h"
#include "corpus/translation_forms.h"
#include "dictionary/english_definition.h"
#include "dictionary/entry_printers.h"
#include "dictionary/info/word_info.h"
#include "dictionary/vocab/tested_lists.h"
#include "foundation/common.h"
#include "foundation/gmake.h"
#include "foundation/list_store.h"
#include "foundation/pane_output.h"
#include "foundation/rank_lookup.h"
#include "foundation/settings.h"
#include "foundation/text_utils.h"
#include "foundation/translation_lookup.h"
#include "platform/clock.h"
#include "platform/fatal_error.h"
#include "platform/box_title.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "platform/window_host.h"
#include "speech/word_pronunciation.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;

namespace {

constexpr uint32_t kColour = p::CFM_COLOR | p::CFM_BOLD;
constexpr int kPresetList = 28;
constexpr size_t kLongestAnswer = 1023;  // "b": the preset words in file order
constexpr char16_t kZeroClock[] = u"0:00:00:000";

p::WindowHost& host() { return p::window_host(); }
Pane pane(Window w, int id) { return host().item_pane(w, id); }
uint64_t now() { return p::active_clock().now_us(); }

// A label, or a field (a pane) with its notices held back.
void text(Window w, int id, std::u16string_view t) {
  // The control's kind decides the path. A pane gets its text with the event mask at 0, so the
  // change made here does not come back as if the user had typed; the former mask is then restored
  // as it was.
  if (Pane f = pane(w, id)) {
    const uint32_t mask = f->set_event_mask(0);
    f->set_text(t);
    f->set_event_mask(mask);
  } else {
    host().set_item_text(w, id, t);
  }
}
void text_a(Window w, int id, std::string_view t) { text(w, id, cp1251::to_utf16(t)); }
void clock_text(Window w, int id, uint64_t us) { text_a(w, id, test_clock_text(us)); }

void box(Window owner, std::string_view msg) {
  p::message_box_a(owner, msg, p::kOopsTitle, p::MB_OK | p::MB_ICONERROR);
}

// The number a field holds (digits only); none when it holds no number.
std::optional<unsigned long> field_number(Window w, int id) {
  Pane f = pane(w, id);
  const std::u16string t = f ? f->get_text() : host().item_text(w, id);
  // An empty field, more than ten characters, or anything but digits (a sign or a blank too)
  // counts as no number.
  if (t.empty() || t.size() > 10) return std::nullopt;
  unsigned long n = 0;
  for (char16_t c : t) {
    if (c < u'0' || c > u'9') return std::nullopt;
    n = n * 10 + (c - u'0');
  }
  return n;
}

std::string word_1251() { return cp1251::from_utf16(gl_test_word); }

// The time a word may take: the auto interval plus a tenth per letter.
uint64_t word_time_cap() {
  // In microseconds, with the interval field counted in tenths of a second: 30 in the field and a
  // word of 5 letters give 35 * 100,000, or 3.5 seconds. A negative interval counts as 0.
  return (uint64_t(std::max(gl_test_seconds, 0)) + gl_test_word.size()) * 100000;
}

void count_labels(Window w) {
  text_a(w, kTestLabelCt, session_count_label());
  text_a(w, kTestLabelCtAll, all_count_label());
}

void result_and_average(Window w) {
  // Words judged so far. With 100 words in the test, 7 right and 3 wrong, the label reads "90
  // 7/10": those left, then right out of judged.
  const int judged = gl_right_answers + gl_wrong_answers;
  text_a(w, kTestResult,
         std::to_string(gl_test_ct - judged) + " " + std::to_string(gl_right_answers) + "/" + std::to_string(judged));
  // The average is shown as zero until a word has been judged, which also avoids a division by
  // zero.
  clock_text(w, kTestClock4, judged > 0 ? i_word_elapsed_all / uint64_t(judged) : 0);
}

// A coloured range of a line appended at `start`: [from, to) of the line.
struct Span {
  size_t from, to;
  COLORREF colour;
};

// Appends the line with a line break, then colours its spans.
void append_line(Pane out, std::u16string_view line, std::initializer_list<Span> spans) {
  if (!out) return;
  // Taken before the line is added, so that the spans, counted from the start of the line, can be
  // turned into positions in the pane.
  CHARRANGE at{};
  SelectReEnd(out, &at);
  // A string_view need not end in a terminator, and the call below takes a plain pointer.
  const std::u16string l(line);
  WordbenchShowMessageW(out, l.c_str(), 1);
  // Empty spans are skipped, so callers may pass a summary that turned out empty.
  for (const Span& s : spans)
    if (s.to > s.from) ColorRangeOn(out, at.cpMin + long(s.from), at.cpMin + long(s.to), kColour, s.colour, 0);
}

// "<word line>  <tag> <summary>": red up to the blank before the summary,
// the summary blue.
void log_missed(Pane top, std::u16string_view tag, std::u16string_view summary) {
  // With the word line "cat" and the tag "SKIP" the summary starts at 10: red covers 0 to 9 and
  // blue the rest. Without a tag it starts at 5.
  std::u16string line = gl_test_word_extra + u"  " + std::u16string(tag);
  if (!tag.empty()) line += u" ";
  const size_t at = line.size();
  line += summary;
  append_line(top, line, {{0, at > 0 ? at - 1 : 0, kTestRed}, {at, line.size(), kTestBlue}});
  if (top) top->invalidate();
}

void empty_quietly(Pane pn) {
  if (!pn) return;
  const uint32_t mask = pn->set_event_mask(0);
  pn->set_text(u"");
  pn->set_event_mask(mask);
}

// Picks the next word from one of three sources, tried in order: ranks in sequence, the preset
// list in file order, then a random draw. Null means the source has run out, and test_next_word
// ends the round. Retesting hard words switches off the first source but not the preset list.
const WordPair* draw(const DrawFilters& f) {
  if (gl_TEST_CONSECUTIVE && !gl_TEST_RETEST_HARD) {
    const auto rank = static_cast<unsigned long>(gl_test_current_consecutive);
    if (f.to < rank) return nullptr;
    const WordPair* e = draw_consecutive(rank, f.to);
    // Moves on even when no word was found at this rank, so the same rank is not tried twice.
    ++gl_test_current_consecutive;
    return e;
  }
  if (gl_TEST_PRESET) {
    const EnglishListInfo& preset = m_glob[size_t(kPresetList)];
    // The preset list does not go through the filters; its own end is the only limit.
    if (gl_test_current_preset >= preset.count) return nullptr;
    return &preset.first[gl_test_current_preset++];
  }
  const ListInfo& hard = b_glob[size_t(tested::session_hard)];
  const WordPair* first = gl_TEST_RETEST_HARD ? hard.first : m_glob[0].first;
  const long n = gl_TEST_RETEST_HARD ? hard.count : m_glob[0].count;
  return draw_random(first, n, i_test_end, f);
}

// The translation lines of the bottom pane: the translation forms of set 0,
// or the dictionary's translations where no translation set holds the word.
std::vector<std::pair<std::string, uint32_t>> translation_lines(const char* w) {
  std::vector<std::pair<std::string, uint32_t>> lines;
  // These forms are the ones show_word builds with make_G4_X, so that call has to come before this
  // one.
  if (g_floor4[0])
    for (const TokenCounter* e = g_floor4[0]; e < g_nd4[0]; ++e) lines.emplace_back(e->text, e->count);
  // Dictionary translations carry no count of their own and are listed with 1.
  if (lines.empty() && !is_in_c_set(w))
    for (std::string& t : dictionary_translations(w)) lines.emplace_back(std::move(t), 1);
  return lines;
}

void show_translations(Window w, const std::string& word, const std::u16string& summary16) {
  Pane bot = pane(w, kTestReBot), left = pane(w, kTestReLeft);
  const char* wd = word.c_str();
  if (bot) {
    // Redrawing is off while the lines are added and coloured, and must be switched on again
    // below.
    bot->set_redraw(false);
    int i = 0;
    for (const auto& [t, count] : translation_lines(wd)) {
      const std::u16string line =
          cp1251::to_utf16(word + " " + std::to_string(++i) + ". " + t + " " + std::to_string(count));
      // Grey covers the word and blue starts after the blank. The length comes from gl_test_word,
      // which show_word has set by now.
      append_line(bot, line, {{0, gl_test_word.size(), kTestGrey}, {gl_test_word.size() + 1, line.size(), kTestBlue}});
    }
    bot->set_redraw(true);
  }
  if (gl_TEST_SHOW_RTF && bot) {
    // rtf_word is given a writable buffer, so it gets a copy of the word.
    std::string buf = word;
    if (rtf_word(bot, buf.data())) move_carret_to_the_start(bot);
  }
  if (gl_TEST_SHOWMORE_TRANS && left) {
    left->set_text(u"");
    if (gl_TEST_SHOWMORE_TRANS_EXTRA) print_EN_detailed(left, wd, 1);
    else print_EN_detailed_SHORTER(left, wd, 1, 1, 1);
  }
  // When the bottom pane shows the RTF page, the summary line goes to the left pane instead.
  Pane out = gl_TEST_SHOW_RTF ? left : bot;
  if (out) {
    out->set_redraw(false);
    const std::u16string line = gl_test_word_extra + u"  " + summary16;
    // Two blanks part the word line from the summary: with a word line of 10 units the summary
    // starts at 12 and green ends at 11.
    const size_t at = gl_test_word_extra.size() + 2;
    append_line(out, line, {{0, at - 1, kTestGreen}, {at, line.size(), kTestBlue}});
    if (gl_TEST_SHOW_RTF) move_carret_to_the_start(out);
    else if (gl_TEST_SHOWMORE_TRANS && left) move_carret_to_the_start(left);
    out->set_redraw(true);
    out->invalidate();
  }
}

// The text the test last put into the main window's text pane.
std::u16string g_main_text;

// The word becomes the main window's text as one undo step, with no run.
// The test's previous word is undone first, so that one Ctrl+Z brings back
// what was there before the test; any other text is first kept in a file,
// as on a fatal error, and when it cannot be kept the pane is left alone.
// `note` gets the status line's text about the kept text.
bool put_in_main_pane(Pane big, const char* word, std::u16string& note) {
  const std::u16string now = p::get_text(big);
  const uint32_t mask = big->set_event_mask(0);
  // The pane still holds the word put there last, so undoing it brings back the user's text before
  // the new word goes in. With "abc" in the pane, then "cat", then "dog", one undo after "dog"
  // gives "abc" again.
  if (!now.empty() && now == g_main_text) {
    if (big->can_undo()) big->undo();
  } else if (!now.empty()) {
    const p::KeptText kept = p::keep_user_text_now();
    note = p::kept_text_line(kept);
    // The text could not be kept, so nothing is replaced. The event mask has to be restored on
    // this path too.
    if (kept.file.empty() && !kept.failure.empty()) {
      big->set_event_mask(mask);
      return false;
    }
  }
  g_main_text = cp1251::to_utf16(word);
  // ST_KEEPUNDO keeps the undo history, on which both the user's Ctrl+Z and the undo above depend.
  p::set_text_ex(big, g_main_text, p::ST_KEEPUNDO);
  big->set_event_mask(mask);
  return true;
}

void show_word(Window w, const char* word) {
  // The forms of the new word are built first, because the translation lines below read them.
  gmake4(0);
  make_G4_X(word, 0, 0, 1, 1);
  // Both globals must be set before show_translations, which measures and prints them.
  gl_test_word = cp1251::to_utf16(word);
  const std::string line = test_word_line(word);
  gl_test_word_extra = cp1251::to_utf16(line);
  if (Pane wp = pane(w, kTestReWord)) {
    // In the blind modes the word pane shows the rank and "(hidden)" in place of the word.
    if (gl_TEST_BLIND || gl_TEST_BLIND_EN) {
      char rank[kRankTextSize] = {};
      GetRank(word, rank);
      WideToREdef(wp, cp1251::to_utf16(std::string(rank) + "  (hidden)"));
    } else {
      WideToREdef(wp, gl_test_word_extra);
    }
  }
  if (gl_TEST_SHOW_TRANS) show_translations(w, word, cp1251::to_utf16(translation_summary(word)));
  say_word_outer(word);
  std::u16string kept_note;
  if (hBig != 0 && host().is_visible(hBig) && hBigReRight && put_in_main_pane(hBigReRight, word, kept_note)) {
    if (gl_TEST_PRINT_ALL_INFO_IN_BIG) {
      // The word has already been spoken above, so speech is held off while GetCleanToken works on
      // the selected word, then switched on again.
      gl_say_word = 0;
      hBigReRight->set_selection({0, long(std::strlen(word))});
      GetCleanToken(hBigReRight, 2);
      gl_say_word = 1;
    }
  }
  if (hInfoReBot) hInfoReBot->set_text(u"");
  print_in_info(word);
  if (hInfo != 0 && hInfoReBot) {
    print_EN_detailed(hInfoReBot, word, 0);
    if (gl_PRINT_ENGLISH_ENGLISH_DOWN) {
      hInfoReBot->set_redraw(false);
      print_English_definition(hInfoReBot, word, 0);
      move_carret_to_the_start(hInfoReBot);
      hInfoReBot->set_redraw(true);
    } else {
      move_carret_to_the_start(hInfoReBot);
    }
  }
  if (Pane mid = pane(w, kTestReMid)) {
    // Emptied with notices off, so that clearing the last answer is not taken for typing.
    empty_quietly(mid);
    SetFocusWB(mid);
  }
  if (!kept_note.empty()) host().set_item_text(w, kTestLabelBot, kept_note);
}

void exhausted(Window w) {
  // Both timers stop first, so no later tick overwrites the final clocks or asks for another word.
  host().kill_timer(w, kTestTimer);
  host().kill_timer(w, kWordTimer);
  const uint64_t t = now();
  clock_text(w, kTestClock, t - i_test_start);
  i_word_elapsed = t - i_word_start;
  clock_text(w, kTestClock2, i_word_elapsed);
  clock_text(w, kTestClock3, i_word_elapsed_all);
  const int judged = gl_right_answers + gl_wrong_answers;
  const std::string average = judged > 0 ? test_clock_text(i_word_elapsed_all / uint64_t(judged))
                                         : cp1251::from_utf16(kZeroClock);
  box(w, "No more words within the range! Time: " + test_clock_text(i_word_elapsed_all) +
             ", average time: " + average + ", words: " + std::to_string(judged) +
             "\n\nEmpty the file or set another range");
  // An empty word line marks that no word is being asked: test_check_answer then shows a box
  // instead of judging, and test_next_word does not count a skipped word.
  gl_test_word_extra.clear();
  gl_test_word.clear();
}

// Counts the asked word as missed: the hard lists, and the session list
// unless "Correct only" is ticked.
void count_missed(Window w) {
  const std::string word = word_1251();
  add_to_tested(word.c_str(), tested::hard);
  add_to_tested(word.c_str(), tested::session_hard);
  if (!host().item_checked(w, kTestCorrectOnly)) add_to_tested(word.c_str(), tested::session);
}

void next_from_answer(Window w) {
  // Tells test_next_word that this word is already judged and logged; without it the word would
  // also be counted as skipped.
  gl_test_FROM_MID = 1;
  test_next_word(w, false);
}

}  // namespace

// Closes the word on screen, if there is one, and asks the next. The checks at the top return
// before any counter changes, so a bad field leaves the running totals as they were. A new test
// resets the counters and clocks; otherwise the time of the last word is added and, unless it was
// judged from the answer field, it is logged as missed.
void test_next_word(Window w, bool new_test) {
  if (m_glob[0].count == 0) return box(w, "Engl file is missing!");
  if (gl_TEST_RETEST_HARD && b_glob[size_t(tested::session_hard)].count == 0)
    return box(w, "No hard words in the file! Disable \"Retest hard\" checkbox and try again.");
  unsigned long from = 0, to = 0;
  if (!gl_TEST_RETEST_HARD) {
    const auto a = field_number(w, kTestFromField);
    if (!a) return box(w, "Enter a number in \"From\"");
    const auto b = field_number(w, kTestToField);
    if (!b) return box(w, "Enter a number in \"To\"");
    from = *a;
    to = *b;
  }
  // Read again for each word, so a changed interval takes effect at once; an empty or invalid
  // field gives 0.
  gl_test_seconds = int(field_number(w, kTestSeconds).value_or(0));
  const DrawFilters filters = current_draw_filters(from, to);
  if (new_test) {
    gl_wrong_answers = gl_right_answers = gl_test_ct = gl_test_current_preset = 0;
    gl_test_current_consecutive = int(from);
    if (gl_TEST_RETEST_HARD) erase_english_tested(tested::session);
    const ListInfo& hard = b_glob[size_t(tested::session_hard)];
    // The number of words that pass the filters, from which the result label works out how many
    // are left.
    gl_test_ct = int(gl_TEST_RETEST_HARD ? count_admitted(hard.first, hard.count, filters)
                                         : count_admitted(m_glob[0].first, m_glob[0].count, filters));
    text_a(w, kTestResult, std::to_string(gl_test_ct) + " / 0 / 0");
    empty_quietly(pane(w, kTestReTop));
    empty_quietly(pane(w, kTestReBot));
    i_test_start = i_word_start = now();
    i_word_elapsed_all = 0;
    host().set_timer(w, kTestTimer, 333);
    host().set_timer(w, kWordTimer, 100);
    text(w, kTestClock3, kZeroClock);
    text(w, kTestClock4, kZeroClock);
  } else {
    // The timer has already measured this word and found it just over its limit, so that time is
    // added as it stands.
    if (gl_test_auto_failed) {
      i_word_elapsed_all += i_word_elapsed;
    } else {
      i_word_elapsed = now() - i_word_start;
      // A word left on screen adds at most its limit: with a limit of 3.5 seconds, an answer after
      // a minute adds 3.5. This has to run before show_word replaces gl_test_word, whose length is
      // part of the limit.
      i_word_elapsed_all += std::min(i_word_elapsed, word_time_cap());
    }
    clock_text(w, kTestClock3, i_word_elapsed_all);
    i_word_start = now();
    host().set_timer(w, kWordTimer, 100);
    text(w, kTestClock2, kZeroClock);
    if (gl_test_FROM_MID) {
      count_labels(w);
      result_and_average(w);
    } else if (!gl_test_word_extra.empty()) {
      const std::string word = word_1251();
      const std::u16string summary = cp1251::to_utf16(translation_summary(word.c_str()));
      // Read and cleared together, so that the next word left unanswered is not logged as timed
      // out as well.
      const bool automatic = gl_test_auto_failed != 0;
      gl_test_auto_failed = 0;
      log_missed(pane(w, kTestReTop), is_maintainer_mode() ? u"" : automatic ? u"AUTO" : u"SKIPPED", summary);
      ++gl_wrong_answers;
      result_and_average(w);
      if (!host().item_checked(w, kTestCorrectOnly)) {
        add_to_tested(word.c_str(), tested::session);
        count_labels(w);
      }
    }
  }
  gl_test_FROM_MID = 0;
  // Each new word starts with two tries.
  gl_wrong_consecutive = 0;
  i_test_end = test_draw_source();
  if (const WordPair* e = draw(filters)) show_word(w, e->key);
  else exhausted(w);
}

void test_check_answer(Window w) {
  if (gl_test_word_extra.empty())
    return box(0, "No more words within the range! Empty the file or set another range");
  Pane mid = pane(w, kTestReMid);
  if (!mid) return;
  std::u16string answer = mid->get_text();
  if (answer.empty()) return;
  if (answer.size() > kLongestAnswer) {
    // Not judged, and not dropped without a word.
    text(w, kTestLabel,
         u"Отговорът е твърде дълъг (" + cp1251::to_utf16(std::to_string(answer.size())) + u" знака, най-много 1023).");
    return;
  }
  // Shortens the text inside its own buffer, so the string must then be cut to the new terminator.
  remove_extra_spacesW(answer.data());
  answer.resize(std::char_traits<char16_t>::length(answer.c_str()));
  while (!answer.empty() && (answer.back() == u'\r' || answer.back() == u'\n')) answer.pop_back();
  const std::string word = word_1251();
  const std::u16string summary = cp1251::to_utf16(translation_summary(word.c_str()));
  // Enter alone, or blanks and Enter, gives the word up: it counts as wrong at once, with no
  // second try. A field with nothing in it at all has returned above.
  if (answer.empty()) {
    text(w, kTestLabel, u"Грешно!");
    ++gl_wrong_answers;
    log_missed(pane(w, kTestReTop), u"SKIP", summary);
    count_missed(w);
    return next_from_answer(w);
  }
  const std::string answer8 = cp1251::from_utf16(answer);
  const bool prefix = host().item_checked(w, kTestShort);
  if (test_answer_right(word.c_str(), answer8.c_str(), answer, prefix, host().item_checked(w, kTestBlindEn))) {
    text(w, kTestLabel, u"Правилно!");
    ++gl_right_answers;
    std::u16string line = gl_test_word_extra + u"  ";
    const size_t a = line.size();
    line += answer + u" ";
    const size_t s = line.size();
    line += summary;
    // The word line is green, the given answer grey and the summary blue; s - 1 leaves out the
    // blank after the answer.
    append_line(pane(w, kTestReTop), line,
                {{0, gl_test_word_extra.size(), kTestGreen}, {a, s - 1, kTestGrey}, {s, line.size(), kTestBlue}});
    // The lists and counters are updated before the next word is asked, because test_next_word
    // refreshes the labels from them.
    for (int row : {tested::session, tested::easy, tested::session_easy}) add_to_tested(word.c_str(), row);
    return next_from_answer(w);
  }
  text(w, kTestLabel, u"Грешно!");
  // The first wrong answer leaves the same word on screen for another try; the second counts it as
  // missed and moves on.
  if (++gl_wrong_consecutive < 2) return;
  ++gl_wrong_answers;
  log_missed(pane(w, kTestReTop), u"ERR " + answer, summary);
  count_missed(w);
  next_from_answer(w);
}

void test_answer_changed(Window w) {
  Pane mid = pane(w, kTestReMid);
  if (!mid || mid->text_length() == 0) return;
  // Notices stay off until the end, as judging may empty this field and ask the next word.
  const uint32_t mask = mid->set_event_mask(0);
  // The label holds the focus while the answer is read and judged.
  if (host().focused_item(w) == kTestReMid) host().set_item_focus(w, kTestLabel);
  const std::u16string t = mid->get_text();
  // A line break at the end means Enter was pressed, and the answer is judged.
  if (!t.empty() && (t.back() == u'\r' || t.back() == u'\n')) {
    test_check_answer(w);
  } else if (t.find(u' ') != std::u16string::npos) {
    // A blank means more than one word, which is not looked up; the label is blanked so that no
    // older verdict stays.
    text(w, kTestLabel, u" ");
  } else {
    const std::string key = cp1251::from_utf16(t);
    text(w, kTestLabel, find_in_b(list_tables::b_row::b_bulgarian, key.c_str()) ? u"бг дума" : u"непозната дума");
  }
  // The window may have gone while the answer was judged.
  if (host().item_pane(w, kTestReMid) != mid) return;
  // Focus goes back only if the label still has it, so a move made meanwhile is respected.
  if (host().focused_item(w) == kTestLabel) host().set_item_focus(w, kTestReMid);
  mid->set_event_mask(mask);
}

void test_timer(Window w, int id) {
  if (id == kTestTimer) {
    clock_text(w, kTestClock, now() - i_test_start);
  } else if (id == kWordTimer) {
    // Kept in the global because test_next_word adds this value when the word runs out of time.
    i_word_elapsed = now() - i_word_start;
    clock_text(w, kTestClock2, i_word_elapsed);
    if (host().item_checked(w, kTestAuto) && i_word_elapsed > word_time_cap()) {
      // Must be set before the call, which reads it to choose the time to add and the tag of the
      // log line.
      gl_test_auto_failed = 1;
      test_next_word(w, false);
    }
  }
}

// Clears the word and the counts but leaves the settings, clocks and tested lists alone;
// reset_test_cycle_state resets those as well.
void reset_test_cycle_counters() {
  gl_test_word.clear();
  gl_test_word_extra.clear();
  gl_test_FROM_MID = 0;
  gl_wrong_answers = gl_right_answers = gl_wrong_consecutive = gl_test_ct = gl_test_seconds = 0;
  gl_test_current_consecutive = gl_test_current_preset = gl_test_auto_failed = 0;
}

void reset_test_cycle_state() {
  reset_test_cycle_counters();
  g_main_text.clear();
  gl_TEST_4 = 4;
  i_test_start = i_word_start = i_word_elapsed = i_word_elapsed_all = i_test_end = 0;
  gl_TEST_PRESET = gl_TEST_SHOWMORE_TRANS_EXTRA = gl_TEST_CONSECUTIVE = gl_TEST_REPEAT_EASY = 0;
  gl_TEST_REPEAT_SESSION = gl_TEST_HARD = gl_TEST_SOUND = gl_TEST_RETEST_HARD = gl_TEST_BLIND = 0;
  gl_TEST_BLIND_EN = gl_TEST_AUTO = 0;
  // These options start switched on, unlike the ones above.
  gl_TEST_SHOW_RTF = gl_TEST_SHOWMORE_TRANS = gl_TEST_PRINT_ALL_INFO_IN_BIG = gl_TEST_SHORT = 1;
  gl_TEST_FONT_SIZE = 12;
  set_test_draw_source(nullptr);
  reset_tested_lists_state();
}

}  // namespace wb
