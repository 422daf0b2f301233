#include "foundation/file_replace.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/box_title.h"
#include "platform/message_box.h"
#include "text/cp1251.h"

namespace wb {

namespace fs = std::filesystem;

bool save_file_replacing(const fs::path& file, std::string_view bytes, std::string* why) {
  auto fail = [&](int err) {
    if (why) *why = std::strerror(err);
    return false;
  };
  std::string tmpl = (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) return fail(errno);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int err = n < 0 ? errno : EIO;
      ::close(fd);
      ::unlink(tmpl.c_str());
      return fail(err);
    }
    done += size_t(n);
  }
  // The new file takes the old one's permissions (a new file: rw for the user).
  struct stat st{};
  if (::stat(file.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    int err = errno;
    ::unlink(tmpl.c_str());
    return fail(err);
  }
  if (::rename(tmpl.c_str(), file.c_str()) != 0) {
    int err = errno;
    ::unlink(tmpl.c_str());
    return fail(err);
  }
  return true;
}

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
