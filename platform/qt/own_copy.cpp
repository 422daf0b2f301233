/*
 * Own copies are recognised by the presence of one private format alone; its value is not read.
 */
#include "platform/qt/own_copy.h"

#include <QByteArray>
#include <QMimeData>

namespace wb::platform {

namespace {
constexpr char kOwnCopyFormat[] = "application/x-wordbench-copy";
}  // namespace

void mark_own_copy(QMimeData& data) { data.setData(kOwnCopyFormat, QByteArray("1")); }

QMimeData* own_copy_data(const QString& text) {
  auto* data = new QMimeData;
  // An empty text leaves only the mark, so hasText() is false.
  if (!text.isEmpty()) data->setText(text);
  mark_own_copy(*data);
  return data;
}

bool is_own_copy(const QMimeData* data) { return data && data->hasFormat(kOwnCopyFormat); }

}  // namespace wb::platform
