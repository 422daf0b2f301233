// Where folder runs put their results: the results folder and the open
// folder-run report ("__report.txt"; null while none is open). The
// Bulgarian text window's folder commands set them; the aligner's folder
// runs and the developer tools' walkers write there.
#pragma once

#include <cstdio>
#include <filesystem>

namespace wb {

extern std::filesystem::path gl_dir_res;
extern std::FILE* gl_fl_stat;

}  // namespace wb
