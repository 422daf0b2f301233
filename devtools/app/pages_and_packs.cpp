// wbdev's batch corpus pages and audio pack commands.
#include "devtools/app/pages_and_packs.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "base/folders.h"
#include "devtools/audio_pack_tools.h"
#include "devtools/corpus_pages.h"
#include "devtools/reader_variants.h"
#include "devtools/app/option_number.h"
#include "devtools/app/usage.h"
#include "devtools/run_checks.h"
#include "foundation/char_classes.h"
#include "speech/token_reader.h"
#include "speech/wav_output.h"
#include "text/cp1251.h"

namespace wb::wbdev {

namespace {

namespace fs = std::filesystem;

int usage() { return usage_error(); }

// Clip names are 1251 inside the tools and are turned to UTF-8 for the terminal. The return value
// serves as the exit code: 1 as soon as there is one problem, else 0.
int report_problems(const std::vector<PackProblem>& problems) {
  for (const PackProblem& p : problems)
    std::cerr << "damaged clip \"" << cp1251::to_utf8(p.clip) << "\": " << p.what << "\n";
  return problems.empty() ? 0 : 1;
}

// A damaged clip does not stop the run: its problem goes to standard error, what could be read of
// it is still written, and the exit code becomes 1. A clip whose index value does not read is
// never collected, so the count printed can be smaller than the index.
int unpack(const PackImage& image, const fs::path& out) {
  std::vector<PackClip> clips;
  const int status = report_problems(unpack_clips(image, clips));
  std::string why;
  if (!write_clip_folder(out, clips, why)) {
    std::cerr << "wbdev: " << why << "\n";
    return 1;
  }
  std::printf("clips %zu, damaged %s\n", clips.size(), status ? "some (see above)" : "none");
  return status;
}

// True, with why, when the pack command's `out` would write over what it
// reads: the folder `read` (its files and a clip of any name would replace
// each other) or the start folder.
bool out_over_reads(const fs::path& out, const fs::path& start, const fs::path& read, const char* kind,
                    std::string& why) {
  // An empty text from output_over_reads means no clash, so `why` is both the message and the
  // answer.
  why = output_over_reads(out, "out folder", {.start = start, .sources = {{read, kind}}});
  return !why.empty();
}

}  // namespace

// A null argument is read as the empty string, which matches no command, so argv[1] can be passed
// even when no argument was given.
bool is_pages_or_packs_command(const char* arg) {
  const std::string a = arg ? arg : "";
  return a == "--pages" || a == "--rtf-cache" || a == "--audio-pack" || a == "--audio-unpack" ||
         a == "--audio-unpack-start" || a == "--audio-join" || a == "--read" || a == "--syllables" ||
         a == "--stress-word" || a == "--part-folder";
}

namespace {

// What a pages or packs command was given: its first argument (the reader
// variant of --read, the source folder, the pack number) and its options.
struct PagesArgs {
  std::string command;
  // An empty path means the option was not given, and the commands test for that. Only the results
  // folder has a default, taken relative to the current folder.
  fs::path start, results = "wbdev_results", pages_root, out, source;
  // Read by --pages only when no words are given.
  size_t count = 200;
  // -1 stands for no pack number; audio_unpack_start refuses it.
  int pack = -1;
  std::vector<std::string> words;  // 1251
  std::string kind;
};

// True for the commands whose first argument is a folder or a pack number. --read would pass this
// test too, but parse_pages_args handles it first, because its argument is a variant name.
bool takes_source(const std::string& command) {
  return command != "--pages" && command != "--audio-join" && command != "--syllables" &&
         command != "--stress-word" && command != "--part-folder";
}

// Reads argv into `a`; the exit code when the arguments are refused, else -1.
int parse_pages_args(int argc, char** argv, PagesArgs& a) {
  // The caller must make sure that argv[1] exists.
  a.command = argv[1];
  int i = 2;
  if (a.command == "--read") {
    if (i >= argc) return usage();
    a.kind = argv[i++];
  } else if (takes_source(a.command)) {
    if (i >= argc) return usage();
    if (a.command == "--audio-unpack-start") {
      // The bound of 8 is applied while parsing, so "--audio-unpack-start 9" ends with code 2
      // before any folder is looked at.
      if (!wbdev::option_number("--audio-unpack-start", argv[i++], 8, a.pack)) return 2;
    } else {
      // This keeps an option from being taken for the folder: "--audio-pack --out X" is refused
      // here and does not read a folder named "--out".
      if (!wbdev::option_name_value(a.command, argv[i])) return 2;
      a.source = argv[i++];
    }
  }
  for (; i < argc; ++i) {
    const std::string o = argv[i];
    // An option that stands last has no value, fails this test and falls to the "-" branch below,
    // which prints the usage.
    if (i + 1 < argc && (o == "--start" || o == "--results" || o == "--pages-root" || o == "--count" || o == "--out")) {
      const std::string v = argv[++i];
      if (o != "--count" && !wbdev::option_name_value(o, v)) return 2;
      if (o == "--start") a.start = v;
      if (o == "--results") a.results = v;
      if (o == "--pages-root") a.pages_root = v;
      if (o == "--count" && !wbdev::option_number(o, v, UINT32_MAX, a.count)) return 2;
      if (o == "--out") a.out = v;
    } else if (!o.empty() && o[0] == '-') {
      return usage();
    } else {
      // Words may stand before, between or after the options and keep their order. They are
      // converted once here, so the commands work on 1251 text.
      a.words.push_back(cp1251::from_utf8(o));
    }
  }
  // Exit codes are 0 or more, so -1 can mean "go on"; the caller tests for >= 0.
  return -1;
}

// Code 1 is for work that failed; 2 is passed where the arguments are at fault.
int failed(const std::string& why, int code = 1) {
  std::cerr << "wbdev: " << why << "\n";
  return code;
}

// --part-folder: every size is checked before the first line is printed.
int part_folder(const PagesArgs& a) {
  std::vector<uint32_t> sizes(a.words.size());
  for (size_t k = 0; k < a.words.size(); ++k)
    if (!wbdev::option_number("--part-folder", a.words[k], UINT32_MAX, sizes[k])) return 2;
  for (size_t k = 0; k < a.words.size(); ++k)
    std::printf("%s\t%s\n", a.words[k].c_str(), made_folder_from_part_size(sizes[k]).c_str());
  return 0;
}

int stress_words(const PagesArgs& a) {
  init_ascii_LETTERS_arrays();
  for (const std::string& w : a.words) {
    std::string out;
    // A text without a usable stress mark prints "-", so there is one output line for each
    // argument, in the same order.
    std::printf("%s\n", get_stress_word(w.c_str(), out) == 1 ? cp1251::to_utf8(out).c_str() : "-");
  }
  return 0;
}

int syllables(const PagesArgs& a) {
  // The start folder is optional for this command, which is why it is loaded here and not in
  // run_pages_or_packs.
  if (!a.start.empty()) load_start_folder(a.start);
  init_ascii_LETTERS_arrays();
  for (const std::string& w : a.words) {
    std::string line;
    for (const std::string& piece : sylable_pieces(w)) line += (line.empty() ? "" : " ") + piece;
    std::printf("%s\t%s\n", cp1251::to_utf8(w).c_str(), cp1251::to_utf8(line).c_str());
  }
  return 0;
}

int rtf_cache(const PagesArgs& a) {
  std::vector<std::pair<std::string, std::string>> index;
  std::vector<std::string> left_out;
  std::string why;
  if (!build_rtf_cache(a.source, index, why, &left_out)) return failed(why);
  for (const std::string& page : left_out) std::cerr << "wbdev: page left out: " << page << "\n";
  std::printf("pages %zu in %s and %s\n", index.size(), (a.source / "RTF_BIG" / "rtf").c_str(),
              (a.source / "b_english_rtf.txt").c_str());
  // Pages left out give 2, which a script can tell from the 1 of a cache that was not built at
  // all.
  return left_out.empty() ? 0 : 2;
}

int audio_pack(const PagesArgs& a) {
  if (a.out.empty()) return usage();
  std::vector<PackClip> clips;
  PackImage image;
  std::string why;
  // The steps run left to right and stop at the first failure. The clash check comes before
  // anything is read, and the pack is complete in memory before the first file is written.
  if (out_over_reads(a.out, a.start, a.source, "clip folder", why) || !read_clip_folder(a.source, clips, why) ||
      !pack_clips(std::move(clips), image, why) || !write_pack_folder(a.out, image, why))
    return failed(why);
  // The count comes from the index because `clips` was moved into pack_clips.
  std::printf("clips %zu, pack %zu bytes\n", image.index.size(), image.pack.size());
  return 0;
}

int audio_unpack(const PagesArgs& a) {
  PackImage image;
  if (a.out.empty()) return usage();
  std::string why;
  if (out_over_reads(a.out, a.start, a.source, "pack folder", why) || !read_pack_folder(a.source, image, why))
    return failed(why);
  return unpack(image, a.out);
}

// The commands below read the start folder, loaded before them.

int audio_unpack_start(const PagesArgs& a) {
  // The image gets its index from the loaded lists and no check sums, so unpack_clips can test
  // only the clips whose name is made from their content.
  PackImage image;
  if (a.out.empty() || a.pack < 0 || a.pack > 8) return usage();
  std::string why;
  // No source folder is given for this command, so the folder to protect is worked out from the
  // pack number: pack 3 is read from "audio3" under dir_alt, which store_pack_image opens as well.
  if (out_over_reads(a.out, a.start, dir_alt / ("audio" + std::to_string(a.pack)), "pack folder", why) ||
      !store_pack_image(a.pack, image, why))
    return failed(why);
  return unpack(image, a.out);
}

int audio_join(const PagesArgs& a) {
  std::string list;
  // concat_audio8_parts splits its list at blanks, so the arguments are joined with one blank
  // between them.
  for (const std::string& w : a.words) list += (list.empty() ? "" : " ") + w;
  std::string out;
  concat_audio8_parts(list, out);
  // The names that come back are made of hexadecimal digits, so they print without conversion from
  // 1251.
  std::printf("%s\n", out.c_str());
  return 0;
}

// The reader variant --read names; null for a name it does not know.
using ReaderVariant = void (*)(const std::string&);
ReaderVariant reader_variant(const std::string& kind) {
  // The lambdas capture nothing, so they convert to plain function pointers; those for the 7_3
  // readers also fix the second argument at 1.
  if (kind == "7_3") return [](const std::string& w) { read_7_3(w, 1); };
  if (kind == "7_3_stress") return [](const std::string& w) { read_7_3_stress(w, 1); };
  if (kind == "6") return [](const std::string& w) { read_6(w); };
  if (kind == "3_no_search") return [](const std::string& w) { read_3_no_search(w); };
  if (kind == "7_no_search") return [](const std::string& w) { read_7_no_search(w); };
  if (kind == "sylables") return [](const std::string& w) { read_sylables(w); };
  return nullptr;
}

// --read: one reading run, its clip list (1251) shown in UTF-8, its sound
// counted.
int read_words(const PagesArgs& a) {
  // The name is looked up before the sound output and the clip stream are opened, so an unknown
  // one leaves nothing to undo.
  const ReaderVariant read = reader_variant(a.kind);
  if (!read) return usage();
  MemoryWavSink sink;
  begin_wav_output(sink);
  char* clip_text = nullptr;
  size_t clip_size = 0;
  // open_memstream grows the buffer itself; the pointer and size are to be relied on only after a
  // flush or the close below.
  std::FILE* clips = open_memstream(&clip_text, &clip_size);
  gl_fl_audio_bulk = clips;
  for (const std::string& w : a.words) read(w);
  // The global is reset before the stream is closed, so that it never points to a closed stream.
  gl_fl_audio_bulk = nullptr;
  if (clips) {
    std::fclose(clips);
    std::fputs(cp1251::to_utf8(std::string(clip_text, clip_size)).c_str(), stdout);
    // The buffer belongs to the caller once the stream is closed, and it came from malloc, hence
    // free.
    std::free(clip_text);
  }
  const bool ok = end_wav_output();
  // The header is not sound. The comparison also keeps the unsigned subtraction from wrapping when
  // fewer bytes than a header were written.
  std::printf("sound %zu bytes%s\n", sink.bytes.size() > kWavHeaderSize ? sink.bytes.size() - kWavHeaderSize : 0,
              ok ? "" : " (the output failed)");
  return ok ? 0 : 1;
}

// --pages: the batch corpus pages of the words given, or of the corpus's
// most used English words.
int pages(PagesArgs& a) {
  std::string why;
  // The results folder is prepared before the words are chosen, so a refused folder costs no
  // corpus work.
  if (!prepare_results_folder(a.results, {.start = a.start}, why)) return failed(why);
  if (a.words.empty()) a.words = corpus_english_words(a.count);
  if (!a.pages_root.empty()) gl_rtf_pages_root = a.pages_root;
  BatchReport report;
  if (!run_corpus_batch(a.words, a.results, report, why)) return failed(why);
  std::printf("words %ld, with examples %ld, pages %ld, hits %d, without a recognised translation %d, %.2f s, "
              "%.1f pages/s\n",
              report.words, report.with_hits, report.pages, report.totals.all_hits, report.totals.missing_hits,
              report.seconds, report.seconds > 0 ? double(report.pages) / report.seconds : 0.0);
  // Files that could not be saved do not stop the batch; they are counted in a global, and turn
  // the exit code to 1 after the totals are printed.
  if (gl_rtf_save_failures) {
    std::cerr << "wbdev: " << gl_rtf_save_failures << " files not saved; last: " << gl_rtf_last_save_error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int run_pages_or_packs(int argc, char** argv) {
  // --help is looked for before any parsing, so it also works where a source folder would stand,
  // as in "--audio-pack --help".
  for (int k = 2; k < argc; ++k)
    if (std::string(argv[k]) == "--help") return usage_help();
  PagesArgs a;
  if (const int refused = parse_pages_args(argc, argv, a); refused >= 0) return refused;
  std::string why;
  // A start folder that was given is checked for every command, even one that does not load it.
  if (!a.start.empty() && !check_start_folder(a.start, why)) return failed(why, 2);
  const std::string& c = a.command;
  // The commands down to --audio-unpack run without a start folder; those after the load need its
  // lists and folders.
  if (c == "--part-folder") return part_folder(a);
  if (c == "--stress-word") return stress_words(a);
  if (c == "--syllables") return syllables(a);
  if (c == "--rtf-cache") return rtf_cache(a);
  if (c == "--audio-pack") return audio_pack(a);
  if (c == "--audio-unpack") return audio_unpack(a);
  if (a.start.empty()) return usage();
  load_start_folder(a.start);
  if (c == "--audio-unpack-start") return audio_unpack_start(a);
  if (c == "--audio-join") return audio_join(a);
  if (c == "--read") return read_words(a);
  // --pages has no test of its own, so the caller must have let only names accepted by
  // is_pages_or_packs_command through.
  return pages(a);
}

}  // namespace wb::wbdev
