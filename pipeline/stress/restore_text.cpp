/*
 * Rebuilds the plain text from the main token table and the stress records, writes it to a result
 * file and shows the outcome in a box. The file is opened before the text is rebuilt, so a failure
 * to create it ends the call before any question about a word is asked. The name of the result is
 * cleared at the start and set again only once the file is written and closed.
 */
#include "pipeline/stress/restore_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "base/folders.h"
#include "base/last_file.h"
#include "foundation/common.h"
#include "foundation/result_files.h"
#include "pipeline/stress/clause_stress_phase.h"
#include "pipeline/stress/restore_words.h"
#include "pipeline/tokens/token_tables.h"
#include "pipeline/tokens/pipeline_questions.h"
#include "text/cp1251.h"

namespace wb {

namespace {

constexpr const char kTag[] = "ORIGINAL";
constexpr std::string_view kMarkQuestion = "Потенциално грешно у-е, да го махна ли:"_cp;
constexpr std::string_view kDone = "Готово! Генерираният файл е:"_cp;
std::string g_last_name;

}  // namespace

const std::string& restore_text_last_name() { return g_last_name; }
void reset_restore_text_state() { g_last_name.clear(); }

int restore_text() {
  phase_start = elapsed_since_start();
  std::error_code ec;
  // Remembered before the result file is opened, to be put back later. On an error the path is
  // empty, which the checks before each restore allow for.
  const std::filesystem::path here = std::filesystem::current_path(ec);
  g_last_name.clear();
  // Zeroed so that the error text below can print it even if no name was filled in.
  char name[kResultNameMax + 1] = {};
  FILE* f = generate_file_from_dropped_or_predifined(kTag, name);
  if (!f) {
    const std::string text = std::string("Cannot create the file ") + name + ", reason: " +
                             std::strerror(errno) + ". Nothing was written.";
    pipeline_ask_a(0, text, "Oops!", platform::MB_OK | platform::MB_ICONERROR);
    return -1;
  }
  // restore_word asks this for a word that is_stress_wrong picks out; any answer but Yes keeps the
  // marks.
  const MisplacedMarkQuestion ask = [](const std::string& word) {
    const std::string text = std::string(kMarkQuestion) + " " + word;
    return pipeline_ask_a(0, text, "Warning!", platform::MB_YESNO | platform::MB_ICONQUESTION) ==
           platform::IDYES;
  };
  const TokenTable& table = main_token_table;
  std::string text;
  // Without a table the text stays empty, and writing 0 of 0 bytes still counts as success.
  if (table.exists()) text = restore_recorded(table.first(), table.end(), ask, stress_records());
  // A short write is only noted here, because the file must be closed either way; closefile stands
  // first in the && below so that it always runs.
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // The file is put in place at the close; a failed write or close keeps
  // the old one (the close's box says why).
  const bool saved = closefile(f, kTag) == 0 && written;
  if (!saved) {
    if (!here.empty()) std::filesystem::current_path(here, ec);
    return -1;
  }
  g_last_name = name;
  // The full name: the loaded file's folder, else the start folder.
  std::string full;
  if (!gl_droppedW.empty()) {
    // The slash is kept: "C:\a\b.txt" has its last one at 4, so the first 5 bytes, "C:\a\", go
    // before the name. A path without a slash leaves the name alone.
    const size_t slash = gl_dropped.find_last_of("\\/");
    full = (slash == std::string::npos ? std::string() : gl_dropped.substr(0, slash + 1)) + name;
  } else {
    full = cp1251::from_utf8((start_dir / name).string());
  }
  pipeline_ask_a(0, std::string(kDone) + "\r " + full, "Done!", platform::MB_OK | platform::MB_ICONWARNING);
  if (!here.empty()) std::filesystem::current_path(here, ec);
  return 1;
}

}  // namespace wb
