/*
 * Runs the later phases of one export over a shared PhaseContext. run_export_phases fills the
 * folder globals first, then sets the stem and the chunk size, and calls the phases in a fixed
 * order: write_phrase_set opens the long and short lists and fills run.phrases before the speech
 * texts are written, and render_parts comes last because it reads the part texts and the murcli
 * dictionary from the export folder. install_export_phases registers this entry with the exporter.
 * Names are held in 1251 and become UTF-8 where a path is built.
 */
#include "devtools/export/export_phases.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "base/live_settings.h"
#include "base/folders.h"
#include "devtools/bulk_state.h"
#include "devtools/export/phrase_walk.h"
#include "foundation/common.h"
#include "foundation/result_files.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "text/cp1251.h"

namespace wb {

namespace fs = std::filesystem;
namespace p = platform;

ExportPhaseOptions gl_export_phase_options;

namespace {

// A dot in first place is kept, so ".txt" does not turn into an empty name; "a.b.txt" gives "a.b".
void cut_last_extension(std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
}

}  // namespace

std::string source_stem_of(const ExportRun& run) {
  if (run.bulk) {
    // The name is shortened before its extension is cut: "chapter.txt" becomes "chapter.t" and
    // then "chapter".
    std::string name = gl_fn_bulk3.substr(0, 9);
    cut_last_extension(name);
    return name;
  }
  if (run.text != nullptr) return "_SELECTED";
  char out[260];
  file_name_without_folder_from_gl_dropped(out);
  std::string name = out;
  if (name.size() > 10) name.resize(10);
  cut_last_extension(name);
  fix_file_name(name);
  return name;
}

void write_phrase_set(PhaseContext& c) {
  ExportRun& run = c.run;
  // Noted before the close below, which takes the pointer's address.
  c.marked_written = run.phrases_marked_file != nullptr;
  write_marked_text(run.phrases_marked_file);
  closefile2_NULL(&run.phrases_marked_file, "___ФРАЗИ.txt"_cp.data());
  closefile2_NULL(&run.match_log, "_log_MATCH.txt");
  c.end_of_text = wants_end_of_text(run.text, run.export_name);
  const bool given = run.text != nullptr;
  // For a given text the list pointers stay null and no frequency file is opened.
  if (!given) {
    c.long_list = make_fl("__PHRASES_long", ".txt");
    c.short_list = make_fl("__PHRASES_SHORT", ".txt");
  }
  std::FILE* frequency = given ? nullptr : make_fl("__PHRASES_(ПО_ЧЕСТОТА_НА_СРЕЩАНЕ)"_cp.data(), ".txt");
  const bool report = gl_STRESS_SILENT == 0 && !run.bulk && !given;
  std::vector<WalkedPhrase> walked;
  c.phrase_count = build_phrase_set(c.end_of_text, report, frequency, &walked);
  closefile_NULL(frequency, "__PHRASES_(ПО_ЧЕСТОТА_НА_СРЕЩАНЕ)"_cp.data());
  run.phrases.clear();
  // A walked phrase includes its last position, an ExportPhrase ends one past it: 5 to 8 is stored
  // as 5 and 9.
  for (const WalkedPhrase& ph : walked) run.phrases.push_back(ExportPhrase{ph.first, ph.last + 1, ph.text});
}

void render_parts(PhaseContext& c) {
  const ExportPhaseOptions& o = gl_export_phase_options;
  if (o.murcli.empty()) return;
  std::error_code ec;
  const fs::path folder = fs::current_path(ec);
  for (const std::string& part : c.part_texts) {
    std::string stem = part;
    // "x_01.sqt.txt" is rendered to "x_01.wav"; a name without this ending is kept whole before
    // ".wav".
    const size_t at = stem.find(".sqt.txt");
    if (at != std::string::npos) stem.resize(at);
    const fs::path wav = folder / (cp1251::to_utf8(stem) + ".wav");
    const fs::path log = folder / "_murcli.log";
    std::string why;
    const int rc = p::run_program(o.murcli.string(),
                                  {"-n", o.voice, "-f", (folder / cp1251::to_utf8(part)).string(), "-d",
                                   (folder / kMurcliDictionary).string(), "-w", wav.string()},
                                  folder.string(), log.string(), &why);
    // Exit code 0 alone is not enough, the WAV must exist too. A failed part is reported and the
    // loop goes on with the next.
    if (rc == 0 && fs::is_regular_file(wav, ec)) {
      c.rendered.push_back(wav);
      continue;
    }
    // A reason given by run_program is kept; otherwise the exit code and the log stand in for it.
    if (why.empty()) {
      std::ifstream in(log);
      std::stringstream s;
      s << in.rdbuf();
      why = "exit code " + std::to_string(rc) + ": " + s.str();
    }
    c.render_errors.push_back(cp1251::to_utf8(part) + ": " + why);
    p::message_box(0, u"murcli could not render " + cp1251::to_utf16(part) + u"\r\n" + cp1251::utf8_to_utf16(why),
                   u"Oops!", p::MB_OK | p::MB_ICONERROR);
  }
}

void fill_export_folders() {
  auto recorded = [](const char* name) {
    std::error_code ec;
    const fs::path folder = dir_alt / name;
    return fs::is_directory(folder, ec) ? cp1251::from_utf8(folder.string()) : dir_altA;
  };
  // This must come before the calls of recorded, which fall back to dir_altA. Folders already set
  // are left as they are.
  if (dir_altA.empty() && !dir_alt.empty()) dir_altA = cp1251::from_utf8(dir_alt.string());
  if (gl_dir_wav77.empty()) gl_dir_wav77 = recorded("wav77");
  if (gl_dir_wav78.empty()) gl_dir_wav78 = recorded("wav78");
  if (gl_dir_customdic.empty()) gl_dir_customdic = dir_altA;
}

void run_export_phases(ExportRun& run) {
  fill_export_folders();
  PhaseContext c{run};
  c.source_stem = source_stem_of(run);
  c.old_ilvr = gl_OLD_ILVR != 0;
  c.chunk = c.old_ilvr ? 20'000 : 4'000;
  write_phrase_set(c);
  write_speech_texts(c);
  write_custom_dictionaries(c);
  write_batch_files(c);
  render_parts(c);
}

fs::path murcli_beside(const fs::path& program) {
  std::error_code ec;
  // For "/b/x/prog" this tries "/b/x/murcli", then "/b/murcli/murcli".
  for (const fs::path& p : {program.parent_path() / "murcli", program.parent_path().parent_path() / "murcli" / "murcli"})
    if (fs::is_regular_file(p, ec)) return p;
  return {};
}

void install_export_phases() { set_export_later_phases(run_export_phases); }

fs::path export_drive_root() {
  if (!gl_export_phase_options.drive_root.empty()) return gl_export_phase_options.drive_root;
  return fs::path(cp1251::to_utf8(gl_dir_tts)).parent_path();
}

}  // namespace wb
