/*
 * Defines the folder paths, all empty until other code sets them.
 */
#include "base/folders.h"

namespace wb {

std::filesystem::path dir_alt;
std::string dir_altA;
std::string gl_dir_customdic, gl_dir_wav77, gl_dir_wav78;
std::filesystem::path start_dir;

}  // namespace wb
