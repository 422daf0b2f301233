/*
 * Defines the shared pane pointers, null until a window sets them, and tells whether a pane
 * belongs to the test window by comparing addresses.
 */
#include "base/pane_handles.h"

namespace wb {

Pane hReFocus = nullptr;
Pane hBigReBot = nullptr;
Pane hBigReRight = nullptr;
Pane hBigReLeft = nullptr;
Pane hBgTextRe = nullptr;
Pane hAddReDictionary = nullptr;
Pane hAddReShort = nullptr, hAddReLong = nullptr, hAddReBg = nullptr, hAddReHyphen = nullptr;
Pane hInputRe1 = nullptr, hInputRe2 = nullptr, hInputReDown = nullptr;
Pane hAddReShortCopy = nullptr, hAddReSaved = nullptr, hAddReShort3 = nullptr;
Pane hMachineRe = nullptr, hMachineReFilter = nullptr;
Pane hInfoReTop = nullptr, hInfoReBot = nullptr;
Pane hTestReTop = nullptr, hTestReWord = nullptr, hTestReMid = nullptr, hTestReBot = nullptr,
     hTestReLeft = nullptr;
Pane hReplReFind = nullptr;

bool is_test_pane(const void* pane) {
  // Null is ruled out first: the handles are null while the test window does not exist, so a null
  // pane would otherwise match them.
  return pane && (pane == hTestReTop || pane == hTestReWord || pane == hTestReMid || pane == hTestReBot ||
                  pane == hTestReLeft);
}

}  // namespace wb
