// Rules the maintainer's dictionary editors share: when an edit may start,
// how the selected texts are read and brought into their stored forms, the
// questions about a key that is already there, the free room behind a set,
// and the rewrite of a list's file after a backup copy.
//
// Every refusal shows its box ("Oops!", error icon, no owner) and answers
// false / nothing; a question has an empty caption, the question icon and
// Yes and No. Texts are Windows-1251.
//
// Files are written whole through a temporary file and a rename: the
// backup "<name>_old.txt" first, then "<name>.txt"; the backup of the edit
// before stays until the new file is in place. A write that fails is said
// in a box, the list file and its backup stay as they were, and the caller
// keeps its lists unchanged. A list file's comment lines stay where they
// stood (foundation/list_comments.h).
#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/handle_types.h"
#include "foundation/word_pair.h"
#include "platform/rich_pane.h"

namespace wb {

// Edits of the last set of a table this session (all tables share it);
// gl_ct_max_added_to_c is its limit.
extern int gl_ct_added_to_last_set;

namespace editing {

inline constexpr std::u16string_view kFolderMissing = u"Папката липсва - не може да редактирате думи!";
inline constexpr std::u16string_view kSearchRunning =
    u"В момента се извършва търсене, изчакайте секунда и пробвайте пак.";
inline constexpr std::u16string_view kNoText = u"Не сте избрали текст. Опитайте пак.";
inline constexpr std::u16string_view kTooLong = u"Текстът, които искате да добавите, е прекалено дълъг.";
inline constexpr std::u16string_view kCyrillicStart =
    u"Текстът, които искате да добавите, започва с кирилица! Опитайте пак.";
inline constexpr std::u16string_view kSetFull =
    u"Лимитът нови думи за този файл за тази сесия е стигнат, рестартирайте и продължете.";
inline constexpr std::u16string_view kLastSetFull =
    u"Лимитът нови думи за КРАЙНИЯ файл за тази сесия е стигнат, рестартирайте и продължете.";
// A key the list file could not give back as it was stored (a byte below
// the blank, or a "/" that would make its line a comment).
inline constexpr std::u16string_view kBadKey =
    u"Текстът съдържа знаци, които файлът на списъка не може да пази. Опитайте пак.";

// A second text with a byte its list line cannot carry (a break or another
// control byte would end or split the line).
inline constexpr std::u16string_view kBadText =
    u"Преводът съдържа знаци, които файлът на списъка не може да пази. Опитайте пак.";
// A selection with a character Windows-1251 cannot hold (it would be
// stored as "?").
inline constexpr std::u16string_view kNot1251 =
    u"Текстът съдържа знаци извън кодовата таблица 1251. Опитайте пак.";
// A target the program does not have (a set or list number out of range).
inline constexpr std::u16string_view kNoSuchTarget = u"Няма такъв списък.";
inline constexpr std::u16string_view kNoDefinition = u"Не сте избрали дефиниция. Опитайте пак.";
inline constexpr std::u16string_view kSentenceMark =
    u"Препинателен знак в края предполага ИЗРЕЧЕНИЕ. Искате ли да го добавите?\r\n\r\n";

inline constexpr platform::COLORREF kEditedColour = 0xCC00;  // a stored selection
inline constexpr long kFirstTextLimit = 1024;   // characters of a key selection, exclusive
inline constexpr long kSecondTextLimit = 512;   // characters of a second text, inclusive

void oops(std::u16string_view text);
bool ask(std::u16string_view text);

// The start conditions: the set folder (translation and sentence sets
// only) and no long search running.
bool may_start(bool sets);

// A pane's selection: its range and its text (1251, breaks as CR).
struct Selection {
  long min = 0, max = 0;
  std::string text;
  long length() const { return max - min; }
};
Selection selection_of(Pane pane);

// The key selection of the text pane: empty or kFirstTextLimit characters
// or more is refused.
std::optional<Selection> first_text(Pane pane);

// Leading blanks dropped, runs of blanks squeezed to one, one trailing
// blank dropped.
void squeeze(std::string& text);
// "\r\n" and a lone "\n" become one CR each (clipboard texts).
void single_cr_breaks(std::string& text);

// Lines joined, the two-tabs test, tabs as blanks, 0x92 as an apostrophe,
// blanks squeezed, no Cyrillic first letter, blanks as "_". False when
// refused (the two-tabs message shows only while its flag is clear).
bool key_form(std::string& text);
// A second text: one trailing CR dropped and blanks squeezed.
void trim_second_text(std::string& text);
// A second text's lines joined, the two-tabs test, tabs as blanks, blanks
// squeezed. False when refused.
bool join_second_text(std::string& text);

// Whether a list file gives the key back as it was stored (no byte below
// the blank, no "/" in front); false after the box.
bool key_fits_file(std::string_view key);

// Whether the pane's selection is all Windows-1251 text; false after the
// box (kNot1251).
bool selection_in_1251(Pane pane);
// The same for the clipboard's text.
bool clipboard_in_1251();

// Whether a list line carries the second text back as it was stored: no
// byte below the blank; false after the box.
bool value_fits_file(std::string_view text);

// The candidate sources of a second text, in order of precedence (null
// panes are skipped): the first with a selection of more than one
// character, or none. Any source above kSecondTextLimit characters refuses
// the edit (the box shown, `refused` set).
struct SourcePick {
  bool refused = false;
  Pane pane = nullptr;  // null: no source holds a selection
  Selection sel;
};
SourcePick pick_source(std::initializer_list<Pane> sources);

// The result of an edit: a "Done!" box, or with gl_SHOW_MESSAGES off the
// main window's status line, every CR shown as '_'.
void show_result(std::string_view text_1251);

// How an edit ended, for the caller that refreshes the word information.
enum class EditOutcome { none, stored, deleted };

// A word-pair slice as it will be after an edit: `found` (a record of the
// slice, or null) updated to `record` or removed, else `record` added; the
// result sorted with cmp_alpha2.
enum class PairEdit { add, update, remove };
std::vector<WordPair> edited_pairs(const WordPair* first, long count, const WordPair* found, PairEdit what,
                                   WordPair record);
// The file of a word-pair list: "key value\r\n" or "key\r\n" per record.
std::string pairs_file_text(const std::vector<WordPair>& records);
// Puts the edited records into the slice (count set) once its file is
// written; the new texts are copied to storage that lives until the
// process ends (or reset_dictionary_editing). `room` bounds the slice.
void commit_pairs(WordPair* first, long& count, long room, std::vector<WordPair> records, const WordPair& record);

// The steps every curation writer takes, in this order; each writer gives
// its own form of each. A step that returns false ends the edit with the
// sets and their files as they were.
class CurationWriter {
 public:
  virtual ~CurationWriter() = default;
  EditOutcome run();

 protected:
  virtual bool start() = 0;          // the target, the start conditions
  virtual bool key() = 0;            // the key, in key form
  virtual bool questions() = 0;      // what is stored, after every doubt is asked
  virtual bool room() = 0;           // an addition needs a free slot
  virtual bool rewrite() = 0;        // the file first; the set changes once it is written
  virtual EditOutcome report() = 0;  // the result shown
};

// The question about a key a word-pair list holds (`found`), as the edit
// it asks for; false when the maintainer stops.
bool ask_pair_edit(std::string_view key, const WordPair& found, PairEdit& what);
// The key step's common part: key form, not empty, fits its file, and a
// final punctuation mark asked about. False after the box or a No.
bool key_in_form(std::string& key);
// The room step: an addition (`adding`) to a slice with no free slot is
// refused with the box `full`. False after the box.
bool free_slot(bool adding, long count, long room, std::u16string_view full);
// The rewrite of a word-pair list: the file (save_list) first, then the
// slice (commit_pairs). False, with the slice unchanged, when the file
// could not be written.
bool rewrite_pairs(const std::filesystem::path& folder, std::string_view name_1251, WordPair* first,
                   long& count, long room, const WordPair* found, PairEdit what, const WordPair& record);

// Back to the start: the texts stored by the editors are released.
void reset_dictionary_editing();

// The questions about a key the list holds; `present` is its value.
enum class ExistingKey { update, remove, stop };
ExistingKey ask_existing(std::string_view key, std::string_view present);

// The room test before an edit of a set with `count` records in `room`
// slots: three free slots behind a set that is not the last of its table;
// the last set counts its edits (gl_ct_added_to_last_set, every attempt).
// False after the box. (An addition to the last set still needs a free
// slot; its writer refuses it with kLastSetFull when there is none.)
bool room_for_edit(long count, long room, bool last_set);

// Green and bold (kEditedColour), or black and plain.
void colour_selection(Pane pane, long min, long max, bool edited, bool hide = true);

// Writes the backup "<name>_old.txt" (the old file's bytes, empty when
// there was none) and then "<name>.txt", with the old file's comment lines,
// in `folder`, which is created when missing. False after a box when a file
// could not be written (both stay as they were).
bool rewrite_list_file(const std::filesystem::path& folder, std::string_view name_1251,
                       std::string_view bytes);
// The same for the packed twin "_<name>.d" (backup "_<name>_old.d") of the
// plain text `bytes`.
bool rewrite_packed_list_file(const std::filesystem::path& folder, std::string_view name_1251,
                              std::string_view bytes);
// The folder of the set files as the store read them: "c", or "__c" when
// it read the packed twins; the set editors' logs go there too.
std::filesystem::path set_folder();
// A list's file in the form the store read (gl_store_packed), so that the
// edit is found again at the next start in the same mode.
bool save_list(const std::filesystem::path& folder, std::string_view name_1251, std::string_view bytes);

}  // namespace editing

using editing::EditOutcome;

}  // namespace wb
