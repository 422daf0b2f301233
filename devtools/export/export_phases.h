// The phrase exporter's later phases behind set_export_later_phases: the
// marked text and the phrase set, the speech texts and numbered parts, the
// review and second-voice lists, the custom pronunciation dictionaries and
// the batch files; optionally the parts rendered by murcli.
//
// Every file is written in the export folder (current during the phases)
// unless its name carries a folder. Batch files are written byte for byte
// and never run.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "devtools/export/phrase_exporter.h"

namespace wb {

// Choices of the phases that the program does not take from settings.
struct ExportPhaseOptions {
  int rate = 6;  // RATE of "_wordbench.bat" (the bottom panel's number)
  // Linux stand-in for the drive roots of the batch folder ("%c:\sqt") and
  // of the number-text copy ("c:\"); empty: the folder that holds the
  // export's tts folder (beside the opened file, or the data folder).
  std::filesystem::path drive_root;
  // The built murcli: when set, the parts (or the whole text) are rendered
  // to WAV files through the murcli dictionary after the batch files.
  std::filesystem::path murcli;
  std::string voice = "bulgarian";
};
extern ExportPhaseOptions gl_export_phase_options;

// What the phases share within one run.
struct PhaseContext {
  explicit PhaseContext(ExportRun& r) : run(r) {}
  ExportRun& run;
  std::string source_stem;  // 1251
  bool old_ilvr = true;
  long chunk = 20'000;
  long phrase_count = 0;  // phrases of the first walk, repeats counted
  bool end_of_text = false;
  bool marked_written = false;
  std::FILE* long_list = nullptr;   // "__PHRASES_long.txt"
  std::FILE* short_list = nullptr;  // "__PHRASES_SHORT.txt"
  std::string last_number_text;     // "_MRX%02i.txt" of the last chunk, when written
  std::vector<std::string> part_texts;   // the part (or, with none, the main) speech texts
  std::vector<std::filesystem::path> rendered;  // WAV files made by murcli
  std::vector<std::string> render_errors;
};

// The pause folders and the engine's dictionary folder when the start-up
// has not set them (tools): the data folder's "wav77" and "wav78", else
// the data folder.
void fill_export_folders();

// The phases in order; installed by install_export_phases.
void run_export_phases(ExportRun& run);
void install_export_phases();
// The murcli built beside a program (its folder, or ../murcli/murcli as
// the build lays them out); empty when there is none.
std::filesystem::path murcli_beside(const std::filesystem::path& program);

// One phase each (tests call them in order on a context).
void write_phrase_set(PhaseContext& c);       // marked text, set, frequency list
void write_speech_texts(PhaseContext& c);     // speech texts, parts, lists
void write_custom_dictionaries(PhaseContext& c);
void write_batch_files(PhaseContext& c);
void render_parts(PhaseContext& c);

// The drive root's stand-in of this export.
std::filesystem::path export_drive_root();

// The second stem of the speech-text names.
std::string source_stem_of(const ExportRun& run);

// The share of TAB characters in the text ("%02.1f%%").
std::string tab_share();

// The murcli word dictionary of the export: "custom_murcli.dic" (UTF-8
// with byte-order mark), "number=final form" per phrase; its name.
inline constexpr const char* kMurcliDictionary = "custom_murcli.dic";

}  // namespace wb
