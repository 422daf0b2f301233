// The files a start of wordbench or wbdev reads on a start folder, for the
// plain peer of the start-up figures (`cat` of them): the settings files,
// and the data folder's images where they are current, else the lists the
// ordinary mode reads (packed lists, translation and sentence sets, the
// lemma list). The plain twins (maintainer mode) and the recorded pack
// (mapped, its parts read when spoken) are not read at start. Without
// `forms`, the word forms (their image, or the lemma list) are left out:
// the program's start loads them after its main window is painted.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace wb::bench {

inline std::vector<std::filesystem::path> start_read_files(const std::filesystem::path& start, bool forms = true) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  std::error_code ec;
  for (const char* name : {"settings_common.txt", "settings.txt"})
    if (fs::is_regular_file(start / name, ec)) files.push_back(start / name);
  const fs::path alt = start / "alt";
  const bool imaged = fs::is_regular_file(alt / "lists.wbimage", ec) && fs::is_regular_file(alt / "forms.wbimage", ec);
  if (imaged) {
    files.push_back(alt / "lists.wbimage");
    if (forms) files.push_back(alt / "forms.wbimage");
  }
  for (const fs::path& folder : {alt, alt / "__c", alt / "bgtypes2"}) {
    if (!fs::is_directory(folder, ec) || (folder == alt / "bgtypes2" && !forms)) continue;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
      const std::string name = e.path().filename().string();
      const bool list = name.size() > 2 && name[0] == '_' && name.ends_with(".d");
      if (e.is_regular_file() && list && !imaged) files.push_back(e.path());
    }
  }
  return files;
}

}  // namespace wb::bench
