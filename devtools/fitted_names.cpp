/*
 * Shortens a file name to a byte limit by giving up the end of its stem, after which a hash of the
 * whole name and the extension follow; 1251 names go through UTF-8 and back.
 */
#include "devtools/fitted_names.h"

#include <cstdio>

#include "foundation/common.h"
#include "text/cp1251.h"

namespace wb {

namespace {

constexpr size_t kExtensionMax = 16;  // a longer tail after the last dot is part of the name

bool continuation(char c) { return (uint8_t(c) & 0xC0) == 0x80; }

}  // namespace

std::string fitted_name(std::string_view name, size_t max_bytes) {
  if (name.size() <= max_bytes) return std::string(name);
  char mark[16];
  std::snprintf(mark, sizeof mark, "~%08x", unsigned(crc32c(name.data(), name.size())));
  std::string_view extension;
  const size_t dot = name.rfind('.');
  if (dot != std::string_view::npos && dot > 0 && name.size() - dot <= kExtensionMax) extension = name.substr(dot);
  // The 9 is the tilde and eight digits. A 300-byte name ending in .txt, with the limit 255, keeps
  // 255 - 4 - 9 = 242 bytes of its stem.
  const size_t room = max_bytes > extension.size() + 9 ? max_bytes - extension.size() - 9 : 0;
  size_t cut = std::min(room, name.size() - extension.size());
  while (cut > 0 && continuation(name[cut])) --cut;
  return std::string(name.substr(0, cut)) + mark + std::string(extension);
}

std::string fitted_name_1251(std::string_view name_1251, size_t max_bytes) {
  const std::string utf8 = cp1251::to_utf8(name_1251);
  if (utf8.size() <= max_bytes) return std::string(name_1251);
  return cp1251::from_utf8(fitted_name(utf8, max_bytes));
}

}  // namespace wb
