// The folders the program reads and writes, set at start-up.
#pragma once

#include <filesystem>
#include <string>

namespace wb {

// dir_alt is the data folder ("alt" under the start folder).
extern std::filesystem::path dir_alt;
extern std::string dir_altA;              // the same as 1251 text
extern std::filesystem::path start_dir;   // the folder current at start
// The folder of an outside speech engine's custom dictionary and the
// recorded-part folders (the data folder's "wav77" and "wav78"); each is
// dir_altA when absent (1251).
extern std::string gl_dir_customdic, gl_dir_wav77, gl_dir_wav78;

}  // namespace wb
