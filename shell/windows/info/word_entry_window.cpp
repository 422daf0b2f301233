/*
 * Lets a maintainer type a Bulgarian word, give it an inflection type, look at the printed forms
 * and add the entry to a word file. A change in a word pane reaches analyse, which prints what is
 * known about the word and may propose a type; the OK buttons run paradigm, and Add appends the
 * text of the first pane to file2.txt or file3.txt. The type fields exist twice, as panes and as
 * the strings hInputEdit1 and hInputEdit2, so edits_in has to run before code that reads the
 * strings and edits_out after code that changes them. A grave accent marks a stressed word and
 * selects file3.txt throughout.
 */
#include "shell/windows/info/word_entry_window.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/folders.h"
#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/pane_helpers.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "dictionary/english_definition.h"
#include "dictionary/entry_printers.h"
#include "dictionary/paradigm_print.h"
#include "dictionary/popup_menus.h"
#include "dictionary/bg_word_printers.h"
#include "dictionary/print_stress_setname.h"
#include "dictionary/text/entry_text.h"
#include "foundation/char_classes.h"
#include "foundation/list_store.h"
#include "foundation/list_tables.h"
#include "foundation/pane_output.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_core.h"
#include "platform/box_title.h"
#include "platform/dialog_items.h"
#include "platform/file_replace.h"
#include "platform/message_box.h"
#include "platform/regular_file.h"
#include "platform/rich_pane.h"
#include "shell/files/pane_streams.h"
#include "shell/startup/popups.h"
#include "shell/windows/main/context_menu.h"
#include "shell/windows/main/main_controls.h"
#include "spelling/bg_verdict.h"
#include "spelling/suggestion_helpers.h"
#include "spelling/user_lists.h"
#include "stress/spoken_spelling.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;
namespace fs = std::filesystem;

namespace {

p::WindowHost& host() { return p::window_host(); }

// The panes behind hInputEdit1 and hInputEdit2. They are null while no window exists, so the
// helpers below check them.
Pane g_edit1 = nullptr, g_edit2 = nullptr;

constexpr char kGrave = '`';

void oops(Window owner, std::u16string_view text) {
  p::message_box(owner, text, p::kOopsTitleW, p::MB_OK | p::MB_ICONERROR);
}
std::u16string w16(std::string_view s1251) { return cp1251::to_utf16(s1251); }
std::u16string w16n(long long n) { return cp1251::to_utf16(std::to_string(n)); }

// The type fields and the strings the printers use, kept alike.
void edits_in() {
  // A missing pane gives an empty string, the same as an empty field.
  hInputEdit1 = g_edit1 ? cp1251::from_utf16(g_edit1->get_text()) : "";
  hInputEdit2 = g_edit2 ? cp1251::from_utf16(g_edit2->get_text()) : "";
}
void set_edit(Pane pane, const std::string& text) {
  if (!pane) return;
  const std::u16string t = w16(text);
  if (pane->get_text() == t) return;
  // Notices are off during the write. Otherwise the EN_CHANGE of the first field would run
  // edits_in while the second still shows its old text, and the new hInputEdit2 would be lost
  // before edits_out wrote it.
  const std::uint32_t mask = pane->set_event_mask(0);
  pane->set_text(t);
  pane->set_event_mask(mask);
}
void edits_out() {
  set_edit(g_edit1, hInputEdit1);
  set_edit(g_edit2, hInputEdit2);
}
void both_types(const std::string& code) {
  hInputEdit1 = hInputEdit2 = code;
  edits_out();
}

// ----------------------------------------------------------------- analysis

void print_line(Pane pane, std::u16string_view text) {
  if (!pane) return;
  // Moves to the end of the pane, so the line is appended whatever the user has selected.
  pane->set_selection({-1, -1});
  pane->replace_selection(std::u16string(text) + u"\r", false);
}

// 0xA0 is the non-breaking space in cp1251. It looks like a blank but would become part of the
// word, so both analyses refuse it.
bool has_nbsp(const std::string& s) { return s.find('\xA0') != std::string::npos; }

// Handles a field with two words, such as a new word followed by a known one. Both are counted in
// the output pane with their types, and the type of the second goes into the first type field,
// ready for paradigm.
void analyse_two(const std::string& first, const std::string& second) {
  if (has_nbsp(first) || has_nbsp(second)) {
    oops(0, u"Non-breaking space \"xA0\" found, fix it!");
    return;
  }
  char t1[64] = "", t2[64] = "";
  const bool typed1 = GetFirstTypeSlab(first.c_str(), t1) == 1;
  const bool typed2 = GetFirstTypeSlab(second.c_str(), t2) == 1;
  if (hInputReDown) hInputReDown->set_text(u"");
  // The pointer is null for a word without a type, and its line then ends after the count.
  const std::pair<const std::string*, const char*> words[] = {{&first, typed1 ? t1 : nullptr},
                                                              {&second, typed2 ? t2 : nullptr}};
  for (const auto& [word, type] : words) {
    const int n = PrintBgTypeAuto_CtOnly(word->c_str());
    std::u16string line = u"\"" + w16(*word) + u"\" се среща в " + w16n(n) + (n == 1 ? u" тип" : u" типа");
    if (type) line += u" - " + w16(type);
    print_line(hInputReDown, line);
  }
  // Without a type for the second word the type fields stay as they are.
  if (typed2) {
    hInputEdit1 = t2;
    edits_out();
  }
}

// Tries the sources in order of certainty: the type the word itself has, then one by its ending,
// then the type of the first suggestion. A type found fills both type fields; if nothing fits,
// they stay unchanged.
void propose_type(const std::string& word, bool from_first_field, int parts) {
  char type[64] = "";
  // gl_cancel works once and is cleared here. The normal proposal is then skipped, and the first
  // suggestion goes into the second word pane with its type in the second type field.
  if (gl_cancel) {
    gl_cancel = 0;
    if (hBig != 0 && !fg_rtf_running) host().set_item_text(hBig, kBigCodeLabel, u"");
    char first[kFirstSuggestionSize] = "";
    // Just for text typed in the first pane, because the suggestion is written over the second.
    if (from_first_field && get_first_nonsplit_suggestion(word.c_str(), first) == 1) {
      ACPtoREdefKill(hInputRe2, first);
      if (GetFirstTypeSlab(first, type) == 1) {
        hInputEdit2 = type;
        edits_out();
      }
    }
    return;
  }
  if (GetFirstTypeSlab(word.c_str(), type) == 1) return both_types(type);
  const std::string by_ending = proposed_type_by_ending(word);
  if (!by_ending.empty()) return both_types(by_ending);
  char first[kFirstSuggestionSize] = "";
  // The suggestion is asked for when PrintWordParts returned 0; with any other result no type is
  // taken from a similar word.
  if (parts == 0 && get_first_nonsplit_suggestion(word.c_str(), first) == 1 && GetFirstTypeSlab(first, type) == 1)
    both_types(type);
}

void analyse_one(const std::string& word, bool from_first_field) {
  // A word with the stress mark is left alone: the output pane and the type fields keep what they
  // show.
  if (word.find(kGrave) != std::string::npos) return;
  if (has_nbsp(word)) {
    oops(0, u"Non-breaking space \"xA0\" found, fix it!");
    return;
  }
  // word is not empty here, as analyse checks that first. The cast matters because Cyrillic
  // letters lie above 127 in cp1251 and would be negative table indexes as signed char.
  const unsigned char c = static_cast<unsigned char>(word[0]);
  if (ascii_latin[c]) {
    if (!hInputReDown) return;
    // Drawing is off while the pane is emptied and filled in several steps. It must be switched on
    // again and the pane invalidated, or the new text would not appear.
    hInputReDown->set_redraw(false);
    hInputReDown->set_text(u"");
    print_multiline_english_definition_to_re(hInputReDown, word.c_str());
    if (gl_PRINT_ENGLISH_ENGLISH_UP) print_English_definition(hInputReDown, word.c_str(), 1);
    move_carret_to_the_start(hInputReDown);
    hInputReDown->set_redraw(true);
    hInputReDown->invalidate();
    return;
  }
  if (!ascii_latin_cyrillic[c]) return;
  if (hInputReDown) hInputReDown->set_text(u"");
  if (print_stress_setname(hInputReDown, word.c_str()) == 1) print_line(hInputReDown, u"");
  // The types and the similar words are printed when there are no suggestions for the word, that
  // is, when the call returns 0.
  if (print_suggestions_for_one_word(hInputReDown, word.c_str()) == 0) {
    PrintBgTypeAuto(hInputReDown, word.c_str());
    if (gl_PRINT_BG_SIMILAR) {
      print_line(hInputReDown, u"");
      Blizki_dumi(hInputReDown, word.c_str());
    }
  }
  const int parts = PrintWordParts(hInputReDown, word.c_str());
  // Brings the type fields in line with the strings after the printing calls and before
  // propose_type may set them again.
  edits_out();
  print_line(hInputReDown, u"");
  PrintReductionInfo(hInputReDown, word.c_str());
  propose_type(word, from_first_field, parts);
}

// Runs on each change of a word pane. One word goes to analyse_one, two or more to analyse_two,
// which gets the first two; a field without a word ends it with the output pane unchanged.
void analyse(Window w, int id) {
  Pane field = host().item_pane(w, id);
  WB_GetDlgItem(w, id, id == kInputRe1 ? "IDC_INPUT_RE1" : "IDC_INPUT_RE2");
  if (!field || field->text_length() == 0) return;
  edits_in();
  const std::string first = cp1251::from_utf16(GetREFirstToken(field));
  const std::string second = cp1251::from_utf16(GetRESecondToken(field));
  if (first.empty()) return;
  if (!second.empty()) analyse_two(first, second);
  else analyse_one(first, id == kInputRe1);
}

// ----------------------------------------------------------------- paradigm

void paradigm(Window w, int id) {
  // The user may have typed a code by hand, so the strings are taken from the fields before they
  // are checked.
  edits_in();
  if (hInputEdit1.empty()) {
    oops(w, u"Полето е празно, въведете тип (напр. 173da_ )");
    return;
  }
  // 63 characters is what a char[64] holds with its closing zero, the size used for type codes in
  // this code.
  const std::string code = hInputEdit1.substr(0, 63);
  // A negative id means that no type has this code. The check covers the first code in the
  // two-word case as well.
  const int type = type_id_of_code(code);
  if (type < 0) {
    oops(w, u"Не съществува тип \"" + w16(code) + u"\"");
    return;
  }
  const std::u16string one = hInputRe1 ? hInputRe1->get_text().substr(0, 2048) : u"";
  const std::u16string two = hInputRe2 ? hInputRe2->get_text().substr(0, 2048) : u"";
  if (one.empty()) {
    oops(w, u"Полето на първата дума е празно! Въведете дума!");
    return;
  }
  // An empty second pane, or one equal to the first, means a single word. Its type is then printed
  // with first argument 0 and again with 1; two different words go through PrintBgType2 and need a
  // second type.
  if (two.empty() || two == one) {
    const uint8_t keep = id == kInputOkNoSplit ? 0 : 1;
    PrintBgType(0, keep, type);
    PrintBgType(1, keep, type);
  } else {
    if (hInputEdit2.empty()) {
      oops(w, u"Вторият тип е празен. Задайте тип на втората дума или я изтрийте!");
      return;
    }
    // OK passes 1 and "no split" 3; "OK no split" and "ok 2" both pass 0.
    PrintBgType2(id == kInputOk ? 1 : id == kInputNoSplit ? 3 : 0);
  }
  edits_out();
}

// ----------------------------------------------------------------- files

std::u16string name16(const fs::path& f) { return cp1251::utf8_to_utf16(f.string()); }

// The path and the reason come in as UTF-8 and are turned into cp1251 here, the encoding in which
// the messages for message_box_a are put together.
void write_failed(Window owner, const fs::path& f, const std::string& why, int err) {
  p::message_box_a(owner,
                   "Cannot write to " + cp1251::from_utf8(f.string()) + ", reason: " + cp1251::from_utf8(why) +
                       ", (errno = " + std::to_string(err) + ")\n",
                   p::kOopsTitle, p::MB_OK | p::MB_ICONERROR);
}

// A full copy of the ADD file as the next numbered backup.
void backup(const fs::path& add_file, const char* name) {
  const fs::path folder = dir_alt / name;
  std::error_code ec;
  // An error here is not reported by itself; if the folder is missing, saving the copy fails below
  // and write_failed names the reason.
  fs::create_directories(folder, ec);
  const unsigned n = next_backup_number(name, folder);
  // Warns at 250, 500, 750 and so on. next_backup_number tries every number from 1, so each
  // further file makes the search longer.
  if (n % 250 == 0)
    p::message_box_a(0, "|" + std::to_string(n) + " files! Getting slow, consider cleaning...|", p::kOopsTitle,
                     p::MB_OK | p::MB_ICONERROR);
  char file[64];
  std::snprintf(file, sizeof file, "%s_%06u.txt", name, n);
  // One that is no regular file is named, and gets no backup.
  const std::optional<std::string> bytes = p::read_growing_file(add_file, p::Overgrown::refuse);
  if (!bytes) return;
  std::string why;
  int err = 0;
  if (!p::save_file_replacing(folder / file, *bytes, &why, &err)) write_failed(0, folder / file, why, err);
}

void show_file(const fs::path& f) {
  if (!hInputReDown) return;
  const std::u16string path = name16(f);
  if (LoadFileToRe(path.c_str(), hInputReDown) != 1) return;
  // The newest entry stands at the end of the file, so the pane is scrolled there.
  hInputReDown->set_selection({-1, -1});
  hInputReDown->v_scroll(p::SB_BOTTOM);
}

// Appends the text of the first word pane, a word followed by its type, to file2.txt, or to
// file3.txt if it holds a stress mark. The steps are ordered so that all checks and questions come
// before the file is touched, and the backup and the display come after it.
void add(Window w) {
  std::u16string text = hInputRe1 ? hInputRe1->get_text(p::GT_USECRLF) : u"";
  // The limit is applied to the text as typed, before runs of blanks are shortened.
  if (hInputRe1 && hInputRe1->text_length() > 1023) {
    oops(0, u"Text too long!");
    return;
  }
  if (text.empty()) {
    oops(w, u"Enter a new word in the Add box, then click Add");
    return;
  }
  // Runs of blanks become one.
  std::u16string squeezed;
  // Drops a blank that follows a blank, so three between word and type become one. Tabs and line
  // ends are kept.
  for (char16_t c : text)
    if (!(c == u' ' && !squeezed.empty() && squeezed.back() == u' ')) squeezed += c;
  text = squeezed;
  const bool stressed = text.find(u'`') != std::u16string::npos;
  // The blank separates the word from its type, so a text without one is taken as a word whose
  // type is still to be added.
  if (text.find(u' ') == std::u16string::npos) {
    oops(0, u"Type missing, press \"OK\" first to add the type.\n");
    return;
  }
  // Counts characters with the blank and the type: "аз 7" has 4 and is asked about, "аз 76" has 5
  // and is not.
  if (text.size() <= 4 && p::message_box(0, text + u" is too short. Are you sure you want to add it?", p::kOopsTitleW,
                                         p::MB_YESNO | p::MB_ICONQUESTION) != p::IDYES)
    return;
  const std::string entry = cp1251::from_utf16(text);
  const char* name = stressed ? "file3" : "file2";
  const fs::path file = dir_alt / (std::string(name) + ".txt");
  std::error_code ec;
  // Must be read before the append. It decides whether a line end goes in front of the entry;
  // entries are written without one behind them, and a new file would otherwise start with an
  // empty line.
  const bool had_text = fs::exists(file, ec) && fs::file_size(file, ec) > 0;
  // When add_multi_new returns 0, a stressed entry is written just if the user confirms; an
  // unstressed one is appended without a question.
  if (add_multi_new(entry.c_str()) == 0 && stressed) {
    const std::u16string ask = u"Искате ли все пак го добавите във file3.txt?\r\n\r\n" + text;
    if (p::message_box(0, ask, u"", p::MB_YESNO | p::MB_ICONQUESTION) != p::IDYES) return;
  }
  std::string why;
  int err = 0;
  if (!p::append_file_replacing(file, (had_text ? "\r\n" : "") + entry, &why, &err)) write_failed(0, file, why, err);
  const long words = b_glob[size_t(list_tables::b_row::b_bulgarian_new)].count;
  // An unstressed entry makes a backup each time. A stressed one does so when the count of
  // b_bulgarian_new divides by 20: at 40 it does, at 41 not.
  if (!stressed || words % 20 == 0) backup(file, name);
  show_file(file);
}

// "load" and "load3": the file into the output pane.
void load(Window w, bool third) {
  // "load" opens file3.txt too if the second word pane holds a stress mark; "load3" opens it
  // whatever the pane holds.
  const std::string second = hInputRe2 ? cp1251::from_utf16(hInputRe2->get_text()).substr(0, 1024) : "";
  const bool stressed = third || second.find(kGrave) != std::string::npos;
  const fs::path file = dir_alt / (stressed ? "file3.txt" : "file2.txt");
  std::FILE* f = p::open_own_file_made(file);
  if (!f) {
    // errno is copied at once, because later library calls may change it before the message is
    // built.
    const int e = errno;
    if (e == EINVAL) return;  // no regular file: named already
    p::message_box_a(w,
                     "\r\nCannot open " + cp1251::from_utf8(file.filename().string()) + ", reason: " +
                         std::strerror(e) + ", (errno = " + std::to_string(e) + ")\r\n",
                     p::kOopsTitle, p::MB_OK | p::MB_ICONERROR);
    return;
  }
  // Reading has to start at the first byte, wherever opening left the position.
  std::fseek(f, 0, SEEK_SET);
  ColorRangeOn(hInputReDown, 0, 0, 0x40000001, 0, 0);
  StreamFileIntoRichEdit(f, hInputReDown);
  std::fclose(f);
  if (hInputReDown) hInputReDown->v_scroll(p::SB_BOTTOM);
}

// Writes the output pane over the whole of file2.txt or file3.txt. The second word pane chooses
// the file, not the text being saved, which is why the text is checked again further down. No
// backup is made here.
void save(Window w) {
  const std::string second = hInputRe2 ? cp1251::from_utf16(hInputRe2->get_text()) : "";
  const bool third = second.find(kGrave) != std::string::npos;
  if (p::message_box(w, third ? u"Saving in file3.txt, are you sure?" : u"Saving in FILE2.txt, are you sure?",
                     p::kOopsTitleW, p::MB_YESNO | p::MB_ICONQUESTION) != p::IDYES)
    return;
  const fs::path file = dir_alt / (third ? "file3.txt" : "file2.txt");
  std::error_code ec;
  // Just a file that has content can lose something, so the extra question about an empty pane is
  // asked for such a file alone.
  const bool had_text = fs::exists(file, ec) && fs::file_size(file, ec) > 0;
  if (had_text && (!hInputReDown || hInputReDown->text_length() == 0) &&
      p::message_box(w,
                     u"No text to add, so saving will empty the ADD file (not empty!) " + name16(file) +
                         u" without backup!",
                     p::kOopsTitleW, p::MB_OKCANCEL | p::MB_ICONQUESTION) != p::IDOK)
    return;
  std::u16string text = hInputReDown ? hInputReDown->get_text(p::GT_USECRLF) : u"";
  // Works on the UTF-16 text, so it has to come before the conversion to cp1251.
  ReplaceWChars(text);
  const std::string bytes = cp1251::from_utf16(text);
  // Text for file3.txt must contain at least one stress mark. This stops, for example, the
  // contents of file2.txt from being saved there after an accented word was typed in the second
  // pane; an empty pane is stopped as well.
  if (third && bytes.find(kGrave) == std::string::npos) {
    oops(0, u"SAVING IN A WRONG FILE! CANCELING...");
    return;
  }
  std::string why;
  int err = 0;
  if (!p::save_file_replacing(file, bytes, &why, &err)) write_failed(0, file, why, err);
}

// ----------------------------------------------------------------- window

void insert_code(const char* text) {
  // The code goes to the type field that had the focus last, which command keeps in hReFocus. If
  // that was any other pane, the first type field gets it.
  Pane target = hReFocus == g_edit2 && g_edit2 ? g_edit2 : g_edit1;
  if (!target) return;
  target->replace_selection(w16(text), false);
  edits_in();
}

// A button that applies a complete type to the word at once; then_add also runs Add afterwards.
struct TypeButton {
  int id;
  const char* code;
  bool then_add;
};
constexpr TypeButton kTypeButtons[] = {
    {1235, "7", false},    {1243, "7d", false},   {1236, "41", false},         {1239, "47", false},
    {1240, "76", false},   {1245, "76n", false},  {1241, "78", false},         {1244, "78t", false},
    {1242, "79", false},   {1232, "name", true},  {1233, "place", true},       {1234, "name_place", true},
    {1237, "trans", true}, {1246, "propr", true}, {1247, "cult", true},
};

// These buttons insert a piece of a code at the cursor, so pressing 7 and then 8 builds "78". The
// buttons in kTypeButtons apply a whole type instead.
constexpr std::pair<int, const char*> kInsertions[] = {
    {1015, "da"}, {1215, "da_"}, {1216, "az"}, {1217, "az_"}, {1218, "a"}, {1219, "b"}, {1220, "c"},
    {1221, "d"},  {1222, "1"},   {1223, "2"},  {1224, "3"},   {1225, "4"}, {1226, "5"}, {1227, "6"},
    {1228, "7"},  {1229, "8"},   {1230, "9"},  {1231, "0"}};

void close_window(Window w) {
  // Done before the window goes, while the pane can still be matched to it; WM_DESTROY then clears
  // the pane pointers.
  if (hReFocus && p::dialog_items().dialog_of(hReFocus) == w) hReFocus = nullptr;
  host().destroy_window(w);
  hInput = 0;
}

// Entering the second type field looks up the type of the second word and offers it in whichever
// type fields are empty. A code already there is kept, and edits_in comes first so that one just
// typed counts.
void second_type_field_focused() {
  if (!hInputRe2) return;
  char type[64] = "";
  const std::string second = cp1251::from_utf16(GetREFirstToken(hInputRe2));
  if (second.empty() || GetFirstTypeSlab(second.c_str(), type) != 1) return;
  edits_in();
  if (hInputEdit2.empty()) hInputEdit2 = type;
  if (hInputEdit1.empty()) hInputEdit1 = type;
  edits_out();
}

// code is the high word of wp and tells pane notices from commands: EN_SETFOCUS and EN_CHANGE are
// handled first, other notices are dropped, and the rest of the method deals with code 0, buttons
// and menu items.
void command(Window w, int id, unsigned code) {
  if (code == p::EN_SETFOCUS) {
    // Recorded so that insert_code and the menus know the current pane even after a button has
    // taken the focus.
    if (Pane pn = host().item_pane(w, id)) hReFocus = pn;
    if (id == kInputEdit2) second_type_field_focused();
    return;
  }
  if (code == p::EN_CHANGE) {
    // A change in a word pane starts a new analysis, while one in a type field just updates the
    // strings.
    if (id == kInputRe1 || id == kInputRe2) analyse(w, id);
    if (id == kInputEdit1 || id == kInputEdit2) edits_in();
    return;
  }
  if (code != 0) return;
  if (id >= kFirstContextCommand && id <= kLastContextCommand) return ContextMenu(std::uintptr_t(id));
  // The type is coded in the menu id as its distance from kPopupFirstType, so the id
  // kPopupFirstType + 12 stands for type 12.
  if (id >= kPopupFirstType && id <= kPopupLastType) {
    PrintBgType(0, 1, id - kPopupFirstType);
    PrintBgType(1, 1, id - kPopupFirstType);
    edits_out();
    return;
  }
  for (const auto& [button, text] : kInsertions)
    if (button == id) return insert_code(text);
  for (const TypeButton& b : kTypeButtons) {
    if (b.id != id) continue;
    edits_in();
    PrintBgType(0, 1, type_id_of_code(b.code));
    edits_out();
    // Sent after PrintBgType has run, because add takes its text from the first word pane and
    // refuses one without a blank and type.
    if (b.then_add) host().send(w, p::WM_COMMAND, kInputAdd, 0);
    return;
  }
  switch (id) {
    case kInputOk:
    case kInputOkNoSplit:
    case kInputOk2:
    case kInputNoSplit: paradigm(w, id); return;
    case kInputAdd: add(w); return;
    case kInputLoad: load(w, false); return;
    case kInputLoad3: load(w, true); return;
    case kInputSave: save(w); return;
    case kInputCopy: {
      const std::u16string first = GetREFirstToken(hInputRe1);
      // Notices stay on here, so the copied word is analysed as if it had been typed.
      if (!first.empty() && hInputRe2) hInputRe2->set_text(first);
      return;
    }
    case kInputClr2:
      set_edit(g_edit2, "");
      hInputEdit2.clear();
      if (hInputRe2) {
        // Notices are off while the pane is emptied, so clearing does not come back through
        // command as a change.
        const std::uint32_t mask = hInputRe2->set_event_mask(0);
        hInputRe2->set_text(u"");
        hInputRe2->set_event_mask(mask);
      }
      return;
    case kInputCancel: host().send(w, p::WM_CLOSE); return;
    default: return;
  }
}

// Hands the owner to init_dialog, which runs inside create_dialog and has no parameter for it.
Window g_owner = 0;

// Fetches the panes, clears the type strings, sets the event masks and fills in the first word, in
// that order. The word comes after the masks so that setting it is noticed and analysed like typed
// text.
void init_dialog(Window w) {
  // Set here because create_dialog has not yet returned its handle to open_word_entry_window.
  hInput = w;
  host().set_window_icon(w);
  host().set_item_text(w, p::kWindowTitle, u" Input");
  auto pane = [w](int id, const char* name) { return WB_GetDlgItem(w, id, name) ? host().item_pane(w, id) : nullptr; };
  hInputRe1 = pane(kInputRe1, "IDC_INPUT_RE");
  hInputRe2 = pane(kInputRe2, "IDC_INPUT_RE2");
  g_edit1 = pane(kInputEdit1, "IDC_INPUT_EDIT1");
  g_edit2 = pane(kInputEdit2, "IDC_INPUT_EDIT2");
  hInputReDown = pane(kInputReDown, "IDC_INPUT_RE_DOWN");
  const std::pair<int, const char*> buttons[] = {
      {kInputOk, "IDC_INPUT_OK"},       {kInputOkNoSplit, "IDC_INPUT_OK_NO_SPLIT"}, {kInputCancel, "IDC_INPUT_CANCEL"},
      {kInputAdd, "IDC_INPUT_ADD"},     {kInputLoad, "IDC_INPUT_LOAD"},             {kInputSave, "IDC_INPUT_SAVE"},
      {kInputCopy, "IDC_INPUT_COPY"},   {kInputClr2, "IDC_INPUT_CLR2"}};
  for (const auto& [id, name] : buttons) WB_GetDlgItem(w, id, name);
  // The new fields are empty, so codes left from an earlier window must not stay in the strings.
  hInputEdit1.clear();
  hInputEdit2.clear();
  p::set_background_color(hInputRe1, 0xF0F0F0);
  p::set_background_color(hInputRe2, 0xF0F0F0);
  for (Pane pn : {hInputRe1, hInputRe2, hInputReDown}) {
    p::set_event_mask(pn, p::ENM_CHANGE | p::ENM_SELCHANGE | p::ENM_MOUSEEVENTS | p::ENM_LINK);
    p::ex_limit_text(pn, 0x7FFFFF);
  }
  for (Pane pn : {g_edit1, g_edit2}) p::set_event_mask(pn, p::ENM_CHANGE);
  // The first word from the owner.
  if (g_owner != 0 && g_owner == hBig) {
    // The pane with the focus is preferred and hReFocus is the fallback. Either counts just if it
    // belongs to the main window, so a selection in another window is not taken over.
    Pane from = p::focused_pane() ? p::focused_pane() : hReFocus;
    if (from && p::dialog_items().dialog_of(from) == hBig) {
      const p::CHARRANGE sel = from->get_selection();
      const long n = sel.cpMax - sel.cpMin;
      // A selection of one character, or of more than 127, is not taken as a word, and the first
      // pane then stays empty.
      if (n >= 2 && n <= 127) {
        std::u16string text = from->get_text_range(sel.cpMin, sel.cpMax);
        // A selection across a paragraph end contains "\r"; as a blank it keeps the words on both
        // sides apart.
        std::replace(text.begin(), text.end(), u'\r', u' ');
        if (hInputRe1) hInputRe1->set_text(text);
      }
    }
  } else if (g_owner != 0 && g_owner == hMain) {
    // From the dictionary window the word comes from its look-up field, with no selection needed.
    const std::u16string first = GetREFirstToken(hAddReShort);
    if (hInputRe1 && !first.empty()) hInputRe1->set_text(first);
  }
  SetFocusWB(hInputRe2);
}

std::intptr_t input_proc(Window w, unsigned msg, std::uintptr_t wp, std::intptr_t lp) {
  switch (msg) {
    case p::WM_INITDIALOG: init_dialog(w); return 0;
    case p::WM_NOTIFY: {
      const auto* n = reinterpret_cast<const p::PaneNotice*>(lp);
      if (n && n->notification && n->notification->code == p::EN_MSGFILTER &&
          n->notification->message == p::WM_LBUTTONUP && n->pane)
        hReFocus = n->pane;
      return 0;
    }
    case p::WM_CONTEXTMENU: {
      const int x = p::point_x(lp), y = p::point_y(lp);
      // The first word pane has a menu of its own, hMenuPopupBgType; the second and the output
      // pane share the general one.
      if (IsThisRETheContext(w, kInputRe1, hMenuPopupBgType, x, y)) return 1;
      for (int id : {kInputRe2, kInputReDown})
        if (IsThisRETheContext(w, id, hMenuPopupAll, x, y)) return 1;
      return 0;
    }
    case p::WM_COMMAND: command(w, int(wp & 0xFFFF), unsigned(wp >> 16)); return 0;
    case p::WM_CLOSE: close_window(w); return 1;
    case p::WM_DESTROY:
      // Clears each pane pointer, and hReFocus if it points to one of them. This also covers a
      // window destroyed without WM_CLOSE, when close_window has not run.
      for (Pane* pn : {&hInputRe1, &hInputRe2, &hInputReDown, &g_edit1, &g_edit2}) {
        if (hReFocus == *pn) hReFocus = nullptr;
        *pn = nullptr;
      }
      if (hInput == w) hInput = 0;
      return 0;
    default: return 0;
  }
}

}  // namespace

// Guesses a type from the ending of a cp1251 word, where one byte is one letter. "български" has 9
// letters, more than 5, and gives "78"; "общество" has 8, more than 6, and gives "54". The result
// is empty when no rule fits.
std::string proposed_type_by_ending(std::string_view word) {
  struct Rule {
    std::string_view ending;
    size_t longer_than;
    const char* code;
  };
  static const Rule kRules[] = {
      {"ски"_cp, 5, "78"}, {"зъм"_cp, 0, "11a"}, {"тел"_cp, 0, "31"},  {"ик"_cp, 0, "14"},
      {"ак"_cp, 0, "14"},  {"як"_cp, 0, "14c"},  {"ец"_cp, 0, "8"},    {"ин"_cp, 0, "18"},
      {"ия"_cp, 0, "47"},  {"ие"_cp, 0, "72"},   {"не"_cp, 0, "71"},   {"ство"_cp, 6, "54"},
      {"ица"_cp, 0, "41"},
  };
  // The first match wins. No ending in the table is the tail of another, so the order does not
  // matter now; a longer ending added later must stand before a shorter one it ends with.
  for (const Rule& r : kRules)
    if (word.size() > r.longer_than && cp1251::iends_with(word, r.ending)) return r.code;
  return {};
}

// Gives the first free number, not the highest plus one: with 000001 and 000003 present it returns
// 2. If a name cannot be checked, exists gives false and that number is returned, so the loop
// ends.
unsigned next_backup_number(const std::string& folder_name, const fs::path& folder) {
  char name[64];
  for (unsigned n = 1;; ++n) {
    std::snprintf(name, sizeof name, "%s_%06u.txt", folder_name.c_str(), n);
    std::error_code ec;
    if (!fs::exists(folder / name, ec)) return n;
  }
}

p::DialogTemplate word_entry_template() {
  using K = p::ItemKind;
  p::DialogTemplate t;
  t.id = kInputDialog;
  t.cx = 286;
  t.cy = 286;
  t.style = p::kDialogCaption;
  auto b = [](int id, const char16_t* caption, int x, int y, int cx, int cy) {
    return p::DialogItem{id, K::button, caption, x, y, cx, cy};
  };
  // The ids tie the buttons to kInsertions and kTypeButtons, the captions do not: 1228 and 1235
  // both show "7", but the first inserts the digit and the second applies type 7. "-а" applies
  // type 41 and "-я" type 47.
  t.items = {
      b(1228, u"7", 2, 2, 16, 12),      b(1229, u"8", 18, 2, 16, 12),    b(1230, u"9", 34, 2, 16, 12),
      b(1220, u"c", 50, 2, 16, 12),     b(1221, u"d", 66, 2, 16, 12),    b(1225, u"4", 2, 15, 16, 12),
      b(1226, u"5", 18, 15, 16, 12),    b(1227, u"6", 34, 15, 16, 12),   b(1218, u"a", 50, 15, 16, 12),
      b(1219, u"b", 66, 15, 16, 12),    b(1222, u"1", 2, 28, 16, 12),    b(1223, u"2", 18, 28, 16, 12),
      b(1224, u"3", 34, 28, 16, 12),    b(1231, u"0", 50, 28, 16, 12),   b(1015, u"da", 2, 43, 18, 14),
      b(1215, u"da_", 20, 43, 20, 14),  b(1216, u"az", 40, 43, 20, 14),  b(1217, u"az_", 60, 43, 21, 14),
      b(1235, u"7", 89, 2, 17, 12),     b(1243, u"7d", 107, 2, 17, 12),  b(1236, u"-а", 125, 2, 17, 12),
      b(1239, u"-я", 143, 2, 17, 12),   b(1240, u"76", 89, 15, 17, 12),  b(1241, u"78", 107, 15, 17, 12),
      b(1244, u"78t", 125, 15, 17, 12), b(1245, u"76n", 143, 15, 17, 12), b(1242, u"79", 161, 15, 17, 12),
      b(1232, u"n", 89, 28, 17, 12),    b(1233, u"pl", 107, 28, 17, 12), b(1234, u"n/pl", 125, 28, 17, 12),
      b(1237, u"tran", 143, 28, 17, 12), b(1246, u"prop", 161, 28, 17, 12), b(1247, u"cult", 179, 28, 17, 12),
      {kInputEdit1, K::pane, u"", 88, 43, 55, 14},
      {kInputEdit2, K::pane, u"", 168, 43, 55, 14},
      {kInputRe1, K::pane, u"", 2, 60, 164, 89},
      {kInputRe2, K::pane, u"", 167, 60, 112, 14},
      b(kInputCopy, u"->", 167, 76, 26, 13),    b(kInputClr2, u"clr", 200, 76, 26, 13),
      b(kInputAdd, u"add", 2, 151, 39, 13),     b(kInputLoad, u"load", 42, 151, 34, 13),
      b(kInputSave, u"save", 77, 151, 40, 13),  b(kInputOk2, u"ok 2", 118, 151, 36, 13),
      b(kInputNoSplit, u"no split", 155, 151, 35, 13), b(kInputLoad3, u"load3", 191, 151, 34, 13),
      {kInputReDown, K::pane, u"", 2, 163, 282, 105},
      {kInputOk, K::default_button, u"OK", 2, 270, 50, 14},
      b(kInputOkNoSplit, u"OK no split", 53, 270, 44, 14),
      b(kInputCancel, u"Cancel", 105, 270, 40, 14),
  };
  return t;
}

// A window that is already open is just shown again; its owner and the words in it stay, and owner
// has no effect then.
Window open_word_entry_window(Window owner) {
  if (hInput == 0 || !host().is_window(hInput)) {
    g_owner = owner;
    hInput = host().create_dialog(word_entry_template(), input_proc);
    if (hInput == 0) return 0;
  }
  host().show_window(hInput, p::SW_SHOW);
  return hInput;
}

void reset_word_entry_state() {
  g_edit1 = g_edit2 = nullptr;
  g_owner = 0;
}

}  // namespace wb
