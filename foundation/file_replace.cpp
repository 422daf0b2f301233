#include "foundation/file_replace.h"

#include "platform/box_title.h"
#include "platform/message_box.h"
#include "text/cp1251.h"

namespace wb {

namespace fs = std::filesystem;

bool save_file_or_say(const fs::path& file, std::string_view bytes) {
  std::string why;
  if (save_file_replacing(file, bytes, &why)) return true;
  platform::message_box(0,
                        u"Cannot save " + cp1251::utf8_to_utf16(file.string()) + u", reason: " +
                            cp1251::utf8_to_utf16(why) + u". The old file is kept.",
                        platform::kOopsTitleW, platform::MB_OK | platform::MB_ICONERROR);
  return false;
}

}  // namespace wb
