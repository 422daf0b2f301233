/*
 * Maps a root folder to the fixed paths of the input files, tells which packages are absent, and
 * lists and reads the text files among them. The paths are built without touching the disk, so
 * missing_packages has to run before the folders are listed if absence is to be noticed: a folder
 * that cannot be opened yields an empty list, not an error.
 */
#include "tools/start_folder/debian_inputs.h"

#include <algorithm>

namespace wb::start_folder {

namespace fs = std::filesystem;

DebianInputs debian_inputs(const fs::path& root) {
  DebianInputs in;
  in.bulgarian_words = root / "usr/share/dict/bulgarian";
  in.english_words = root / "usr/share/dict/american-english";
  in.dictd_index = root / "usr/share/dictd/freedict-eng-bul.index";
  in.dictd_data = root / "usr/share/dictd/freedict-eng-bul.dict.dz";
  in.fortunes = root / "usr/share/games/fortunes/bg";
  in.catalogues = root / "usr/share/locale/bg/LC_MESSAGES";
  in.msgunfmt = root / "usr/bin/msgunfmt";
  in.affix_rules = root / "usr/share/hunspell/bg_BG.aff";
  in.affix_words = root / "usr/share/hunspell/bg_BG.dic";
  in.country_names = in.catalogues / "iso_3166-1.mo";
  return in;
}

std::vector<std::string> missing_packages(const DebianInputs& in) {
  const struct {
    const char* package;
    const fs::path* file;
  } needed[] = {
      {"wbulgarian", &in.bulgarian_words}, {"wamerican", &in.english_words},
      {"dict-freedict-eng-bul", &in.dictd_index}, {"dict-freedict-eng-bul", &in.dictd_data},
      {"fortunes-bg", &in.fortunes}, {"gettext", &in.msgunfmt},
      {"hunspell-bg", &in.affix_rules}, {"hunspell-bg", &in.affix_words},
      {"iso-codes", &in.country_names},
  };
  std::vector<std::string> out;
  std::string last;
  for (const auto& n : needed) {
    std::error_code ec;
    // A path that cannot be examined counts as missing, the error going to ec. Just the last
    // package reported is remembered, so files of one package must stand together in the table:
    // with both hunspell-bg files absent, the .aff gives the line and the .dic is passed over.
    if (fs::exists(*n.file, ec) || n.package == last) continue;
    last = n.package;
    out.push_back(std::string("Missing Debian package ") + n.package + ": " + n.file->string() +
                  " not found (install it with: apt-get install " + n.package + ")");
  }
  return out;
}

namespace {

// The test for links is separate because is_regular_file follows them.
std::vector<fs::path> files_of(const fs::path& folder, bool (*wanted)(const fs::path&)) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.is_regular_file() && !e.is_symlink() && wanted(e.path())) out.push_back(e.path());
  // Directory order is unspecified; sorting gives the same sequence on every run.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

std::vector<fs::path> fortune_files(const DebianInputs& in) {
  return files_of(in.fortunes, [](const fs::path& p) { return !p.has_extension(); });
}

std::vector<fs::path> catalogue_files(const DebianInputs& in) {
  return files_of(in.catalogues, [](const fs::path& p) { return p.extension() == ".mo"; });
}

std::string fortune_text(const std::string& file) {
  std::string out;
  size_t pos = 0;
  while (pos < file.size()) {
    size_t end = file.find('\n', pos);
    if (end == std::string::npos) end = file.size();
    std::string_view line(file.data() + pos, end - pos);
    // The line must be exactly "%", so a percent sign within a text stays. The lines a, %, b
    // become a, b, each ended by a line feed even if the last had none.
    if (line != "%") {
      out.append(line);
      out += '\n';
    }
    pos = end + 1;
  }
  return out;
}

}  // namespace wb::start_folder
