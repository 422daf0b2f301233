/*
 * Tests the calls that change the user's own lists: the custom words, the new words, the two
 * stress logs and the word counter. Each test works in a data folder of its own, loaded into the
 * global store, and compares three things after a call: the list in memory, the files in dir_alt
 * and the recorded message boxes. A custom word comes from the selection in the pane hReFocus
 * points at, while the other calls take cp1251 strings. Loading the store a second time within a
 * test stands for a restart, so it shows what the files really kept. Simulated save faults show
 * what stays on disk when a write goes wrong.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/list_reader.h"
#include "foundation/list_store.h"
#include "foundation/settings.h"
#include "tests/kit/fatal.h"
#include "text/cp1251.h"
#include "platform/file_replace.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "platform/status_label.h"
#include "base/live_settings.h"
#include "base/folders.h"
#include "base/interface_texts.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "spelling/user_lists.h"
#include "tests/kit/data_builder.h"
#include "tests/kit/store_fixture.h"
#include "tests/kit/temp_dir.h"

namespace wb {
namespace {

using testkit::file_bytes;

namespace fs = std::filesystem;
using platform::IDNO;
using platform::IDYES;
using platform::MB_ICONERROR;
using platform::MB_ICONINFORMATION;
using testkit::DataBuilder;

using testkit::cp;
using testkit::u8;
std::u16string w16(std::string_view utf8) { return cp1251::utf8_to_utf16(utf8); }

// The order matters: SetUp puts entry i into gl_lang[31 + i], so the tests can name an expected
// message by its place here, kSlots[5] being gl_lang[36].
const char* const kSlots[] = {
    "Речникът е празен.",
    "Първо изберете дума.",
    "вече съществува в потребителски списък. Няма нужда да се добавя отново.",
    " е добавена успешно в потребителския списък с български думи.",
    "Речникът е изпразнен успешно. Копие на предишния речник е запазено във файла",
    "съществува в основния списък с български думи. Няма нужда да се добавя в потребителския.",
    "Текстът е твърде дълъг, опитайте отново!",
    "Текстът съдържа интервали, не може да го добавите!",
};

// A data folder with the user lists (the new-word list packed, as ordinary
// mode reads it), loaded into the store; dir_alt points at it.
class UserListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clean();
    for (int i = 0; i < 8; ++i) gl_lang[size_t(31 + i)] = w16(kSlots[i]);
    testkit::store_size_settings(d, "400000", "1000");
    // Written in both forms, because load(1) reads the packed file and load(0) the plain one.
    for (bool packed : {false, true})
      d.list("b_bulgarian", {{"вода", "150"}, {"дом", "300"}}, {.packed = packed});
    d.list("b_bulgarian_custom", {{"блогър", std::nullopt}});
    d.list("b_bulgarian_new", {{"влогър", std::nullopt}}, {.packed = true});
    // The values serve the counter tests: 9 grows to two digits at the next count, 999999 is one
    // step from a seventh digit, and the last word has no value at all.
    d.list("b_bulgarian_custom2", {{"девет", "9"}, {"много", "999999"}, {"празно", std::nullopt}},
           {.packed = true});
    d.list("b_S_log2", {{"вода", "вод`а"}});
    d.list("b_S_log_conc", {{"на_дом", "н`а_дом"}});
    d.list("b_S_single", {{"мишок", "миш`ок"}}, {.packed = true});
    dir_alt = d.alt_dir();
    load(1);
  }
  void TearDown() override {
    // The pane is a member of the fixture and dies with it, so the global pointer must not outlive
    // the test.
    hReFocus = nullptr;
    gl_ENGLISH_VERSION = 0;
    gl_ALLWAYS_SUGGEST = 0;
    dir_alt.clear();
    clean();
  }
  static void clean() {
    testkit::reset_store();
    reset_user_lists();
    platform::default_message_box_host().clear();
    platform::default_status_labels().clear();
  }
  // Loads the store as at start-up: packed 1 ordinary mode, 0 maintainer.
  void load(int packed) {
    // Emptied first, so that whatever is listed after a second load can only have come from the
    // files.
    reset_list_store();
    testkit::load_store_from(d, packed);
  }
  // The lists hold cp1251 text, so the UTF-8 literal is converted before the lookup; row is the
  // index into b_glob.
  bool listed(int row, const char* utf8) { return find_in_b(row, cp(utf8).c_str()) != nullptr; }
  std::string file(const char* name) { return u8(file_bytes(d.alt_dir() / name)); }
  bool exists(const char* name) { return fs::exists(d.alt_dir() / name); }
  platform::RecordingMessageBoxHost& boxes() { return platform::default_message_box_host(); }
  // Gives an empty text when no box was shown, as back() on an empty vector is undefined.
  std::u16string last_box() { return boxes().calls.empty() ? u"" : boxes().calls.back().text; }

  // Selects text in a pane that stands for the pane clicked last.
  void select(const char* utf8, long from = 0, long to = -1) {
    pane.set_text(w16(utf8));
    // A negative end stands for the end of the text, so select(text) alone marks all of it.
    long len = pane.text_length();
    pane.set_selection({from, to < 0 ? len : to});
    hReFocus = &pane;
  }

  DataBuilder d;
  platform::MemoryRichPane pane;
};

// Rows of b_glob, used both for lookups with find_in_b and for reading the counts directly.
constexpr int kCustom = 13, kCustom2 = 14, kNew = 15, kLog2 = 44, kConc = 46;

// ------------------------------------------------------- user dictionary

TEST_F(UserListsTest, AddCustomWordWritesTheListBack) {
  select("  Подкаст\r");  // line ends and blanks around the word go
  add_custom_word(7);
  ASSERT_EQ(boxes().calls.size(), 1u);
  EXPECT_EQ(boxes().calls[0].owner, 7u);
  EXPECT_EQ(boxes().calls[0].caption, u"Done!");
  EXPECT_EQ(boxes().calls[0].icon(), MB_ICONINFORMATION);
  EXPECT_EQ(last_box(), w16("\"Подкаст\"  е добавена успешно в потребителския списък с български думи."));
  EXPECT_TRUE(listed(kCustom, "подкаст"));
  // The file keeps the capital as typed, although the lookup finds the word in small letters.
  EXPECT_EQ(file("b_bulgarian_custom.txt"), "блогър\r\nПодкаст\r\n");

  // The same word in other capitals is already there.
  select("ПОДКАСТ");
  add_custom_word(0);
  EXPECT_EQ(last_box(), w16("\"ПОДКАСТ\" " + std::string(kSlots[2])));
  EXPECT_EQ(boxes().calls.back().icon(), MB_ICONERROR);
  EXPECT_EQ(b_glob[kCustom].count, 2);
}

TEST_F(UserListsTest, TheCommentLinesOfAUserListStay) {
  d.list_text("b_bulgarian_custom", "/ Моите думи\r\nблогър\r\n/ -- с \"я\" --\r\nябълка\r\n");
  d.list_text("b_bulgarian_new", "/ Нови\r\nвлогър\r\n");
  // Maintainer mode reads the plain files just written, comment lines included; the packed
  // new-word list from SetUp has none.
  load(0);
  select("подкаст");
  add_custom_word(0);
  // The new word goes to its sorted place right behind блогър, and the second comment line stays
  // with ябълка, the word it stood above.
  EXPECT_EQ(file("b_bulgarian_custom.txt"), "/ Моите думи\r\nблогър\r\nподкаст\r\n/ -- с \"я\" --\r\nябълка\r\n");
  EXPECT_EQ(add_multi_new(cp("автор\r\n").c_str()), 1);
  EXPECT_EQ(file("b_bulgarian_new.txt"), "/ Нови\r\nавтор\r\nвлогър\r\n");
  // The packed twin says the same.
  std::vector<WordPair> room(10);
  // The result 2 counts автор and влогър; the heading line is no entry.
  EXPECT_EQ(fl_to_list(room, d.alt_dir(), "b_bulgarian_new.txt", 1, 1, 1), 2);
}

TEST_F(UserListsTest, AChangeThatFailsKeepsTheBackupOfTheChangeBefore) {
  ASSERT_EQ(add_to_log_conc(cp("на_село").c_str(), cp("н`а_село").c_str(), 1), 1);
  // The copy holds the file as it was before this first change. Both failures below must leave it
  // so, or the last good backup would be lost to a change that never happened.
  EXPECT_EQ(file("b_S_log_conc_old.txt"), "на_дом н`а_дом\r\n");
  const std::string now = file("b_S_log_conc.txt");
  struct Case {
    platform::SaveStep step;
    const char* key;
    const char* stressed;
  } cases[] = {{platform::SaveStep::sync, "на_път", "н`а_път"}, {platform::SaveStep::rename, "на_море", "н`а_море"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    platform::SaveFault fault;
    fault.step = c.step;  // the list's file, once its copy is in place
    platform::set_save_fault(fault);
    boxes().clear();
    EXPECT_EQ(add_to_log_conc(cp(c.key).c_str(), cp(c.stressed).c_str(), 1), 0);
    EXPECT_EQ(file("b_S_log_conc.txt"), now);
    EXPECT_EQ(file("b_S_log_conc_old.txt"), "на_дом н`а_дом\r\n") << "the copy of the change before";
    EXPECT_EQ(last_box(), w16("Cannot write to b_S_log_conc.txt, reason: No space left on device, (errno = 28)\n"));
  }
  // Takes the simulated fault away, so that it cannot hit a save made after this test.
  platform::set_save_fault(std::nullopt);
}

TEST_F(UserListsTest, AddCustomWordRefusals) {
  const std::string long_word(130, 'a');
  // from and to go straight to select(), with -1 for the end of the text. In the fourth case 128
  // of the 130 letters are selected, which is already too long.
  struct {
    const char* text;
    long from, to;
    std::string box;
  } cases[] = {
      {"дума", 0, 0, kSlots[1]},            // nothing selected
      {"дума", 0, 1, kSlots[1]},            // one character
      {"   ", 0, 3, kSlots[1]},             // nothing but blanks
      {long_word.c_str(), 0, 128, kSlots[6]},
      {"две думи", 0, -1, kSlots[7]},
      {"дума\tдума", 0, -1, kSlots[7]},
      {"Вода", 0, -1, "\"Вода\" " + std::string(kSlots[5])},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    boxes().clear();
    select(c.text, c.from, c.to);
    add_custom_word(0);
    ASSERT_EQ(boxes().calls.size(), 1u);
    EXPECT_EQ(boxes().calls[0].text, w16(c.box));
    EXPECT_EQ(boxes().calls[0].caption, u"Oops!");
    // The count stays 1 through all the cases: a refused word must not slip into the list in
    // memory, from where the next save would write it out.
    EXPECT_EQ(b_glob[kCustom].count, 1);
  }
  EXPECT_EQ(file("b_bulgarian_custom.txt"), "блогър\r\n");

  // A word with non-Cyrillic letters needs a Yes.
  boxes().clear();
  boxes().answers = {IDNO};
  select("blog");
  add_custom_word(0);
  ASSERT_EQ(boxes().calls.size(), 1u);
  EXPECT_EQ(boxes().calls[0].caption, u"Warning!");
  EXPECT_FALSE(listed(kCustom, "blog"));
  boxes().answers = {IDYES};
  // The selection still stands from the first try, so only the answer differs.
  add_custom_word(0);
  EXPECT_TRUE(listed(kCustom, "blog"));

  // The English edition asks nothing and checks the English lists.
  gl_ENGLISH_VERSION = 1;
  boxes().clear();
  select("vlog");
  add_custom_word(0);
  // The single box is the "Done!" one, so no question came before it, although vlog has no
  // Cyrillic letter.
  EXPECT_EQ(boxes().calls.size(), 1u);
  EXPECT_EQ(boxes().calls[0].caption, u"Done!");
}

TEST_F(UserListsTest, FullListRefusesAndKeepsTheFile) {
  b_glob[kCustom].room = b_glob[kCustom].count;  // no spare slot left
  select("подкаст");
  add_custom_word(0);
  ASSERT_EQ(boxes().calls.size(), 1u);
  EXPECT_NE(u8(cp1251::from_utf16(last_box())).find("is full"), std::string::npos);
  // The refusal leaves both sides alone: neither the list in memory nor its file gains the word.
  EXPECT_EQ(b_glob[kCustom].count, 1);
  EXPECT_EQ(file("b_bulgarian_custom.txt"), "блогър\r\n");
}

TEST_F(UserListsTest, EraseCustomWordKeepsNumberedCopies) {
  // Takes number 000001, so the copy of the dictionary has to go to the next free number, 000002.
  d.raw("alt/b_bulgarian_custom_000001.txt", "earlier copy");
  erase_custom_word(3);
  EXPECT_EQ(b_glob[kCustom].count, 0);
  EXPECT_EQ(file("b_bulgarian_custom.txt"), "");
  EXPECT_EQ(file("b_bulgarian_custom_000001.txt"), "earlier copy");  // never overwritten
  EXPECT_EQ(file("b_bulgarian_custom_000002.txt"), "блогър\r\n");
  EXPECT_EQ(last_box(), w16(std::string(kSlots[4]) + " b_bulgarian_custom_000002.txt"));
  EXPECT_EQ(boxes().calls.back().caption, u"Done!");

  // Once more: the dictionary is empty and no copy is made.
  boxes().clear();
  erase_custom_word(3);
  EXPECT_EQ(last_box(), w16(kSlots[0]));
  EXPECT_EQ(boxes().calls.back().icon(), MB_ICONERROR);
  EXPECT_FALSE(exists("b_bulgarian_custom_000003.txt"));
}

TEST_F(UserListsTest, AFailedOrKilledSaveKeepsTheListFileWholeAndSaysSo) {
  struct Step {
    const char* name;
    platform::SaveStep step;
    bool kill;
    const char* reason;
  } steps[] = {
      {"full disk", platform::SaveStep::write, false, "No space left on device, (errno = 28)"},
      {"flush fails", platform::SaveStep::sync, false, "No space left on device, (errno = 28)"},
      {"killed while writing", platform::SaveStep::write, true, "Operation canceled, (errno = 125)"},
      {"killed before the rename", platform::SaveStep::rename, true, "Operation canceled, (errno = 125)"},
  };
  // One word for each step, because a word stays in the list in memory even when its save fails;
  // the same word again would be refused as already there.
  const char* words[] = {"подкаст", "стрийм", "влог", "блог"};
  for (int i = 0; i < 4; ++i) {
    const Step& s = steps[i];
    SCOPED_TRACE(s.name);
    platform::SaveFault fault;
    fault.step = s.step;
    // A fault in the write step comes after 3 bytes, when a part of the text has already been put
    // out.
    fault.after_bytes = 3;
    fault.kill = s.kill;
    const std::string why = std::string(", reason: ") + s.reason + "\n";

    // The user dictionary: no "Done!" after the failure.
    boxes().clear();
    platform::set_save_fault(fault);
    select(words[i]);
    add_custom_word(4);
    EXPECT_EQ(file("b_bulgarian_custom.txt"), "блогър\r\n");
    ASSERT_EQ(boxes().calls.size(), 1u);
    EXPECT_EQ(boxes().calls[0].text, w16("Cannot write to b_bulgarian_custom.txt" + why));
    EXPECT_EQ(boxes().calls[0].owner, 4u);
    EXPECT_EQ(boxes().calls[0].icon(), MB_ICONERROR);

    // The stress log: the result tells that nothing was written.
    boxes().clear();
    platform::set_save_fault(fault);
    // The pair goes in without a question, so the 0 comes from the failed save alone.
    EXPECT_EQ(add_to_log_conc(cp(words[i]).c_str(), "x`x", 0), 0);
    EXPECT_EQ(file("b_S_log_conc.txt"), "на_дом н`а_дом\r\n");
    EXPECT_EQ(last_box(), w16("Cannot write to b_S_log_conc.txt" + why));

    // Emptying the dictionary: a copy that fails leaves the dictionary as
    // it was; so does an emptying that fails, after the copy (an empty file
    // has no bytes to fail on: its flush fails instead).
    if (fault.step == platform::SaveStep::write) fault.step = platform::SaveStep::sync;
    // With 0 the fault hits the first save, the numbered copy; with 1 that save passes and the
    // fault hits the emptied list file. The box has to name the file that failed, and the copy
    // exists only in the second case.
    for (int skip : {0, 1}) {
      boxes().clear();
      fault.skip_saves = skip;
      platform::set_save_fault(fault);
      erase_custom_word(0);
      EXPECT_EQ(file("b_bulgarian_custom.txt"), "блогър\r\n");
      // The words must stay in memory too, as an emptied list would wipe the file at the next
      // successful save.
      EXPECT_GT(b_glob[kCustom].count, 0);
      EXPECT_EQ(last_box(), w16(std::string("Cannot write to ") +
                                (skip ? "b_bulgarian_custom.txt" : "b_bulgarian_custom_000001.txt") + why));
      EXPECT_EQ(exists("b_bulgarian_custom_000001.txt"), skip == 1);
      // Removed so that the next round starts at number 000001 again, the name the checks above
      // expect.
      fs::remove(d.alt_dir() / "b_bulgarian_custom_000001.txt");
      fault.skip_saves = 0;
    }
  }
  // A save that was killed may leave its temporary file behind, so the leftovers are swept before
  // the folder is searched.
  platform::clear_stale_temporaries(d.alt_dir());
  // Nothing but the lists and their copies: no part of a file anywhere.
  for (const auto& e : fs::directory_iterator(d.alt_dir()))
    EXPECT_FALSE(platform::is_save_temporary_name(e.path().filename().string())) << e.path();
  // The next save writes everything the lists hold.
  select("подкастър");
  add_custom_word(0);
  // All four words of the failed saves are here as well: they had stayed in memory, and a save
  // writes the whole list in sorted order, not just the latest word.
  EXPECT_EQ(file("b_bulgarian_custom.txt"), "блог\r\nблогър\r\nвлог\r\nподкаст\r\nподкастър\r\nстрийм\r\n");
  platform::set_save_fault(std::nullopt);
}

// ---------------------------------------------------------- new words

TEST_F(UserListsTest, AddMultiNew) {
  // A null text is accepted like an empty one, and both give 0.
  EXPECT_EQ(add_multi_new(nullptr), 0);
  EXPECT_EQ(add_multi_new(""), 0);
  // First word of each line only; a main-list word is refused.
  EXPECT_EQ(add_multi_new(cp("  стрийм второ\r\n\r\nВода\nподкаст\tтретo\n").c_str()), 1);
  // Two words went in and the result was 1, so it is a yes or no and not a count. The refused Вода
  // does not turn it into 0, while a repeated word further down does.
  EXPECT_TRUE(listed(kNew, "стрийм"));
  EXPECT_TRUE(listed(kNew, "подкаст"));
  EXPECT_FALSE(listed(kNew, "второ"));
  EXPECT_FALSE(listed(kNew, "вода"));
  EXPECT_EQ(last_box(), w16("\"Вода\" " + std::string(kSlots[5])));
  // влогър came from the packed file only, yet it is in the plain file too, since the save writes
  // the whole list.
  EXPECT_EQ(file("b_bulgarian_new.txt"), "влогър\r\nподкаст\r\nстрийм\r\n");
  EXPECT_FALSE(exists("b_bulgarian_new_old.txt"));  // there was no plain file to keep

  // A repeated word: refused, the result 0; a stress mark lets main-list
  // words in.
  EXPECT_EQ(add_multi_new(cp("СТРИЙМ\nв`ода\nдом\n").c_str()), 0);
  // дом is a main-list word with no mark of its own. The mark in в`ода on another line lets it in,
  // so one mark counts beyond its own line.
  EXPECT_TRUE(listed(kNew, "дом"));
  // The copy shows the plain file as the first call left it, without дом.
  EXPECT_EQ(file("b_bulgarian_new_old.txt"), "влогър\r\nподкаст\r\nстрийм\r\n");
}

TEST_F(UserListsTest, NewWordsSurviveARestartInBothModes) {
  // SetUp made this list in packed form only, so the save has to bring both files up to date for
  // the two loads below to agree.
  ASSERT_EQ(add_multi_new(cp("подкаст\n").c_str()), 1);
  load(1);  // ordinary mode reads the packed twin
  EXPECT_TRUE(listed(kNew, "подкаст"));
  EXPECT_TRUE(listed(kNew, "влогър"));
  load(0);  // maintainer mode reads the plain file
  EXPECT_TRUE(listed(kNew, "подкаст"));
  EXPECT_TRUE(listed(kNew, "влогър"));
  EXPECT_EQ(b_glob[kNew].count, 2);
}

TEST_F(UserListsTest, CustomWordsSurviveARestart) {
  select("подкаст");
  add_custom_word(0);
  // The custom list exists only as a plain file, and ordinary mode reads it from there.
  load(1);
  EXPECT_TRUE(listed(kCustom, "подкаст"));
  EXPECT_TRUE(listed(kCustom, "блогър"));
}

// ----------------------------------------------------------- stress logs

TEST_F(UserListsTest, AddToLog2AsksOncePerRunForNewWords) {
  // Stands for the window whose status label is read further down under the same number.
  hBig = 5;
  boxes().answers = {IDNO};
  EXPECT_EQ(add_to_log2(cp("стрийм").c_str(), cp("стр`ийм").c_str(), 0), 0);
  ASSERT_EQ(boxes().calls.size(), 1u);
  EXPECT_EQ(boxes().calls[0].caption, u"Warning!");
  EXPECT_EQ(boxes().calls[0].text,
            w16("(ИЗВЕЖДА СЕ САМО ВЕДНЪЖ НА СЕСИЯ) Искате ли да добавите \"стрийм\" във файла с "
                "потребителски ударения?\r\n\r\nБрой думи във файла: 1"));
  EXPECT_FALSE(listed(kLog2, "стрийм"));

  // The next new word goes in without a question, although the answer was No.
  boxes().clear();
  // Only the first word of the text becomes the key; the blanks before it and the second word are
  // dropped.
  EXPECT_EQ(add_to_log2(cp("  подкаст още").c_str(), cp("подк`аст").c_str(), 1), 1);
  EXPECT_TRUE(boxes().calls.empty());
  EXPECT_TRUE(listed(kLog2, "подкаст"));
  // The number at the end agrees with the entries now in the log: вода and подкаст.
  EXPECT_EQ(platform::default_status_labels().text(5, kBigStatusControl), w16("подкаст подк`аст 2"));
  EXPECT_EQ(file("b_S_log2.txt"), "вода вод`а\r\nподкаст подк`аст\r\n");
  EXPECT_EQ(file("b_S_log2_old.txt"), "вода вод`а\r\n");

  // A known key is always asked about; the same form writes nothing.
  boxes().answers = {IDYES};
  // The key matches in other capitals, and even a Yes gives 0, because the stored form would not
  // change.
  EXPECT_EQ(add_to_log2(cp("ПОДКАСТ").c_str(), cp("подк`аст").c_str(), 0), 0);
  EXPECT_EQ(boxes().calls.size(), 1u);
  boxes().answers = {IDYES};
  // Another stress replaces the value under the same key, so the file still has two lines
  // afterwards.
  EXPECT_EQ(add_to_log2(cp("подкаст").c_str(), cp("п`одкаст").c_str(), 0), 1);
  EXPECT_EQ(u8(find_in_b(kLog2, cp("подкаст").c_str())->value.get()), "п`одкаст");
  EXPECT_EQ(file("b_S_log2.txt"), "вода вод`а\r\nподкаст п`одкаст\r\n");
  // Set back by hand, as TearDown does not touch it.
  hBig = 0;
}

TEST_F(UserListsTest, AddToLog2RefusesWordsOfOtherStressSets) {
  // мишок is in b_S_single with the stress on another letter. The box quotes the form found there
  // and the name of that set.
  EXPECT_EQ(add_to_log2(cp("мишок").c_str(), cp("м`ишок").c_str(), 0), 0);
  EXPECT_EQ(last_box(),
            w16("Думата е открита в друг сет, не може да се добави към log2: миш`ок (single)"));
  EXPECT_EQ(add_to_log2("", "x", 0), 0);
  // Offering corrections for every word skips the check.
  gl_ALLWAYS_SUGGEST = 1;
  EXPECT_EQ(add_to_log2(cp("мишок").c_str(), cp("м`ишок").c_str(), 0), 1);
}

TEST_F(UserListsTest, AddToLogConc) {
  EXPECT_EQ(add_to_log_conc("na_dom", "n`a_dom", 1), 1);
  EXPECT_EQ(file("b_S_log_conc_old.txt"), "на_дом н`а_дом\r\n");
  // The Latin key comes first, as Latin letters have lower codes than Cyrillic ones in cp1251.
  EXPECT_EQ(file("b_S_log_conc.txt"), "na_dom n`a_dom\r\nна_дом н`а_дом\r\n");
  // Refused although the stressed form is the same: here a known key is never updated, unlike in
  // log2, where a new form replaces the old one.
  EXPECT_EQ(add_to_log_conc(cp("НА_ДОМ").c_str(), cp("н`а_дом").c_str(), 0), 0);
  EXPECT_EQ(last_box(), w16("\"НА_ДОМ\" Вече съществува в S_log_conc!"));
  EXPECT_TRUE(boxes().calls.size() == 1u);  // no questions
  EXPECT_EQ(add_to_log_conc("  ", "x", 0), 0);
}

// Past 49,900 entries each log warns and keeps the pair.
TEST_F(UserListsTest, StressLogsWarnNearTheirLimit) {
  testkit::ListRows rows;
  for (int i = 0; i < 49900; ++i) {
    char key[16];
    // The zeros in front keep the keys, k00000 to k49899, in the same order as the numbers, so the
    // rows are written already sorted and without repeats.
    std::snprintf(key, sizeof key, "k%05d", i);
    rows.push_back({key, std::string(key) + "`"});
  }
  d.list("b_S_log2", rows);
  d.list("b_S_log_conc", rows);
  // The store still holds the short lists from SetUp and must be loaded again to see the long
  // ones.
  load(1);
  ASSERT_EQ(b_glob[kLog2].count, 49900);
  boxes().answers = {IDYES};
  EXPECT_EQ(add_to_log2("zz", "z`z", 0), 1);
  EXPECT_EQ(last_box(), w16("\"zz\" Вече 49900 думи с ударение! Увеличи твърдия лимит от 50000 "
                            "думи на stress_log в кода!"));
  EXPECT_EQ(boxes().calls.back().caption, u"Oops!");
  EXPECT_TRUE(listed(kLog2, "zz"));
  // The box reports 49900, the count before the call; the pair is added all the same, which makes
  // 49901.
  EXPECT_EQ(b_glob[kLog2].count, 49901);

  EXPECT_EQ(add_to_log_conc("zz_y", "z`z_y", 0), 1);
  EXPECT_EQ(last_box(), w16("\"zz_y\" Вече 49900 конкатенации! Увеличи твърдия лимит от 50000 "
                            "думи на stress_log_conc в кода!"));
  EXPECT_TRUE(listed(kConc, "zz_y"));
  EXPECT_NE(file("b_S_log_conc.txt").find("zz_y z`z_y\r\n"), std::string::npos);
}

// ---------------------------------------------------------- word counter

TEST_F(UserListsTest, WordCounter) {
  // Remembers where the pool stands, so that the bytes taken by the calls below can be counted.
  const char* pool_start = gl_custom2_off;
  add_custom_word2(cp("нова").c_str());
  add_custom_word2(cp("НОВА").c_str());
  add_custom_word2(cp("девет").c_str());  // "9" from the file needs a longer text
  add_custom_word2(cp("празно").c_str()); // no value: left alone
  add_custom_word2("");
  EXPECT_EQ(u8(find_in_b(kCustom2, cp("нова").c_str())->value.get()), "2");
  EXPECT_EQ(u8(find_in_b(kCustom2, cp("девет").c_str())->value.get()), "10");
  EXPECT_EQ(find_in_b(kCustom2, cp("празно").c_str())->value, nullptr);
  // нова takes 5 bytes, four letters and a zero, and room for its counter; девет takes room for a
  // new counter only. The second count of нова is written in place and takes nothing.
  EXPECT_EQ(gl_custom2_off - pool_start, long(5 + kCustom2CountSize + kCustom2CountSize));
  EXPECT_FALSE(exists("b_bulgarian_custom2.txt"));  // nothing goes to disk

  erase_custom2();
  EXPECT_EQ(b_glob[kCustom2].count, 0);
  // The pool starts over together with the list, so the entries must be gone before their bytes
  // are used again.
  EXPECT_EQ(gl_custom2_off, gl_custom2);
}

TEST_F(UserListsTest, WordCounterEndsTheProgramWhenItOverflows) {
  // One more would make 1000000, and the program ends with code 255 instead of storing it.
  EXPECT_FATAL(add_custom_word2(cp("много").c_str()), 255, "");
  // Leaves 3 bytes before the reserve, while "abc" with its final zero needs 4.
  gl_custom2_off = gl_custom2 + kCustom2PoolSize - kCustom2Reserve - 3;
  EXPECT_FATAL(add_custom_word2("abc"), 255, "");
}

}  // namespace
}  // namespace wb
