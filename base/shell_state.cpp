/*
 * Defines the process-wide shell state in one place: window and pane handles, run flags, folders,
 * last-file facts, interface texts and version strings. Other code reads and changes these
 * variables directly. Handles start null and texts empty, while a few switches start at 1;
 * reset_base_state repeats these start values, so a changed initializer must be changed there too.
 */
#include "base/shell_state.h"

namespace wb {

Window hMain = 0;
Window hBig = 0;
double gl_big_left_ratio = 0.0;
Window hInput = 0;
Window hBgText = 0;
Window hStart = 0;

Pane hReFocus = nullptr;
Pane hBigReBot = nullptr;
Pane hBigReRight = nullptr;
Pane hBigReLeft = nullptr;
Pane hBgTextRe = nullptr;
Pane hAddReDictionary = nullptr;
Pane hAddReShort = nullptr, hAddReLong = nullptr, hAddReBg = nullptr, hAddReHyphen = nullptr;
Pane hInputRe1 = nullptr, hInputRe2 = nullptr, hInputReDown = nullptr;
std::string hInputEdit1, hInputEdit2;
Pane hAddReShortCopy = nullptr, hAddReSaved = nullptr, hAddReShort3 = nullptr;
Window hBigLabel = 0, hAddLabel = 0;
CheckBox hAddSentence, hBigColoring;
Window hMachine = 0;
uint8_t gl_icon_exists = 0;
Pane hMachineRe = nullptr, hMachineReFilter = nullptr;
// On from the start, as is gl_MACHINE_ON, so a reset must write 1 and not 0.
uint8_t gl_MACH_FAST = 1;
uint8_t gl_MACHINE_ON = 1;
Window hInfo = 0;
Pane hInfoReTop = nullptr, hInfoReBot = nullptr;
Pane hTestReTop = nullptr, hTestReWord = nullptr, hTestReMid = nullptr, hTestReBot = nullptr,
     hTestReLeft = nullptr;
uint8_t gl_TEST_SHOW_TRANS = 1, gl_TEST_SEARCH_IN_BULK_FORCED = 0;

bool is_test_pane(const void* pane) {
  // The null test keeps a null argument from matching handles of a test window that does not
  // exist.
  return pane && (pane == hTestReTop || pane == hTestReWord || pane == hTestReMid || pane == hTestReBot ||
                  pane == hTestReLeft);
}
Pane hReplReFind = nullptr;
uint8_t fg_BG_in_c_running = 0, gl_cancel_BG_in_c = 0;
uint8_t fg_rtf_running = 0, gl_cancel_rtf = 0;

uint8_t gl_isFromClipboard = 0;
uint8_t gl_isFromFile = 0;
uint8_t fg_from_dropped = 0;
uint8_t fg_from_clipboard = 0;
uint8_t gl_from_audio_button = 0;
uint8_t gl_cancel = 0;
uint64_t gl_start_time_text3 = 0;
long double gl_start_time_text = 0;

std::filesystem::path dir_alt;
std::string dir_altA;
std::string gl_dir_customdic, gl_dir_wav77, gl_dir_wav78;
std::filesystem::path start_dir;

std::string gl_dropped;
std::u16string gl_droppedW;
std::string gl_dropped_folder;
std::u16string gl_dropped_folderW;
uint8_t gl_0D0A = 0, gl_0A = 0, gl_0D = 0;
uint8_t gl_fg_utf8header = 0, gl_fg_ansi = 0;

int gl_search_start = 0, gl_word_start = 0;
std::string gl_log;
int gl_log_ct = 0, gl_log_ct2 = 0;

uint8_t gl_corpus_search_on = 0;
uint8_t gl_SHOW_ONCE = 0;

// A const at namespace scope is private to its file unless declared extern beforehand, so other
// files depend on a header declaration for these strings.
const std::u16string wordbench_version = u"4.88";
// The spell checker's own number is ours to choose: it follows the program's.
const std::u16string wordbench_versionS = u"4.88";
const std::u16string wordbench_versionEnglish = u" revision 15";

uint8_t isCopyTranslate_gl = 0;
uint8_t gl_SPELLING_MODE = 1;

// The slots begin as empty strings; the placeholder and the real texts are filled in later.
std::array<std::u16string, kLangSlots> gl_lang;

}  // namespace wb
