/*
 * Runs write_to_en against real list files in a test folder and checks its traces together: the
 * records in memory, the file on disk, the message boxes and the outcome returned. A test selects
 * text in a memory pane, queues the answers to the questions it expects, and makes the call. The
 * answers are used in the order of the questions, so a changed order of questions changes what a
 * test does. Refused or failed edits must leave both the list and its file as they were.
 */
#include "dictionary/english_list_editing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/live_settings.h"
#include "base/folders.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "foundation/list_store_types.h"
#include "platform/file_replace.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "platform/status_label.h"
#include "tests/kit/store_fixture.h"
#include "tests/kit/temp_dir.h"
#include "text/cp1251.h"

namespace wb {
namespace {

using testkit::file_bytes;

namespace fs = std::filesystem;
namespace p = platform;
using testkit::u8;

constexpr int kPlace = 6, kSurname = 3;

// Gives a list's records in their stored order as UTF-8, key and value joined by a blank; a record
// without a value is its key alone, so a lost value is visible in a comparison.
std::vector<std::string> records(int list) {
  std::vector<std::string> out;
  const EnglishListInfo& l = m_glob[size_t(list)];
  for (long i = 0; i < l.count; ++i)
    out.push_back(u8(l.first[i].key.get()) + (l.first[i].value.get() ? " " + u8(l.first[i].value.get()) : ""));
  return out;
}

class EnglishEditTest : public ::testing::Test {
 protected:
  testkit::DataBuilder d;
  p::MemoryRichPane right, bottom, left, info, machine;
  p::RecordingMessageBoxHost& boxes = p::default_message_box_host();

  void SetUp() override {
    testkit::store_size_settings(d);
    d.list_text("wl_place", "London Лондон\r\nRome\r\n");
    d.list_text("wl_surname", "Smith\r\n");
    // This one record stays out of the totals in the messages: after one addition, three places
    // and one surname make 4.
    d.list_text("wl_english", "the 1\r\n");
    load();
  }
  void TearDown() override {
    // The handles are globals that outlive the fixture's panes, and a save fault left set would
    // break the saves of later tests.
    hInfo = hMachine = 0;
    hInfoReBot = hMachineRe = nullptr;
    gl_SHOW_MESSAGES = 1;
    p::set_save_fault(std::nullopt);
  }
  // Kept apart from SetUp, which writes the list files: a test can reset the store and call this
  // again to read back what an edit left on disk, as after a restart.
  void load() {
    testkit::load_store_from(d, 0);
    dir_alt = d.alt_dir();
    hBigReRight = &right;
    hBigReBot = &bottom;
    hBigReLeft = &left;
    hReFocus = nullptr;
    gl_SHOW_MESSAGES = 1;
    boxes.clear();
  }
  static void select_all(p::MemoryRichPane& pane, std::string_view utf8) {
    pane.set_text(cp1251::utf8_to_utf16(utf8));
    pane.set_selection({0, pane.text_length()});
  }
  std::vector<std::string> box_texts() const {
    std::vector<std::string> out;
    for (const p::MessageBoxCall& b : boxes.calls) out.push_back(cp1251::utf16_to_utf8(b.text));
    return out;
  }
  std::string last_box() const { return boxes.calls.empty() ? "" : box_texts().back(); }
};

TEST_F(EnglishEditTest, APhraseIsStoredAloneAndFoundAfterARestart) {
  select_all(bottom, "New York");
  EXPECT_EQ(write_to_en(kPlace), EditOutcome::stored);
  // The blank becomes an underscore because a blank ends the key in a list line, as in "London
  // Лондон"; unchanged, the phrase would read back as the key New with the value York.
  EXPECT_EQ(records(kPlace), (std::vector<std::string>{"London Лондон", "New_York", "Rome"}));
  EXPECT_EQ(u8(file_bytes(d.alt_dir() / "wl_place.txt")), "London Лондон\r\nNew_York\r\nRome\r\n");
  EXPECT_EQ(u8(file_bytes(d.alt_dir() / "wl_place_old.txt")), "London Лондон\r\nRome\r\n");
  // The frequency list does not count in the real total.
  EXPECT_EQ(box_texts(), std::vector<std::string>{"\"New_York\" place, 3 (total 4)"});
  EXPECT_EQ(boxes.calls[0].caption, u"Done!");
  EXPECT_EQ(bottom.char_format_at(2).color, 0xCC00u);
  testkit::reset_store();
  load();
  // The lookup is in small letters although the stored key has capitals.
  EXPECT_NE(find_in_m(kPlace, "new_york"), nullptr);
}

TEST_F(EnglishEditTest, TheFirstPaneWithASelectionGivesTheWord) {
  select_all(info, "Paris");
  select_all(bottom, "Oslo");
  select_all(right, "Bern");
  hInfo = 1;
  hInfoReBot = &info;
  // The info window's pane only counts while it is the current pane.
  hReFocus = &bottom;
  write_to_en(kPlace);
  hReFocus = &info;
  write_to_en(kPlace);
  bottom.set_selection({0, 0});
  hReFocus = nullptr;
  write_to_en(kPlace);
  EXPECT_EQ(records(kPlace), (std::vector<std::string>{"Bern", "London Лондон", "Oslo", "Paris", "Rome"}));
}

TEST_F(EnglishEditTest, RespellingAndDeleting) {
  // Respelt: the key alone, the value gone.
  select_all(right, "LONDON");
  boxes.answers = {p::IDYES};
  EXPECT_EQ(write_to_en(kPlace), EditOutcome::stored);
  EXPECT_EQ(box_texts()[0], "\"LONDON\" вече съществува в списъка. Искате ли да я актуализирате?\r\n\r\n Лондон");
  EXPECT_EQ(records(kPlace), (std::vector<std::string>{"LONDON", "Rome"}));
  EXPECT_EQ(u8(file_bytes(d.alt_dir() / "wl_place.txt")), "LONDON\r\nRome\r\n");
  // Deleted, the result on the status line.
  gl_SHOW_MESSAGES = 0;
  boxes.clear();
  select_all(right, "rome");
  // The No refuses the update and the Yes confirms the deletion. With messages off the result
  // opens no box, so exactly these two questions are counted.
  boxes.answers = {p::IDNO, p::IDYES};
  EXPECT_EQ(write_to_en(kPlace), EditOutcome::deleted);
  EXPECT_EQ(records(kPlace), std::vector<std::string>{"LONDON"});
  EXPECT_EQ(boxes.calls.size(), 2u);
  EXPECT_EQ(p::default_status_labels().text(hBigLabel, 0), cp1251::utf8_to_utf16("\"rome\" е изтрита!, place, 1 (total 2)"));
}

TEST_F(EnglishEditTest, BadInputAndAFullListAreRefused) {
  struct Case {
    const char* name;
    std::string selected;
    const char* message;
  };
  // In the last case the z ends the hex escape, as it is no hex digit; a letter from a to f there
  // would become part of the number.
  const Case cases[] = {
      {"nothing selected", "", "Не сте избрали текст. Опитайте пак."},
      {"one character", "a", "Не сте избрали текст. Опитайте пак."},
      {"513 characters", std::string(513, 'a'), "Текстът, които искате да добавите, е прекалено дълъг."},
      {"Cyrillic", "Лондон", "Текстът, които искате да добавите, започва с кирилица! Опитайте пак."},
      {"a control byte", "a\x03z", "Текстът съдържа знаци, които файлът на списъка не може да пази. Опитайте пак."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    select_all(right, c.selected);
    boxes.clear();
    EXPECT_EQ(write_to_en(kSurname), EditOutcome::none);
    EXPECT_EQ(box_texts(), std::vector<std::string>{c.message});
    EXPECT_EQ(records(kSurname), std::vector<std::string>{"Smith"});
  }
  // A sentence mark at the end is asked about.
  select_all(right, "Jones.");
  boxes.clear();
  boxes.answers = {p::IDNO};
  EXPECT_EQ(write_to_en(kSurname), EditOutcome::none);
  EXPECT_EQ(last_box(), "Препинателен знак в края предполага ИЗРЕЧЕНИЕ. Искате ли да го добавите?\r\n\r\nJones.");
  // No list of that number.
  boxes.clear();
  EXPECT_EQ(write_to_en(29), EditOutcome::none);
  EXPECT_EQ(last_box(), "Няма такъв списък.");
  // The free slots used up: refused, the next list untouched.
  EnglishListInfo& l = m_glob[kSurname];
  const long room = l.room;
  // With room equal to count there is no free slot. The record just behind the list is copied
  // first, so that a write past the end would show in its key.
  l.room = l.count;
  const WordPair behind = l.first[l.count];
  select_all(right, "Jones");
  boxes.clear();
  EXPECT_EQ(write_to_en(kSurname), EditOutcome::none);
  EXPECT_EQ(last_box(), "Лимитът нови думи за този файл за тази сесия е стигнат, рестартирайте и продължете.");
  EXPECT_EQ(l.first[l.count].key, behind.key);
  EXPECT_EQ(l.count, 1);
  l.room = room;
  EXPECT_EQ(u8(file_bytes(d.alt_dir() / "wl_surname.txt")), "Smith\r\n");
}

TEST_F(EnglishEditTest, AWriteThatFailsHalfWayKeepsTheOldFileAndTheList) {
  p::SaveFault fault;
  // The first save goes through and the second stops after three bytes. The new text would begin
  // with Jones, so a file written in place would be left holding just "Jon".
  fault.step = p::SaveStep::write;
  fault.after_bytes = 3;
  fault.skip_saves = 1;
  p::set_save_fault(fault);
  select_all(right, "Jones");
  EXPECT_EQ(write_to_en(kSurname), EditOutcome::none);
  p::set_save_fault(std::nullopt);
  EXPECT_EQ(u8(file_bytes(d.alt_dir() / "wl_surname.txt")), "Smith\r\n");
  EXPECT_EQ(records(kSurname), std::vector<std::string>{"Smith"});
  // The failed save must not leave the word in memory either, or the list would differ from its
  // file.
  EXPECT_EQ(find_in_m(kSurname, "jones"), nullptr);
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_NE(last_box().find("The old file is kept."), std::string::npos);
}

}  // namespace
}  // namespace wb
