/*
 * Holds the last file's paths and text-form flags, all empty or zero at start.
 */
#include "base/last_file.h"

namespace wb {

std::string gl_dropped;
std::u16string gl_droppedW;
std::string gl_dropped_folder;
std::u16string gl_dropped_folderW;
std::u16string gl_text_fileW;
uint8_t gl_0D0A = 0, gl_0A = 0, gl_0D = 0;
uint8_t gl_fg_utf8header = 0, gl_fg_ansi = 0;

}  // namespace wb
