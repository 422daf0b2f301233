// The boxes that refuse a file the user names, drops or opens, and those of
// the saves of the user's text, in the interface's language (English in
// the English-interface edition, Bulgarian in the others): each names the
// file and says why it was not loaded or saved, in words the user can act
// on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/regular_file.h"

namespace wb {

// A path that open_user_file could not take: a folder, a FIFO, a socket,
// a device, or a path that could not be opened (its system error named).
// `what_to_do` ends the text ("open or drop a text file").
std::u16string refused_file_text(std::u16string_view name, const platform::RegularFile& file,
                                 std::u16string_view what_to_do);
// A read that failed after the open.
std::u16string unreadable_file_text(std::u16string_view name, int error);
// A file over the limit: its size and the limit, both in bytes.
std::u16string too_large_file_text(std::u16string_view name, std::int64_t size, std::int64_t limit);
// The maintainer's question before loading a file over the limit.
std::u16string very_large_file_question(std::u16string_view name, std::int64_t size, std::int64_t limit);
// The end of a refusal: open or drop a text file.
std::u16string open_or_drop_a_text_file();
// The system's reason for an error number, in the interface's language.
std::u16string error_reason(int error);

// The saves of the user's text. The English texts are the ones the
// program has always shown.
// The loaded file's folder is gone: the save dialog cannot start there.
std::u16string missing_folder_text(std::u16string_view folder, int error);
// A save that failed (`why`: the system's account of it, shown in
// English); the old file is kept.
std::u16string unsaved_file_text(std::u16string_view name, int error, std::u16string_view why);
// A FIFO, a socket or a device in the place of the file to save: it is
// never written.
std::u16string not_a_file_to_save_text(std::u16string_view name, platform::SpecialFile kind);
// A save in Windows-1251 wrote `count` characters it lacks as "?".
std::u16string characters_1251_lacks_text(long count);

}  // namespace wb
