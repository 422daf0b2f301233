/*
 * Checks how the start folder's Debian inputs are found under a root folder, with a temporary
 * folder in place of the real file system. debian_inputs turns the root into the paths to use;
 * missing_packages reports what is not there, and fortune_files and catalogue_files list what the
 * folders hold. The tests create files step by step and ask again after each step. fortune_text is
 * checked on its own, on a string.
 */
#include "tools/start_folder/debian_inputs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/kit/temp_dir.h"

namespace wb::start_folder {
namespace {

// Spells out the whole message, so a change of its wording in the tool must be made here too.
std::string missing_line(const std::string& package, const std::string& file) {
  return "Missing Debian package " + package + ": " + file +
         " not found (install it with: apt-get install " + package + ")";
}

// Each missing package is named once, with the file that showed it.
TEST(DebianInputs, MissingPackagesAreNamed) {
  testkit::TempDir root;
  const std::string r = root.path().string() + "/";
  // The root is still empty, so each package shows up by the first of its files looked for. The
  // messages come in a fixed order, which the comparison also checks.
  EXPECT_EQ(missing_packages(debian_inputs(root.path())),
            (std::vector<std::string>{
                missing_line("wbulgarian", r + "usr/share/dict/bulgarian"),
                missing_line("wamerican", r + "usr/share/dict/american-english"),
                missing_line("dict-freedict-eng-bul", r + "usr/share/dictd/freedict-eng-bul.index"),
                missing_line("fortunes-bg", r + "usr/share/games/fortunes/bg"),
                missing_line("gettext", r + "usr/bin/msgunfmt"),
                missing_line("hunspell-bg", r + "usr/share/hunspell/bg_BG.aff"),
                missing_line("iso-codes", r + "usr/share/locale/bg/LC_MESSAGES/iso_3166-1.mo"),
            }));

  // Empty files are enough, since only presence counts here. For the fortunes the folder itself is
  // looked for, and writing bgproverb creates it.
  root.write("usr/share/dict/bulgarian", "а\n");
  root.write("usr/share/dict/american-english", "a\n");
  root.write("usr/share/dictd/freedict-eng-bul.index", "");
  root.write("usr/share/games/fortunes/bg/bgproverb", "");
  root.write("usr/bin/msgunfmt", "");
  root.write("usr/share/hunspell/bg_BG.aff", "");
  // Two packages now have one file of their two, so they are still named, but by the other file:
  // the .dict.dz beside the index, the .dic beside the .aff.
  EXPECT_EQ(missing_packages(debian_inputs(root.path())),
            (std::vector<std::string>{
                missing_line("dict-freedict-eng-bul", r + "usr/share/dictd/freedict-eng-bul.dict.dz"),
                missing_line("hunspell-bg", r + "usr/share/hunspell/bg_BG.dic"),
                missing_line("iso-codes", r + "usr/share/locale/bg/LC_MESSAGES/iso_3166-1.mo")}));
  root.write("usr/share/dictd/freedict-eng-bul.dict.dz", "");
  root.write("usr/share/locale/bg/LC_MESSAGES/iso_3166-1.mo", "");
  root.write("usr/share/hunspell/bg_BG.dic", "");
  EXPECT_TRUE(missing_packages(debian_inputs(root.path())).empty());
}

// Text files only, by name; the fortune indexes and other files are left.
TEST(DebianInputs, FilesAreListedInNameOrder) {
  testkit::TempDir root;
  // Written out of name order on purpose, so that a listing in order of creation would fail.
  root.write("usr/share/games/fortunes/bg/others", "");
  root.write("usr/share/games/fortunes/bg/bgproverb", "");
  root.write("usr/share/games/fortunes/bg/bgproverb.dat", "");
  root.write("usr/share/locale/bg/LC_MESSAGES/tar.mo", "");
  root.write("usr/share/locale/bg/LC_MESSAGES/apt.mo", "");
  root.write("usr/share/locale/bg/LC_MESSAGES/notes.txt", "");
  const DebianInputs in = debian_inputs(root.path());
  EXPECT_EQ(fortune_files(in), (std::vector<std::filesystem::path>{in.fortunes / "bgproverb",
                                                                   in.fortunes / "others"}));
  EXPECT_EQ(catalogue_files(in), (std::vector<std::filesystem::path>{in.catalogues / "apt.mo",
                                                                     in.catalogues / "tar.mo"}));
}

// Only the lines holding a lone % go; the line of the source, with its leading tab, stays with its
// saying.
TEST(DebianInputs, FortuneSeparatorsAreDropped) {
  EXPECT_EQ(fortune_text("Ум има.\n\t-- пословица\n%\nВреме е.\n%\n"),
            "Ум има.\n\t-- пословица\nВреме е.\n");
}

}  // namespace
}  // namespace wb::start_folder
