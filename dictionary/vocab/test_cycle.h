// The vocabulary test's cycle: "New test" and "Next" draw an English word
// that has not come up in the session, show it (word line, translations,
// example page, detailed entry, the info and main windows) and speak it;
// "Ok" and Enter in the answer field judge the Bulgarian answer; two window
// timers run the clocks and skip a word whose time is up. Every judged or
// skipped word is logged in the top pane and counted in the tested-word
// lists (tested_lists.h).
//
// The main window's text pane gets each word as one undo step (one Ctrl+Z
// brings back what the user had there, however many words came since); a
// text there that the test did not put is first kept in a file, as on a
// fatal error, and the status line names it; when it cannot be kept, the
// pane keeps it and the word is not put there.
//
// A word's translations are the translation sets' (the counting set 0 of
// its translation forms and the sets' values); where no translation set
// holds the word, the Bulgarian translations of its dictionary entry
// (b_en_bg) stand in, so the test runs on a start folder that has the
// dictionary but no translation sets.
//
// The draw's random source is the microseconds since the program started,
// read from the platform clock; tests install a fake clock or a source of
// their own (set_test_draw_source) to make a cycle repeatable.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/handle_types.h"
#include "foundation/word_pair.h"

namespace wb {

// Controls of the test window (dialog 132).
inline constexpr int kTestDialog = 132;
inline constexpr int kTestReTop = 1306, kTestReWord = 1316, kTestReMid = 1311, kTestReBot = 1307,
                     kTestReLeft = 1322;
inline constexpr int kTestNext = 1308, kTestOk = 1309, kTestNew = 1312, kTestClear = 1350, kTestFind = 1326,
                     kTestInfo = 1353, kTestEmpty = 1317, kTestShow = 1318, kTestEmptyAll = 1328,
                     kTestShowAll = 1329;
inline constexpr int kTestLabelCt = 1319, kTestLabelCtAll = 1330, kTestFromField = 1310, kTestToField = 1313,
                     kTestSeconds = 1344, kTestResult = 1315, kTestLabel = 1314, kTestLabelBot = 1336;
inline constexpr int kTestClock = 1323, kTestClock2 = 1340, kTestClock3 = 1341, kTestClock4 = 1343;
inline constexpr int kTestLabelMin = 1335, kTestLabel4 = 1337, kTestLabelShow = 1338;
inline constexpr int kTestCorrectOnly = 1321, kTestCons = 1339, kTestShort = 1333, kTestRepeatEasy = 1325,
                     kTestRepeatSession = 1324, kTestHard = 1320, kTestSound = 1327, kTestRetestHard = 1334,
                     kTestBlind = 1331, kTestBlindEn = 1332, kTestPreset = 1349, kTestAuto = 1342,
                     kTestBulkForced = 1345, kTestRtfLimited = 1347, kTestClemma = 1346, kTestShowTrans = 1348,
                     kTestShowMoreTrans = 1351, kTestShowRtf = 1352;
// The timers: the test clock (333 ms) and the word clock (100 ms).
inline constexpr int kTestTimer = 10999, kWordTimer = 11000;
// The answer field's change notice (EN_CHANGE in the high word).
inline constexpr unsigned kTestEnChange = 0x0300;

// Colours of the log and the translation lines.
inline constexpr std::uint32_t kTestRed = 0x2A00FF, kTestBlue = 0xFF3800, kTestGreen = 0x4000,
                               kTestGrey = 0x888888;

// --- state of the cycle -----------------------------------------------------
extern std::u16string gl_test_word;        // the word asked (empty: none)
extern std::u16string gl_test_word_extra;  // its word line (empty: none)
extern int gl_test_ct, gl_right_answers, gl_wrong_answers, gl_wrong_consecutive;
extern int gl_test_current_consecutive, gl_test_current_preset, gl_test_auto_failed, gl_test_seconds;
extern int gl_TEST_4;  // shortest answer that may match as a prefix (3 or 4)
extern uint8_t gl_test_FROM_MID;
extern uint64_t i_test_start, i_word_start, i_word_elapsed, i_word_elapsed_all, i_test_end;

// --- switches (check boxes of the window) ---------------------------------
extern uint8_t gl_TEST_PRESET, gl_TEST_SHOW_RTF, gl_TEST_SHOWMORE_TRANS, gl_TEST_SHOWMORE_TRANS_EXTRA,
    gl_TEST_PRINT_ALL_INFO_IN_BIG, gl_TEST_FONT_SIZE, gl_TEST_CONSECUTIVE, gl_TEST_SHORT, gl_TEST_REPEAT_EASY,
    gl_TEST_REPEAT_SESSION, gl_TEST_HARD, gl_TEST_SOUND, gl_TEST_RETEST_HARD, gl_TEST_BLIND, gl_TEST_BLIND_EN,
    gl_TEST_AUTO;

// --- the parts, for the window and for tests --------------------------------

// "%i:%02i:%02i:%03i" of a microsecond count (hours, minutes, seconds, ms).
std::string test_clock_text(uint64_t us);

// The filters of the random draw; `from`/`to` are not read with retest_hard.
struct DrawFilters {
  unsigned long from = 0, to = 0;
  bool retest_hard = false, repeat_session = false, repeat_easy = false, hard_only = false,
       lemma_only = false;
};
DrawFilters current_draw_filters(unsigned long from, unsigned long to);
// Whether a list entry may be drawn (filters 1 to 7).
bool test_word_admitted(const WordPair& e, const DrawFilters& f);
// The entries of [first, first + n) that pass.
long count_admitted(const WordPair* first, long n, const DrawFilters& f);
// The random draw over [first, first + n) from `source`: start at source
// mod n, forward when the source is even, backward (from the one before)
// when it is odd; the first entry that passes, or null.
const WordPair* draw_random(const WordPair* first, long n, uint64_t source, const DrawFilters& f);
// The consecutive draw: the first word of wl_english whose rank equals
// `rank`; null when to < rank or no word has it.
const WordPair* draw_consecutive(unsigned long rank, unsigned long to);

// The random source of the draw; by default the platform clock's
// microseconds since program start. nullptr restores the default.
void set_test_draw_source(std::function<uint64_t()> source);
uint64_t test_draw_source();

// The Bulgarian translations of the word's dictionary entry (b_en_bg): the
// texts between the commas, semicolons and sense marks outside brackets and
// parentheses, stressed vowels as plain ones, with no Latin letter.
std::vector<std::string> dictionary_translations(const char* word);
// True when the word may be asked: a translation set holds it, or its
// dictionary entry gives Bulgarian translations.
bool has_test_translations(const char* word);
// One line of the word's translations: the sets' (concatenate_c_words with
// the rank and the negative groups), else the dictionary's joined by ", ".
std::string translation_summary(const char* word);
// The word line: rank text, two blanks, the word, then " H" for a hard word
// and the session count when the word has one.
std::string test_word_line(const char* word);

// 1 when a translation set other than the negative and hard ones holds
// the key with a value equal to the answer (with `prefix` and an answer of
// at least gl_TEST_4 bytes: a value that begins with it); no case.
int check_in_c_unchanged(const char* key, const char* answer, uint8_t prefix);
// Whether the answer (1251; UTF-16 for "En") is right for the word.
bool test_answer_right(const char* word, const char* answer, std::u16string_view answer16, bool prefix,
                       bool english_accepted);

// --- the cycle on the window ---------------------------------------------
// "New test" (new_test) and "Next": see the header comment.
void test_next_word(Window w, bool new_test);
// "Ok": judge the answer field.
void test_check_answer(Window w);
// The answer field changed: Enter judges, else a hint in label 1314.
void test_answer_changed(Window w);
// A tick of one of the two timers.
void test_timer(Window w, int id);
// The counters and texts of a fresh window.
void reset_test_cycle_counters();

void reset_test_cycle_state();

}  // namespace wb
