// The review logs of the phrase harvesters, their shared line forms and
// run counters.
//
// Each handle is a log a harvester writes into while it is open (null:
// closed, its lines are skipped); gl_fl_spell_log_PHRASE is also the
// switch: while it is closed no harvester counts anything. A line is a
// head line when its log's count has just become 1: no "- " before it and
// gl_log_fn (" <file name>") after it, so that each file's contexts stand
// under a line that names it.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace wb {

extern std::FILE* gl_fl_spell_log_PHRASE;
extern std::FILE* gl_fl_spell_log_PHRASE_ALL;
extern std::FILE* gl_fl_spell_log_PHRASE_COMMA;
extern std::FILE* gl_fl_spell_log_PHRASE_END;
extern std::FILE* gl_fl_spell_log_PHRASE_END2;
extern std::FILE* gl_fl_spell_log_PHRASE_GO;
extern std::FILE* gl_fl_spell_log_PHRASE_KOITO;
extern std::FILE* gl_fl_spell_log_PHRASE_KOITO_PL;
extern std::FILE* gl_fl_spell_log_PHRASE_KOI;
extern std::FILE* gl_fl_spell_log_PHRASE_KOI_PL;
extern std::FILE* gl_fl_spell_log_PHRASE_PREP;
extern std::FILE* gl_fl_spell_log_PHRASE_VERB;
extern std::FILE* gl_fl_spell_log_PHRASE_SESI;
extern std::FILE* gl_fl_spell_log_PHRASE_TOI;
extern std::FILE* gl_fl_spell_log_PHRASE_I;
extern std::FILE* gl_fl_spell_log_PHRASE_NOBG;
extern std::FILE* gl_fl_spell_log_PHRASE_NAME;
extern std::FILE* gl_fl_spell_log_PHRASE_CHLEN;
extern std::FILE* gl_fl_spell_log_PHRASE_CHLEN2;
extern std::FILE* gl_fl_spell_log_PHRASE_BESHE;
extern std::FILE* gl_fl_spell_log_PHRASE_BESHEI;
extern std::FILE* gl_fl_spell_log_PHRASE_NE;
extern std::FILE* gl_fl_spell_log_PHRASE_E;
extern std::FILE* gl_fl_spell_log_PHRASE_COPRUS;
extern std::FILE* gl_fl_spell_log_PHRASE_COPRUS_GOOD_192;
extern std::FILE* gl_fl_spell_log_PHRASE_COPRUS_GOOD_DA;

// " <file name>" of the run (at most 63 bytes).
extern std::string gl_log_fn;
// Runs that counted an occurrence, the most occurrences of one run, and
// the corpus lines over the process's life (they number the corpus parts).
extern int gl_PUNC_phrase_files_ct, gl_PUNC_phrase_max, gl_PUNC_phrase_corpus_ct;

// Every log as "_SPELL_LOG_PHRASE[_<NAME>].txt" in the folder, and the first
// corpus part "_SPELL_LOG_PHRASE_COPRUS0000.txt"; each saved whole when
// closed. False with the reason when one cannot be created (those opened
// stay open).
bool open_phrase_logs(const std::filesystem::path& folder, std::string* why);
// Closes every open log; false with the names whose save failed.
bool close_phrase_logs(std::string* why);
// Closes the logs without saving them and zeroes the counters (tests).
void reset_phrase_logs();

// The corpus part numbered `part`, "_SPELL_LOG_PHRASE_COPRUS%04i.txt".
std::string corpus_part_name(int part);

// The line forms; each line is flushed. `head` is the log's count after it
// was raised.
void phrase_pair_line(std::FILE* f, int head, std::string_view before, std::string_view word,
                      std::string_view context);
void phrase_triple_line(std::FILE* f, int head, std::string_view two_back, std::string_view before,
                        std::string_view word, std::string_view context);
void phrase_single_line(std::FILE* f, int head, std::string_view text, std::string_view context);
// The context line and "\r\n", and one more "\r\n" after a run's first
// occurrence.
void phrase_corpus_line(std::FILE* f, std::string_view context, int occurrences);
// "200+ (n)", "100+ (n)", "50+ (n)", "20+ (n)", "10+ (n)" into the ALL log;
// nothing under 10.
void phrase_count_line(int occurrences);

}  // namespace wb
