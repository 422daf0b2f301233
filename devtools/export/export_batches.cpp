// The batch files of the export: command lines for murcli and the encoders,
// written byte for byte (Windows-1251, CR LF) and never run; the TAB share
// of the text and the dated batch folder.
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>

#include "base/folders.h"
#include "base/last_file.h"
#include "devtools/export/export_phases.h"
#include "devtools/export/phrase_marks.h"
#include "devtools/fitted_names.h"
#include "foundation/common.h"
#include "foundation/file_replace.h"
#include "foundation/result_files.h"
#include "platform/message_box.h"
#include "text/cp1251.h"

namespace wb {

namespace fs = std::filesystem;
namespace p = platform;

namespace {

// One batch line with its CR LF.
template <class... Args>
std::string fmt(const std::string& format, Args... args) {
  // The line is built in a fixed buffer, so anything past 4095 bytes is cut off, but CR LF is
  // added afterwards and the line still ends properly. The format is often glued together at run
  // time: a percent sign in it is read as a conversion, so titles, folders and the tab share must
  // come in as arguments, strings as c_str().
  char buf[4096];
  std::snprintf(buf, sizeof buf, format.c_str(), args...);
  return std::string(buf) + "\r\n";
}

// A batch that cannot be saved is said, with the reason, and counts as a
// failed save of the run.
void write_batch(const std::string& name_1251, const std::string& body, bool checked) {
  // The name must be 1251 bytes, since both ways of opening take it so. `checked` picks the pair
  // of calls, make_fl with closefile_NULL or open_save_stream_a with closefile; opening and
  // closing must stay matched.
  std::FILE* f = checked ? make_fl(name_1251.c_str(), "")
                         : said_unless_open(open_save_stream_a(name_1251.c_str()), name_1251.c_str());
  if (f == nullptr) return;
  std::fwrite(body.data(), 1, body.size(), f);
  checked ? void(closefile_NULL(f, name_1251.c_str())) : void(closefile(f, name_1251.c_str()));
}

// Takes the word plain or with the stress mark before its vowel, in either case of letters. A null
// word is simply no match, so tab_share can pass a token's word as it is.
bool is_grave_krai(const char* w) {
  return w != nullptr && (cp1251::icmp(w, "край"_cp.data()) == 0 || cp1251::icmp(w, "кр`ай"_cp.data()) == 0);
}

std::string file_stem() {
  char out[260];
  // Expects room for 260 bytes. The cut to 139 comes before the search for the dot, and a dot in
  // first place is no extension: "a.b.txt" gives "a.b", while ".txt" stays whole.
  file_name_without_folder_from_gl_dropped(out);
  std::string s = out;
  if (s.size() > 139) s.resize(139);
  const size_t dot = s.rfind('.');
  if (dot != std::string::npos && dot > 0) s.resize(dot);
  fix_file_name(s);
  return s;
}

// "__ФРАЗИ_<file name>" beside the opened file ("__ФРАЗИ.txt" in the start
// folder when none is), named from the exact name and shortened when the
// prefix makes it too long; a failure is named in a box.
void copy_marked_text_beside_opened_file() {
  const std::string prefix = cp1251::to_utf8("__ФРАЗИ"_cp);
  fs::path where;
  if (gl_droppedW.empty()) {
    where = start_dir / (prefix + ".txt");
  } else {
    // A bare file name has an empty parent folder, so the joined path comes out relative and is
    // put under start_dir below.
    const fs::path opened = cp1251::utf16_to_utf8(gl_droppedW);
    where = opened.parent_path() / fitted_name(prefix + "_" + opened.filename().string());
    if (where.is_relative()) where = start_dir / where;  // the export folder is current here
  }
  // Binary mode and stream-buffer iterators carry the bytes over unchanged, blanks and CR LF
  // included.
  std::ifstream in(cp1251::to_utf8("___ФРАЗИ.txt"_cp), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  save_file_or_say(where, bytes);
}

}  // namespace

// Counts tabs against the bytes of separators and words, from a start mark if there is one. With 3
// tabs in 200 bytes the result is "1.5%"; with no tokens, or none with any bytes, it is "0.0%".
// The percent sign is part of the result, so use it as an argument of a format and not inside one.
std::string tab_share() {
  if (sen_floorR == nullptr) return "0.0%";
  const TextToken* start = sen_floorR;
  // The start mark is looked for in the first 5000 tokens only, and the first hit wins; without
  // one the count begins at the first token. The loop stops before sen_ndR because the test looks
  // at the token after t.
  for (const TextToken* t = sen_floorR; t < sen_ndR && t - sen_floorR < 5000; ++t) {
    const char* w = t->word;
    if (w == nullptr) continue;
    // A token's separator stands before its word, so what follows this word is found in the next
    // token. The mark is a line ending in "A$".
    const char* next_sep = (t + 1)->separator;
    if (std::strcmp(w, "A") == 0 && next_sep != nullptr && next_sep[0] == '$' && (next_sep[1] == '\r' || next_sep[1] == '\n')) {
      start = t;
      break;
    }
    if (is_grave_krai(w) && (t + 1)->word != nullptr && (t + 2)->word != nullptr &&
        cp1251::icmp((t + 1)->word, "на"_cp.data()) == 0 && cp1251::icmp((t + 2)->word, "анотацията"_cp.data()) == 0) {
      start = t;
      break;
    }
  }
  long tabs = 0, chars = 0;
  // Here sen_ndR itself is counted: it points at the last token, not past it.
  for (const TextToken* t = start; t <= sen_ndR; ++t) {
    if (t->separator != nullptr) {
      chars += long(std::strlen(t->separator));
      for (const char* c = t->separator; *c; ++c) tabs += *c == '\t';
    }
    if (t->word != nullptr) chars += long(std::strlen(t->word));
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02.1f%%", chars == 0 ? 0.0 : 100.0 * double(tabs) / double(chars));
  return buf;
}

namespace {

// The names and folders the batch files are written with.
struct BatchNames {
  // The first eight fields are filled by position in write_batch_files, and as strings they would
  // compile in any order. A new field or a changed order must be matched there.
  std::string pct;   // the share of tabs in the text (tab_share)
  std::string data;  // the data folder
  std::string tts, exp, ts, tw, ss, cd;
  // The old voice's file name marks, and the black picture the videos show.
  std::string old_voice = std::string("(стар_глас)"_cp);
  // The form with the blank goes into the names of the mp4 files, the one with the underscore into
  // those of the opus files. Both are joined into format strings, so neither may hold a percent
  // sign.
  std::string old_voice_blank = std::string("(стар глас)"_cp);
  // This is a format, not finished text: its one %s takes the data folder, and it ends after "-i "
  // so that the caller adds the sound input. The black picture has no end of its own, which is why
  // the commands that use it carry -shortest.
  std::string picture = "\"%s\\tts\\ffmpeg.exe\" -f lavfi -i color=c=black:s=256x144:r=1 -i ";
};

// The batches of the voices, for an export of the whole text.
void write_voice_batches(const PhaseContext& c, const BatchNames& n) {
  // These pointers and references borrow from n, which outlives the call; n must not be changed
  // while they are in use.
  const char* D = n.data.c_str();
  const char* ts = n.ts.c_str();
  const char* ss = n.ss.c_str();
  const char* tw = n.tw.c_str();
  const std::string& TTS = n.tts;
  const std::string& EXP = n.exp;
  const std::string& CD = n.cd;
  const std::string& PCT = n.pct;
  const std::string& old_voice = n.old_voice;
  const std::string& old_voice_blank = n.old_voice_blank;
  const std::string& picture = n.picture;
  // With old_ilvr set, only the three neural batches are left out; the two Krevo batches below are
  // written either way.
  if (!c.old_ilvr) {
    // Takes seven arguments before those of the command joined to it: data folder, voice, speed
    // number, the two folder parts, then ts and ss. It ends in a pipe, so an encoder reading
    // standard input has to follow.
    const std::string neural = "\"%s\\tts\\murcli.exe\" -n \"NeuralSonoweave %s\" -p -0 -s %d -f \"%s\\%s\\%s_%s_NEW.sqt.txt\" -o -il | ";
    write_batch("_pipe_opus_DORIMON.bat",
                "chcp 1251\r\n" +
                    fmt(neural + "\"%s\\tts\\opusenc.exe\" --bitrate 80 - \"%s_%s2.opus\"", D, "Dorimon", 0, TTS.c_str(), EXP.c_str(), ts, ss, D, ts, ss) +
                    fmt(picture + "\"%s_%s2.opus\" -crf 0 -c:a copy -shortest \"%s2.mp4\"", D, ts, ss, tw),
                false);
    write_batch("_pipe_opus_ILVERA.bat",
                "chcp 1251\r\n" +
                    fmt(neural + "\"%s\\tts\\opusenc.exe\" --bitrate 80 - \"%s_%s.opus\"", D, "Ilvera", 1, TTS.c_str(), EXP.c_str(), ts, ss, D, ts, ss) +
                    fmt(picture + "\"%s_%s.opus\" -crf 0 -c:a copy -shortest \"%s.mp4\"", D, ts, ss, tw),
                false);
    write_batch("_flac_DORIMON.bat",
                "chcp 1251\r\n" + fmt(neural + "\"%s\\tts\\ffmpeg.exe\" -y -i pipe: -c:a flac -compression_level 12 \"%s.flac\"", D, "Dorimon", 0,
                                      TTS.c_str(), EXP.c_str(), ts, ss, D, tw),
                false);
  }
  // The order matters: custom.dic is copied into the dictionary folder first, compdic.exe then
  // runs there, and popd returns to the starting folder, against which the relative file names of
  // the later lines are resolved.
  const std::string p7 = "chcp 1251\r\n" + fmt("copy /y \"custom.dic\"  \"%s\\\"", CD.c_str()) + fmt("pushd \"%s\"", CD.c_str()) +
                         "echo on\r\ncompdic.exe\r\necho off\r\npopd\r\n";
  // The second round reads the text with _G in its name and puts _G in the batch name, so the two
  // batches don't overwrite each other. The opus and mp4 names are the same in both.
  for (const bool g : {false, true}) {
    std::string body = p7;
    body += fmt("\"%s\\tts\\murcli.exe\" -n Krevo -p -6 -s 6 -f \"%s_%s" + std::string(g ? "_G" : "") +
                    ".sqt.txt\" -o -il | \"%s\\tts\\opusenc.exe\" --bitrate 8 - \"" + old_voice + "%s_%s.opus\"",
                D, ts, ss, D, ts, ss);
    body += fmt("\"%s\\tts\\ffmpeg.exe\" -y -f lavfi -i color=c=black:s=256x144:r=1 -i \"" + old_voice +
                    "%s_%s.opus\" -crf 0 -c:a copy -shortest \"" + old_voice_blank + "%s.mp4\"",
                D, ts, ss, tw);
    // The line begins with rem, so running the batch skips it. It still goes through the format,
    // and its arguments must match.
    body += fmt("rem \"%s\\tts\\murcli.exe\" -n Krevo -p -6 -s 5 -f \"%s_%s.sqt.txt\" -o -il | \"%s\\tts\\ffmpeg.exe\" -y -i pipe: "
                "-c:a amr_nb -ar 8000 -ab 7400 \"%s_%s.amr\"",
                D, ts, ss, D, ts, ss);
    char name[260];
    std::snprintf(name, sizeof name, "%s\\%s\\%s_OPUS_%s_%s%s.bat", TTS.c_str(), EXP.c_str(), PCT.c_str(), ts, ss, g ? "_G" : "");
    // The name's folder part is the export folder, current now.
    std::string local = name;
    // For "T\E\1.5%_OPUS_a_b.bat" this leaves "1.5%_OPUS_a_b.bat". With no backslash, npos + 1
    // wraps to 0 and the whole name stays.
    local = local.substr(local.rfind('\\') + 1);
    write_batch(local, body, true);
  }
}

// The batches of an export of a selected text.
void write_text_batches(const BatchNames& n) {
  const char* D = n.data.c_str();
  const char* ts = n.ts.c_str();
  const char* ss = n.ss.c_str();
  const std::string& CD = n.cd;
  // Plays the speech through ffplay without saving it, at the rate from the options; _opus.bat
  // below uses the fixed rate 5 and keeps a file. Both read a text named by ss alone, without the
  // ts part.
  write_batch("_wordbench.bat",
              "chcp 1251\r\n" + fmt("xcopy /y /i \"custom.dic\" \"%s\\\"", CD.c_str()) + fmt("pushd \"%s\"", CD.c_str()) +
                  "echo on\r\ncompdic.exe\r\necho off\r\npopd\r\n" +
                  fmt("\"%s\\tts\\murcli.exe\" -n Krevo -p -6 -s %d -f \"%s.sqt.txt\" -o -il | \"%s\\tts\\ffplay.exe\" - -window_title \"%s\" "
                      "-nodisp -autoexit",
                      D, gl_export_phase_options.rate, ss, D, ts),
              false);
  // START takes its first quoted argument as a window title, so the file to open has to come
  // second.
  write_batch("_opus.bat",
              "chcp 1251\r\n" + fmt("copy /y \"custom.dic\"  \"%s\\\"", CD.c_str()) + fmt("pushd \"%s\"", CD.c_str()) +
                  "echo on\r\ncompdic.exe\r\necho off\r\npopd\r\n" +
                  fmt("\"%s\\tts\\murcli.exe\" -n Krevo -p -6 -s 5 -f \"%s.sqt.txt\" -o -il | \"%s\\tts\\opusenc.exe\" --bitrate 64 - \"%s.opus\"", D,
                      ss, D, ss) +
                  fmt("START \"\" \"%s.opus\"", ss),
              false);
}

// The dated batch folder of the export, and the copies that go with it.
void write_dated_batches(const PhaseContext& c, const BatchNames& n) {
  const char* D = n.data.c_str();
  const char* ts = n.ts.c_str();
  const char* ss = n.ss.c_str();
  const char* tw = n.tw.c_str();
  const std::string& TTS = n.tts;
  const std::string& CD = n.cd;
  const std::string& PCT = n.pct;
  const std::string& TS = n.ts;
  const std::string& SS = n.ss;
  const std::string& old_voice = n.old_voice;
  const std::string& old_voice_blank = n.old_voice_blank;
  const std::string& picture = n.picture;
  // The dated batch folder: "sqt" under the drive root's stand-in.
  const fs::path root = export_drive_root();
  // An empty root means there is no place for the batch folder: the two copies at the end are then
  // skipped as well.
  if (!root.empty()) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The year counts from 2000 and nothing is padded: tm_year 125, tm_mon 2 and tm_mday 5 give
    // "(25_3_5)".
    const std::string date = "(" + std::to_string(local.tm_year + 1900 - 2000) + "_" + std::to_string(local.tm_mon + 1) +
                             "_" + std::to_string(local.tm_mday) + ")";
    const std::string FS = file_stem();
    const fs::path sqt = root / "sqt" / fitted_name(cp1251::to_utf8(FS + date));
    std::error_code ec;
    fs::create_directories(root / "sqt", ec);
    // create_directory returns false without an error when the folder is already there, so EEXIST
    // is filled in for the message. A second export of the same file on one day therefore shows
    // the box and then writes into the existing folder. A failure to make the parent folder shows
    // up here too.
    if (!fs::create_directory(sqt, ec)) {
      const int err = ec ? ec.value() : EEXIST;
      p::message_box(0,
                     u"\r\nCannot create folder " + cp1251::utf8_to_utf16(sqt.string()) + u", reason: " +
                         cp1251::utf8_to_utf16(std::strerror(err)) + u", (errno = " +
                         cp1251::utf8_to_utf16(std::to_string(err)) + u")\r\n",
                     u"Oops!", p::MB_OK | p::MB_ICONERROR);
    }
    const std::string SQT = cp1251::from_utf8(sqt.string());
    const char* q = SQT.c_str();
    // Copies the export into the dated folder, compiles the dictionary and keeps the compiled
    // customdic.sqt as ts_ss.sqt in the current folder.
    const std::string p9 = "chcp 1251\r\n" + fmt("xcopy /y /i \"%s\\%s\" \"%s\\\"", TTS.c_str(), FS.c_str(), q) +
                           fmt("xcopy /y /i \"custom.dic\" \"%s\\\"", CD.c_str()) + fmt("pushd \"%s\"", CD.c_str()) +
                           "echo on\r\ncompdic.exe\r\necho off\r\npopd\r\n" +
                           fmt("copy /y \"%s\\customdic.sqt\" \"%s_%s.sqt\"", CD.c_str(), ts, ss);
    // The way back: a kept ts_ss.sqt becomes customdic.sqt again, with no compiling. Batches that
    // begin with it need the file that the last line of p9 makes.
    const std::string direct = "chcp 1251\r\n" + fmt("copy /y \"%s_%s.sqt\"  \"%s\\customdic.sqt\"", ts, ss, CD.c_str());
    // Three programs in one pipe: speech, AAC encoding, then the video. The picture format sits in
    // the middle and takes its own data folder, hence the third D just before tw.
    const std::string aac = fmt("\"%s\\tts\\murcli.exe\" -n Krevo -p -6 -s 5 -f \"%s\\%s_%s.sqt.txt\" -o -il | \"%s\\tts\\ffmpeg.exe\" -y -i pipe: "
                                "-c:a  aac -f adts pipe: | " + picture + "pipe: -crf 0 -c:a copy -shortest \"%s(aac).mp4\"",
                                D, q, ts, ss, D, D, tw);
    auto in_sqt = [&](const std::string& name) { return (sqt / cp1251::to_utf8(name)).string(); };
    // Names come in as 1251, are joined to the UTF-8 folder path and turned back, because
    // write_batch expects 1251. The path includes the root, so the batches land in the dated
    // folder and not in the export folder.
    auto write_in = [&](const std::string& name, const std::string& body) {
      write_batch(cp1251::from_utf8(in_sqt(name)), body, false);
    };
    write_in(TS + "(" + PCT + ")SQT_" + SS + ".bat",
             direct + fmt("\"%s\\tts\\murcli.exe\" -n Krevo -p -6 -s 5 -f \"%s_%s.sqt.txt\" -o -il | \"%s\\tts\\opusenc.exe\" --bitrate 64 - "
                          "\"%s_%s_%s.opus\"",
                          D, ts, ss, D, PCT.c_str(), ts, ss));
    write_in("_wordbench_all.bat",
             p9 + fmt("\"%s\\tts\\murcli.exe\" -n Krevo -p -6 -s 5 -f \"%s\\%s_%s.sqt.txt\" -o -il | \"%s\\tts\\ffmpeg.exe\" -y -i pipe: -c:a "
                      "amr_nb -ar 8000 -ab 7400 \"%s_%s_%s.amr\"",
                      D, q, ts, ss, D, PCT.c_str(), ts, ss));
    write_in("_pipe_aac.bat", p9 + aac);
    write_in("_pipe_aac_direct.bat", direct + aac);
    write_in("_pipe.bat",
             p9 + fmt("\"%s\\tts\\murcli.exe\" -n Krevo -p -6 -s 5 -f \"%s\\%s_%s.sqt.txt\" -o -il | \"%s\\tts\\ffmpeg.exe\" -y -i pipe: -c:a flac "
                      "-compression_level 4 -f flac pipe: | " + picture + "pipe: -crf 0 -c:a copy -shortest \"%s.mp4\"",
                      D, q, ts, ss, D, D, tw));
    write_in("_pipe_opus.bat",
             p9 + fmt("\"%s\\tts\\murcli.exe\" -n Krevo -p -6 -s 5 -f \"%s_%s.sqt.txt\" -o -il | \"%s\\tts\\opusenc.exe\" --bitrate 80 - \"" +
                          old_voice + "%s_%s.opus\"",
                      D, ts, ss, D, ts, ss) +
                 fmt(picture + "\"" + old_voice + "%s_%s.opus\" -crf 0 -c:a copy -shortest \"" + old_voice_blank + "%s.mp4\"", D, ts, ss, tw));
    // Copies: the marked text beside the opened file, the last number text to the root.
    if (c.marked_written) copy_marked_text_beside_opened_file();
    // ChunkFiles::next copies a number text to the root only when the following chunk begins, so
    // the last one is left for here. The dictionary pass must have closed it by then. An empty
    // name, as when no chunk was begun, copies nothing.
    if (!c.last_number_text.empty()) {
      std::FILE* dst = make_fl(cp1251::from_utf8((root / cp1251::to_utf8(c.last_number_text)).string()).c_str(), "");
      if (std::FILE* src = fopen_a(c.last_number_text.c_str(), "rb")) {
        copyfile(src, dst);
        std::fclose(src);
      }
      closefile_NULL(dst, c.last_number_text.c_str());
    }
  }
}

}  // namespace

// A null run.text means an export of the whole text, which gets the voice and the dated batches; a
// selected text gets its own two. Bulk runs write none. The tokens must still be in place, since
// tab_share walks them.
void write_batch_files(PhaseContext& c) {
  const ExportRun& run = c.run;
  const BatchNames n{tab_share(), dir_altA, gl_dir_tts, run.export_name, run.title_stem, run.title_words,
                     c.source_stem, gl_dir_customdic};
  if (run.text == nullptr && !run.bulk) write_voice_batches(c, n);
  if (run.text != nullptr && !run.bulk) write_text_batches(n);
  if (run.text == nullptr && !run.bulk) write_dated_batches(c, n);
}

}  // namespace wb
