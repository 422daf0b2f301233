// The writing walk: speech texts, numbered parts with their batch files,
// the stressed text, the review lists and the second-voice lists.
#include <cstdarg>
#include <cstring>

#include "base/folders.h"
#include "devtools/export/export_phases.h"
#include "devtools/export/pause_choice.h"
#include "devtools/export/phrase_marks.h"
#include "devtools/export/phrase_walk.h"
#include "foundation/common.h"
#include "foundation/file_replace.h"
#include "morphology/context_patterns.h"
#include "platform/message_box.h"
#include "stress/phrase_stress.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;

namespace {

// The UTF-8 byte-order mark, put at the head of the numbered parts, which are UTF-8 while the
// halves stay in 1251.
const char kBom[] = "\xEF\xBB\xBF";

// A null stream is passed over, so the callers write to every output without asking which ones
// this run has opened.
void put(std::FILE* f, const std::string& s) {
  if (f != nullptr) std::fwrite(s.data(), 1, s.size(), f);
}

std::string fmt(const char* format, ...) {
  char buf[4096];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  return buf;
}

// A null token or field reads as an empty string, so the callers can search it or take its first
// character without a test.
const char* sep_of(const TextToken* t) { return t != nullptr && t->separator != nullptr ? t->separator : ""; }
const char* word_of(const TextToken* t) { return t != nullptr && t->word != nullptr ? t->word : ""; }

// Only the first byte of the separator counts: an exclamation mark before a line end gives " !",
// while a comma or an empty separator gives " .", so a closed part ends in a sentence mark. 0x85
// is the 1251 ellipsis.
std::string final_mark(const char* s) {
  const char c = s[0];
  if (c == '.' || c == '!' || c == '?' || c == char(0x85)) return std::string(" ") + c;
  return " .";
}

// A numbered part or half: its texts, counters and batch file.
struct Periods {
  long size = 0;
  long period = 0;
  // False from the start of a period until its file is opened; the phrases in between still go
  // into the previous file.
  bool switched = false;
  std::FILE* open = nullptr;
  bool closing = false;  // the phrase went into the part it closed
  bool utf8 = false;
  std::string kind;  // "" for parts, "2_" for halves
};

std::string part_name(const PhaseContext& c, const Periods& per, long q) {
  return fmt("%s_%s_%s%02li.sqt.txt", c.run.title_stem.c_str(), c.source_stem.c_str(), per.kind.c_str(), q);
}

// The batch text is 1251, hence chcp first. It pipes the speech program's output into opusenc and
// wraps the opus file in a black video, so the names in both commands have to agree with each
// other and with part_name.
void write_part_batch(const PhaseContext& c, const Periods& per, long q, long total) {
  const std::string name =
      per.kind.empty() ? fmt("_pipe_opus_ILVERA_%02li.bat", q) : fmt("_pipe_opus_2_ILVERA_%02li.bat", q);
  std::FILE* f = said_unless_open(open_save_stream_a(name.c_str()), name.c_str());
  if (f == nullptr) return;
  const char* D = dir_altA.c_str();
  const char* TS = c.run.title_stem.c_str();
  const char* SS = c.source_stem.c_str();
  const char* K = per.kind.c_str();
  std::string s = "chcp 1251\r\n";
  s += fmt("\"%s\\tts\\murcli.exe\" -n \"NeuralSonoweave Ilvera\" -p -0 -s 1 -f \"%s\\%s\\%s_%s_%s%02li.sqt.txt\" -o -il | "
           "\"%s\\tts\\opusenc.exe\" --bitrate 80 - \"%s_%s_%s%02li.opus\"\r\n",
           D, gl_dir_tts.c_str(), c.run.export_name.c_str(), TS, SS, K, q, D, TS, SS, K, q);
  // The format is joined at run time because the Cyrillic words come through _cp. The parts' title
  // counts up to total; the halves' title has a fixed 2 and leaves total unused.
  if (per.kind.empty())
    s += fmt(("\"%s\\tts\\ffmpeg.exe\" -f lavfi -i color=c=black:s=256x144:r=1 -i \"%s_%s_%02li.opus\" -crf 0 -c:a copy "
             "-shortest \"%s, " + std::string("част"_cp) + " %li " + std::string("от"_cp) + " %li.mp4\"\r\n").c_str(),
             D, TS, SS, q, c.run.title_words.c_str(), q, total);
  else
    s += fmt(("\"%s\\tts\\ffmpeg.exe\" -f lavfi -i color=c=black:s=256x144:r=1 -i \"%s_%s_2_%02li.opus\" -crf 0 -c:a "
             "copy -shortest \"%s, " + std::string("част"_cp) + " %li " + std::string("от"_cp) + " 2.mp4\"\r\n").c_str(),
             D, TS, SS, q, c.run.title_words.c_str(), q);
  put(f, s);
  closefile(f, name.c_str());
}

// A new part starts at the first paragraph end after every `size` phrases.
void step_periods(PhaseContext& c, Periods& per, long p_count, const std::string& number, const char* S,
                  long total) {
  per.closing = false;
  // p_count starts at 1, so with a size of 10 a period begins at phrases 1, 11 and 21.
  if ((p_count - 1) % per.size == 0) {
    ++per.period;
    per.switched = false;
  }
  // A line end with an em dash (0x97 in 1251) in the same separator does not count, so no later
  // part starts right after such a dash.
  const bool paragraph = has_nl(S) == 1 && std::strchr(S, char(0x97)) == nullptr;
  if (!per.switched && (per.period == 1 || paragraph)) {
    // The phrase at the cut still belongs to the old file, where a closing mark stands in for its
    // pause. The flag then keeps write_pause from putting that pause at the head of the new file.
    if (per.period != 1 && per.open != nullptr) {
      put(per.open, number + final_mark(S));
      per.closing = true;
    }
    if (per.open != nullptr) closefile(per.open, per.kind.empty() ? "avtor_bname2_SPLIT.sqt.txt" : "avtor_bname2_SPLIT2_A.sqt.txt");
    per.open = nullptr;
    // Taken from the phrase count: with size 10 and a paragraph end at phrase 14, 13 / 10 + 1
    // gives part 2, whose first phrase is 15. If a period has no paragraph end, its phrases stay
    // in the open file and its number is not used.
    const long q = (p_count - 1) / per.size + 1;
    const std::string name = part_name(c, per, q);
    per.open = make_fl(name.c_str(), "");
    if (per.utf8) put(per.open, kBom);
    if (per.kind.empty()) c.part_texts.push_back(name);
    if (per.period == 1) put(per.open, number);
    write_part_batch(c, per, q, total);
    per.switched = true;
  } else if (per.open != nullptr) {
    put(per.open, number);
  }
}

// The files the phrases are written into, and how the text is split.
struct SpeechOutputs {
  bool given = false;     // a selected text, not the whole export
  bool numbered = false;  // the parts, the halves and the voices' lists are written
  std::FILE* main_text = nullptr;
  std::FILE* g_text = nullptr;
  std::FILE* new_text = nullptr;
  std::FILE* stressed = nullptr;
  std::FILE* voice1 = nullptr;
  std::FILE* voice2 = nullptr;
  Periods parts, halves;
  long total_parts = 0;
  long p_count = 0;  // phrases written so far
};

// A phrase cut by force, or very long, into the list of long phrases.
void note_long_phrase(PhaseContext& c, const WalkedPhrase& ph) {
  if (ph.forced && ph.length <= kPhraseMaxLength)
    put(c.long_list, fmt(("(> %d) " + std::string("ПРИНУДИТЕЛНО РАЗКЪСВАНЕ"_cp) + " (%zu) %s\r\n").c_str(),
                         int(kPhraseMaxLength), ph.length, ph.text.c_str()));
  else if (ph.forced)
    put(c.long_list, fmt(("(> %d) " + std::string("ДЪЛГА ДУМА, ОТРЯЗАНА ДО"_cp) + " %d " + std::string("БУКВИ"_cp) + " (%zu) %s\r\n").c_str(),
                         int(kPhraseMaxLength), int(kPhraseMaxLength), ph.length, ph.text.c_str()));
  else if (ph.length > 145)
    put(c.long_list, fmt("(%zu) %s\r\n", ph.length, ph.text.c_str()));
}

// A phrase of one or two words between commas, with its neighbours, into
// the list of short phrases.
void note_short_phrase(PhaseContext& c, const WalkedPhrase& ph) {
  if (ph.first - sen_floorR < 2) return;
  const TextToken* f = ph.first;
  auto both = [](const TextToken* t) { return std::string(sep_of(t)) + word_of(t); };
  // A token's separator stands before its word, so the comma after a one-word phrase is in f + 1
  // and the one after a two-word phrase in f + 2.
  if (ph.words == 1 && std::strchr(sep_of(f), ',') && std::strchr(sep_of(f + 1), ','))
    put(c.short_list, both(f - 1) + both(f) + both(f + 1) + both(f + 2) + "\r\n");
  else if (ph.words == 2 && std::strchr(sep_of(f), ',') && std::strchr(sep_of(f + 2), ','))
    put(c.short_list, both(f - 1) + both(f) + both(f + 1) + both(f + 2) + both(f + 3) + "\r\n");
}

// The phrase's number into every text, and its clip into the voices'
// lists; `closing_part` and `closing_half` say whether the phrase went into
// a part or half that is closing.
void write_phrase_number(PhaseContext& c, SpeechOutputs& o, const WalkedPhrase& ph, const char* S,
                         bool& closing_part, bool& closing_half) {
  const long number = phrase_number(ph.text.c_str());
  // The phrase set must come from the same walk over the same text; otherwise the lookup fails
  // here, and the phrase gets no number in any output.
  if (number < 0) {
    p::message_box(0, u"Missing: |" + cp1251::to_utf16(ph.text) + u"|", u"Oops!", p::MB_OK | p::MB_ICONERROR);
    return;
  }
  const std::string num = std::to_string(number);
  if (o.numbered) {
    if (!c.run.bulk) {
      step_periods(c, o.parts, o.p_count, num, S, o.total_parts);
      closing_part = o.parts.closing;
    }
    step_periods(c, o.halves, o.p_count, num, S, 2);
    closing_half = o.halves.closing;
  }
  put(o.main_text, num);
  put(o.g_text, num);
  put(o.new_text, num);
  if (o.numbered) {
    // Clips lie in folders of c.chunk each. With a chunk of 1,000, number 12,345 gives k = 2,345,
    // folder 3 and clip 10,345.
    const long k = number - kFirstPhraseNumber;
    const long chunk = k / c.chunk + 1;
    const std::string line = fmt("file 'e:\\_MRX%02li\\%li _MRX%02li.wav'\r\n", chunk, k % c.chunk + 10'000, chunk);
    put(o.voice1, line);
    put(o.voice2, line);
  }
}

// The pause after the phrase, by its separator and what follows.
void write_pause(SpeechOutputs& o, const WalkedPhrase& ph, const char* S, const TextToken* after, bool closing_part,
                 bool closing_half) {
  const std::string& w77 = gl_dir_wav77;
  PauseInput in;
  in.forced = ph.forced;
  in.separator = S;
  in.next_mark = mark_of(after);
  in.next_first = word_of(after)[0];
  const PauseChoice pause = choose_pause(in, gl_dir_wav78);
  put(o.main_text, audio_tag(w77, pause.main_code));
  // This text knows just two pauses: a line break for codes 0023 and 008, and the 0023 clip for
  // the rest.
  put(o.g_text, pause.main_code == "0023" || pause.main_code == "008" ? std::string("\r\n") : audio_tag(w77, "0023"));
  // pause_text is UTF-8: the parts take it as it is, the halves and the new text take it in 1251.
  // A file opened at a cut gets none, since the phrase itself went into the file before it.
  if (!pause.pause_text.empty()) {
    const std::string ansi = cp1251::from_utf8(pause.pause_text);
    put(o.new_text, ansi);
    if (!closing_half) put(o.halves.open, ansi);
    if (!closing_part) put(o.parts.open, pause.pause_text);
  }
  if (o.numbered && !pause.second_voice.empty()) {
    put(o.voice1, fmt("file '.\\%d\\%s.wav'\r\n", 78, pause.second_voice.c_str()));
    put(o.voice2, fmt("file '.\\7_40\\%s.wav'\r\n", pause.second_voice.c_str()));
  }
}

// One phrase of the walk into every output.
void write_phrase(PhaseContext& c, SpeechOutputs& o, const WalkedPhrase& ph) {
  const TextToken* after = ph.dropped ? nullptr : ph.last + 1;
  if (!ph.dropped) {
    const char* S = sep_of(after);
    if (!o.given && c.long_list != nullptr) note_long_phrase(c, ph);
    // Counted before the number is written, because step_periods takes the first phrase as 1.
    // write_pause has to come after write_phrase_number, which settles the files that are open.
    ++o.p_count;
    bool closing_part = false, closing_half = false;
    write_phrase_number(c, o, ph, S, closing_part, closing_half);
    if (!o.given && c.short_list != nullptr) note_short_phrase(c, ph);
    write_pause(o, ph, S, after, closing_part, closing_half);
  }
  if (o.stressed != nullptr) {
    std::string out;
    // For the trailing text out stays empty and only its separator is written, which keeps the end
    // of the text.
    if (!ph.dropped) put_stress_on_phrase(ph.text.c_str(), nullptr, out, -1, 1, nullptr);
    put(o.stressed, std::string(sep_of(ph.first)) + out);
  }
}

// The end-of-text phrase and the credit phrase after the last phrase.
void write_end_of_text(SpeechOutputs& o) {
  const std::string& w77 = gl_dir_wav77;
  const long N = phrase_number(end_of_text_phrase().c_str());
  if (N >= 0) {
    const std::string n = std::to_string(N);
    put(o.main_text, audio_tag(w77, "02") + n + audio_tag(w77, "03"));
    put(o.g_text, n + ".\r\n");
    put(o.new_text, audio_tag(gl_dir_wav78, "02") + n + audio_tag(gl_dir_wav78, "01"));
    // Goes into the last part and half, still open at this point; the parts take UTF-8.
    const std::string tail = audio_tag(w77, "02") + n + audio_tag(w77, "01");
    put(o.parts.open, cp1251::to_utf8(tail));
    put(o.halves.open, tail);
  }
  const long M = phrase_number(credit_phrase().c_str());
  if (M >= 0) {
    put(o.main_text, std::to_string(M) + "\r\n" + audio_tag(w77, "01"));
    put(o.g_text, std::to_string(M) + "\r\n");
  }
}

}  // namespace

constexpr const char* kVoice1 = "__PHRASES_alias_dorimon.txt";
constexpr const char* kVoice2 = "__PHRASES_alias_dorimon40kHz.txt";

// The phrase set and c.phrase_count must be ready before this runs. A selected text yields one
// file; a whole export opens the other texts too, and o.numbered adds the halves, the voice lists
// and, outside bulk runs, the parts.
void write_speech_texts(PhaseContext& c) {
  const ExportRun& run = c.run;
  SpeechOutputs o;
  o.given = run.text != nullptr;
  o.numbered = !o.given && !c.old_ilvr;
  const std::string stem = run.title_stem + "_" + c.source_stem;
  o.main_text = make_fl(o.given ? "_SELECTED.sqt.txt" : (stem + ".sqt.txt").c_str(), "");
  o.g_text = o.given ? nullptr : make_fl((stem + "_G.sqt.txt").c_str(), "");
  o.new_text = o.given ? nullptr : make_fl((stem + "_NEW.sqt.txt").c_str(), "");
  o.stressed = o.given ? nullptr : make_fl("TEXT_with_stress.txt", "");
  o.voice1 = o.numbered ? said_unless_open(open_save_stream_a(kVoice1), kVoice1) : nullptr;
  o.voice2 = o.numbered ? said_unless_open(open_save_stream_a(kVoice2), kVoice2) : nullptr;
  if (o.given) c.part_texts.push_back("_SELECTED.sqt.txt");
  if (!o.given) prepare_phrase_stress_sets();

  const long count = c.phrase_count;
  // The added 10 keeps the divisor above zero and rounding from making one part too many: 9,000
  // phrases give 4,510 per part and 8,999 / 4,510 + 1 = 2 parts; 12,000 give 4,010 and 3 parts.
  o.parts.size = count <= 9'999 ? count / 2 + 10 : count <= 14'999 ? count / 3 + 10 : count <= 59'999 ? count / 4 + 10 : count / 5 + 10;
  o.parts.utf8 = true;
  o.halves.size = count / 2 + 10;
  o.halves.kind = "2_";
  o.total_parts = (count - 1) / o.parts.size + 1;
  walk_phrases(false, [&](const WalkedPhrase& ph) { write_phrase(c, o, ph); });

  if (!o.given) {
    for (int slot : {kPhraseSetGuessed, kPhraseSetSpelt, kPhraseSetNoGuess, kPhraseSetMissing}) FinishGmakeCase4(slot);
    closefile2_NULL(&o.stressed, "TEXT_with_stress.txt");
  }
  // Has to precede the closing below, since it writes to files left open by the walk.
  if (c.end_of_text) write_end_of_text(o);
  closefile_NULL(o.main_text, "avtor_bname2.sqt.txt");
  closefile_NULL(o.g_text, "avtor_bname2_G.sqt.txt");
  closefile_NULL(o.new_text, "avtor_bname2_NEW_A.sqt.txt");
  closefile_NULL(o.parts.open, "avtor_bname2_SPLIT.sqt.txt");
  closefile_NULL(o.halves.open, "avtor_bname2_SPLIT2_A.sqt.txt");
  if (o.voice1 != nullptr) closefile(o.voice1, kVoice1);
  if (o.voice2 != nullptr) closefile(o.voice2, kVoice2);
  // Without numbered parts, as in a bulk run, the whole text is listed as the only part.
  if (c.part_texts.empty()) c.part_texts.push_back(o.given ? "_SELECTED.sqt.txt" : stem + ".sqt.txt");
}

}  // namespace wb
