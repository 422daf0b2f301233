/*
 * Edits the maintainer's two ADD files from the dictionary window, merges the first into the main
 * dictionary, and inserts the phonetic letters, markers and set phrases used in entries. An entry
 * goes from the look-up field through a normal form and an 8-bit form to the end of the file, then
 * a backup is made and the file is shown again in the ADD pane. That pane shows one file at a
 * time, and the save and empty buttons follow it. Steps that replace or empty a file first read it
 * and stop if that fails.
 */
#include "shell/windows/dictionary/dictionary_edit_commands.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "base/folders.h"
#include "base/pane_handles.h"
#include "base/pane_helpers.h"
#include "dictionary/add_files.h"
#include "dictionary/auto_entries.h"
#include "dictionary/dictionary_state.h"
#include "dictionary/popup_menus.h"
#include "dictionary/summary_line.h"
#include "foundation/add_dictionary.h"
#include "foundation/common.h"
#include "foundation/pane_output.h"
#include "foundation/settings.h"
#include "platform/box_title.h"
#include "platform/file_replace.h"
#include "platform/message_box.h"
#include "platform/regular_file.h"
#include "platform/rich_pane.h"
#include "platform/window_host.h"
#include "shell/files/pane_streams.h"
#include "shell/windows/dictionary/dictionary_window.h"
#include "shell/windows/curation/inflection_commands.h"
#include "shell/windows/curation/work_list.h"
#include "spelling/user_lists.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;
namespace fs = std::filesystem;
using add_files::AddFile;

namespace {

p::WindowHost& host() { return p::window_host(); }

// Raises fg_from_add for the life of the object, so that every early return of the caller lowers
// it again. The destructor writes 0 and not the earlier value, so two of these should not overlap.
struct FlagOn {
  FlagOn() { fg_from_add = 1; }
  ~FlagOn() { fg_from_add = 0; }
};

std::string utf8(const fs::path& path) { return path.string(); }
// For messages only; the path that is opened comes from add_files::file_path.
std::string file_name(AddFile f) { return cp1251::utf16_to_utf8(add_files::base_name(f)) + ".txt"; }
std::u16string wide_path(const fs::path& path) { return cp1251::utf8_to_utf16(path.string()); }

// "...%s, reason: %s, (errno = %d)\n" in an "Oops!" box owned by the window.
void failure_box(Window w, const char* format, const std::string& name, const add_files::Failure& f) {
  // The format must take two strings and an int, in that order: the name, the reason, the error
  // number. The compiler does not see a mismatch between a format passed in this way and its
  // arguments.
  format_glMsg(format, name.c_str(), f.reason.c_str(), f.error);
  p::message_box(w, cp1251::to_utf16(glMsg), p::kOopsTitleW, p::MB_OK | p::MB_ICONERROR);
}

// Only the file shown last can be saved or emptied.
void enable_for(Window w, AddFile f) {
  // After file 2 is loaded or added to, save2 and e2 work and save1 and e1 are grey, so the pane's
  // text cannot be saved over the other file.
  const bool one = f == AddFile::one;
  host().enable_item(w, kAddSave1, one);
  host().enable_item(w, kAddEmpty1, one);
  host().enable_item(w, kAddSave2, !one);
  host().enable_item(w, kAddEmpty2, !one);
}

// Lines end in CR LF in what this returns, the form used for text on its way to a file. A missing
// pane gives an empty text.
std::u16string pane_text_crlf(Pane pane) { return pane ? pane->get_text(p::GT_USECRLF) : std::u16string(); }

void refuse_unstorable(Window w, char16_t bad) {
  std::u16string text = u"The text holds the character \"";
  text += bad;
  text += u"\", which the 8-bit ADD file cannot store. Nothing was written.";
  p::message_box(w, text, p::kOopsTitleW, p::MB_OK | p::MB_ICONERROR);
}

// add1, keep1, F12 (file 1); add2, keep2 (file 2).
void add_entry(Window w, AddFile f, bool next_line) {
  // The flag covers the whole command, including the reload of the file and the command sent for
  // the next line.
  FlagOn busy;
  const fs::path file = add_files::file_path(dir_alt, f);
  const std::string name = file_name(f);
  const auto finish = [] {
    p::v_scroll(hAddReSaved, p::SB_BOTTOM);
  };
  if (!hAddReShort || p::get_text_length(hAddReShort) == 0) {
    p::message_box(w, u"Enter a new word in the Add box, then click Add", p::kOopsTitleW, p::MB_OK | p::MB_ICONERROR);
    finish();
    return;
  }
  enable_for(w, f);
  const std::u16string entry = add_files::entry_form(pane_text_crlf(hAddReShort));
  // The length is that of the normal form, not of what was typed: 4 code units bring the question,
  // 5 do not. Declining leaves the field and the file alone.
  if (entry.size() <= 4) {
    const std::u16string question = entry + u" is too short. Are you sure you want to add it?";
    if (p::message_box(w, question, u"", p::MB_YESNO | p::MB_ICONQUESTION) != p::IDYES) return;
  }
  char16_t bad = 0;
  // The 8-bit form is made before the file is touched, so one character it cannot hold refuses the
  // whole entry instead of storing a damaged one.
  const std::optional<std::string> stored = add_files::stored_form(entry, &bad);
  if (!stored) {
    refuse_unstorable(w, bad);
    finish();
    return;
  }
  // The returned value is the failure, so an empty optional means that the entry is in the file.
  if (const auto failed = add_files::append_entry(file, *stored)) {
    // The file is as it was and the entry stays in the field.
    failure_box(w, "Cannot write to %s, reason: %s, (errno = %d)\n", name, *failed);
    finish();
    return;
  }
  // Comes after the append, so an entry that could not be written is not announced as new.
  add_multi_new(stored->c_str());

  add_files::Failure why;
  const std::u16string base = add_files::base_name(f);
  const fs::path folder = dir_alt / cp1251::utf16_to_utf8(base);
  // The number is taken before the copy is made and serves only the warning; backup_copy is not
  // given it. The warning does not stop the command.
  const unsigned next = add_files::next_backup_number(folder, base);
  if (add_files::backup_warning(next)) {
    format_glMsg("|%d files! Getting slow, consider cleaning...|", int(next));
    p::oops_box(0, glMsg);
  }
  // The entry is already stored at this point, so a failed copy is reported and the command goes
  // on.
  if (!add_files::backup_copy(file, folder, base, why))
    failure_box(w, "The entry is saved, but its backup copy in the folder %s was not made, reason: %s, (errno = %d)\n",
                utf8(folder.filename()), why);

  // If the file cannot be shown again the command stops here: the field keeps its text and no new
  // line is taken from the work list.
  if (LoadFileToRe(wide_path(file).c_str(), hAddReSaved) == 0) return;
  p::v_scroll(hAddReSaved, p::SB_BOTTOM);
  if (next_line) {
    // The field is emptied first and then filled through the same command as the "+" button. The
    // "keep" commands skip both steps, so their entry stays in the field for further changes.
    WideToREdef(hAddReShort, u"");
    host().send(w, p::WM_COMMAND, kAddAddLine, 0);
  }
  finish();
}

// save1, save2: the ADD pane replaces the file.
void save_pane(Window w, AddFile f) {
  // Only file 2 asks before it is saved.
  if (f == AddFile::two &&
      p::message_box(w, u"Saving in FILE2.txt, are you sure?", u"", p::MB_YESNO | p::MB_ICONQUESTION) != p::IDYES)
    return;
  const fs::path file = add_files::file_path(dir_alt, f);
  const std::string name = file_name(f);
  add_files::Failure why;
  // The old contents are read for two reasons: a file that cannot be read is not replaced, and the
  // question below is needed only if there is something to lose.
  const std::optional<std::string> old = add_files::read_bytes(file, &why);
  if (!old) {
    failure_box(w, "Cannot save %s, reason: %s, (errno = %d)\n", name, why);
    return;
  }
  const std::u16string text = pane_text_crlf(hAddReSaved);
  // An empty pane over a file with text needs an OK, as this command makes no backup. If both are
  // empty the save goes ahead without a question.
  if (!old->empty() && text.empty()) {
    const std::u16string question = u"No text to add, so saving will empty the ADD file (not empty!) " +
                                    add_files::base_name(f) + u".txt without backup!";
    if (p::message_box(w, question, u"", p::MB_OKCANCEL | p::MB_ICONQUESTION) != p::IDOK) return;
  }
  char16_t bad = 0;
  // Checked before the file is replaced, so a character without an 8-bit form leaves the old file
  // whole.
  const std::optional<std::string> stored = add_files::stored_form(text, &bad);
  if (!stored) {
    refuse_unstorable(w, bad);
    return;
  }
  if (!p::save_file_replacing(file, *stored, &why.reason, &why.error))
    failure_box(w, "Cannot write to %s, reason: %s, (errno = %d)\n", name, why);
}

// load1 (substitute letters shown as IPA), load2 (as stored).
void load_file(Window w, AddFile f) {
  FlagOn busy;
  // The pane is prepared before the text arrives, so both files are shown with the same target
  // device and default colour.
  p::set_target_device(hAddReSaved, 1);
  ColorRangeOn(hAddReSaved, 0, 0, p::CFM_COLOR | p::CFM_BOLD, 0x000000, 0);
  enable_for(w, f);
  const fs::path file = add_files::file_path(dir_alt, f);
  if (f == AddFile::one) {
    LoadFileToRe(wide_path(file).c_str(), hAddReSaved);
    return;
  }
  std::FILE* in = p::open_own_file_made(file);
  if (!in) {
    // Saved at once, because the calls that follow may change errno before the message is built.
    const int e = errno;
    if (e == EINVAL) return;  // no regular file: named already
    format_glMsg("\r\nCannot open file2.txt, reason: %s, (errno = %d)\r\n", std::strerror(e), e);
    p::message_box(w, cp1251::to_utf16(glMsg), p::kOopsTitleW, p::MB_OK | p::MB_ICONERROR);
    return;
  }
  std::fseek(in, 0, SEEK_SET);
  StreamFileIntoRichEdit(in, hAddReSaved);
  std::fclose(in);
  p::v_scroll(hAddReSaved, p::SB_BOTTOM);
}

// e1, e2: a backup copy into "<base>_OLD", then the file emptied.
void empty_file(Window w, AddFile f) {
  const fs::path file = add_files::file_path(dir_alt, f);
  const std::string name = file_name(f);
  add_files::Failure why;
  // The order protects the text: read the file, copy it, report the copy, empty the file and last
  // of all clear the pane. A failure at any step leaves the later ones undone.
  const std::optional<std::string> old = add_files::read_bytes(file, &why);
  if (!old) {
    failure_box(w, "Cannot empty %s, reason: %s, (errno = %d)\n", name, why);
    return;
  }
  // An empty file gets no backup copy. The message depends on the pane, because text there that
  // was never saved would otherwise seem to be what the file holds.
  if (old->empty()) {
    const bool pane_empty = p::get_text_length(hAddReSaved) == 0;
    p::message_box(w,
                   pane_empty ? u"Nothing to do. The file is already empty."
                              : u"Nothing to do. The file is already empty. The text you entered is not yet saved",
                   p::kOopsTitleW, p::MB_OK | p::MB_ICONERROR);
    return;
  }
  const std::u16string base = add_files::base_name(f);
  // Copies made before emptying go into a folder with "_OLD" added to the base name, apart from
  // those made at each added entry.
  const fs::path folder = dir_alt / (cp1251::utf16_to_utf8(base) + "_OLD");
  const std::optional<add_files::Copy> copy = add_files::backup_copy(file, folder, base, why);
  if (!copy) {
    // Without its copy the file is not emptied.
    failure_box(w, "Nothing emptied: the backup copy in %s cannot be made, reason: %s, (errno = %d)\n",
                utf8(folder.filename()), why);
    return;
  }
  const std::u16string line = u"backup copy created: " + wide_path(copy->path.filename()) + u"\r\n";
  WordbenchShowMessageW(hAddReLong, line.c_str(), 0);
  if (!p::save_file_replacing(file, "", &why.reason, &why.error)) {
    failure_box(w, "Cannot write to %s, reason: %s, (errno = %d)\n", name, why);
    return;
  }
  // Reached only after the file was emptied, so the pane still shows the text if the write failed.
  WideToREdef(hAddReSaved, u"");
}

// Export: ADD file 1 merged into "b_en_bg0.txt" after a backup of the
// dictionary file.
void export_dictionary(Window w) {
  const fs::path file = add_files::file_path(dir_alt, AddFile::one);
  const std::string name = file_name(AddFile::one);
  add_files::Failure why;
  // Each check from here down to the backup ends the export with the dictionary file unchanged;
  // the merge is the last step.
  const std::optional<std::string> added = add_files::read_bytes(file, &why);
  if (!added) {
    failure_box(w, "Nothing exported. Cannot open %s, reason: %s, (errno = %d)\n", name, why);
    return;
  }
  if (added->empty()) {
    // Both texts hold exactly one %s, so the one argument fits whichever is chosen.
    format_glMsg(p::get_text_length(hAddReSaved) == 0
                     ? "Nothing to export. The file %s is empty."
                     : "Nothing to export. The file %s is empty. The text you entered is not yet saved",
                 name.c_str());
    p::message_box(w, cp1251::to_utf16(glMsg), p::kOopsTitleW, p::MB_OK | p::MB_ICONERROR);
    return;
  }
  const std::string dictionary = std::string(b2[0].name) + ".txt";
  const std::string backup = std::string(b2[0].name) + "_OLD.txt";
  // Without the plain dictionary file the new one would hold the added
  // entries alone, and renamed over it would lose the dictionary.
  std::error_code ec;
  // The form with an error code does not throw; a path that cannot be examined counts as no
  // regular file and is refused as well.
  if (!fs::is_regular_file(dir_alt / dictionary, ec)) {
    format_glMsg("Nothing exported. The dictionary file %s is not in the data folder.", dictionary.c_str());
    p::message_box(w, cp1251::to_utf16(glMsg), p::kOopsTitleW, p::MB_OK | p::MB_ICONERROR);
    return;
  }
  // These bytes are used twice, for the count of records and as the contents of the backup.
  const std::optional<std::string> old = add_files::read_bytes(dir_alt / dictionary, &why);
  if (!old) {
    failure_box(w, "Nothing exported. Cannot open %s, reason: %s, (errno = %d)\n", dictionary, why);
    return;
  }
  // The merge holds MAX_TOKENS_IN_ADD_DICTIONARIES records: more are
  // refused here, before anything is written.
  const long limit = option_int(opt_row::MAX_TOKENS_IN_ADD_DICTIONARIES);
  const long records = add_files::record_count(*old) + add_files::record_count(*added);
  // A limit of 0 switches the check off. Otherwise the total must stay below it: with a limit of
  // 1,000, a dictionary of 900 records and 100 added ones are refused, while 99 added ones pass.
  if (limit != 0 && records >= limit) {
    format_glMsg("Nothing exported: %s and %s hold %li entries. The option \"MAX_TOKENS_IN_ADD_DICTIONARIES\" (%li) "
                 "is not big enough. Put a bigger value in settings.txt and try again.",
                 dictionary.c_str(), name.c_str(), records, limit);
    p::message_box(w, cp1251::to_utf16(glMsg), p::kOopsTitleW, p::MB_OK | p::MB_ICONERROR);
    return;
  }
  format_glMsg("Creating a backup copy of the replaced file %s\r\n", backup.c_str());
  WordbenchShowMessage(hAddReLong, glMsg, 0);
  // Must succeed before the merge starts, since the copy is the way back to the old dictionary.
  if (!p::save_file_replacing(dir_alt / backup, *old, &why.reason, &why.error)) {
    failure_box(w, "Nothing exported: the backup copy %s cannot be written, reason: %s, (errno = %d)\n", backup, why);
    return;
  }
  export_add_dictionary(dir_alt);
}

// 8252 + type, then add2 ("abb", "nam", "prop").
void type_then_add2(Window w, int type) {
  // The type goes first so that its text is in place when the second command reads the field; in
  // the other order the entry would be stored without it.
  host().send(w, p::WM_COMMAND, std::uintptr_t(kPopupFirstType + type), 0);
  host().send(w, p::WM_COMMAND, kAddAdd2, 0);
}

constexpr std::pair<int, const char16_t*> kIpa[] = {
    {1064, u"\u04D9"}, {1065, u"\u0254"}, {1070, u"\u00E6"}, {1068, u"\u0283"}, {1069, u"\u028C"},
    {1066, u"\u014B"}, {1072, u"\u0292"}, {1067, u"\u03B8"}, {1071, u"\u025B"}, {1073, u"\u00F0"},
};
// F1-F10 of the maintainer's keys (F5 belongs to the refresh key).
constexpr std::pair<int, int> kIpaKeys[] = {{40023, 1064}, {40019, 1065}, {40025, 1070}, {40026, 1068},
                                            {40028, 1066}, {40029, 1072}, {40030, 1067}, {40031, 1071},
                                            {40032, 1073}};
// The blanks belong to the markers, so they can be put straight after a word. " (also " leaves its
// bracket open for the user to close.
constexpr std::pair<int, const char*> kMarkers[] = {
    {1083, " adj "}, {1084, " n "},     {1085, " v "},     {1090, " adv "},   {1086, " # "},
    {1087, " # n "}, {1088, " # v "},   {1089, " # adj "}, {1102, " @ "},     {1096, " (also "},
};

// Null means "no IPA button", and dictionary_edit_command_built uses that as its test; marker_of
// works the same way.
const char16_t* ipa_of(int id) {
  for (const auto& [button, text] : kIpa)
    if (button == id) return text;
  return nullptr;
}
const char* marker_of(int id) {
  for (const auto& [button, text] : kMarkers)
    if (button == id) return text;
  return nullptr;
}
// Gives the button's id and not its letter, so a key and a click share one path. For example 40023
// gives 1064, which inserts U+04D9.
int ipa_button_of_key(int id) {
  for (const auto& [key, button] : kIpaKeys)
    if (key == id) return button;
  return 0;
}

void insert_wide(std::u16string_view text) {
  if (hReFocus) WideToRE(hReFocus, text);
  else SetFocusWB(nullptr);
}
void insert_ansi(std::string_view text) {
  if (hReFocus) ACPtoRE(hReFocus, text);
  else SetFocusWB(nullptr);
}

// "(or)": the other spelling of the entry's first word, or the word.
void insert_or() {
  const std::u16string word = GetREFirstToken(hAddReShort);
  // An empty answer means that no other spelling is known, and the word itself is put in. If the
  // answer for "email" were "e-mail", the text would be " (or e-mail) ".
  const std::string other = get_hyphen_info(cp1251::from_utf16(word).c_str());
  insert_wide(u" (or " + (other.empty() ? word : cp1251::to_utf16(other)) + u") ");
}

void insert_suffix_entry() {
  const std::u16string word = GetREFirstToken(hAddReShort);
  if (word.empty()) return;
  // The suffix form is worked out from the word together with the whole text of the field. Without
  // a result nothing is inserted, unlike the prefix command, which falls back on a marker.
  const std::u16string entry = GetSuffixStem(word, pane_text_crlf(hAddReShort));
  if (!entry.empty()) insert_wide(entry);
}

void insert_prefix_entry() {
  const std::u16string word = GetREFirstToken(hAddReShort);
  if (word.empty()) return;
  // Needs only the word. With no form found, the plain marker " pref " is inserted so that the
  // entry can be finished by hand.
  const std::u16string entry = GetPrefixStem(word);
  if (entry.empty()) insert_ansi(" pref ");
  else insert_wide(entry);
}

// Must be kept in step with the switch in dictionary_edit_command. A control listed here without a
// case would be enabled and do nothing, and one with a case but not listed would stay grey if it
// is among the waiting controls.
constexpr int kBuilt[] = {kAddAdd1,  kAddAdd2,  kAddExport, kAddSave1, kAddKeep2, kAddKeep1, kAddEmpty1,
                          kAddEmpty2, kAddSave2, kAddLoad1,  kAddLoad2, kAddAbbr,  kAddName,  kAddPropr,
                          kAddAltSpell, kAddSuffix, kAddPrefix, kAddOr,  kAddPlOf};

}  // namespace

// Answers for buttons only. The key ids are not covered, which does no harm because they are not
// among the waiting controls this answer is used for.
bool dictionary_edit_command_built(int id) {
  return std::find(std::begin(kBuilt), std::end(kBuilt), id) != std::end(kBuilt) || ipa_of(id) || marker_of(id) ||
         inflection_command_built(id);
}

// The tables are asked before the switch, so an id found in one of them never reaches a case
// below. False tells the dictionary window to try its other commands.
bool dictionary_edit_command(Window w, int id) {
  if (const char16_t* ipa = ipa_of(id)) {
    insert_wide(ipa);
    return true;
  }
  if (const int button = ipa_button_of_key(id)) {
    // Sent to the window as the button's own command, which comes back here with the button's id
    // and is answered by the IPA test above.
    host().send(w, p::WM_COMMAND, std::uintptr_t(button), 0);
    return true;
  }
  if (const char* marker = marker_of(id)) {
    insert_ansi(marker);
    return true;
  }
  if (inflection_command(w, id)) return true;
  switch (id) {
    case kAddAdd1:
    case kAccelAddEntry: add_entry(w, AddFile::one, true); return true;
    case kAddKeep1: add_entry(w, AddFile::one, false); return true;
    case kAddAdd2: add_entry(w, AddFile::two, true); return true;
    case kAddKeep2: add_entry(w, AddFile::two, false); return true;
    case kAddSave1: save_pane(w, AddFile::one); return true;
    case kAddSave2: save_pane(w, AddFile::two); return true;
    case kAddLoad1: load_file(w, AddFile::one); return true;
    case kAddLoad2: load_file(w, AddFile::two); return true;
    case kAddEmpty1: empty_file(w, AddFile::one); return true;
    case kAddEmpty2: empty_file(w, AddFile::two); return true;
    case kAddExport: export_dictionary(w); return true;
    case kAddAbbr: type_then_add2(w, 495); return true;
    case kAddName: type_then_add2(w, 498); return true;
    case kAddPropr: type_then_add2(w, 500); return true;
    // Takes the word now in the look-up field, whereas the next case uses the first word
    // remembered from the last text taken, so that one still works after the field has been
    // retyped.
    case kAddPlOf: insert_wide(u" pl. of " + GetREFirstToken(hAddReShort)); return true;
    case kAddAltSpell: insert_wide(u" alt. spelling of " + glob_one_copyW + u" (M)"); return true;
    case kAddOr: insert_or(); return true;
    case kAddSuffix: insert_suffix_entry(); return true;
    case kAddPrefix: insert_prefix_entry(); return true;
    default: return false;
  }
}

}  // namespace wb
