// Text copied anywhere is analysed at once: each clipboard change goes into
// the dictionary window's look-up field or into the main window's text pane,
// whichever of the two windows was active last (gl_SPELLING_MODE). The
// program's own copies switch the capture off for one change
// (isCopyTranslate_gl = 0 before writing).
#pragma once

namespace wb {

// A clipboard change (also called once when the program starts watching,
// so that the text on the clipboard at start is taken).
void on_clipboard_change();

}  // namespace wb
