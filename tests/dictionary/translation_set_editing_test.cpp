/*
 * Drives write_to_c, which takes the English key selected in the right pane and the translation
 * selected in the bottom pane and adds, updates or deletes a record of a translation set. A
 * successful edit shows in five places: the set in memory, its file, the "_old" backup, the log
 * cdate.txt and a message box or status line. The fixture builds real files in a data folder,
 * loads the store from them and queues the answers to questions in a recording message box host.
 * Save faults stop an edit at a chosen step, to check what is left behind. Get_Nth_Token is tested
 * by itself at the end.
 */
#include "dictionary/translation_set_editing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/live_settings.h"
#include "base/folders.h"
#include "base/pane_handles.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "dictionary/dictionary_editing.h"
#include "dictionary/sentence_key.h"
#include "foundation/list_reader.h"
#include "foundation/list_store_types.h"
#include "morphology/inflection_types.h"
#include "morphology/word_forms.h"
#include "platform/file_replace.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "platform/status_label.h"
#include "tests/kit/store_fixture.h"
#include "tests/kit/temp_dir.h"
#include "tests/morphology/morph_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace {

using testkit::file_bytes;

namespace fs = std::filesystem;
namespace p = platform;
using testkit::cp;
using testkit::u8;

// A set's records as "key value" lines in UTF-8.
std::vector<std::string> records(int set) {
  // The key stands alone when a record has no value, as for "maybe" in z_candidate1.
  std::vector<std::string> out;
  const TranslationSetInfo& c = c_glob[size_t(set)];
  for (long i = 0; i < c.count; ++i)
    out.push_back(u8(c.first[i].key.get()) + (c.first[i].value.get() ? " " + u8(c.first[i].value.get()) : ""));
  return out;
}

// Set numbers used here (rows of the set table).
constexpr int kC11 = 0, kC21 = 9, kC22 = 10, kC23 = 11, kN2 = 42, kN3 = 43, kName1 = 434, kName2 = 435;

// Each test starts from five files of one record: dog, cat in two sets of one family, John and
// maybe. The totals in the log lines and messages count from these: four records in the real
// groups, five in the whole.
class TranslationEditTest : public ::testing::Test {
 protected:
  testkit::DataBuilder d;
  p::MemoryRichPane right, bottom, left;
  // The host is shared by the whole process, so its calls and answers outlive a test; load()
  // clears it.
  p::RecordingMessageBoxHost& boxes = p::default_message_box_host();
  // The word-form dictionary of the key-word test: a noun and a verb.
  std::optional<morphtest::HandTable> forms;

  void SetUp() override {
    testkit::store_size_settings(d);
    const testkit::ListFileOptions c{.folder = "c"};
    d.list_text("c_c11", "dog куче\r\n", c);
    d.list_text("c_c21", "cat котка\r\n", c);
    d.list_text("c_c22", "cat котенце\r\n", c);
    d.list_text("z_name1", "John Джон\r\n", c);
    d.list_text("z_candidate1", "maybe\r\n", c);
    load();
    // The ascii_noun, ascii_verb and ascii_adj tables are read below, so the types are prepared
    // first.
    ensure_bgtype_ar();
    init_inflection_types();
    // Type numbers are looked up, not written down: the first that is a noun alone and the first
    // that is a verb alone. A type that is both would not tell the two apart, and the question
    // about a verb in a noun set rests on that difference.
    int noun = -1, verb = -1;
    for (int t = 0; t < kTypeCount && (noun < 0 || verb < 0); ++t) {
      if (noun < 0 && ascii_noun[t] && !ascii_verb[t] && !ascii_adj[t]) noun = t;
      if (verb < 0 && ascii_verb[t] && !ascii_noun[t] && !ascii_adj[t]) verb = t;
    }
    forms.emplace(std::initializer_list<morphtest::HandTable::Row>{{"котка", nullptr, "котка", noun, 0},
                                                                 {"тичам", nullptr, "тичам", verb, 0}});
  }
  // These are globals. A limit, a switch or a save fault left behind by one test would change the
  // next.
  void TearDown() override {
    forms.reset();
    gl_ct_max_added_to_c = 100;
    gl_SHOW_MESSAGES = 1;
    gl_SHOW_ONCE = 0;
    gl_PRINT_DOWN = 0;
    fg_rtf_running = 0;
    p::set_save_fault(std::nullopt);
  }
  // The store as a maintainer's start-up loads it; every set keeps `spare`
  // free slots behind it.
  void load(int spare = 100) {
    // Set before the store is loaded, because the free slots behind each set are laid out at
    // loading.
    gl_ct_max_added_to_c = spare;
    gl_ct_added_to_last_set = 0;
    testkit::load_store_from(d, 0);
    dir_alt = d.alt_dir();
    // write_to_c finds its panes through these handles, so they have to point at the fixture's
    // panes before an edit.
    hBigReRight = &right;
    hBigReBot = &bottom;
    hBigReLeft = &left;
    hReFocus = nullptr;
    gl_SHOW_MESSAGES = 1;
    boxes.clear();
  }
  // The edit works on the selection, so the text alone is not enough. An empty text gives an empty
  // selection, which stands for nothing selected.
  static void select_all(p::MemoryRichPane& pane, std::string_view utf8) {
    pane.set_text(cp1251::utf8_to_utf16(utf8));
    pane.set_selection({0, pane.text_length()});
  }
  void pair(std::string_view key, std::string_view translation) {
    select_all(right, key);
    select_all(bottom, translation);
  }
  fs::path set_file(std::string_view name) const { return d.alt_dir() / "c" / (std::string(name) + ".txt"); }
  // The log is in code page 1251 and is turned into UTF-8 for comparison.
  std::string log() const { return u8(file_bytes(d.alt_dir() / "c" / "cdate.txt")); }
  std::vector<std::string> box_texts() const {
    std::vector<std::string> out;
    for (const p::MessageBoxCall& b : boxes.calls) out.push_back(cp1251::utf16_to_utf8(b.text));
    return out;
  }
  std::string last_box() const { return boxes.calls.empty() ? "" : box_texts().back(); }
};

TEST_F(TranslationEditTest, APairGoesIntoItsSetFileAndLogAndIsFoundAfterARestart) {
  pair("dig", "копая");
  // The second argument asks for the next free set of the family and the third for lower case;
  // both are off here.
  EXPECT_EQ(write_to_c(kName1, 0, 0), EditOutcome::stored);

  // Sorting ignores case: by byte values the capital J of "John" would come before "dig".
  EXPECT_EQ(records(kName1), (std::vector<std::string>{"dig копая", "John Джон"}));
  EXPECT_EQ(u8(file_bytes(set_file("z_name1"))), "dig копая\r\nJohn Джон\r\n");
  // The backup holds the file as it was before this edit.
  EXPECT_EQ(u8(file_bytes(set_file("z_name1_old"))), "John Джон\r\n");
  // Totals: the real groups hold 5 records; the candidate set only counts
  // in the whole.
  EXPECT_EQ(log(), "dig копая name 5 6\r\n");
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].caption, u"Done!");
  EXPECT_EQ(boxes.calls[0].icon(), unsigned(p::MB_ICONINFORMATION));
  EXPECT_EQ(last_box(), "\"dig\"\r\rкопая\r\rброй:2 (total 5) (ranks 0, 18-0, 28-0, 40-0)");
  // Key and translation green and bold.
  for (p::MemoryRichPane* pane : {&right, &bottom}) {
    EXPECT_EQ(pane->char_format_at(1).color, 0xCC00u);
    EXPECT_TRUE(pane->char_format_at(1).effects & p::CFE_BOLD);
  }
  // Lookup ignores case too.
  ASSERT_NE(find_in_c(kName1, "DIG"), nullptr);

  // A restart reads the set back from its file.
  testkit::reset_store();
  load();
  const WordPair* found = find_in_c(kName1, "dig");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(u8(found->value.get()), "копая");
}

// Blanks, tabs and line ends become one underscore however many stand together, and those at the
// ends are dropped. A line end after a hyphen disappears, so "well-\rknown" stays one hyphenated
// word. The curly apostrophe becomes the plain one.
TEST_F(TranslationEditTest, TheKeyTakesItsStoredForm) {
  struct Case {
    const char* selected;
    const char* key;
  };
  const Case cases[] = {
      {"take off", "take_off"},      {"take\roff", "take_off"},     {"  run   out ", "run_out"},
      {"don\u2019t", "don't"},       {"well-\rknown", "well-known"}, {"go\tby", "go_by"},
  };
  int set = kName1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    pair(c.selected, "дума");
    boxes.clear();
    EXPECT_EQ(write_to_c(set, 0, 0), EditOutcome::stored) << last_box();
    EXPECT_NE(find_in_c(set, c.key), nullptr);
    // The file has to hold the stored form as well, or a restart would bring back another key.
    EXPECT_NE(u8(file_bytes(d.alt_dir() / "c" / (u8(c_glob[size_t(set)].name) + ".txt"))).find(std::string(c.key) + " дума\r\n"),
              std::string::npos);
    ++set;  // a set of its own each, so no key meets another
  }
}

TEST_F(TranslationEditTest, BadInputIsRefusedWithItsMessageAndNothingIsWritten) {
  const std::string long_key(1024, 'a');
  const std::string long_translation(513, 'a');
  struct Case {
    const char* name;
    std::string key, translation;
    int set;
    const char* message;
  };
  // An empty translation is refused here because "word" is a new key; with a listed key it leads
  // to the offer to delete. The literal "a\x01" "b" is in two pieces because the escape would
  // otherwise take the b as a further hex digit. A key that starts with a slash would be skipped
  // as a comment at the next load.
  const Case cases[] = {
      {"no key", "", "дума", kName1, "Не сте избрали текст. Опитайте пак."},
      {"key of 1024 characters", long_key, "дума", kName1, "Текстът, които искате да добавите, е прекалено дълъг."},
      {"Cyrillic key", "котка", "дума", kName1, "Текстът, които искате да добавите, започва с кирилица! Опитайте пак."},
      {"key of blanks", "   ", "дума", kName1, "Не сте избрали текст. Опитайте пак."},
      {"key line read as a comment", "/slash", "дума", kName1,
       "Текстът съдържа знаци, които файлът на списъка не може да пази. Опитайте пак."},
      {"control byte in the key", "a\x01" "b", "дума", kName1,
       "Текстът съдържа знаци, които файлът на списъка не може да пази. Опитайте пак."},
      {"control byte in the translation", "word", "ду\x02ма", kName1,
       "Преводът съдържа знаци, които файлът на списъка не може да пази. Опитайте пак."},
      {"translation of 513 characters", "word", long_translation, kName1,
       "Текстът, които искате да добавите, е прекалено дълъг."},
      {"no translation for a new key", "word", "", kName1, "Не сте избрали дефиниция. Опитайте пак."},
      {"translation of blanks", "word", "     ", kName1, "Не сте избрали дефиниция. Опитайте пак."},
      {"key outside 1251", "naïve ā", "дума", kName1,
       "Текстът съдържа знаци извън кодовата таблица 1251. Опитайте пак."},
      {"translation outside 1251", "word", "дума 中", kName1,
       "Текстът съдържа знаци извън кодовата таблица 1251. Опитайте пак."},
      {"no such set", "word", "дума", 635, "Няма такъв списък."},
      {"negative set", "word", "дума", -1, "Няма такъв списък."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pair(c.key, c.translation);
    boxes.clear();
    // Each case must stop with a single message and no question, so no answers are queued.
    EXPECT_EQ(write_to_c(c.set, 0, 0), EditOutcome::none);
    EXPECT_EQ(box_texts(), std::vector<std::string>{c.message});
    EXPECT_EQ(boxes.calls[0].caption, u"Oops!");
    EXPECT_EQ(records(kName1), std::vector<std::string>{"John Джон"});
    // This fails only if the file is there and differs from its first content.
    EXPECT_FALSE(fs::exists(set_file("z_name1")) && file_bytes(set_file("z_name1")) != cp("John Джон\r\n"));
    EXPECT_FALSE(fs::exists(d.alt_dir() / "c" / "cdate.txt"));
  }
}

TEST_F(TranslationEditTest, StartConditionsAndTheTwoTabsMessage) {
  pair("word", "дума");
  // Each flag is taken back before the next one is set, so that each call meets one obstacle and
  // the two messages can be told apart.
  gl_fg_c_folder_missing = 1;
  write_to_c(kName1, 0, 0);
  gl_fg_c_folder_missing = 0;
  fg_rtf_running = 1;
  write_to_c(kName1, 0, 0);
  fg_rtf_running = 0;
  EXPECT_EQ(box_texts(), (std::vector<std::string>{"Папката липсва - не може да редактирате думи!",
                                                   "В момента се извършва търсене, изчакайте секунда и пробвайте пак."}));
  // Two tabs: the message once, then silence until the next text run.
  boxes.clear();
  pair("a\t\tb", "дума");
  write_to_c(kName1, 0, 0);
  write_to_c(kName1, 0, 0);
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Повече от една табулация! Оправете текста и опитайте пак."});
  // TearDown does not reset this flag. Left set, it would silence the message in later tests.
  gl_fg_Poveche_ot_edna_tabulacia = 0;
  EXPECT_EQ(records(kName1), std::vector<std::string>{"John Джон"});
}

// With the second argument at 1 the search starts at the first set of the family and takes the
// first one without the key. Sets 9 and 10 hold "cat", so 11 gets it.
TEST_F(TranslationEditTest, TheNextFreeSlotOfAFamily) {
  // c_c21 and c_c22 hold "cat": the third slot takes it.
  pair("cat", "котка");
  boxes.answers = {p::IDYES};  // the same translation stands in c_c21
  EXPECT_EQ(write_to_c(kC21, 1, 0), EditOutcome::stored) << last_box();
  EXPECT_EQ(records(kC23), std::vector<std::string>{"cat котка"});
  EXPECT_EQ(box_texts()[0], "Вече съществува в същия синсет. Искате ли да го добавите?\r\n\r\nкотка");
  // When all nine slots hold it, nothing is stored.
  for (int s = kC23 + 1; s < kC21 + 9; ++s) {
    c_glob[size_t(s)].first[0] = WordPair{"cat", "x"};
    c_glob[size_t(s)].count = 1;
  }
  boxes.clear();
  EXPECT_EQ(write_to_c(kC21, 1, 0), EditOutcome::none);
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Няма повече слотове! Изтрийте слот и опитайте пак."});
  // A set that is not the first of its family receives the pair itself:
  // the key there is offered for update.
  boxes.clear();
  // The first No declines the update, the second the deletion that is offered next.
  boxes.answers = {p::IDNO, p::IDNO};
  EXPECT_EQ(write_to_c(kC22, 1, 0), EditOutcome::none);
  EXPECT_EQ(box_texts()[0], "\"cat\" вече съществува в списъка. Искате ли да я актуализирате?\r\n\r\n котенце");
  EXPECT_EQ(box_texts()[1], "\"cat\" вече съществува в списъка. Искате ли да я изтриете?\r\n\r\n котенце");
}

// The selected translation is dropped for these sets, and the log says so. The record raises the
// whole from 5 to 6 but not the real groups, which stay at 4.
TEST_F(TranslationEditTest, KeysAloneInHard2AndHard3) {
  pair("ubiquitous", "навсякъде");
  EXPECT_EQ(write_to_c(c_set::kHard2, 0, 0), EditOutcome::stored);
  EXPECT_EQ(records(c_set::kHard2), std::vector<std::string>{"ubiquitous"});
  EXPECT_EQ(u8(file_bytes(set_file("hard2"))), "ubiquitous\r\n");
  EXPECT_EQ(log(), "ubiquitous (NO COMMENT - hard2 or hard3) hard2 4 6\r\n");
}

TEST_F(TranslationEditTest, ACandidateIsAToggle) {
  // Listed: selected again, it goes without a question (with or without a
  // translation selected).
  pair("maybe", "може би");
  EXPECT_EQ(write_to_c(c_set::kCandidate1, 0, 0), EditOutcome::deleted);
  EXPECT_TRUE(records(c_set::kCandidate1).empty());
  // A set without records keeps its file, which becomes empty.
  EXPECT_EQ(u8(file_bytes(set_file("z_candidate1"))), "");
  EXPECT_EQ(log(), "maybe - candidate1 4 4\r\n");
  EXPECT_EQ(last_box(), "\"maybe\" е изтрита!\r\r\r\rброй:0 (total 4)");
  // Not listed: added.
  boxes.clear();
  // A new candidate keeps the selected translation, although the one loaded from the file had
  // none.
  EXPECT_EQ(write_to_c(c_set::kCandidate1, 0, 0), EditOutcome::stored);
  EXPECT_EQ(records(c_set::kCandidate1), std::vector<std::string>{"maybe може би"});
}

// An empty selection in the bottom pane turns the edit of a listed key into a question about
// deleting it. No leaves the set as it was. Yes takes the totals down by one, from 4 and 5 to 3
// and 4.
TEST_F(TranslationEditTest, WithoutATranslationAnExistingKeyIsOfferedForDeletion) {
  select_all(right, "John");
  bottom.set_text(u"");
  boxes.answers = {p::IDNO};
  EXPECT_EQ(write_to_c(kName1, 0, 0), EditOutcome::none);
  EXPECT_EQ(last_box(), "\"John\" вече съществува, но не сте избрали дефиниция. Искате ли да я изтриете?\r\n\r\n Джон");
  EXPECT_EQ(records(kName1), std::vector<std::string>{"John Джон"});
  boxes.clear();
  boxes.answers = {p::IDYES};
  EXPECT_EQ(write_to_c(kName1, 0, 0), EditOutcome::deleted);
  EXPECT_TRUE(records(kName1).empty());
  EXPECT_EQ(u8(file_bytes(set_file("z_name1"))), "");
  EXPECT_EQ(log(), "John -Джон name 3 4\r\n");
  EXPECT_EQ(last_box(), "\"John\" е изтрита!\r\rДжон\r\rброй:0 (total 3)");
}

// The first question is about updating, the second, asked after a No, about deleting. An update
// also takes over the spelling just selected, so "John" becomes "john", and leaves the totals at 4
// and 5.
TEST_F(TranslationEditTest, AnExistingKeyIsUpdatedDeletedOrLeft) {
  struct Case {
    std::vector<int> answers;
    EditOutcome outcome;
    std::vector<std::string> after;
    const char* log;
  };
  const Case cases[] = {
      {{p::IDYES}, EditOutcome::stored, {"john Йоан"}, "john (REPL) Джон->Йоан name 4 5\r\n"},
      {{p::IDNO, p::IDYES}, EditOutcome::deleted, {}, "john -Джон name 3 4\r\n"},
      {{p::IDNO, p::IDNO}, EditOutcome::none, {"John Джон"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    // The case before has changed the set, its file and the log, so all three are put back before
    // the next load.
    testkit::reset_store();
    fs::remove(d.alt_dir() / "c" / "cdate.txt");
    d.list_text("z_name1", "John Джон\r\n", {.folder = "c"});
    load();
    pair("john", "Йоан");
    boxes.answers.assign(c.answers.begin(), c.answers.end());
    EXPECT_EQ(write_to_c(kName1, 0, 0), c.outcome);
    EXPECT_EQ(records(kName1), c.after);
    // Without a log file the result counts as empty, which is what a declined edit must leave.
    EXPECT_EQ(fs::exists(d.alt_dir() / "c" / "cdate.txt") ? log() : "", c.log);
  }
}

TEST_F(TranslationEditTest, QuestionsOnTheTranslation) {
  struct Case {
    const char* name;
    const char* key;
    // Held in code page 1251, where a Cyrillic letter is one byte, so lengths can be counted
    // directly.
    std::string translation;
    int set;
    const char* question;  // null: none asked
  };
  // The difference is translation minus key: one byte for "д" and 16 for the x's make 17, against
  // a key of 1, so 16 asks and 15 does not. In hard the border lies between 40 and 41. The "д" in
  // front keeps the question about a Latin translation away.
  const Case cases[] = {
      {"16 bytes longer", "k", cp("д") + std::string(16, 'x'), kName1,
       "Голяма разлика в дължините. Искате ли да го добавите?"},
      {"15 bytes longer", "k", cp("д") + std::string(15, 'x'), kName1, nullptr},
      {"41 bytes longer in hard", "k", cp("д") + std::string(41, 'x'), c_set::kHard,
       "Голяма разлика в дължините. Искате ли да го добавите?"},
      {"40 bytes longer in hard", "k", cp("д") + std::string(40, 'x'), c_set::kHard, nullptr},
      {"Latin translation", "word", "word", kName1, "Преводът не започва с кирилица! Искате ли да го добавите?"},
      {"noun set, a verb", "run", cp("тичам"), kC11, "НЕЕКСЛУЗИВЕН СЕТ. Искате ли да добавите?"},
      {"noun set, a noun", "cat", cp("котка"), kC11, nullptr},
      {"second word the key", "small cat", cp("малка котка"), kN2, "\"котка\" ли е ключовата дума?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    select_all(right, c.key);
    bottom.set_text(cp1251::to_utf16(c.translation));
    bottom.set_selection({0, bottom.text_length()});
    boxes.clear();
    // The single No ends the edit at its first question. Where none is expected the answer is not
    // needed and the pair is stored.
    boxes.answers = {p::IDNO};
    const EditOutcome got = write_to_c(c.set, 0, 0);
    if (c.question) {
      EXPECT_EQ(got, EditOutcome::none);
      ASSERT_FALSE(boxes.calls.empty());
      // Compares the beginning alone, since a question may go on after this text.
      EXPECT_EQ(box_texts()[0].substr(0, std::string(c.question).size()), c.question);
      EXPECT_EQ(boxes.calls[0].caption, u"");
    } else {
      EXPECT_EQ(got, EditOutcome::stored) << last_box();
    }
  }
  // A set of the "n3" kind needs a third word.
  pair("small cat", "малка котка");
  boxes.clear();
  EXPECT_EQ(write_to_c(kN3, 0, 0), EditOutcome::none);
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Няма толкова думи в дефиницията. Опитайте пак."});
}

TEST_F(TranslationEditTest, TheRoomBehindASet) {
  // Three free slots take one addition; the next is refused until restart.
  load(3);
  pair("dig", "копая");
  EXPECT_EQ(write_to_c(kName1, 0, 0), EditOutcome::stored);
  pair("dug", "копах");
  EXPECT_EQ(write_to_c(kName1, 0, 0), EditOutcome::none);
  EXPECT_EQ(last_box(), "Лимитът нови думи за този файл за тази сесия е стигнат, рестартирайте и продължете.");
  EXPECT_EQ(records(kName1).size(), 2u);
  // The last set counts its edits: every attempt, also an abandoned one.
  boxes.clear();
  pair("a", "");
  write_to_c(c_set::kHard3, 0, 0);
  // With three spare slots this count of 1 is already enough to close the last set, so the second
  // attempt gets the message.
  EXPECT_EQ(gl_ct_added_to_last_set, 1);
  write_to_c(c_set::kHard3, 0, 0);
  EXPECT_EQ(last_box(), "Лимитът нови думи за КРАЙНИЯ файл за тази сесия е стигнат, рестартирайте и продължете.");
}

TEST_F(TranslationEditTest, DeletingOneOfThreeKeepsTheRestSorted) {
  for (const char* k : {"bat", "ant", "cow"}) {
    pair(k, "дума");
    ASSERT_EQ(write_to_c(kName2, 0, 0), EditOutcome::stored);
  }
  // Room minus count is the number of free slots; the deletion must give one back, or a session of
  // adding and deleting would use up the set.
  const long free_before = c_glob[kName2].room - c_glob[kName2].count;
  select_all(right, "bat");
  // With no translation selected the edit is a deletion, which needs the Yes queued below.
  bottom.set_text(u"");
  boxes.answers = {p::IDYES};
  EXPECT_EQ(write_to_c(kName2, 0, 0), EditOutcome::deleted);
  // "bat" stood in the middle, so "cow" has to move up without a gap and still be found.
  EXPECT_EQ(records(kName2), (std::vector<std::string>{"ant дума", "cow дума"}));
  EXPECT_EQ(u8(file_bytes(set_file("z_name2"))), "ant дума\r\ncow дума\r\n");
  EXPECT_EQ(c_glob[kName2].room - c_glob[kName2].count, free_before + 1);
  EXPECT_EQ(find_in_c(kName2, "bat"), nullptr);
  EXPECT_NE(find_in_c(kName2, "cow"), nullptr);
}

TEST_F(TranslationEditTest, AFailedWriteKeepsTheOldFileAndTheSetAndSaysSo) {
  const std::string before = file_bytes(set_file("z_name1"));
  // Half-way through the set file (its backup went through): the file on
  // disk and the set in memory stay as they were; no log line.
  p::SaveFault fault;
  fault.step = p::SaveStep::write;
  fault.after_bytes = 5;
  // The backup is the first save of an edit. Skipping it puts the fault into the set file, after 5
  // bytes are written.
  fault.skip_saves = 1;
  p::set_save_fault(fault);
  pair("dig", "копая");
  EXPECT_EQ(write_to_c(kName1, 0, 0), EditOutcome::none);
  p::set_save_fault(std::nullopt);
  EXPECT_EQ(file_bytes(set_file("z_name1")), before);
  EXPECT_EQ(records(kName1), std::vector<std::string>{"John Джон"});
  // The log comes after the set file, so a failed save must not leave a line about an edit that
  // did not happen.
  EXPECT_FALSE(fs::exists(d.alt_dir() / "c" / "cdate.txt"));
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].caption, u"Oops!");
  EXPECT_EQ(last_box().substr(0, 12), "Cannot save ");
  EXPECT_NE(last_box().find("The old file is kept."), std::string::npos);
  // Nothing is left beside the files.
  for (const fs::directory_entry& e : fs::directory_iterator(d.alt_dir() / "c"))
    EXPECT_EQ(e.path().extension(), ".txt") << e.path();
}

TEST_F(TranslationEditTest, AnEditThatFailsKeepsTheBackupOfTheEditBefore) {
  pair("dig", "копая");
  ASSERT_EQ(write_to_c(kName1, 0, 0), EditOutcome::stored);
  // first is the file after the edit that worked, backup its state before that edit. If the failed
  // edit put first into the backup, the state before "dig" would be lost.
  const std::string first = file_bytes(set_file("z_name1")), backup = file_bytes(set_file("z_name1_old"));
  ASSERT_EQ(u8(backup), "John Джон\r\n");
  // The set file cannot be put in place once its backup is.
  for (p::SaveStep step : {p::SaveStep::sync, p::SaveStep::rename}) {
    SCOPED_TRACE(int(step));
    p::SaveFault fault;
    fault.step = step;
    p::set_save_fault(fault);
    pair("cow", "крава");
    boxes.clear();
    EXPECT_EQ(write_to_c(kName1, 0, 0), EditOutcome::none);
    EXPECT_EQ(file_bytes(set_file("z_name1")), first);
    EXPECT_EQ(file_bytes(set_file("z_name1_old")), backup) << "the undo copy of the edit before";
    // The set in memory has to match the file on disk, so "cow" must not remain in it.
    EXPECT_EQ(records(kName1), (std::vector<std::string>{"dig копая", "John Джон"}));
    EXPECT_EQ(last_box(), "Cannot save " + set_file("z_name1").string() +
                              ", reason: No space left on device. The old file is kept.");
  }
  for (const fs::directory_entry& e : fs::directory_iterator(d.alt_dir() / "c"))
    EXPECT_EQ(e.path().extension(), ".txt") << e.path();
}

// The new records land on either side of the old ones: "cat" between the first comment and "dog",
// "zebra" after "yak". The second comment must stay directly before "yak".
TEST_F(TranslationEditTest, CommentLinesOfASetFileStayWhereTheyStood) {
  const std::string text = "/ Nouns, first sense.\r\ndog куче\r\n/ -- from here on: rare --\r\nyak як\r\n";
  for (bool packed : {false, true}) {
    SCOPED_TRACE(packed ? "packed" : "plain");
    testkit::reset_store();
    // Packed lists are read from the folder "__c" and plain ones from "c".
    d.list_text("c_c11", text, {.packed = packed, .folder = packed ? "__c" : "c"});
    d.write_settings();
    init_settings(d.start_dir());
    testkit::fill_store_from(d, packed ? 1 : 0);
    // Edits are saved in the form the store was read from, so this makes sure that the round tests
    // the form it is meant to.
    ASSERT_EQ(gl_store_packed, packed ? 1 : 0);
    boxes.clear();
    pair("cat", "котка");
    ASSERT_EQ(write_to_c(kC11, 0, 0), EditOutcome::stored) << last_box();
    pair("zebra", "зебра");
    ASSERT_EQ(write_to_c(kC11, 0, 0), EditOutcome::stored) << last_box();
    // What the next start reads, comments and all.
    testkit::reset_store();
    testkit::fill_store_from(d, packed ? 1 : 0);
    EXPECT_EQ(records(kC11), (std::vector<std::string>{"cat котка", "dog куче", "yak як", "zebra зебра"}));
    // A packed file is not plain text, so for it the records read back are the check.
    if (!packed) {
      EXPECT_EQ(u8(file_bytes(set_file("c_c11"))),
                "/ Nouns, first sense.\r\ncat котка\r\ndog куче\r\n/ -- from here on: rare --\r\nyak як\r\n"
                "zebra зебра\r\n");
    }
  }
}

TEST_F(TranslationEditTest, ALogThatCannotBeWrittenIsOfferedAgain) {
  p::SaveFault fault;
  fault.step = p::SaveStep::rename;
  fault.skip_saves = 2;  // backup and set file go through; the log fails
  p::set_save_fault(fault);
  pair("dig", "копая");
  // No declines another try. The edit still counts as stored, because the set and its file were
  // finished before the log.
  boxes.answers = {p::IDNO};
  EXPECT_EQ(write_to_c(kName1, 0, 0), EditOutcome::stored);
  p::set_save_fault(std::nullopt);
  EXPECT_EQ(records(kName1).size(), 2u);
  // The first box is the question about the log, the second the usual notice of success.
  ASSERT_EQ(boxes.calls.size(), 2u);
  EXPECT_EQ(box_texts()[0].substr(0, 23), "\r\nCannot open cdate.txt");
  EXPECT_NE(box_texts()[0].find("Nothing was added to the log file.\r\nTry again?"), std::string::npos);
  EXPECT_EQ(boxes.calls[0].icon(), unsigned(p::MB_ICONQUESTION));
  EXPECT_EQ(boxes.calls[1].caption, u"Done!");
}

TEST_F(TranslationEditTest, TheRankReportOnceAndTheStatusLine) {
  testkit::reset_store();
  // The ranks are chosen around the borders: 18003 and 18004 on both sides of the first limit,
  // 160001 just above the last rank reported, and 0, -2 and a missing value as ranks that do not
  // count.
  d.list_text("wl_english", "cat 3\r\ndog 18003\r\nemu 0\r\nfox -2\r\ngnu 160001\r\nhen\r\nyak 18004\r\n");
  d.list_text("c_c11", "dog куче\r\nemu ему\r\nfox лисица\r\ngnu гну\r\nhen кокошка\r\nyak як\r\n", {.folder = "c"});
  d.list_text("c_not11", "cat котка\r\n", {.folder = "c"});  // a negative set: not counted
  load();
  gl_SHOW_ONCE = 1;
  // With messages off the result goes to the status line and no box appears.
  gl_SHOW_MESSAGES = 0;
  pair("cat", "котка");
  EXPECT_EQ(write_to_c(kName1, 0, 0), EditOutcome::stored);
  EXPECT_EQ(gl_SHOW_ONCE, 0);
  EXPECT_TRUE(boxes.calls.empty());
  // Ranks 3, 18003 and 18004 are covered; 0, negative and too high ones not.
  EXPECT_EQ(p::default_status_labels().text(hBigLabel, 0),
            cp1251::utf8_to_utf16("\"cat\"__котка__брой:2 (total 10) (ranks 3, 18-2, 28-3, 40-3)"));
  // The report has a line for each rank from 1 to 160000. A covered rank also shows the running
  // count: 3 has 1, 18003 has 2 and 18004 has 3.
  const std::string report = file_bytes(d.alt_dir() / "c" / "C_TEMP_RANK.txt");
  EXPECT_EQ(report.substr(0, 15), "1\r\n2\r\n3  1\r\n4\r\n");
  EXPECT_NE(report.find("\r\n18003  2\r\n18004  3\r\n18005\r\n"), std::string::npos);
  EXPECT_NE(report.find("\r\n160000\r\n"), std::string::npos);
  // The next edit writes no report.
  fs::remove(d.alt_dir() / "c" / "C_TEMP_RANK.txt");
  pair("cow", "крава");
  write_to_c(kName1, 0, 0);
  EXPECT_FALSE(fs::exists(d.alt_dir() / "c" / "C_TEMP_RANK.txt"));
}

TEST_F(TranslationEditTest, LowerCaseAndThePackedFormOfOrdinaryMode) {
  pair("New Word", "Нова Дума");
  // The third argument puts both key and translation into lower case before they are stored.
  EXPECT_EQ(write_to_c(kName2, 0, 1), EditOutcome::stored);
  EXPECT_EQ(records(kName2), std::vector<std::string>{"new_word нова дума"});

  // A store read from the packed twins is saved as a packed twin, which
  // the next ordinary start reads.
  testkit::reset_store();
  // The set gets one packed record, so that the edit has an old file to back up.
  d.list("z_name3", {{"Bob", "Боб"}}, {.packed = true, .folder = "__c"});
  d.write_settings();
  init_settings(d.start_dir());
  testkit::fill_store_from(d, 1);
  ASSERT_EQ(gl_store_packed, 1);
  pair("Ann", "Ана");
  EXPECT_EQ(write_to_c(kName1 + 2, 0, 0), EditOutcome::stored) << last_box();
  EXPECT_TRUE(fs::exists(d.alt_dir() / "__c" / "_z_name3_old.d"));
  // The edit must not leave a plain file beside the packed one.
  EXPECT_FALSE(fs::exists(d.alt_dir() / "c" / "z_name3.txt"));
  testkit::reset_store();
  d.write_settings();
  init_settings(d.start_dir());
  testkit::fill_store_from(d, 1);
  // Both the new and the old record have to come back from the packed file.
  ASSERT_NE(find_in_c(kName1 + 2, "ann"), nullptr);
  EXPECT_NE(find_in_c(kName1 + 2, "bob"), nullptr);
}

// A blank or a comma ends a word, and both are skipped before the next one, so word 2 of "куче,
// пес" is "пес". A word is cut to the capacity less its closing zero: 4 leaves "дум". The first
// word of an empty text counts as found and is empty.
TEST(NthToken, WordsEndAtBlanksAndTheWordAtACommaToo) {
  struct Case {
    int n;
    std::u16string text;
    size_t capacity;
    uint8_t found;
    std::u16string word;
  };
  const Case cases[] = {
      {1, u"малка котка", 128, 1, u"малка"}, {2, u"малка котка", 128, 1, u"котка"},
      {1, u"куче, пес", 128, 1, u"куче"},   {2, u"куче, пес", 128, 1, u"пес"},
      {3, u"малка котка", 128, 0, u""},    {2, u"дълга дума", 4, 1, u"дум"},
      {1, u"", 128, 1, u""},
  };
  p::RecordingMessageBoxHost& boxes = p::default_message_box_host();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    boxes.clear();
    // Filled with question marks, so that a missing closing zero would show in the comparison.
    std::u16string out(c.capacity, u'?');
    EXPECT_EQ(Get_Nth_Token(c.n, c.text, out.data(), c.capacity), c.found);
    if (c.found) {
      EXPECT_EQ(std::u16string(out.c_str()), c.word);
    }
    // A word that is not there brings up one message box; a found one brings up none.
    EXPECT_EQ(boxes.calls.size(), c.found ? 0u : 1u);
  }
}

}  // namespace
}  // namespace wb
