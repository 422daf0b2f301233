// UTF-16 text between the program's strings and Qt's.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace wb::platform {

inline QString to_q(std::u16string_view s) {
  return QString(reinterpret_cast<const QChar*>(s.data()), qsizetype(s.size()));
}
inline std::u16string from_q(const QString& s) {
  return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size()));
}

}  // namespace wb::platform
