// End to end: 1,000 words of real Bulgarian text (Debian's fortunes-bg) on
// the start folder users run, exported into numbered parts and rendered by
// the built murcli through the written dictionary; sox checks every part,
// and a phrase number spoken with the dictionary sounds exactly like its
// respelling spoken without it. Skipped, with the reason, when the start
// folder, fortunes-bg, murcli, espeak-ng or sox is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/live_settings.h"
#include "base/folders.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "devtools/export/export_phases.h"
#include "devtools/tool_world.h"
#include "platform/process.h"
#include "tests/devtools/export_fixture.h"
#include "tests/kit/temp_dir.h"

namespace wb::exporttest {
namespace {

using testkit::file_bytes;

namespace fs = std::filesystem;

constexpr const char* kSox = "/usr/bin/sox";
constexpr long kWords = 1000;

// sox's report on a file (its "stat" effect), or "" when sox fails.
std::string sox_stat(const fs::path& wav, const fs::path& scratch) {
  const fs::path out = scratch / "sox.txt";
  // With -n sox writes no audio; it reads the whole part and reports its measurements, which land
  // in sox.txt.
  const int rc = platform::run_program(kSox, {wav.string(), "-n", "stat"}, "", out.string());
  return rc == 0 ? file_bytes(out) : "";
}

// Finds the label, then reads the number after the next colon; atof skips the padding blanks.
// "Length (seconds):    25.5" gives 25.5. A missing label gives -1, which fails both lower bounds
// used below.
double stat_value(const std::string& report, const std::string& name) {
  const size_t at = report.find(name);
  if (at == std::string::npos) return -1;
  return std::atof(report.c_str() + report.find(':', at) + 1);
}

class ExportRenderTest : public ExportWorld {};

// The run has three stages: cut the text to size and export it, check the speech texts and sound
// parts in the output folder, then speak one dictionary entry three ways and compare the sound
// bytes.
TEST_F(ExportRenderTest, AThousandWordsOfFortunesBecomeSpokenPartsThroughTheDictionary) {
  const fs::path start = real_start();
  const fs::path murcli = WB_MURCLI_BIN;
  if (start.empty()) GTEST_SKIP() << testkit::kNoRealFolder;
  if (!fs::is_directory(kFortunes)) GTEST_SKIP() << "fortunes-bg is not installed (" << kFortunes << ")";
  if (!fs::is_regular_file(murcli)) GTEST_SKIP() << "murcli is not built (" << murcli << ")";
  if (!fs::is_regular_file(kSox)) GTEST_SKIP() << "sox is not installed";
  testkit::TempDir out, drive;
  {
    // One short word is spoken first, so that a missing voice skips the test before the start
    // folder is loaded. Both the exit code and the sound file must be right.
    const fs::path probe = out.path() / "probe.wav";
    if (platform::run_program(murcli.string(), {"-n", "bulgarian", "-w", probe.string(), "-t", "da"}, "",
                              (out.path() / "probe.txt").string()) != 0 ||
        !fs::exists(probe))
      GTEST_SKIP() << "murcli cannot speak Bulgarian (espeak-ng missing?): " << file_bytes(out.path() / "probe.txt");
  }

  const std::vector<fs::path> files = fortune_files();
  std::string text;
  for (const fs::path& f : files) text += cp1251::from_utf8_nearest(file_bytes(f));

  load_tool_world(start);
  hBigReRight = &right_;
  // The first 1,000 words.
  std::string whole = text;
  // This pass only serves to find the offset of word 1,001; the export is given the shortened text
  // later.
  translate_text({.text = whole,
                  .src = &right_,
                  .report = &left_,
                  .label = hBigLabel,
                  .text_given = true,
                  .fast = true,
                  .tag = kTagMainOriginal});
  long words = 0;
  for (const TextToken* t = sen_floorR; t < sen_ndR; ++t)
    if (*t->word && ++words == kWords + 1) {
      text.resize(size_t(t->offset));
      break;
    }
  // Had the loop run out of tokens, words would be 1,000 or less and text would still be uncut.
  ASSERT_EQ(words, kWords + 1) << "fortunes-bg holds fewer words than the test needs";

  // The recorded pauses are the start folder's; the export writes elsewhere.
  gl_dir_wav77 = cp1251::from_utf8((start / "alt" / "wav77").string());
  gl_dir_wav78 = cp1251::from_utf8((start / "alt" / "wav78").string());
  // The same output folder is set twice, as a path here and as a CP1251 string in dir_altA.
  dir_alt = out.path();
  dir_altA = cp1251::from_utf8(out.path().string());
  const fs::path cwd = fs::current_path();
  gl_STRESS_MODE = gl_AUTO_PHRASING = gl_STRESS_SILENT = 1;
  gl_OLD_ILVR = 0;
  // Starting from default options keeps settings left by earlier code out of this run; only the
  // drive folder and the program are then replaced.
  gl_export_phase_options = ExportPhaseOptions{};
  gl_export_phase_options.drive_root = drive.path();
  gl_export_phase_options.murcli = murcli;
  install_export_phases();
  // The text goes into the pane hBigReRight points to, because export_phrases gets nullptr instead
  // of a text.
  right_.set_text(cp1251::to_utf16(text));
  EXPECT_EQ(export_phrases(nullptr), 1);
  EXPECT_EQ(fs::current_path(), cwd);
  gl_export_phase_options = ExportPhaseOptions{};
  gl_OLD_ILVR = 1;
  hBigReRight = nullptr;
  for (const auto& b : boxes()) EXPECT_NE(b.caption, u"Oops!") << cp1251::utf16_to_utf8(b.text);

  const fs::path folder = out.path() / "tts" / "_FILE";
  // Every clip a speech text names is in the start folder.
  size_t tags = 0;
  for (const auto& e : fs::directory_iterator(folder)) {
    if (e.path().extension() != ".txt") continue;
    const std::string t = file_bytes(e.path());
    // The tag opening is 8 bytes long, so the clip name starts at + 8 and stops before the closing
    // braces. For "{{Audio=/p/wav78/02.wav}}" at is 0 and end is 23, which leaves the 15 bytes
    // "/p/wav78/02.wav".
    for (size_t at = t.find("{{Audio="); at != std::string::npos; at = t.find("{{Audio=", at + 1)) {
      const size_t end = t.find("}}", at);
      ASSERT_NE(end, std::string::npos) << e.path();
      const std::string clip = t.substr(at + 8, end - at - 8);
      // The clip folders were set as CP1251, so a name with Cyrillic letters may match a file only
      // after conversion to UTF-8. Either form is accepted.
      EXPECT_TRUE(fs::is_regular_file(clip) || fs::is_regular_file(cp1251::to_utf8(clip))) << clip;
      ++tags;
    }
  }
  // Without a minimum, the loop above would pass even if no speech text held a tag.
  EXPECT_GT(tags, 100u);
  std::vector<fs::path> parts;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().extension() == ".wav") parts.push_back(e.path());
  // Directory iteration has no set order; sorting makes the parts come up by name.
  std::sort(parts.begin(), parts.end());
  ASSERT_GE(parts.size(), 2u) << "numbered parts rendered";
  for (const fs::path& wav : parts) {
    SCOPED_TRACE(wav.filename().string());
    const std::string report = sox_stat(wav, out.path());
    ASSERT_FALSE(report.empty()) << "sox cannot read it";
    EXPECT_GT(stat_value(report, "Length (seconds)"), 20.0);
    // The blanks inside the label must match sox's column layout exactly. Pure silence has an RMS
    // of 0, so the bound rejects a part that is long enough but silent.
    EXPECT_GT(stat_value(report, "RMS     amplitude"), 0.01) << report;
  }

  // A phrase of several words: its number with the dictionary sounds as its respelling.
  std::istringstream dic(file_bytes(folder / kMurcliDictionary).substr(3));
  std::string line, number, respelling;
  while (std::getline(dic, line)) {
    // getline removes only the line feed, so a carriage return would otherwise end up in the
    // respelling.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t eq = line.find('=');
    // Takes the first entry with a blank in its respelling, hence several words. The length counts
    // the "=" too: with eq at 5 a line needs 26 bytes, which is a respelling of at least 20.
    if (eq != std::string::npos && line.find(' ', eq) != std::string::npos && line.size() - eq > 20) {
      number = line.substr(0, eq);
      respelling = line.substr(eq + 1);
      break;
    }
  }
  ASSERT_FALSE(number.empty());
  // Speaks the text into its own file and returns that file's bytes. The voice and encoding
  // arguments are the same for each call, so only the text and the dictionary can make the results
  // differ.
  auto say = [&](const std::string& what, bool with_dictionary, const char* name) {
    const fs::path wav = out.path() / name;
    std::vector<std::string> args{"-n", "bulgarian", "-enc", "utf8", "-w", wav.string(), "-t", what};
    if (with_dictionary) args.insert(args.begin(), {"-d", (folder / kMurcliDictionary).string()});
    EXPECT_EQ(platform::run_program(murcli.string(), args, "", (out.path() / "say.txt").string()), 0)
        << file_bytes(out.path() / "say.txt");
    return file_bytes(wav);
  };
  const std::string through_dictionary = say(number, true, "a.wav");
  const std::string respelt = say(respelling, false, "b.wav");
  const std::string plain_number = say(number, false, "c.wav");
  // A WAV header alone is a few dozen bytes. This bound keeps two outputs without sound from
  // counting as a match below.
  EXPECT_GT(through_dictionary.size(), 1000u);
  // Comparing inside EXPECT_TRUE makes a failure print the entry rather than two whole sound
  // files.
  EXPECT_TRUE(through_dictionary == respelt) << number << " = " << respelling;
  // The control: if the bare number sounded the same, the match above would not show that the
  // dictionary was used.
  EXPECT_FALSE(through_dictionary == plain_number);
  // These folder settings are global and would otherwise carry over into later tests, after the
  // temporary folders are gone.
  dir_alt.clear();
  dir_altA.clear();
  gl_dir_wav77.clear();
  gl_dir_wav78.clear();
  gl_dir_customdic.clear();
}

}  // namespace
}  // namespace wb::exporttest
