// The program's own copies on the system clipboard carry a private format
// beside their text (a pane's Copy and Cut too), so that a change notice
// can tell them from another program's copy, on X11 as well, where a
// copy's notices may come late and the clipboard goes to whoever copied
// last.
#pragma once

#include <QString>

class QMimeData;

namespace wb::platform {

// Marks the data as the program's own copy.
void mark_own_copy(QMimeData& data);
// New data holding the text (none for an empty one), marked.
QMimeData* own_copy_data(const QString& text);
// True for marked data.
bool is_own_copy(const QMimeData* data);

}  // namespace wb::platform
