#include "base/shell_state.h"

namespace wb {

Window hMain = 0;
Window hBig = 0;
Window hInput = 0;

Pane hReFocus = nullptr;
Pane hBigReBot = nullptr;
Pane hAddReShort = nullptr, hAddReLong = nullptr, hAddReBg = nullptr, hAddReHyphen = nullptr;
Pane hInputRe1 = nullptr, hInputRe2 = nullptr, hInputReDown = nullptr;
std::string hInputEdit1, hInputEdit2;

std::filesystem::path dir_alt;
std::string dir_altA;
std::filesystem::path start_dir;

std::string gl_dropped;
std::u16string gl_droppedW;

uint8_t isCopyTranslate_gl = 0;
uint8_t gl_SPELLING_MODE = 1;

std::array<std::u16string, kLangSlots> gl_lang;

}  // namespace wb
