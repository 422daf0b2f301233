// The dictionary pass: every entry of the phrase set stressed into the
// custom pronunciation dictionaries, the chunk files and the lists of words
// without stress; and murcli's word dictionary of the same phrases.
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "devtools/export/export_phases.h"
#include "devtools/export/phrase_walk.h"
#include "foundation/common.h"
#include "foundation/file_replace.h"
#include "foundation/settings.h"
#include "platform/message_box.h"
#include "speech/compound_split.h"
#include "stress/phrase_stress.h"
#include "text/cp1251.h"

namespace wb {

namespace fs = std::filesystem;
namespace p = platform;

namespace {

void put(std::FILE* f, const std::string& s) {
  if (f != nullptr) std::fwrite(s.data(), 1, s.size(), f);
}

std::string two(long k) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02li", k);
  return buf;
}

// A copy of a file of the export folder into target (a whole copy; an
// unreadable source leaves the target empty).
void copy_out(const std::string& source_1251, const fs::path& target) {
  std::FILE* dst = make_fl(cp1251::from_utf8(target.string()).c_str(), "");
  if (std::FILE* src = fopen_a(source_1251.c_str(), "rb")) {
    copyfile(src, dst);
    std::fclose(src);
  }
  closefile(dst, cp1251::from_utf8(target.string()).c_str());
}

void write_word_list(const char* name, int slot) {
  std::FILE* f = said_unless_open(open_save_stream_a(name), name);
  if (f == nullptr) return;
  for (const TokenCounter* e = g_floor4[slot]; e != nullptr && e < g_nd4[slot]; ++e) {
    if (cyrillic_conson_only(e->text) == 1 || std::strchr(e->text, '.') != nullptr) continue;
    put(f, std::string(e->text) + " " + e->text + "\r\n");
  }
  closefile(f, name);
}

// murcli's form of a final form: stress and half-stress marks left out,
// words apart.
std::string murcli_form(std::string form) {
  std::string out;
  for (char c : form) {
    if (c == '`' || c == '\'' || c == char(0x92)) continue;
    out += c == '_' ? ' ' : c;
  }
  return out;
}

// The dictionaries' files opened (custom.dic and its kin with their
// byte-order marks; the final forms in memory, for murcli's dictionary).
void open_dictionaries(PhraseDictionaries& d, bool with_tsv, char** ansi_buf, size_t* ansi_size) {
  d = PhraseDictionaries{};
  if (with_tsv) d.dictionary_tsv = make_fl("dictionary.tsv", "");
  d.custom_wide = make_fl("custom.dic", "");
  put(d.custom_wide, "\xFE\xFF");
  d.custom_new_wide = make_fl("custom_NEW.dic", "");
  put(d.custom_new_wide, "\xFE\xFF");
  d.custom_clean_wide = make_fl("custom_CLEAN.dic", "");
  put(d.custom_clean_wide, "\xFE\xFF");
  d.custom_ansi = open_memstream(ansi_buf, ansi_size);
}

// The phrase files of the whole text: every chunk of phrases gets its
// number text, its rename batch and (outside bulk runs) its ANSI part.
struct ChunkFiles {
  long k = 0;  // the chunk
  std::FILE* number_text = nullptr;
  std::FILE* rename_batch = nullptr;
  std::string number_name;

  void next(PhaseContext& c, PhraseDictionaries& d, bool maintainer) {
    ++k;
    if (number_text != nullptr) {
      closefile(number_text, number_name.c_str());
      if (maintainer && !c.run.bulk) copy_out(number_name, export_drive_root() / cp1251::to_utf8(number_name));
    }
    number_name = "_MRX" + two(k) + ".txt";
    number_text = make_fl(number_name.c_str(), "");
    c.last_number_text = number_name;
    if (rename_batch != nullptr) closefile(rename_batch, "_MRX_REN.bat");
    const std::string rename_name = "_MRX_REN" + two(k) + ".bat";
    rename_batch = said_unless_open(open_save_stream_a(rename_name.c_str()), rename_name.c_str());
    put(rename_batch, "echo off\r\nchcp 1251\r\n");
    if (!c.run.bulk) {
      if (d.custom_ansi_split != nullptr) closefile(d.custom_ansi_split, "custom_ANSI.txt");
      d.custom_ansi_split = make_fl(("custom_ANSI_" + two(k) + ".txt").c_str(), "");
    }
  }
  // Phrase i (its text) into the chunk's files.
  void add(const PhaseContext& c, long i, const char* text) {
    char line[512];
    std::snprintf(line, sizeof line, "ren \"d:\\_MRX%02li\\%li _MRX%02li.wav\" \"%s.wav\"\r\n", k,
                  i % c.chunk + 10'000, k, text);
    put(rename_batch, line);
    put(number_text, std::to_string(i + kFirstPhraseNumber) + "\r\n\r\n\r\n");
  }
  void close() {
    if (number_text != nullptr) closefile(number_text, number_name.c_str());
    if (rename_batch != nullptr) closefile(rename_batch, "_MRX_REN.bat");
  }
};

// murcli reads "key=replacement" word lists; a byte-order mark says UTF-8.
void write_murcli_dictionary(const std::string& finals) {
  std::string murcli = "\xEF\xBB\xBF";
  for (size_t at = 0; at < finals.size();) {
    size_t end = finals.find("\r\n", at);
    if (end == std::string::npos) end = finals.size();
    const std::string line = finals.substr(at, end - at);
    at = end + 2;
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    murcli += line.substr(0, tab) + "=" + cp1251::to_utf8(murcli_form(line.substr(tab + 1))) + "\r\n";
  }
  std::FILE* dic = make_fl(kMurcliDictionary, "");
  put(dic, murcli);
  closefile_NULL(dic, kMurcliDictionary);
}

// In maintainer mode, dictionary.tsv into the voice's settings folder.
void copy_tsv_to_voice() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  const fs::path base = config != nullptr && *config ? fs::path(config) : home != nullptr ? fs::path(home) / ".config" : fs::path();
  const fs::path folder = base / "NeuralSonoweave" / "settings";
  std::error_code ec;
  if (base.empty() || !fs::is_directory(folder, ec))
    p::message_box(0, u"Folder Missing!", u"Oops!", p::MB_OK | p::MB_ICONERROR);
  else
    copy_out("dictionary.tsv", folder / "dictionary.tsv");
}

}  // namespace

void write_custom_dictionaries(PhaseContext& c) {
  const bool given = c.run.text != nullptr;
  PhraseDictionaries& d = gl_phrase_dictionaries;
  char* ansi_buf = nullptr;
  size_t ansi_size = 0;
  open_dictionaries(d, !given && !c.old_ilvr, &ansi_buf, &ansi_size);
  for (int slot : {kPhraseSetGuessed, kPhraseSetSpelt, kPhraseSetNoGuess, kPhraseSetMissing}) gmake4(slot);

  ChunkFiles chunks;
  const bool maintainer = is_maintainer_mode();
  const long n = phrase_set_size();
  for (long i = 0; i < n; ++i) {
    const TokenCounter* e = g_floor4[PHRASE_SLOT] + i;
    const size_t len = std::strlen(e->text);
    if (len > c.run.longest) {
      c.run.longest = len;
      c.run.longest_text = e->text;
    }
    if (!given) {
      if (i % c.chunk == 0) chunks.next(c, d, maintainer);
      chunks.add(c, i, e->text);
    }
    std::string out;
    put_stress_on_phrase(e->text, nullptr, out, int(i), 1, nullptr);
  }
  chunks.close();
  for (int slot : {kPhraseSetGuessed, kPhraseSetSpelt, kPhraseSetNoGuess, kPhraseSetMissing}) FinishGmakeCase4(slot);
  if (!given) {
    write_word_list("__БЕЗ_У-Е_02_BG.txt"_cp.data(), kPhraseSetNoGuess);
    write_word_list("__БЕЗ_У-Е_02_BG_АВТОМАТИЧНО_ДОБАВЕНИ.txt"_cp.data(), kPhraseSetGuessed);
  }
  const bool tsv_written = d.dictionary_tsv != nullptr;
  closefile2_NULL(&d.dictionary_tsv, "dictionary.tsv");
  closefile2_NULL(&d.custom_wide, "custom.dic");
  closefile2_NULL(&d.custom_new_wide, "custom_NEW.dic");
  closefile2_NULL(&d.custom_clean_wide, "custom_CLEAN.dic");
  if (d.custom_ansi_split != nullptr) closefile(d.custom_ansi_split, "custom_ANSI.txt");
  d.custom_ansi_split = nullptr;
  std::fclose(d.custom_ansi);
  d.custom_ansi = nullptr;
  const std::string finals(ansi_buf != nullptr ? ansi_buf : "", ansi_size);
  std::free(ansi_buf);
  write_murcli_dictionary(finals);

  closefile2_NULL(&c.long_list, "__PHRASES_long");
  closefile2_NULL(&c.short_list, "__PHRASES_SHORT");
  if (maintainer && tsv_written) copy_tsv_to_voice();
}

}  // namespace wb
