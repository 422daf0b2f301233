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

int report_problems(const std::vector<PackProblem>& problems) {
  for (const PackProblem& p : problems)
    std::cerr << "damaged clip \"" << cp1251::to_utf8(p.clip) << "\": " << p.what << "\n";
  return problems.empty() ? 0 : 1;
}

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
  why = output_over_reads(out, "out folder", {.start = start, .sources = {{read, kind}}});
  return !why.empty();
}

}  // namespace

bool is_pages_or_packs_command(const char* arg) {
  const std::string a = arg ? arg : "";
  return a == "--pages" || a == "--rtf-cache" || a == "--audio-pack" || a == "--audio-unpack" ||
         a == "--audio-unpack-start" || a == "--audio-join" || a == "--read" || a == "--syllables" ||
         a == "--stress-word" || a == "--part-folder";
}

int run_pages_or_packs(int argc, char** argv) {
  const std::string command = argv[1];
  for (int k = 2; k < argc; ++k)
    if (std::string(argv[k]) == "--help") return usage_help();
  fs::path start, results = "wbdev_results", pages_root, out, source;
  size_t count = 200;
  int pack = -1;
  std::vector<std::string> words;
  int i = 2;
  std::string kind;
  if (command == "--read") {
    if (i >= argc) return usage();
    kind = argv[i++];
  } else if (command != "--pages" && command != "--audio-join" && command != "--syllables" &&
             command != "--stress-word" && command != "--part-folder") {
    if (i >= argc) return usage();
    if (command == "--audio-unpack-start") {
      if (!wbdev::option_number("--audio-unpack-start", argv[i++], 8, pack)) return 2;
    } else {
      source = argv[i++];
    }
  }
  for (; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 < argc && (a == "--start" || a == "--results" || a == "--pages-root" || a == "--count" || a == "--out")) {
      const std::string v = argv[++i];
      if (a == "--start") start = v;
      if (a == "--results") results = v;
      if (a == "--pages-root") pages_root = v;
      if (a == "--count" && !wbdev::option_number(a, v, UINT32_MAX, count)) return 2;
      if (a == "--out") out = v;
    } else if (!a.empty() && a[0] == '-') {
      return usage();
    } else {
      words.push_back(cp1251::from_utf8(a));
    }
  }
  std::string why;
  if (!start.empty() && !check_start_folder(start, why)) {
    std::cerr << "wbdev: " << why << "\n";
    return 2;
  }
  if (command == "--part-folder") {
    // Every size is checked before the first line is printed.
    std::vector<uint32_t> sizes(words.size());
    for (size_t k = 0; k < words.size(); ++k)
      if (!wbdev::option_number("--part-folder", words[k], UINT32_MAX, sizes[k])) return 2;
    for (size_t k = 0; k < words.size(); ++k)
      std::printf("%s\t%s\n", words[k].c_str(), made_folder_from_part_size(sizes[k]).c_str());
    return 0;
  }
  if (command == "--stress-word") {
    init_ascii_LETTERS_arrays();
    for (const std::string& w : words) {
      std::string out;
      std::printf("%s\n", get_stress_word(w.c_str(), out) == 1 ? cp1251::to_utf8(out).c_str() : "-");
    }
    return 0;
  }
  if (command == "--syllables") {
    if (!start.empty()) load_start_folder(start);
    init_ascii_LETTERS_arrays();
    for (const std::string& w : words) {
      std::string line;
      for (const std::string& piece : sylable_pieces(w)) line += (line.empty() ? "" : " ") + piece;
      std::printf("%s\t%s\n", cp1251::to_utf8(w).c_str(), cp1251::to_utf8(line).c_str());
    }
    return 0;
  }
  if (command == "--rtf-cache") {
    std::vector<std::pair<std::string, std::string>> index;
    std::vector<std::string> left_out;
    if (!build_rtf_cache(source, index, why, &left_out)) {
      std::cerr << "wbdev: " << why << "\n";
      return 1;
    }
    for (const std::string& page : left_out) std::cerr << "wbdev: page left out: " << page << "\n";
    std::printf("pages %zu in %s and %s\n", index.size(), (source / "RTF_BIG" / "rtf").c_str(),
                (source / "b_english_rtf.txt").c_str());
    return left_out.empty() ? 0 : 2;
  }
  if (command == "--audio-pack") {
    if (out.empty()) return usage();
    std::vector<PackClip> clips;
    PackImage image;
    if (out_over_reads(out, start, source, "clip folder", why) || !read_clip_folder(source, clips, why) ||
        !pack_clips(std::move(clips), image, why) || !write_pack_folder(out, image, why)) {
      std::cerr << "wbdev: " << why << "\n";
      return 1;
    }
    std::printf("clips %zu, pack %zu bytes\n", image.index.size(), image.pack.size());
    return 0;
  }
  if (command == "--audio-unpack") {
    PackImage image;
    if (out.empty()) return usage();
    if (out_over_reads(out, start, source, "pack folder", why) || !read_pack_folder(source, image, why)) {
      std::cerr << "wbdev: " << why << "\n";
      return 1;
    }
    return unpack(image, out);
  }
  if (start.empty()) return usage();
  load_start_folder(start);
  if (command == "--audio-unpack-start") {
    PackImage image;
    if (out.empty() || pack < 0 || pack > 8) return usage();
    if (out_over_reads(out, start, dir_alt / ("audio" + std::to_string(pack)), "pack folder", why) ||
        !store_pack_image(pack, image, why)) {
      std::cerr << "wbdev: " << why << "\n";
      return 1;
    }
    return unpack(image, out);
  }
  if (command == "--audio-join") {
    std::string list;
    for (const std::string& w : words) list += (list.empty() ? "" : " ") + w;
    std::string out;
    concat_audio8_parts(list, out);
    std::printf("%s\n", out.c_str());
    return 0;
  }
  if (command == "--read") {
    // One reading run: its clip list (1251) shown in UTF-8, its sound counted.
    MemoryWavSink sink;
    begin_wav_output(sink);
    char* clip_text = nullptr;
    size_t clip_size = 0;
    std::FILE* clips = open_memstream(&clip_text, &clip_size);
    gl_fl_audio_bulk = clips;
    for (const std::string& w : words) {
      if (kind == "7_3") read_7_3(w, 1);
      else if (kind == "7_3_stress") read_7_3_stress(w, 1);
      else if (kind == "6") read_6(w);
      else if (kind == "3_no_search") read_3_no_search(w);
      else if (kind == "7_no_search") read_7_no_search(w);
      else if (kind == "sylables") read_sylables(w);
      else
        break;
    }
    gl_fl_audio_bulk = nullptr;
    if (clips) {
      std::fclose(clips);
      std::fputs(cp1251::to_utf8(std::string(clip_text, clip_size)).c_str(), stdout);
      std::free(clip_text);
    }
    const bool ok = end_wav_output();
    if (kind != "7_3" && kind != "7_3_stress" && kind != "6" && kind != "3_no_search" && kind != "7_no_search" &&
        kind != "sylables")
      return usage();
    std::printf("sound %zu bytes%s\n", sink.bytes.size() > kWavHeaderSize ? sink.bytes.size() - kWavHeaderSize : 0,
                ok ? "" : " (the output failed)");
    return ok ? 0 : 1;
  }
  // --pages
  if (!prepare_results_folder(results, {.start = start}, why)) {
    std::cerr << "wbdev: " << why << "\n";
    return 1;
  }
  if (words.empty()) words = corpus_english_words(count);
  if (!pages_root.empty()) gl_rtf_pages_root = pages_root;
  BatchReport report;
  if (!run_corpus_batch(words, results, report, why)) {
    std::cerr << "wbdev: " << why << "\n";
    return 1;
  }
  std::printf("words %ld, with examples %ld, pages %ld, hits %d, without a recognised translation %d, %.2f s, "
              "%.1f pages/s\n",
              report.words, report.with_hits, report.pages, report.totals.all_hits, report.totals.missing_hits,
              report.seconds, report.seconds > 0 ? double(report.pages) / report.seconds : 0.0);
  if (gl_rtf_save_failures) {
    std::cerr << "wbdev: " << gl_rtf_save_failures << " files not saved; last: " << gl_rtf_last_save_error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace wb::wbdev
