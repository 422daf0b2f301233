// Text copied anywhere is analysed at once: each clipboard change goes into
// the dictionary window's look-up field or into the main window's text pane,
// whichever of the two windows was active last (gl_SPELLING_MODE). Nothing
// is taken before start-up arms the capture (isCopyTranslate_gl), nor while
// the clipboard holds the program's own copy, on each notice that copy
// raises. A capture into the main window's text pane is one undo step.
#pragma once

namespace wb {

// A clipboard change (also called once when the program starts watching,
// so that the text on the clipboard at start is taken).
void on_clipboard_change();

}  // namespace wb
