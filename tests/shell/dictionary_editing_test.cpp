// The dictionary window's entry editing (in-memory host): the two ADD files
// with their backups, save, load, empty and export; the entry-part
// insertion buttons; and the inflection buttons over the work list.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/list_store_types.h"
#include "platform/file_replace.h"
#include "shell/windows/dictionary/dictionary_commands.h"
#include "shell/windows/dictionary/dictionary_edit_commands.h"
#include "shell/windows/curation/inflection_commands.h"
#include "shell/windows/curation/work_list.h"
#include "tests/shell/dictionary_window_fixture.h"

namespace wb::testing_dictionary {
namespace {

namespace p = platform;
namespace fs = std::filesystem;

// The fixture for the editing tests and the base of the two fixtures further down. Data files hold
// Windows-1251 bytes while the tests write their expectations in UTF-8, so put() and file()
// convert at the border and the literals stay readable.
class DictionaryEditing : public DictionaryWindowFixture {
 protected:
  void SetUp() override {
    // Maintainer mode is chosen before the window starts, and the message boxes are cleared last,
    // so a box shown during the start is not counted by a test.
    maintainer();
    start();
    boxes.clear();
  }
  fs::path alt() const { return d.alt_dir(); }
  // A file that cannot be opened reads as an empty string, the same as an empty file; tests that
  // must tell the two apart ask fs::exists. Binary mode keeps \r\n as it is stored, so line breaks
  // can be compared exactly.
  std::string file(const fs::path& rel) const {
    std::ifstream in(alt() / rel, std::ios::binary);
    return cp1251::to_utf8(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  }
  void entry(std::string_view text) { p::set_text_ex(hAddReShort, w(text), p::ST_DEFAULT); }
  // The texts in the order shown. Captions and owners are left out, so tests that need those read
  // boxes.calls directly.
  std::vector<std::string> box_texts() const {
    std::vector<std::string> out;
    for (const auto& c : boxes.calls) out.push_back(cp1251::utf16_to_utf8(c.text));
    return out;
  }
  bool enabled(int id) { return windows.item_enabled(hMain, id); }
  // A data file written in Windows-1251 from UTF-8 text.
  void put(const std::string& rel, std::string_view utf8_text) { d.raw("alt/" + rel, cp1251::from_utf8(utf8_text)); }
};

TEST_F(DictionaryEditing, AddWritesTheFileABackupAndTakesTheNextLine) {
  p::set_text_ex(hAddReShort2, u"next word\r\nlast\r\n", p::ST_DEFAULT);
  entry("ice cream [ais kri:m] сладолед");
  windows.command(hMain, kAddAdd1);
  // The space inside the headword before the transcription is stored as an underscore. "plain
  // entry" below has no bracketed part and keeps its space.
  EXPECT_EQ(file("file1.txt"), "ice_cream [ais kri:m] сладолед");
  // A backup is a copy of the whole ADD file after the add, not of the new entry alone, which is
  // why the second backup below equals the file with both entries.
  EXPECT_EQ(file("file1/file1_000001.txt"), "ice_cream [ais kri:m] сладолед");
  EXPECT_EQ(utf8(hAddReShort), "next word") << "the next line of the work list";
  // The pane gives back a single \r for each \r\n that was put in, so pane texts and file texts
  // differ in their line breaks throughout these tests.
  EXPECT_EQ(utf8(hAddReShort2), "last\r");
  EXPECT_NE(file("b_bulgarian_new.txt").find("ice_cream"), std::string::npos) << "the headword is a new word";
  // Save and empty are enabled for just one ADD file at a time, the one used last. Adding to file
  // 2 below moves both buttons over, and F12 moves them back.
  EXPECT_TRUE(enabled(kAddSave1));
  EXPECT_FALSE(enabled(kAddSave2));
  EXPECT_EQ(fg_from_add, 0);

  // keep1: a variant, the field and the list stay.
  entry("hot dog [hɔt dɔg] кренвирш");
  windows.command(hMain, kAddKeep1);
  EXPECT_EQ(file("file1.txt"), "ice_cream [ais kri:m] сладолед\r\nhot_dog [h©t d©g] кренвирш")
      << "IPA stored as substitute letters; no line break at the end";
  EXPECT_EQ(file("file1/file1_000002.txt"), file("file1.txt"));
  EXPECT_EQ(utf8(hAddReShort), "hot dog [hɔt dɔg] кренвирш");
  EXPECT_EQ(utf8(hAddReShort2), "last\r");
  EXPECT_EQ(utf8(hAddReSaved), "ice_cream [ais kri:m] сладолед\rhot_dog [hɔt dɔg] кренвирш");

  // F12 is add1; add2 turns the enable rule round.
  entry("plain entry");
  windows.command(hMain, kAddAdd2);
  EXPECT_EQ(file("file2.txt"), "plain entry");
  EXPECT_EQ(file("file2/file2_000001.txt"), "plain entry");
  EXPECT_FALSE(enabled(kAddSave1));
  EXPECT_FALSE(enabled(kAddEmpty1));
  EXPECT_TRUE(enabled(kAddSave2));
  EXPECT_TRUE(enabled(kAddEmpty2));
  entry("third one");
  windows.command(hMain, kAccelAddEntry);
  // The last 11 characters are the line break (2) and "third one" (9), which shows the entry was
  // appended on a line of its own.
  EXPECT_EQ(file("file1.txt").substr(file("file1.txt").size() - 11), "\r\nthird one");
  EXPECT_TRUE(enabled(kAddSave1));
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(box_texts().empty()) << box_texts().front();
}

TEST_F(DictionaryEditing, ShortAndEmptyEntries) {
  entry("");
  windows.command(hMain, kAddAdd1);
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Enter a new word in the Add box, then click Add"});
  EXPECT_FALSE(fs::exists(alt() / "file1.txt"));

  struct Case {
    const char* text;
    int answer;
    // Four characters bring up the question and five do not. An answer of 0 means that no box is
    // expected and none is scripted.
    bool asked, written;
  } cases[] = {{"abcd", p::IDNO, true, false}, {"abcd", p::IDYES, true, true}, {"abcde", 0, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case starts without the file; otherwise "abcde" would be appended to the "abcd" that
    // the case before it wrote.
    fs::remove(alt() / "file1.txt");
    boxes.clear();
    if (c.answer) boxes.answers.push_back(c.answer);
    entry(c.text);
    windows.command(hMain, kAddKeep1);
    EXPECT_EQ(box_texts(), c.asked ? std::vector<std::string>{std::string(c.text) +
                                                              " is too short. Are you sure you want to add it?"}
                                   : std::vector<std::string>{});
    // For the declined entry the file was not made at all, and file() reads that as an empty
    // string.
    EXPECT_EQ(file("file1.txt"), c.written ? c.text : "");
  }
}

TEST_F(DictionaryEditing, RefusedEntriesKeepTheFieldAndTheFile) {
  put("file1.txt", "old");
  // Windows-1251 has no code for this character, so the entry cannot be stored. The add is refused
  // as a whole and the box names the character in quotes.
  entry("smile ☺ усмивка");
  windows.command(hMain, kAddAdd1);
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_NE(box_texts()[0].find("\"☺\""), std::string::npos) << box_texts()[0];
  EXPECT_EQ(file("file1.txt"), "old");
  EXPECT_EQ(utf8(hAddReShort), "smile ☺ усмивка");

  boxes.clear();
  entry("a full disk");
  p::set_save_fault(p::SaveFault{.step = p::SaveStep::write});
  windows.command(hMain, kAddAdd1);
  // Lifted before the checks, because a failing ASSERT_EQ leaves the test at once and would skip a
  // later reset.
  p::set_save_fault(std::nullopt);
  ASSERT_EQ(boxes.calls.size(), 1u);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test; the reason that follows is left open.
  EXPECT_EQ(box_texts()[0].rfind("Cannot write to file1.txt, reason: ", 0), 0u) << box_texts()[0];
  EXPECT_EQ(file("file1.txt"), "old");
  EXPECT_EQ(utf8(hAddReShort), "a full disk");
  EXPECT_FALSE(fs::exists(alt() / "file1")) << "no backup of an add that failed";
}

TEST_F(DictionaryEditing, BackupNumbers) {
  // Numbers 1 and 3 are taken, so the next backup fills the gap at 2: the first free number is
  // used, not the highest plus one.
  put("file1/file1_000001.txt", "1");
  put("file1/file1_000003.txt", "3");
  entry("first entry");
  windows.command(hMain, kAddKeep1);
  EXPECT_EQ(file("file1/file1_000002.txt"), "first entry");
  entry("second entry");
  EXPECT_TRUE(boxes.calls.empty());
  // Numbers 1 to 3 exist by now and the loop makes 4 to 499, so the next add writes backup 500,
  // the one count that brings the warning.
  for (int n = 4; n < 500; ++n) {
    char name[64];
    std::snprintf(name, sizeof name, "alt/file1/file1_%06d.txt", n);
    d.raw(name, "");
  }
  windows.command(hMain, kAddKeep1);
  EXPECT_EQ(box_texts(), std::vector<std::string>{"|500 files! Getting slow, consider cleaning...|"});
  EXPECT_EQ(boxes.calls[0].owner, 0u);
  EXPECT_EQ(file("file1/file1_000500.txt"), "first entry\r\nsecond entry");
  boxes.clear();
  entry("third entry");
  windows.command(hMain, kAddKeep1);
  EXPECT_TRUE(boxes.calls.empty()) << "501 gives no warning";
}

TEST_F(DictionaryEditing, SaveLoadAndEmpty) {
  put("file1.txt", "cat [kєt] котка");
  windows.command(hMain, kAddLoad1);
  EXPECT_EQ(utf8(hAddReSaved), "cat [kæt] котка") << "load1 shows IPA";
  p::set_text_ex(hAddReSaved, w("cat [kæt] котка\rdog [dɔg] куче"), p::ST_DEFAULT);
  windows.command(hMain, kAddSave1);
  // Saving turns the IPA letters back into their substitutes and each \r of the pane into \r\n,
  // the reverse of what load1 did.
  EXPECT_EQ(file("file1.txt"), "cat [kєt] котка\r\ndog [d©g] куче");
  EXPECT_TRUE(boxes.calls.empty());

  // An empty pane over a file that holds entries asks first.
  p::set_text_ex(hAddReSaved, u"", p::ST_DEFAULT);
  // Answers are queued before the command, since the box is answered while the command runs.
  boxes.answers.push_back(p::IDCANCEL);
  windows.command(hMain, kAddSave1);
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(box_texts()[0], "No text to add, so saving will empty the ADD file (not empty!) file1.txt without backup!");
  EXPECT_EQ(file("file1.txt"), "cat [kєt] котка\r\ndog [d©g] куче");

  // e1: a backup copy, then the file is empty.
  boxes.clear();
  windows.command(hMain, kAddEmpty1);
  EXPECT_TRUE(boxes.calls.empty());
  // The copies made by emptying have their own folder and numbering, apart from the backups made
  // by adding. The command works on the file, not the pane: the pane is already empty here while
  // the file still holds two entries.
  EXPECT_EQ(file("file1_OLD/file1_000001.txt"), "cat [kєt] котка\r\ndog [d©g] куче");
  EXPECT_EQ(file("file1.txt"), "");
  EXPECT_NE(utf8(hAddReLong).find("backup copy created: file1_000001.txt"), std::string::npos);
  // Again: nothing to do, no second copy.
  windows.command(hMain, kAddEmpty1);
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Nothing to do. The file is already empty."});
  EXPECT_FALSE(fs::exists(alt() / "file1_OLD" / "file1_000002.txt"));
  // An empty pane over an empty file asks nothing.
  boxes.clear();
  windows.command(hMain, kAddSave1);
  EXPECT_TRUE(boxes.calls.empty());

  // load2 shows the stored letters; save2 asks first.
  put("file2.txt", "cat [kєt]");
  windows.command(hMain, kAddLoad2);
  EXPECT_EQ(utf8(hAddReSaved), "cat [kєt]");
  EXPECT_TRUE(enabled(kAddSave2));
  EXPECT_FALSE(enabled(kAddSave1));
  p::set_text_ex(hAddReSaved, u"changed", p::ST_DEFAULT);
  boxes.answers.push_back(p::IDNO);
  windows.command(hMain, kAddSave2);
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Saving in FILE2.txt, are you sure?"});
  EXPECT_EQ(file("file2.txt"), "cat [kєt]");
  // No answer is queued this time and the save goes through.
  windows.command(hMain, kAddSave2);
  EXPECT_EQ(file("file2.txt"), "changed");
}

// Walks through the export's conditions in turn: without the dictionary file or without entries in
// ADD file 1 it shows one box and writes nothing; with both it merges.
TEST_F(DictionaryEditing, ExportMergesAddFileOneIntoANewDictionary) {
  put("file1.txt", "dog [d©g] n пес\r\nbird [bэ:d] n птица");
  windows.command(hMain, kAddExport);
  EXPECT_EQ(box_texts(),
            std::vector<std::string>{"Nothing exported. The dictionary file b_en_bg.txt is not in the data folder."});
  EXPECT_FALSE(fs::exists(alt() / "b_en_bg0.txt"));
  EXPECT_FALSE(fs::exists(alt() / "b_en_bg.txt"));

  put("b_en_bg.txt", "cat [kєt] n котка\r\ndog [dog] n куче\r\nlamp n лампа");
  put("file1.txt", "");
  boxes.clear();
  windows.command(hMain, kAddExport);
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Nothing to export. The file file1.txt is empty."});
  EXPECT_FALSE(fs::exists(alt() / "b_en_bg_OLD.txt")) << "not even the backup";

  put("file1.txt", "dog [d©g] n пес\r\nbird [bэ:d] n птица");
  boxes.clear();
  windows.command(hMain, kAddExport);
  // The merge works by headword and leaves the result in order: bird goes in before cat although
  // file 1 lists it last, the new dog line replaces the old one whole, and cat and lamp pass
  // through unchanged.
  EXPECT_EQ(file("b_en_bg0.txt"), "bird [bэ:d] n птица\r\ncat [kєt] n котка\r\ndog [d©g] n пес\r\nlamp n лампа");
  EXPECT_EQ(file("b_en_bg_OLD.txt"), "cat [kєt] n котка\r\ndog [dog] n куче\r\nlamp n лампа");
  EXPECT_EQ(file("b_en_bg.txt"), "cat [kєt] n котка\r\ndog [dog] n куче\r\nlamp n лампа") << "the running dictionary";
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].caption, u"Done!");
  EXPECT_NE(utf8(hAddReLong).find("Creating a backup copy of the replaced file b_en_bg_OLD.txt"), std::string::npos);
}

class ExportRoom : public DictionaryEditing {
 protected:
  void SetUp() override {
    // The setting has to be in place before the base SetUp, which starts the window.
    d.setting("MAX_TOKENS_IN_ADD_DICTIONARIES", "4");
    DictionaryEditing::SetUp();
  }
};

// Three dictionary records and one new headword make 4, which already meets the limit of 4, so a
// total equal to the limit counts as too many.
TEST_F(ExportRoom, TooManyRecordsAreRefusedBeforeAnythingIsWritten) {
  put("b_en_bg.txt", "cat n котка\r\ndog n куче\r\nlamp n лампа");
  put("file1.txt", "bird n птица");
  boxes.clear();
  windows.command(hMain, kAddExport);
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_NE(cp1251::utf16_to_utf8(boxes.calls[0].text).find("MAX_TOKENS_IN_ADD_DICTIONARIES\" (4)"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(d.alt_dir() / "b_en_bg0.txt"));
  EXPECT_FALSE(fs::exists(d.alt_dir() / "b_en_bg_OLD.txt"));
}

// Some texts have two command ids, such as 1064 and 40023. The plural and "or" texts take the
// headword "dogs" from the entry field, while the alternative spelling takes its word from
// elsewhere, so here it is blank between two spaces.
TEST_F(DictionaryEditing, InsertionButtonsReplaceTheCurrentPanesSelection) {
  struct Case {
    int id;
    const char* inserted;
  } cases[] = {
      {1064, "ә"},         {40023, "ә"},      {1065, "ɔ"},      {40019, "ɔ"},   {1070, "æ"},       {1068, "ʃ"},
      {1069, "ʌ"},         {1066, "ŋ"},       {1072, "ʒ"},      {1067, "θ"},    {1071, "ɛ"},       {40032, "ð"},
      {1073, "ð"},         {1083, " adj "},   {1084, " n "},    {1085, " v "},  {1090, " adv "},   {1086, " # "},
      {1087, " # n "},     {1088, " # v "},   {1089, " # adj "}, {1102, " @ "}, {1096, " (also "},
      {kAddPlOf, " pl. of dogs"}, {kAddAltSpell, " alt. spelling of  (M)"}, {kPopupAltSpelling, " alt. spelling of  (M)"},
      {kAddOr, " (or dogs) "},    {kAddPrefix, " pref "},
  };
  entry("dogs [x] кучета");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The Bulgarian pane was clicked last: the insertion goes there.
    p::set_text_ex(hAddReBg, u"a SEL b", p::ST_DEFAULT);
    // Positions 2 to 5 cover "SEL", the end not included. The spaces around it stay, so " n "
    // gives two spaces on each side of the n.
    hAddReBg->set_selection({2, 5});
    // The target is the pane held in hReFocus, not the entry field, even when the inserted word is
    // read from that field.
    hReFocus = hAddReBg;
    windows.command(hMain, c.id);
    EXPECT_EQ(utf8(hAddReBg), "a " + std::string(c.inserted) + " b");
    EXPECT_EQ(hReFocus, hAddReBg);
  }
  EXPECT_EQ(utf8(hAddReShort), "dogs [x] кучета");

  // "alt" after a word was taken from the work list; "pl." on an empty field.
  p::set_text_ex(hAddReShort2, u"colour\r\n", p::ST_DEFAULT);
  // Takes "colour" off the work list, and the alternative spelling command then uses that word.
  windows.command(hMain, kAddAddWord);
  p::set_text_ex(hAddReBg, u"", p::ST_DEFAULT);
  hReFocus = hAddReBg;
  windows.command(hMain, kAddAltSpell);
  EXPECT_EQ(utf8(hAddReBg), " alt. spelling of colour (M)");
  entry("");
  p::set_text_ex(hAddReBg, u"", p::ST_DEFAULT);
  hReFocus = hAddReBg;
  windows.command(hMain, kAddPlOf);
  windows.command(hMain, kAddSuffix);
  windows.command(hMain, kAddPrefix);
  // On an empty field "pl." still inserts its fixed text, with no word after it.
  EXPECT_EQ(utf8(hAddReBg), " pl. of ") << "sf and pf do nothing on an empty field";
}

TEST_F(DictionaryEditing, EditCommandsAreEnabled) {
  // Of the save and empty pairs only the file 1 half is listed, because the file 2 half is
  // disabled while that one is enabled.
  for (int id : {kAddAdd1, kAddAdd2, kAddExport, kAddSave1, kAddKeep1, kAddKeep2, kAddEmpty1, kAddLoad1, kAddLoad2,
                 kAddAbbr, kAddName, kAddPropr, 1064, 1073, 1083, 1102, kAddAltSpell, kAddSuffix, kAddPrefix, kAddOr,
                 kAddPlOf, kAddAuto, kAddOne, kAddSPlural, kAddSThird, kAddSBoth}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(enabled(id));
    EXPECT_TRUE(dictionary_control_built(id));
  }
}

// The inflection buttons with English lists put into the store.
class InflectionButtons : public DictionaryEditing {
 protected:
  // The lists are put into the store after the base SetUp has started the window. The store gets
  // raw pointers into this fixture's vectors, and en_bg_ points into dog_ and kind_, so the
  // strings are filled first and none of them may be changed or resized while a command runs.
  void SetUp() override {
    DictionaryEditing::SetUp();
    english_ = {{"dog", nullptr}, {"kind", nullptr}, {"walk", nullptr}};
    english2_ = {{"dog", "a n domestic canine"}, {"walk", "to v go on foot"}};
    dog_ = cp1251::from_utf8("[dog] n куче");
    kind_ = cp1251::from_utf8("['kaind] adj мил");
    en_bg_ = {{"dog", dog_.c_str()}, {"kind", kind_.c_str()}};
    m_glob[0].first = english_.data();
    m_glob[0].count = long(english_.size());
    m_glob[2].first = english2_.data();
    m_glob[2].count = long(english2_.size());
    b_glob[2].first = en_bg_.data();
    b_glob[2].count = long(en_bg_.size());
  }
  // These members own what the store points at, so they have to live as long as the test uses the
  // store.
  std::string dog_, kind_;
  std::vector<WordPair> english_, english2_, en_bg_;
};

TEST_F(InflectionButtons, AutoWorksThroughTheList) {
  put("file2.txt", "older entry");
  // One line for each outcome: only the first word of "dogs note" is used, walked and walking lead
  // back to walk, boss ends in s without a listed base word, and fox has no ending that fits.
  p::set_text_ex(hAddReShort2, u"dogs note\r\nboss\r\nwalked\r\nfox\r\nwalking\r\n", p::ST_DEFAULT);
  windows.command(hMain, kAddAuto);
  EXPECT_EQ(file("file2.txt"), "older entry\r\ndogs pl. of dog [BULK]\r\nwalked pt/pp of walk [BULK]\r\nwalking prp of walk [BULK]");
  EXPECT_EQ(utf8(hAddReShort2), "");
  EXPECT_EQ(box_texts(), std::vector<std::string>{"DONE"});
  EXPECT_EQ(file("inflect_output.txt"),
            "boss ends in s, but it's not a valid inflection. Removing boss.\r\n\r\n"
            "fox not ending in \"s -ed or -ing\" or too short to be an inflection. Removing fox.\r\n");
  for (std::string_view name : {"inflect_output_ness.txt", "inflect_output_ly.txt", "inflect_output_MANUAL.txt"})
    EXPECT_EQ(file(name), "") << name << " made anew, empty";
  EXPECT_EQ(utf8(hAddReSaved),
            "older entry\rdogs pl. of dog [BULK]\rwalked pt/pp of walk [BULK]\rwalking prp of walk [BULK]");
  // The counts behind the choice: the description of dog has one noun mark and no verb mark, so
  // dogs became a plural and not a third person.
  EXPECT_NE(utf8(hAddReLong).find("v:0, n:1, dog a n domestic canine"), std::string::npos);
  EXPECT_EQ(fg_from_add, 0);
}

TEST_F(InflectionButtons, OneAndTheForcedKinds) {
  p::set_text_ex(hAddReShort2, u"boss\r\ndogs\r\nwalks\r\n", p::ST_DEFAULT);
  windows.command(hMain, kAddOne);
  // Run for a single word, the command reports the rejected word in a box. The word still leaves
  // the list, and the command stops there without going on to dogs.
  EXPECT_EQ(box_texts(), std::vector<std::string>{"boss ends in s, but it's not a valid inflection. Removing boss.\r\n"});
  EXPECT_EQ(utf8(hAddReShort2), "dogs\rwalks\r");
  EXPECT_FALSE(fs::exists(alt() / "file2.txt"));

  boxes.clear();
  // The forced kind overrides the word lists: dog is marked only as a noun, yet the entry says
  // third person.
  windows.command(hMain, kAddSThird);  // stops after its entry
  EXPECT_EQ(file("file2.txt"), "dogs 3rd of dog [BULK]");
  EXPECT_EQ(utf8(hAddReShort2), "walks\r");
  windows.command(hMain, kAddSBoth);
  EXPECT_EQ(file("file2.txt"), "dogs 3rd of dog [BULK]\r\nwalks # pl. of walk # 3rd of walk [BULK]");
  EXPECT_TRUE(boxes.calls.empty());
  // The list is empty by now. The forced kinds answer that with "DONE", while the single-word
  // command below asks for a new word.
  windows.command(hMain, kAddSPlural);
  EXPECT_EQ(box_texts(), std::vector<std::string>{"DONE"});
  boxes.clear();
  windows.command(hMain, kAddOne);
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Enter a new word in the Add box, then click Add"});
}

TEST_F(InflectionButtons, NessLinesAndMissingBaseWords) {
  p::set_text_ex(hAddReShort2, u"darkness\r\nkindness\r\ndogs\r\n", p::ST_DEFAULT);
  windows.command(hMain, kAddOne);  // darkness is dropped silently, kindness is its word
  EXPECT_EQ(file("inflect_output_MANUAL_NOT_FOUND.txt"), "darkness dark not found\r\n");
  // The transcription is built from the base word's own: "nis" goes in before the closing bracket
  // of ['kaind], giving ['kaindnis].
  EXPECT_EQ(file("inflect_output_ness.txt"), "kindness ['kaindnis] n see kind [B]; \r\n");
  EXPECT_EQ(utf8(hAddReSaved), "kindness ['kaindnis] n see kind [B]; \r") << "the ADD pane shows the -ness file";
  // A word without a known base does not end the run, but the first word that yields an entry
  // does, so dogs is still waiting.
  EXPECT_EQ(utf8(hAddReShort2), "dogs\r");
  EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(InflectionButtons, AFailedAddFileWritePutsTheListBack) {
  p::set_text_ex(hAddReShort2, u"dogs\r\nwalks\r\n", p::ST_DEFAULT);
  // The review files are saved first (11 of them), then the ADD file.
  p::set_save_fault(p::SaveFault{.step = p::SaveStep::write, .skip_saves = 11});
  windows.command(hMain, kAddAuto);
  p::set_save_fault(std::nullopt);
  // The words had already been taken off the list when the write failed, so both must be back, in
  // their old order.
  EXPECT_EQ(utf8(hAddReShort2), "dogs\rwalks\r");
  EXPECT_EQ(file("file2.txt"), "");
  ASSERT_EQ(boxes.calls.size(), 2u) << "DONE, then the failure";
  EXPECT_EQ(box_texts()[1].rfind("Cannot write to file2.txt, reason: ", 0), 0u) << box_texts()[1];
}

TEST_F(DictionaryEditing, AbbrNameAndProprPrintTheTypeThenAddToFileTwo) {
  entry("NATO");
  windows.command(hMain, kAddAbbr);
  EXPECT_EQ(file("file2.txt").rfind("NATO", 0), 0u) << file("file2.txt");
  EXPECT_TRUE(enabled(kAddSave2));
}

}  // namespace
}  // namespace wb::testing_dictionary
