/*
 * Turns the main token table into phrases of joined words and collects them in a phrase set,
 * inside a folder made for the export. export_phrases drives the run: it fills the table, refuses
 * unsuitable input, enters the export folder, then marks the tokens, joins clauses and cuts. That
 * order matters, because cut_phrases looks at nothing but the words and the marks the earlier
 * passes left. The result travels in one ExportRun, which goes either to the installed later
 * phases or to count_phrases. The current folder and two option rows are process-wide, so local
 * guard objects put them back on return.
 */
#include "devtools/export/phrase_exporter.h"

#include <cstring>
#include <string_view>
#include <system_error>

#include "base/live_settings.h"
#include "base/folders.h"
#include "base/last_file.h"
#include "base/pane_handles.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "devtools/bulk_state.h"
#include "devtools/export/concat_lint.h"
#include "devtools/export/phrase_marks.h"
#include "devtools/fitted_names.h"
#include "foundation/common.h"
#include "foundation/gmake.h"
#include "foundation/pane_output.h"
#include "foundation/result_files.h"
#include "foundation/settings.h"
#include "pipeline/run/text_run.h"
#include "pipeline/tokens/token_tables.h"
#include "pipeline/tokens/tokeniser.h"
#include "platform/message_box.h"
#include "stress/phrase_stress.h"
#include "text/cp1251.h"

namespace wb {

std::string gl_dir_tts;
uint8_t gl_dir_to_list_bulk_AUDIO_NEW = 0;
std::FILE* fl_log_MATCH_ALL = nullptr;
std::FILE* fl_log_MATCH_ALL_BAD = nullptr;
uint8_t gl_export_big_active = 0;

namespace fs = std::filesystem;
namespace p = platform;

namespace {

// While this is empty, export_phrases builds the phrase set itself through count_phrases.
ExportLaterPhases g_later;

// Returns the box result so that a refusal can be shown and returned in one statement.
int oops(std::u16string_view text) { return p::message_box(0, text, u"Oops!", p::MB_OK | p::MB_ICONERROR); }

fs::path path_of(std::string_view name_1251) { return fs::path(cp1251::to_utf8(name_1251)); }

// Makes dir/sub current, creating it first when it cannot be entered.
bool enter(const fs::path& dir) {
  std::error_code ec;
  fs::current_path(dir, ec);
  if (!ec) return true;
  // An error here is not examined: the second attempt to enter overwrites ec, and that attempt
  // alone decides the outcome.
  fs::create_directories(dir, ec);
  fs::current_path(dir, ec);
  if (!ec) return true;
  oops(u"Cannot create the export folder " + cp1251::utf8_to_utf16(dir.string()));
  return false;
}

// Puts the folder current at entry back when the run ends, whatever way.
struct CwdRestore {
  fs::path cwd;
  ~CwdRestore() {
    std::error_code ec;
    // An empty cwd means the folder at entry could not be read, so there is nothing to go back to.
    // The error_code overload keeps a failure from throwing out of the destructor.
    if (!cwd.empty()) fs::current_path(cwd, ec);
  }
};

void cut_last_extension(std::string& name) {
  // "a.b.txt" becomes "a.b", while ".txt" stays whole: a dot in first place is part of the name,
  // and cutting there would leave an empty string.
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
}

// The bulk switch wins over a given text, and the opened file's name is the last choice. That last
// branch returns early because export_folder_name already makes the name file-safe and fits it.
std::string export_name_of(const ExportRun& run) {
  std::string name;
  if (run.bulk) {
    name = gl_fn_bulk3;
    cut_last_extension(name);
    if (name.size() > 160) name.resize(160);
  } else if (run.text != nullptr) {
    name = "_SELECTED";
  } else {
    char out[260];
    file_name_without_folder_from_gl_dropped(out);
    return export_folder_name(out);
  }
  fix_file_name(name);
  return fitted_name_1251(name);
}

constexpr size_t kOpenedNameMax = 159;

bool line_break_then_tab(const char* s) {
  if (s == nullptr) return false;
  // A CR LF pair is tested first, so that the TAB is looked for after both bytes. s[2] is read
  // only once two non-zero bytes have been seen, which keeps the read inside the string.
  if (s[0] == '\r' && s[1] == '\n') return s[2] == '\t';
  return (s[0] == '\r' || s[0] == '\n') && s[1] == '\t';
}

void close_review_files(ExportRun& run) {
  closefile2_NULL(&run.phrases_marked_file, "___ФРАЗИ.txt"_cp.data());
  closefile2_NULL(&run.match_log, "_log_MATCH.txt"_cp.data());
}

// Counts the phrases into the phrase set and finishes it.
void count_phrases(ExportRun& run) {
  for (const ExportPhrase& ph : run.phrases) {
    if (ph.text.size() > kPhraseMaxLength)  // a single word that long: the set cannot hold it
      oops(u"A phrase longer than 234 characters is left out of the phrase set: " + cp1251::to_utf16(ph.text));
    else
      PutInG4_digits(PHRASE_SLOT, ph.text.c_str());
    // Phrases left out of the set are measured too, so the reported maximum can exceed
    // kPhraseMaxLength. Of several phrases with the same greatest length, the first is kept.
    if (ph.text.size() > run.longest) {
      run.longest = ph.text.size();
      run.longest_text = ph.text;
    }
  }
  FinishGmakeCase4(PHRASE_SLOT);
}

// The non-unique figures come from run.phrases and the unique ones from the phrase set, so an
// overlong phrase that count_phrases left out appears only in the former. With phrases of 10, 10
// and 4 characters the first average is 24 / 3, shown as 8.00.
void statistics_box(const ExportRun& run) {
  long written = 0, written_chars = 0;
  for (const ExportPhrase& ph : run.phrases) {
    ++written;
    written_chars += long(ph.text.size());
  }
  long unique = 0, unique_chars = 0;
  for (const TokenCounter* e = g_floor4[PHRASE_SLOT]; e != nullptr && e < g_nd4[PHRASE_SLOT]; ++e) {
    ++unique;
    unique_chars += long(std::strlen(e->text));
  }
  auto average = [](long chars, long n) { return n == 0 ? 0.0L : (long double)chars / (long double)n; };
  char buf[1024];
  std::snprintf(buf, sizeof buf, "%.2Lf", average(written_chars, written));
  const std::string avg_written = buf;
  std::snprintf(buf, sizeof buf, "%.2Lf", average(unique_chars, unique));
  const std::string avg_unique = buf;
  std::u16string text = u"max len: " + cp1251::utf8_to_utf16(std::to_string(run.longest)) + u"\r\r" +
                        cp1251::to_utf16(run.longest_text) + u"\r\rБрой неуникални фрази: " +
                        cp1251::utf8_to_utf16(std::to_string(written)) + u"\rБрой символи в неуникалните фрази " +
                        cp1251::utf8_to_utf16(std::to_string(written_chars)) +
                        u"\rСредна дължина на неуникална фраза " + cp1251::utf8_to_utf16(avg_written) +
                        u"\r\rБрой уникални фрази: " + cp1251::utf8_to_utf16(std::to_string(unique)) +
                        u"\rБрой символи в уникалните фрази " + cp1251::utf8_to_utf16(std::to_string(unique_chars)) +
                        u"\rСредна дължина на уникална фраза " + cp1251::utf8_to_utf16(avg_unique);
  p::message_box(0, text, u"Info!", p::MB_OK | p::MB_ICONINFORMATION);
}

}  // namespace

void set_export_later_phases(ExportLaterPhases phases) { g_later = std::move(phases); }

// Builds two titles in one walk: title_stem from file-safe, capitalised words run together, and
// title_words from the words as they stand, separated by blanks. Tokens without a word are passed
// over.
void make_short_title(std::string& title_stem, std::string& title_words) {
  title_stem.clear();
  title_words.clear();
  if (sen_floorR == nullptr) return;
  int m = 0;
  const TextToken* last = text_end_token();
  for (const TextToken* t = sen_floorR; t <= last; ++t) {
    if (t->word == nullptr || t->word[0] == 0) continue;
    std::string copy;
    // The 38-byte cap is applied before the stress marks are dropped, so the marks count towards
    // it.
    for (const char* c = t->word; *c != 0 && copy.size() < 38; ++c) copy += *c;
    std::string plain;
    for (char c : copy)
      if (c != '`' && c != '\'') plain += c;
    fix_file_name(plain);
    if (!plain.empty()) plain[0] = cp1251::to_upper(plain[0]);
    // The limit grows with the line number m: 35 bytes in the first line, 75 in the second, 80
    // after that. A stem of 30 bytes in the first line takes 5 bytes of a ten-byte word. The dash
    // added at a line end ignores the limit, so a stem can stand at 81 against 80; the size test
    // then prevents the unsigned subtraction from wrapping.
    const size_t L = m == 0 ? 35 : m == 1 ? 75 : 80;
    if (title_stem.size() < L) title_stem += plain.substr(0, L - title_stem.size());
    std::string words = title_words.empty() ? std::string(t->word) : " " + std::string(t->word);
    if (title_words.size() < L - 1) title_words += words.substr(0, L - 1 - title_words.size());
    // A separator stands before its token's word, so the line break that follows this word is
    // found in the next token.
    const char* next = (t + 1)->separator;
    if (line_break_then_tab(next)) {
      title_stem += "-";
      title_words += " -";
      if (m == 3) break;
      ++m;
    } else if (next != nullptr && (std::strchr(next, '\r') != nullptr || std::strchr(next, '\n') != nullptr)) {
      break;
    }
  }
  if (title_stem.size() >= kTitleSize) title_stem.resize(kTitleSize - 1);
  if (title_words.size() >= kTitleSize) title_words.resize(kTitleSize - 1);
}

// Walks the table once, keeping one open phrase in cur. A mark says whether to cut before its
// token, so the open phrase is closed first and the token then starts the next one. Breaks in a
// row yield no empty phrase, because close stores nothing while cur.first is null.
std::vector<ExportPhrase> cut_phrases() {
  std::vector<ExportPhrase> out;
  if (sen_floorR == nullptr) return out;
  ExportPhrase cur;
  auto close = [&](const TextToken* at) {
    if (cur.first != nullptr) {
      cur.end = at;
      out.push_back(std::move(cur));
    }
    cur = ExportPhrase{};
  };
  const TextToken* last = text_end_token();
  for (const TextToken* t = sen_floorR; t <= last; ++t) {
    const bool has_word = t->word != nullptr && t->word[0] != 0;
    // Tested before the word check, so a break on a token without a word still ends the phrase.
    if (is_phrase_break(mark_of(t))) close(t);
    if (!has_word) continue;
    const size_t len = std::strlen(t->word);
    // The 1 is the "_" between the words. A text of 230 bytes takes a word of 3 (234 in total),
    // but a word of 4 would give 235 and starts a new phrase. The first word of a phrase is not
    // measured, which is how a longer single word comes through whole.
    if (cur.first != nullptr && cur.text.size() + 1 + len > kPhraseMaxLength) close(t);
    if (cur.first == nullptr) {
      cur.first = t;
      cur.text = t->word;
    } else {
      cur.text += '_';
      cur.text += t->word;
    }
  }
  // The end is exclusive, so the last phrase reaches one past the final token examined.
  close(last + 1);
  return out;
}

std::string stress_export_phrase(const ExportPhrase& phrase, const char* word_after) {
  std::string out;
  put_stress_on_phrase(phrase.text.c_str(), nullptr, out, -1, 1, word_after);
  return out;
}

void prepare_phrase_stress_sets() {
  for (int slot : {kPhraseSetGuessed, kPhraseSetSpelt, kPhraseSetNoGuess, kPhraseSetMissing}) gmake4(slot);
}

std::string export_folder_name(std::string name) {
  // The length cut comes before the extension cut: a name of over 159 bytes can lose its extension
  // here, and the next step then cuts at an earlier dot if one is left.
  if (name.size() > kOpenedNameMax) name.resize(kOpenedNameMax);
  cut_last_extension(name);
  fix_file_name(name);
  return fitted_name_1251(name);
}

// Compares folder names, not file names: "a.txt" and "a.doc" both lead to the folder "a", so the
// second is returned as "a_2.doc". The loop counts upwards until insert reports a folder name not
// yet in the set.
std::string opened_name_for_export(const std::string& file_name, std::set<std::string>& taken) {
  std::string folder = export_folder_name(file_name);
  if (taken.insert(folder).second) return file_name;
  const size_t dot = file_name.rfind('.');
  const std::string extension = dot != std::string::npos && dot > 0 ? file_name.substr(dot) : "";
  for (int n = 2;; ++n) {
    const std::string suffix = "_" + std::to_string(n);
    // Short enough that the suffix survives the cut to kOpenedNameMax.
    const size_t tail = suffix.size() + extension.size();
    // For "_2" and ".txt" the tail is 6 bytes, which leaves 153 for the stem. Without this cut,
    // long candidates would be shortened to the same 159 bytes and every number would give the
    // same folder.
    const size_t room = kOpenedNameMax > tail ? kOpenedNameMax - tail : 0;
    const std::string name = folder.substr(0, room) + suffix + extension;
    if (taken.insert(export_folder_name(name)).second) return name;
  }
}

int export_phrases(const char* text) {
  phase_start = int64_t(wordbench_mdate() - i_start);
  ExportRun run;
  run.text = text;
  run.bulk = gl_dir_to_list_bulk_AUDIO_NEW != 0;
  if (!run.bulk) check_concat_lists();

  // Bulk mode without a given text takes neither branch, so the token table must already be filled
  // when the function is called.
  if (text != nullptr) {
    std::string given = text;
    translate_text({.text = given,
                    .src = hBigReRight,
                    .report = hBigReLeft,
                    .label = hBigLabel,
                    .text_given = true,
                    .fast = true,
                    .tag = kTagMainOriginal});
  } else if (!run.bulk) {
    const long n = hBigReRight != nullptr ? GetReEndOffset(hBigReRight) : 0;
    if (n == 0) return 0;
    std::string buffer;
    buffer.reserve(size_t(n) + 1);
    translate_text({.text = buffer,
                    .src = hBigReRight,
                    .report = hBigReLeft,
                    .label = hBigLabel,
                    .fast = true,
                    .tag = kTagMainOriginal});
  }

  // A text of blanks alone makes one token with an empty word; text_end_token then returns the
  // first token, and the run is refused as having no words.
  if (sen_floorR == nullptr || text_end_token() == sen_floorR)
    return oops(u"Първо заредете текст в десния панел!");
  if (gl_STRESS_MODE == 0 && gl_from_audio_button == 0)
    return oops(
        u"Режим ударения е изключен. Включете го и натиснете Refresh, за да презаредите текста (иначе ще е без "
        u"водещите у-я)!");

  make_short_title(run.title_stem, run.title_words);

  std::error_code ec;
  // Must exist before the first call of enter, so that the returns below, failures included, go
  // through its destructor.
  CwdRestore restore{fs::current_path(ec)};
  run.start_cwd = restore.cwd;
  // Bulk jobs use the result folder, an opened file its own folder, and otherwise the data folder
  // is taken. If the choice is empty, the folder current at entry serves.
  fs::path base = run.bulk ? gl_dir_res : !gl_droppedW.empty() ? path_of(gl_dropped_folder) : dir_alt;
  if (base.empty()) base = run.start_cwd;
  if (!enter(base / "tts")) return -1;
  // Read back after entering, because base may be relative and current_path gives the absolute
  // form.
  gl_dir_tts = cp1251::from_utf8(fs::current_path(ec).string());
  run.export_name = export_name_of(run);
  if (!enter(fs::current_path(ec) / path_of(run.export_name))) return -1;
  run.export_dir = fs::current_path(ec);

  // Without an option table 0 is saved, but the guard below then writes nothing back.
  const int32_t saved_max = OP ? OP[opt_row::MAX_UNIQUE_TOKENS4].int_value : 0;
  const int32_t saved_aver = OP ? OP[opt_row::AVER_LEN].int_value : 0;
  MAX4[PHRASE_SLOT] = kPhraseSetCapacity;
  AVER4[PHRASE_SLOT] = kPhraseSetAverage;
  gmake4(PHRASE_SLOT);
  struct OptionRestore {
    int32_t max, aver;
    ~OptionRestore() {
      if (OP == nullptr) return;
      OP[opt_row::MAX_UNIQUE_TOKENS4].int_value = max;
      OP[opt_row::AVER_LEN].int_value = aver;
    }
  } option_restore{saved_max, saved_aver};

  if (text == nullptr && gl_AUTO_PHRASING != 0) {
    run.phrases_marked_file = make_fl("___ФРАЗИ"_cp.data(), ".txt");
    run.match_log = make_fl("_log_MATCH", ".txt");
  }

  // Checked before marking because mark_of has no slot of its own for an index of kPocketSize or
  // more. 1,299,999 tokens and the end guard fill the 1,300,000 marks exactly.
  const long tokens = long(sen_ndR - sen_floorR);
  if (!tokens_fit_pocket(tokens)) {
    const std::string msg =
        "More than 1299999 words (" + std::to_string(tokens) + "), fix pocket size in code!";
    oops(cp1251::utf8_to_utf16(msg));
    close_review_files(run);
    return -1;
  }

  MarkPassOptions marks;
  // The question needs someone at the main window, so bulk jobs, given texts and silent stress
  // mode rule it out.
  marks.may_ask = gl_STRESS_SILENT == 0 && !run.bulk && text == nullptr && gl_export_big_active == 1;
  mark_phrases(marks);
  // Runs between marking and cutting, since it revises marks that must already be there and
  // cut_phrases reads the outcome.
  if (gl_AUTO_PHRASING != 0) join_clauses(JoinLogs{run.match_log, fl_log_MATCH_ALL, fl_log_MATCH_ALL_BAD});

  run.phrases = cut_phrases();
  if (g_later)
    g_later(run);  // the later phases build the phrase set themselves
  else
    count_phrases(run);
  close_review_files(run);

  if (!run.bulk && text == nullptr) statistics_box(run);
  return 1;
}

void reset_export_state() {
  gl_dir_tts.clear();
  gl_dir_to_list_bulk_AUDIO_NEW = 0;
  fl_log_MATCH_ALL = fl_log_MATCH_ALL_BAD = nullptr;
  gl_export_big_active = 0;
  g_later = nullptr;
  // Marks grown again after this start at 0, so nothing from an earlier text remains.
  pocket2.clear();
}

}  // namespace wb
