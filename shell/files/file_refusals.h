// The boxes that refuse a file the user names, drops or opens, in the
// interface's language (English in the English-interface edition,
// Bulgarian in the others): each names the file and says why it was not
// loaded, in words the user can act on.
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

}  // namespace wb
