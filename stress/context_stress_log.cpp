// Log mode of the context stress: every decision of the clause stress pass
// is filed below the log folder by word and stressed form, and written to
// the concordance logs the main window keeps open during its first pass.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "foundation/result_files.h"
#include "foundation/run_boxes.h"
#include "platform/file_replace.h"
#include "stress/context_stress.h"
#include "stress/context_stress_internal.h"
#include "stress/spoken_spelling.h"
#include "stress/stress_marks.h"
#include "stress/stress_sets.h"
#include "text/cp1251.h"

namespace wb {

namespace fs = std::filesystem;

bool conc_log_name_allowed(std::string_view name) {
  if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || b < 0x20 || b == 0x7F) return false;
  }
  return true;
}

namespace {

int count_blanks(std::string_view key) {
  int n = 0;
  for (char c : key) n += c == '_';
  return n;
}

std::string without_marks(std::string_view s) {
  std::string r;
  for (char c : s)
    if (c != kGrave && c != kHalfMark) r += c;
  return r;
}

struct LogFile {
  std::vector<std::string> folders;  // 1251 names below the log folder
  std::string name;                  // 1251 file name
};

fs::path path_of(const std::vector<std::string>& parts) {
  fs::path p = gl_conc_logs.folder;
  for (const std::string& s : parts) p /= fs::path(cp1251::to_utf8(s));
  return p;
}

// One line at the end of a log file (said once per run when it cannot be
// written).
void append_line(const LogFile& f, const std::string& line) {
  append_log_line(path_of(f.folders) / fs::path(cp1251::to_utf8(f.name)), line, "Context stress log");
}

}  // namespace

void write_conc_log(const WordPair& entry, const TextToken* token) {
  const std::string key = entry.key.get() ? entry.key.get() : "";
  const std::string value = entry.value.get() ? entry.value.get() : "";
  const std::string context =
      gl_conc_logs.context_line ? gl_conc_logs.context_line(token) : std::string();

  // V: the value without its clause digit and risk mark.
  std::string_view v = value;
  if (!v.empty() && v[0] >= '0' && v[0] <= '9') v.remove_prefix(1);
  if (!v.empty() && v[0] == '@') v.remove_prefix(1);
  const std::string V(v);
  const bool preferred = is_preferred_stress(V.c_str()) != 0;

  const std::string concordance = key + " " + value + " 9" + context + "\r\n";
  const bool short_key = count_blanks(key) <= 3;
  if (FILE* f = short_key ? gl_conc_logs.short_context : gl_conc_logs.long_context)
    std::fputs(concordance.c_str(), f);
  if (!preferred)
    if (FILE* f = short_key ? gl_conc_logs.short_change : gl_conc_logs.long_change)
      std::fputs(concordance.c_str(), f);

  if (gl_conc_logs.folder.empty()) return;
  const std::string U = without_marks(V);
  std::string W = U;
  if (W.size() < kStressWordSize && is_for_unreduction(W.c_str())) {
    unreduction2(W.data());
    W.resize(std::strlen(W.c_str()));
  }
  const std::string plus = preferred ? "" : "+";

  auto file_name = [](std::string name) {
    fix_file_name(name);
    return name;
  };
  const std::string by_key = file_name(key + " " + value + ".txt");
  const std::vector<LogFile> files = {
      {{"s", W, V + plus}, by_key},
      {{"s2", W + "_" + V + plus}, by_key},
      {{"s3", W}, file_name(U + "_" + value + (preferred ? ".txt" : "+.txt"))},
      {{preferred ? "s+" : "s-", W}, file_name(U + "_" + value + ".txt")},
      {{"s1"}, file_name(W + ".txt")},
  };
  for (const LogFile& f : files) {
    bool ok = conc_log_name_allowed(f.name);
    for (const std::string& d : f.folders) ok = ok && conc_log_name_allowed(d);
    if (!ok) {
      std::string text = "Context stress log: refused a name outside the log folder: ";
      text += key + " " + value;
      oops_box_once_per_run("Context stress log: refused a name", text);
      return;  // nothing of this decision is written
    }
  }
  const std::string line = key + " " + value + " " + context + "\r\n";
  for (const LogFile& f : files) append_line(f, line);
}

}  // namespace wb
