/*
 * Replaces a file with the given bytes after looking at what stands at its path, and turns a
 * refusal or a failed save into one error box and a false result. The look has to come before the
 * save, which would otherwise be handed a FIFO or a device.
 */
#include "shell/files/user_saves.h"

#include <string>
#include <system_error>

#include "platform/box_title.h"
#include "platform/file_replace.h"
#include "platform/message_box.h"
#include "platform/regular_file.h"
#include "shell/files/file_refusals.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;
namespace fs = std::filesystem;

namespace {

void oops(const std::u16string& text) { p::message_box(0, text, p::kOopsTitleW, p::MB_OK | p::MB_ICONERROR); }

// What stands in the file's place when it is no regular file and no folder
// (a folder makes the save fail with its own reason).
p::SpecialFile in_the_way(const fs::path& file) {
  std::error_code ec;
  // Follows symbolic links, so a link to a device is refused as the device itself.
  const fs::file_status st = fs::status(file, ec);
  // A path that cannot be examined counts as free: the save is still tried, and its own error is
  // what the user reads.
  if (ec) return p::SpecialFile::none;
  switch (st.type()) {
    case fs::file_type::fifo: return p::SpecialFile::fifo;
    case fs::file_type::socket: return p::SpecialFile::socket;
    case fs::file_type::character: return p::SpecialFile::char_device;
    case fs::file_type::block: return p::SpecialFile::block_device;
    case fs::file_type::regular:
    case fs::file_type::directory:
    case fs::file_type::not_found:
    case fs::file_type::none: return p::SpecialFile::none;
    // A type the library cannot name is refused too, rather than taken for a regular file.
    default: return p::SpecialFile::other;
  }
}

}  // namespace

bool save_user_text_or_say(const fs::path& file, std::string_view bytes) {
  const std::u16string name = cp1251::utf8_to_utf16(file.string());
  if (const p::SpecialFile kind = in_the_way(file); kind != p::SpecialFile::none) {
    oops(not_a_file_to_save_text(name, kind));
    return false;
  }
  std::string why;
  int error = 0;
  // why and error are read only after a failure, to build the text of the box.
  if (p::save_file_replacing(file, bytes, &why, &error)) return true;
  oops(unsaved_file_text(name, error, cp1251::utf8_to_utf16(why)));
  return false;
}

}  // namespace wb
