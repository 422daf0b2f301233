/*
 * Drives write_to_cs from end to end on small list files. A test selects English text in the right
 * pane and Bulgarian text in the bottom pane or another source, queues answers to the message
 * boxes, then calls write_to_cs with a set index and a family number. The result is read back from
 * places that must agree: the set in memory, its file, the _old backup, the csdate.txt log and the
 * recorded boxes. Panes, boxes, clipboard, limits and set tables are reached through globals, so
 * the fixture sets them up again for each test. A separate table test at the end calls
 * remove_time_code directly and needs no store.
 */
#include "dictionary/sentence_set_editing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/folders.h"
#include "base/pane_handles.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "dictionary/dictionary_editing.h"
#include "dictionary/sentence_key.h"
#include "foundation/list_store_types.h"
#include "foundation/sentence_pairs.h"
#include "platform/clipboard.h"
#include "platform/file_replace.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "tests/kit/store_fixture.h"
#include "tests/kit/temp_dir.h"
#include "text/cp1251.h"

namespace wb {
namespace {

using testkit::file_bytes;

namespace fs = std::filesystem;
namespace p = platform;
using testkit::cp;
using testkit::u8;

// A record as "key<mark> bg<mark>" in UTF-8 (0x85 shown as "…").
std::string shown(const SentencePair& r) {
  // A mark of 0 means the sentence has none and adds nothing. The byte 0x85 is the ellipsis in
  // Windows-1251 but no valid UTF-8 on its own, so it is spelled out here.
  auto mark = [](uint8_t m) { return m == 0x85 ? std::string("…") : m ? std::string(1, char(m)) : ""; };
  // The space is added even when the Bulgarian text is null, so such a record shows with a space
  // after the English mark.
  return u8(r.en.get()) + mark(r.en_mark) + " " + (r.bg ? u8(r.bg.get()) : "") + mark(r.bg_mark);
}
// Reads only the first count records, in stored order, so the spare slots behind a set never show
// and a comparison also checks the sorting.
std::vector<std::string> records(const SentenceSetInfo& set) {
  std::vector<std::string> out;
  for (long i = 0; i < set.count; ++i) out.push_back(shown(set.first[i]));
  return out;
}

// The two keys leave a gap in the alphabet: He_came has to land between Good_morning and Zebra, so
// an insert at either end would be noticed.
constexpr std::string_view kFourteen = "Good_morning. Добро утро.\r\nZebra. Зебра.\r\n";

// Loads five records: cs_14 becomes cs_glob[3] with two, cs_11 becomes cs_glob[0], cs_34 becomes
// cs_glob[21], the last of its table, and csq_11 becomes csq_glob[0], with one each. The totals in
// the message boxes count from these five, so another record here changes the expected texts.
class SentenceEditTest : public ::testing::Test {
 protected:
  testkit::DataBuilder d;
  p::MemoryRichPane right, bottom, bgtext;
  // A reference to the shared host, because write_to_cs shows its boxes there. A question with no
  // queued answer goes on as if Yes had been pressed; several tests rely on that.
  p::RecordingMessageBoxHost& boxes = p::default_message_box_host();

  void SetUp() override {
    testkit::store_size_settings(d);
    const testkit::ListFileOptions c{.folder = "c"};
    d.list_text("cs_14", kFourteen, c);
    d.list_text("cs_11", "Good_morning. Добро утро.\r\n", c);
    d.list_text("cs_34", "Last. Последно.\r\n", c);
    d.list_text("csq_11", "How_are_you? Как си?\r\n", c);
    // Comes last, since the list files must be on disk before the store is read.
    load();
  }
  void TearDown() override {
    // Tests change the limit and fill the clipboard, and both outlive the fixture object.
    gl_ct_max_added_to_c = 100;
    p::default_clipboard().reset();
  }
  // The store as a maintainer's start-up loads it; every set keeps
  // `spare` free slots behind it.
  void load(int spare = 100) {
    // Has to be set before the store is loaded, because the free slots are laid out then. Changing
    // it afterwards moves only the limit on edits, which TheLastSetNeverWritesPastItsRoom uses.
    gl_ct_max_added_to_c = spare;
    testkit::load_store_from(d, 0);
    dir_alt = d.alt_dir();
    // write_to_cs takes its selections through these two global pointers, so they must point to
    // the panes of the current fixture object.
    hBigReRight = &right;
    hBigReBot = &bottom;
    boxes.clear();
  }
  // The selection is measured in the pane's characters, not in UTF-8 bytes. An empty text gives
  // the selection {0, 0}, which counts as nothing selected.
  static void select_all(p::MemoryRichPane& pane, std::string_view utf8) {
    pane.set_text(cp1251::utf8_to_utf16(utf8));
    pane.set_selection({0, pane.text_length()});
  }
  fs::path set_file(std::string_view name) const { return d.alt_dir() / "c" / (std::string(name) + ".txt"); }
  // The log is stored in Windows-1251 and is turned into UTF-8 so that it compares with the
  // literals.
  std::string log() const { return u8(file_bytes(d.alt_dir() / "c" / "csdate.txt")); }
  std::vector<std::string> box_texts() const {
    std::vector<std::string> out;
    for (const p::MessageBoxCall& b : boxes.calls) out.push_back(cp1251::utf16_to_utf8(b.text));
    return out;
  }
};

TEST_F(SentenceEditTest, APairGoesIntoItsSetAndFile) {
  select_all(right, "He came.");
  bottom.set_text(u"Текст: Той дойде. Край");
  // "Текст: " takes 7 characters and "Той дойде." takes 10, so the range runs from 7 to 17 and
  // leaves out the words on both sides.
  bottom.set_selection({7, 17});
  write_to_cs(3, 0);

  EXPECT_EQ(records(cs_glob[3]),
            (std::vector<std::string>{"Good_morning. Добро утро.", "He_came. Той дойде.", "Zebra. Зебра."}));
  EXPECT_EQ(u8(file_bytes(set_file("cs_14"))),
            "Good_morning. Добро утро.\r\nHe_came. Той дойде.\r\nZebra. Зебра.\r\n");
  // The backup holds the file as it was before this edit.
  EXPECT_EQ(u8(file_bytes(set_file("cs_14_old"))), kFourteen);
  EXPECT_EQ(log(), "He_came. Той дойде.\r\n");
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].caption, u"Done!");
  EXPECT_EQ(boxes.calls[0].icon(), unsigned(p::MB_ICONINFORMATION));
  // The set grows from 2 to 3 records, and the total over the loaded sets from 5 to 6.
  EXPECT_EQ(box_texts()[0],
            "\"He_came.\" е добавена успешно в SENTENCE.\r\n\r\n Той дойде. \r\n\r\nброй: 3 (total 6)");
  // Both selections green and bold; the bottom one collapsed to its end.
  for (auto [pane, at] : {std::pair{&right, 0L}, {&right, 7L}, {&bottom, 7L}, {&bottom, 16L}}) {
    // The positions are the first and last characters of each selection: 0 and 7 in "He came.", 7
    // and 16 in the bottom pane. A colour is stored as 0x00BBGGRR, so 0xCC00 is pure green.
    EXPECT_EQ(pane->char_format_at(at).color, 0xCC00u);
    EXPECT_TRUE(pane->char_format_at(at).effects & p::CFE_BOLD);
  }
  // Character 18 is the first letter of "Край", outside the selection, and must keep its colour.
  EXPECT_EQ(bottom.char_format_at(18).color, 0u);
  EXPECT_EQ(bottom.get_selection(), (p::CHARRANGE{17, 17}));
  // The file reads back as the set holds it.
  std::vector<SentencePair> room(10);
  EXPECT_EQ(fl_to_list3(room, d.alt_dir() / "c", "cs_14.txt", 1, 1, 0), 3);
  EXPECT_EQ(shown(room[1]), "He_came. Той дойде.");
  // Looked up at once.
  ASSERT_NE(find_sentence(cs_glob[3], "he_came"), nullptr);
}

// Covers two failures in one edit: when the set file cannot be saved, everything is taken back,
// but when only the log fails, the edit stands and is still reported as done.
TEST_F(SentenceEditTest, ASaveThatFailsChangesNothingAndSaysSo) {
  const auto cannot_save = [&](const fs::path& file) {
    return "Cannot save " + file.string() + ", reason: No space left on device. The old file is kept.";
  };
  // The set file itself (once its backup is in place): neither the set,
  // its backup nor the log changes.
  p::SaveFault fault;
  // The fault strikes at the rename, when the new content is already written and is about to
  // replace the old file.
  fault.step = p::SaveStep::rename;
  p::set_save_fault(fault);
  select_all(right, "He came.");
  select_all(bottom, "Той дойде.");
  write_to_cs(3, 0);
  EXPECT_EQ(records(cs_glob[3]), (std::vector<std::string>{"Good_morning. Добро утро.", "Zebra. Зебра."}));
  EXPECT_EQ(u8(file_bytes(set_file("cs_14"))), kFourteen);
  EXPECT_FALSE(fs::exists(d.alt_dir() / "c" / "csdate.txt"));
  // The backup made for this edit must go again, or it would stand for an edit that never
  // happened.
  EXPECT_FALSE(fs::exists(set_file("cs_14_old")));
  EXPECT_EQ(box_texts(), std::vector<std::string>{cannot_save(set_file("cs_14"))});

  // The log: the set is stored, the log keeps what it had.
  d.raw("alt/c/csdate.txt", "earlier\r\n");
  boxes.clear();
  // Two saves of this edit go through, and the fault meets the next one, which is the log.
  fault.skip_saves = 2;
  p::set_save_fault(fault);
  write_to_cs(3, 0);
  EXPECT_EQ(records(cs_glob[3]).size(), 3u);
  EXPECT_EQ(log(), "earlier\r\n");
  ASSERT_EQ(boxes.calls.size(), 2u);
  EXPECT_EQ(box_texts()[0], cannot_save(d.alt_dir() / "c" / "csdate.txt"));
  EXPECT_EQ(boxes.calls[1].caption, u"Done!");
  // The fault is global and TearDown does not clear it, so a fault left set could break the saves
  // of later tests.
  p::set_save_fault(std::nullopt);
}

// The lists are stored in Windows-1251, which has neither ő nor ☺. Such text must be refused as a
// whole, not stored with replacement characters.
TEST_F(SentenceEditTest, CharactersWindows1251LacksAreRefusedAsTheOtherEditorsDo) {
  const std::string not_1251 = "Текстът съдържа знаци извън кодовата таблица 1251. Опитайте пак.";
  struct Case {
    const char* name;
    const char* english;
    const char* bottom;    // empty: the clipboard
    const char* clipboard;
  } cases[] = {
      {"English selection", "Szőke came.", "Сьоке дойде.", ""},
      {"Bulgarian selection", "He came.", "Той дойде ☺.", ""},
      {"Bulgarian from the clipboard", "He came.", "", "Той дойде ☺."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    select_all(right, c.english);
    // An empty text leaves nothing selected in the bottom pane, and that is what makes write_to_cs
    // turn to the clipboard.
    select_all(bottom, c.bottom);
    if (*c.clipboard) p::default_clipboard().put_text_w(cp1251::utf8_to_utf16(c.clipboard));
    boxes.clear();
    boxes.answers = {p::IDYES};  // the clipboard is taken
    write_to_cs(3, 0);
    ASSERT_FALSE(boxes.calls.empty());
    // Only the last box is compared, because the clipboard case shows its question first.
    EXPECT_EQ(box_texts().back(), not_1251);
    EXPECT_EQ(boxes.calls.back().caption, u"Oops!");
    EXPECT_EQ(records(cs_glob[3]), (std::vector<std::string>{"Good_morning. Добро утро.", "Zebra. Зебра."}));
    EXPECT_EQ(u8(file_bytes(set_file("cs_14"))), kFourteen);
    EXPECT_FALSE(fs::exists(d.alt_dir() / "c" / "csdate.txt"));
    if (*c.clipboard) {
      EXPECT_TRUE(p::default_clipboard().is_format_available(p::CF_UNICODETEXT)) << "a refused clipboard stays";
      p::default_clipboard().reset();
    }
  }
}

// The second argument of write_to_cs picks the family, and the mark ending the English sentence
// picks the table within it: "?" goes to csq, "!" to cse, "," to csc, while "." and ";" go to cs.
// Quotation marks around a sentence are dropped before its mark is read, and double spaces and
// line breaks become one separator. In family 3 a sentence without a mark gets an ellipsis.
TEST_F(SentenceEditTest, TheMarkChoosesTheTableOfTheFamily) {
  struct Case {
    const char* english;
    const char* bulgarian;
    uint8_t family;
    const SentenceSetInfo* set;
    const char* stored;
  };
  const Case cases[] = {
      {"Did he come?", "Дойде ли?", 0, &csq_glob[0], "Did_he_come? Дойде ли?"},
      {"Wait!", "Чакай!", 0, &cse_glob[0], "Wait! Чакай!"},
      {"When he came,", "Когато дойде,", 0, &csc_glob[0], "When_he_came, Когато дойде,"},
      {"He left;", "Той си тръгна;", 0, &cs_glob[0], "He_left; Той си тръгна;"},
      {"“He ran.”", "Той тичаше.", 0, &cs_glob[0], "He_ran. Той тичаше."},
      {"\"He sat.\"", "Той седна.", 0, &cs_glob[0], "He_sat. Той седна."},
      {"He  went\rhome.", "Той\rси отиде.", 1, &cs_cust_glob[0], "He_went_home. Той си отиде."},
      {"Why not?", "Защо не?", 2, &csq_globC[0], "Why_not? Защо не?"},
      {"He came", "Той дойде", 3, &cs_glob_bulk[0], "He_came… Той дойде…"},
      {"He went…", "Той отиде.", 3, &cs_glob_bulk[0], "He_went… Той отиде."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    select_all(right, c.english);
    select_all(bottom, c.bulgarian);
    boxes.clear();
    write_to_cs(0, c.family);
    // Exactly one box means that no question was asked, not even for the family 3 sentence without
    // a mark.
    ASSERT_EQ(boxes.calls.size(), 1u) << box_texts()[0];
    EXPECT_EQ(boxes.calls[0].caption, u"Done!");
    const std::vector<std::string> now = records(*c.set);
    EXPECT_NE(std::find(now.begin(), now.end(), c.stored), now.end());
  }
  EXPECT_EQ(records(csq_glob[0]), (std::vector<std::string>{"Did_he_come? Дойде ли?", "How_are_you? Как си?"}));
  // Compared as raw Windows-1251 bytes to check that the ellipsis is stored as the single byte
  // 0x85. In these literals a space or a backslash follows \x85; a hex digit there would become
  // part of the escape.
  EXPECT_EQ(file_bytes(set_file("csb_11_(9_end).1")),
            "He_came\x85 " + cp("Той дойде") + "\x85\r\nHe_went\x85 " + cp("Той отиде.") + "\r\n");
}

TEST_F(SentenceEditTest, SentencesWithoutAMarkAreAskedAbout) {
  // English without a mark: No stops, Yes adds a full stop.
  select_all(right, "He came");
  select_all(bottom, "Той дойде.");
  // A single answer is enough: after No to the first question the Bulgarian text is not asked
  // about.
  boxes.answers = {p::IDNO};
  write_to_cs(0, 0);
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(box_texts()[0],
            "Избраното английско изречение е без препинателен знак. Искате ли да го добавите като "
            "завършващо с точка?");
  EXPECT_EQ(boxes.calls[0].caption, u"");
  EXPECT_EQ(cs_glob[0].count, 1);
  // An edit makes its backup when it saves, so a missing backup shows that saving was never
  // reached.
  EXPECT_FALSE(fs::exists(set_file("cs_11_old")));

  // Bulgarian without a mark: No puts the English selection back to black.
  select_all(bottom, "Той дойде");
  boxes.clear();
  // Answers are used in order: Yes adds the full stop to the English sentence, No refuses the
  // Bulgarian one.
  boxes.answers = {p::IDYES, p::IDNO};
  write_to_cs(0, 0);
  ASSERT_EQ(boxes.calls.size(), 2u);
  EXPECT_EQ(box_texts()[1],
            "Избраното българско изречение е без препинателен знак. Искате ли да го добавите без знак?");
  EXPECT_EQ(cs_glob[0].count, 1);
  // The English selection had been coloured before the second question, so the refusal has to undo
  // both the colour and the bold.
  EXPECT_EQ(right.char_format_at(0).color, 0u);
  EXPECT_FALSE(right.char_format_at(0).effects & p::CFE_BOLD);

  // Yes stores it without a mark.
  boxes.clear();
  // Nothing is queued, so both questions count as answered Yes. The English sentence gains its
  // full stop, while the Bulgarian one is stored with a mark of 0.
  write_to_cs(0, 0);
  EXPECT_EQ(records(cs_glob[0]), (std::vector<std::string>{"Good_morning. Добро утро.", "He_came. Той дойде"}));
  EXPECT_EQ(u8(file_bytes(set_file("cs_11"))), "Good_morning. Добро утро.\r\nHe_came. Той дойде\r\n");
  EXPECT_EQ(log(), "He_came. Той дойде\r\n");
}

// "good morning." meets the stored Good_morning because keys are compared without regard to case.
// An existing key leads to two questions, first update, then delete, and No to both leaves the
// record alone.
TEST_F(SentenceEditTest, AKeyAlreadyThereIsUpdatedOrDeleted) {
  select_all(right, "good morning.");
  select_all(bottom, "Добро утро на всички.");
  // No to both questions: nothing changes.
  boxes.answers = {p::IDNO, p::IDNO};
  write_to_cs(3, 0);
  ASSERT_EQ(boxes.calls.size(), 2u);
  EXPECT_EQ(box_texts()[0],
            "\"good_morning\" вече съществува в списъка. Искате ли да я актуализирате?\r\n\r\n Добро утро");
  EXPECT_EQ(box_texts()[1],
            "\"good_morning\" вече съществува в списъка. Искате ли да я изтриете?\r\n\r\n Добро утро");
  EXPECT_EQ(records(cs_glob[3]), (std::vector<std::string>{"Good_morning. Добро утро.", "Zebra. Зебра."}));

  // Yes: the record takes the new key and sentence.
  boxes.clear();
  // With no answer queued the first question counts as Yes, so the record is updated and the
  // delete question does not matter.
  write_to_cs(3, 0);
  EXPECT_EQ(records(cs_glob[3]),
            (std::vector<std::string>{"good_morning. Добро утро на всички.", "Zebra. Зебра."}));
  EXPECT_EQ(u8(file_bytes(set_file("cs_14"))), "good_morning. Добро утро на всички.\r\nZebra. Зебра.\r\n");

  // No, then Yes: deleted, with its log line and box. (A Bulgarian
  // selection is asked for before the key is looked up.)
  select_all(bottom, "Добро утро на всички.");
  boxes.clear();
  boxes.answers = {p::IDNO, p::IDYES};
  write_to_cs(3, 0);
  EXPECT_EQ(records(cs_glob[3]), (std::vector<std::string>{"Zebra. Зебра."}));
  EXPECT_EQ(u8(file_bytes(set_file("cs_14"))), "Zebra. Зебра.\r\n");
  // Each edit replaces the backup, so it now holds the updated record and no longer the text first
  // loaded.
  EXPECT_EQ(u8(file_bytes(set_file("cs_14_old"))), "good_morning. Добро утро на всички.\r\nZebra. Зебра.\r\n");
  // One line comes from the update and one from the deletion, which look alike in the log. The run
  // answered No twice added none.
  EXPECT_EQ(log(), "good_morning. Добро утро на всички.\r\ngood_morning. Добро утро на всички.\r\n");
  // One of the five loaded records is gone, so the total is 4. The sentence is shown without its
  // mark.
  EXPECT_EQ(box_texts().back(),
            "\"good_morning\" е изтрита успешно\r\n\r\n Добро утро на всички \r\n\r\nброй: 1 (total 4)");
  EXPECT_EQ(find_sentence(cs_glob[3], "good_morning"), nullptr);
}

TEST_F(SentenceEditTest, TheClipboardGivesTheBulgarianSentenceAfterAQuestion) {
  select_all(right, "He came.");
  // Neither the bottom pane nor the clipboard has any text, so the refusal comes at once, without
  // the offer to use the clipboard.
  write_to_cs(0, 0);
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Не сте избрали дефиниция. Опитайте пак."});
  EXPECT_EQ(boxes.calls[0].caption, u"Oops!");

  // A pasted subtitle: CR LF line ends, numbers and time lines go.
  p::default_clipboard().put_text_a(cp("1\r\n00:00:01,000 --> 00:00:02,000\r\nТой\r\n\r\n"
                                       "2\r\n00:00:02,500 --> 00:00:03,000\r\nдойде.\r\n"));
  boxes.clear();
  bottom.set_text(u"x");
  bottom.set_selection({0, 1});  // one character counts as none
  write_to_cs(0, 0);
  // The pasted text is much longer than "He came.", so the question about the lengths comes up as
  // well. Both questions count as answered Yes.
  ASSERT_EQ(boxes.calls.size(), 3u);  // the clipboard, the length, done
  EXPECT_EQ(box_texts()[0].rfind("Не сте избрали дефиниция. Искате ли да ползвате дефиниция от клипборда?\r\n\r\n1",
                                 0),
            0u);
  // The first number and time line stay, because remove_time_code only cuts entries that follow an
  // empty line. The second entry's lines become the space between "Той" and "дойде."
  EXPECT_EQ(records(cs_glob[0]).back(), "He_came. 1 00:00:01,000 --> 00:00:02,000 Той дойде.");
  EXPECT_TRUE(p::default_clipboard().stored().empty());  // emptied once used
  EXPECT_EQ(bottom.char_format_at(0).color, 0u);         // the bottom pane was no source
}

// Each case starts from a pair that would be accepted and spoils one thing, so the message can
// only come from that change. Checks cover the last box, the set and the missing backup.
TEST_F(SentenceEditTest, RefusalsLeaveEverythingAsItWas) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    const char* message;
  };
  // The refused lengths are 1024 characters for English and 513 for Bulgarian. The literal with
  // the control byte is split in two because the c of "came" is a hex digit and would otherwise
  // join the \x01 escape. The two-tabs case has to stay last, since the check after the loop needs
  // the flag it leaves set.
  const Case cases[] = {
      {"folder missing", [] { gl_fg_c_folder_missing = 1; }, "Папката липсва - не може да редактирате думи!"},
      {"search running", [] { fg_rtf_running = 1; },
       "В момента се извършва търсене, изчакайте секунда и пробвайте пак."},
      {"reverse search", [] { fg_BG_in_c_running = 1; },
       "В момента се извършва търсене, изчакайте секунда и пробвайте пак."},
      {"no selection", [this] { right.set_selection({2, 2}); }, "Не сте избрали текст. Опитайте пак."},
      {"a line break alone", [this] { select_all(right, "\r"); }, "Не сте избрали текст. Опитайте пак."},
      {"too long", [this] { select_all(right, std::string(1024, 'a')); },
       "Текстът, които искате да добавите, е прекалено дълъг."},
      {"Cyrillic start", [this] { select_all(right, "Той came."); },
       "Текстът, които искате да добавите, започва с кирилица! Опитайте пак."},
      {"Bulgarian too long", [this] { select_all(bottom, std::string(513, 'x')); },
       "Текстът, които искате да добавите, е прекалено дълъг."},
      {"Bulgarian text window too long",
       [this] {
         // With a text window open, the Bulgarian sentence is taken from there: the bottom pane
         // still holds a valid one, and yet the edit is refused.
         hBgText = 7;
         hBgTextRe = &bgtext;
         select_all(bgtext, std::string(513, 'x'));
       },
       "Текстът, които искате да добавите, е прекалено дълъг."},
      {"a comment line", [this] { select_all(right, "/He came."); },
       "Текстът съдържа знаци, които файлът на списъка не може да пази. Опитайте пак."},
      {"a control byte", [this] { select_all(right, "He\x01" "came."); },
       "Текстът съдържа знаци, които файлът на списъка не може да пази. Опитайте пак."},
      {"Bulgarian of one byte",
       [this] {
         bottom.set_text(u"Я ");
         // Two characters are selected because a selection of one counts as none and would give
         // another message.
         bottom.set_selection({0, 2});
       },
       "Българското изречение е прекалено кратко. Опитайте пак."},
      {"two tabs", [this] { select_all(right, "He\t\tcame."); }, "Повече от една табулация! Оправете текста и опитайте пак."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    select_all(right, "He came.");
    select_all(bottom, "Той дойде.");
    hBgText = 0;
    hBgTextRe = nullptr;
    // Undoes what earlier cases arranged; otherwise the missing folder of the first case would
    // refuse all the later ones.
    gl_fg_c_folder_missing = fg_rtf_running = fg_BG_in_c_running = 0;
    gl_fg_Poveche_ot_edna_tabulacia = 0;
    boxes.clear();
    // Runs after the resets and the valid selections, so that its change is the one write_to_cs
    // meets.
    c.arrange();
    write_to_cs(0, 0);
    const std::vector<std::string> texts = box_texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), c.message);
    EXPECT_EQ(boxes.calls.back().caption, u"Oops!");
    EXPECT_EQ(records(cs_glob[0]), std::vector<std::string>{"Good_morning. Добро утро."});
    EXPECT_FALSE(fs::exists(set_file("cs_11_old")));
  }
  // The two-tabs message shows once until the next text run.
  boxes.clear();
  select_all(right, "He\t\tcame.");
  write_to_cs(0, 0);
  // The edit is still refused, but without a box, because the flag from the loop's last case is
  // set.
  EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(SentenceEditTest, AnEditNeedsRoomBehindTheSet) {
  // Two spare slots: a set that is not the last of its table needs three.
  load(2);
  select_all(right, "He came.");
  select_all(bottom, "Той дойде.");
  write_to_cs(0, 0);
  EXPECT_EQ(box_texts(), std::vector<std::string>{
                             "Лимитът нови думи за този файл за тази сесия е стигнат, рестартирайте и продължете."});
  EXPECT_EQ(cs_glob[0].count, 1);

  // The last set counts its edits: with a limit of 3, the second is refused.
  load(3);
  // The counter of edits to the last set is global and may carry edits from earlier tests, which
  // would use up the limit of 3 too soon.
  gl_ct_added_to_last_set = 0;
  // Uses the selections made before the reload, which load() leaves in the panes. Index 21 is the
  // last set of the table and has its own limit and message.
  write_to_cs(21, 0);
  EXPECT_EQ(cs_glob[21].count, 2);
  select_all(right, "He left.");
  select_all(bottom, "Той си тръгна.");
  boxes.clear();
  write_to_cs(21, 0);
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Лимитът нови думи за КРАЙНИЯ файл за тази сесия е стигнат, "
                                                  "рестартирайте и продължете."});
  EXPECT_EQ(cs_glob[21].count, 2);
}

TEST_F(SentenceEditTest, TheLastSetNeverWritesPastItsRoom) {
  // One spare slot behind each set, while the counter allows many edits.
  load(1);
  // Raised after loading, so the set has one free slot while the counter would allow a hundred
  // edits. Only the check of the room itself can refuse the second edit.
  gl_ct_max_added_to_c = 100;
  // The next table's first record follows the last set's room, so a write one slot too far would
  // overwrite it.
  const SentencePair next_first = csq_glob[0].first[0];
  select_all(bottom, "Той дойде.");
  select_all(right, "He came.");
  write_to_cs(21, 0);
  EXPECT_EQ(cs_glob[21].count, 2);
  select_all(right, "He left.");
  select_all(bottom, "Той си тръгна.");
  boxes.clear();
  write_to_cs(21, 0);
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Лимитът нови думи за КРАЙНИЯ файл за тази сесия е стигнат, "
                                                  "рестартирайте и продължете."});
  EXPECT_EQ(cs_glob[21].count, 2);
  EXPECT_STREQ(csq_glob[0].first[0].en, next_first.en);  // the next table is untouched
}

TEST_F(SentenceEditTest, AFileThatCannotBeWrittenLeavesTheSet) {
  fs::remove(set_file("cs_11"));
  // The folder is not empty, so it can be neither replaced by a file nor simply removed, and the
  // save fails without a planted fault.
  fs::create_directories(set_file("cs_11") / "in_the_way");  // a folder where the file goes
  select_all(right, "He came.");
  select_all(bottom, "Той дойде.");
  write_to_cs(0, 0);
  ASSERT_FALSE(boxes.calls.empty());
  EXPECT_EQ(boxes.calls.back().caption, u"Oops!");
  // Only the end of the message is compared, because the reason in it comes from the system and
  // differs between platforms.
  EXPECT_NE(box_texts().back().find("The old file is kept."), std::string::npos) << box_texts().back();
  EXPECT_EQ(records(cs_glob[0]), std::vector<std::string>{"Good_morning. Добро утро."});
  EXPECT_FALSE(fs::exists(d.alt_dir() / "c" / "csdate.txt"));
}

// "Go." has 3 characters and the Bulgarian sentence 33, a gap wide enough to bring up the
// question. No leaves the set as it was.
TEST_F(SentenceEditTest, AMuchLongerBulgarianSentenceIsAskedAbout) {
  select_all(right, "Go.");
  select_all(bottom, "Тръгвайте веднага, без да чакате.");
  boxes.answers = {p::IDNO};
  write_to_cs(0, 0);
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(box_texts()[0],
            "Голяма разлика в дължините. Искате ли да го добавите?\r\n\r\nТръгвайте веднага, без да чакате.");
  EXPECT_EQ(cs_glob[0].count, 1);
}

// ------------------------------------------------------------ time codes

TEST(RemoveTimeCode, SubtitleNumbersAndTimeLinesGo) {
  // Lines end in a lone CR, as in a rich text pane. A cut needs an empty line, an optional number
  // line, a time line and a text line after it, and the whole run becomes one space:
  // "He\r\r2\r00:03 --> 00:04\rcame." gives "He came." If any required part is missing, nothing
  // goes. With three CRs before the number, only the last two belong to the cut and the first
  // stays.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      // Two entries: the text lines run on; the first number and time line stay.
      {"1\r00:01 --> 00:02\rHe\r\r2\r00:03 --> 00:04\rcame.", "1\r00:01 --> 00:02\rHe came."},
      {"He\r\r2\r00:03 --> 00:04\rcame\r\r3\r00:05 --> 00:06\rhome.", "He came home."},
      {"He\r\r00:03 --> 00:04\rcame.", "He came."},  // no number line
      // An empty line between paragraphs is no subtitle break: nothing of
      // the text goes, even when a time line comes later.
      {"One.\r\rTwo.\r\r3\r00:03 --> 00:04\rThree.", "One.\r\rTwo. Three."},
      {"One.\r\rTwo.", "One.\r\rTwo."},
      {"He\r\r2\r00:03 --> 00:04", "He\r\r2\r00:03 --> 00:04"},  // no line after the time line
      {"He\r\r\r2\r00:03 --> 00:04\rcame.", "He\r came."},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    // remove_time_code changes its argument in place, so each case works on its own copy.
    std::string t = c.in;
    remove_time_code(t);
    EXPECT_EQ(t, c.out);
  }
}

}  // namespace
}  // namespace wb
