/*
 * Puts names and message boxes around the platform layer's replacing saves. The bool functions
 * return true only when the save succeeded, and a save that fails ends in `say`, which shows the
 * reason and supplies the false. The stream functions convert a 1251 or UTF-16 name to a UTF-8
 * path, and report by null and errno until `said_unless_open` turns that into a box.
 */
#include "foundation/file_replace.h"

#include <cerrno>

#include "foundation/common.h"
#include "platform/box_title.h"
#include "platform/message_box.h"
#include "platform/regular_file.h"
#include "text/cp1251.h"

namespace wb {

namespace fs = std::filesystem;

namespace {

// Returns false in every case, so that a saver can end in `save || say(...)`.
bool say(const fs::path& file, const std::string& why) {
  platform::message_box(0,
                        u"Cannot save " + cp1251::utf8_to_utf16(file.string()) + u", reason: " +
                            cp1251::utf8_to_utf16(why) + u". The old file is kept.",
                        platform::kOopsTitleW, platform::MB_OK | platform::MB_ICONERROR);
  return false;
}

}  // namespace

bool save_file_or_say(const fs::path& file, std::string_view bytes) {
  if (platform::own_file_in_the_way(file)) return false;
  std::string why;
  return save_file_replacing(file, bytes, &why) || say(file, why);
}

bool save_with_backup_or_say(const fs::path& file, std::string_view bytes, const fs::path& backup,
                             std::string_view backup_bytes) {
  // Both paths are checked before either is written, so a blocked backup also leaves the main file
  // alone.
  if (platform::own_file_in_the_way(file) || platform::own_file_in_the_way(backup)) return false;
  std::string why;
  fs::path failed;
  // `||` runs `say` only after the save has returned, when `why` and `failed` have been filled in.
  return platform::save_file_with_backup(file, bytes, backup, backup_bytes, &why, &failed) || say(failed, why);
}

bool append_file_or_say(const fs::path& file, std::string_view bytes) {
  std::string why;
  return platform::append_file_replacing(file, bytes, &why) || say(file, why);
}

std::FILE* open_save_stream_a(const char* name_1251) {
  if (!name_1251) {
    // No open is tried here, so errno is set by hand; otherwise a caller would report a stale
    // reason.
    errno = EINVAL;
    return nullptr;
  }
  return platform::open_save_stream(fs::path(cp1251::to_utf8(name_1251)));
}

std::FILE* open_save_stream_w(const char16_t* name) {
  if (!name) {
    errno = EINVAL;
    return nullptr;
  }
  return platform::open_save_stream(fs::path(cp1251::utf16_to_utf8(name)));
}

std::FILE* said_unless_open(std::FILE* f, const char* name) {
  // errno must still be the one the open left: put no other call between the open and this line.
  if (f == nullptr) save_failure_box(name, errno);
  return f;
}

std::FILE* open_save_stream_or_say(const fs::path& file, const char* name) {
  return said_unless_open(platform::open_save_stream(file), name);
}

}  // namespace wb
