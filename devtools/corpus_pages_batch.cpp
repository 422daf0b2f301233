// A whole batch of the corpus example search with its logs, the words a
// batch can take from the corpus itself, and the cache made of its pages.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string_view>

#include "corpus/example_search.h"
#include "corpus/fixed_words.h"
#include "corpus/rtf_cache.h"
#include "devtools/corpus_pages.h"
#include "base/live_settings.h"
#include "base/folders.h"
#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/gmake.h"
#include "foundation/list_store_load.h"
#include "foundation/settings.h"
#include "morphology/form_generation.h"
#include "morphology/inflection_types.h"
#include "morphology/word_forms.h"
#include "foundation/list_store_types.h"
#include "platform/file_replace.h"
#include "speech/pack_writer.h"
#include "text/cp1251.h"

namespace wb {

namespace {

namespace fs = std::filesystem;

// The logs of a batch and their file names.
struct NamedLog {
  std::FILE* BatchLogs::*member;
  const char* name;
};
// LogSet::open and LogSet::close both walk this table, so a stream added to BatchLogs needs a row
// here. Without one its pointer stays null, and the lines meant for it are dropped by put.
constexpr NamedLog kLogs[] = {
    {&BatchLogs::fl_summary, "summary.txt"},           {&BatchLogs::fl_complete, "complete.txt"},
    {&BatchLogs::fl_cut, "cut.txt"},                   {&BatchLogs::fl_phrase_left1, "phrase_left1.txt"},
    {&BatchLogs::fl_phrase_left2, "phrase_left2.txt"}, {&BatchLogs::fl_phrase_right1, "phrase_right1.txt"},
    {&BatchLogs::fl_phrase_right2, "phrase_right2.txt"}, {&BatchLogs::fl_files, "files.txt"},
    {&BatchLogs::fl_compact_all, "compact_all.txt"},   {&BatchLogs::fl_compact, "compact.txt"},
    {&BatchLogs::fl_context, "context.txt"},           {&BatchLogs::fl_context_short, "context_short.txt"},
    {&BatchLogs::fl_ctx_left1, "ctx_left1.txt"},       {&BatchLogs::fl_ctx_left23, "ctx_left23.txt"},
    {&BatchLogs::fl_ctx_right1, "ctx_right1.txt"},     {&BatchLogs::fl_ctx_right23, "ctx_right23.txt"},
    {&BatchLogs::fl_ctx_left2, "ctx_left2.txt"},       {&BatchLogs::fl_ctx_right2, "ctx_right2.txt"},
    {&BatchLogs::fl_header, "header.txt"},
};

// The slots that share_slots, top_share_slots, rival_lemma and lemma_file write to: 0 to 8, 10 to
// 23 and 30 to 51 for the top share, 61 to 65 for the share, 80 and 81 for rivals, 90 to 92 for
// lemmas. A new slot must be added here as well, or its stream stays null.
bool bucket_written(size_t s) {
  return s <= 8 || (s >= 10 && s <= 23) || (s >= 30 && s <= 51) || (s >= 61 && s <= 65) || s == 80 || s == 81 ||
         (s >= 90 && s <= 92);
}

// Opens every log; closes them all at the end (each put in place whole).
class LogSet {
 public:
  bool open(const fs::path& dir, std::string& why) {
    std::error_code ec;
    // The error code is not looked at here: if the folder could not be made, opening the first log
    // fails and gives the reason.
    fs::create_directories(dir, ec);
    for (const NamedLog& l : kLogs)
      if (!open_one(dir / l.name, logs.*(l.member), why)) return false;
    for (size_t s = 0; s < kBucketSlots; ++s) {
      if (!bucket_written(s)) continue;
      char name[32];
      std::snprintf(name, sizeof name, "bucket_%02zu.txt", s);
      if (!open_one(dir / name, logs.fl_buckets[s], why)) return false;
    }
    return true;
  }
  // Goes on closing after a failure, so one bad log does not keep the others from being put in
  // place; `why` keeps the first failure.
  bool close(std::string& why) {
    bool ok = true;
    auto close_one = [&](std::FILE*& f, const std::string& name) {
      if (f && std::fclose(f) != 0 && ok) {
        why = name + ": " + std::strerror(errno);
        ok = false;
      }
      // The null pointer makes a second close skip this stream, which is what lets the destructor
      // call close again after run_corpus_batch has done so.
      f = nullptr;
    };
    for (const NamedLog& l : kLogs) close_one(logs.*(l.member), l.name);
    for (size_t s = 0; s < kBucketSlots; ++s) close_one(logs.fl_buckets[s], "bucket_" + std::to_string(s));
    return ok;
  }
  // Matters when open stopped half way: the streams opened up to then are closed here, and the
  // reason open gave stays untouched.
  ~LogSet() {
    std::string ignored;
    close(ignored);
  }
  BatchLogs logs;

 private:
  static bool open_one(const fs::path& file, std::FILE*& f, std::string& why) {
    f = platform::open_save_stream(file);
    if (f) return true;
    why = file.string() + ": " + std::strerror(errno);
    return false;
  }
};

// A file that cannot be opened reads as an empty string, and build_rtf_cache leaves such a page
// out.
std::string read_whole(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::vector<std::string> corpus_english_words(size_t n) {
  std::vector<std::string> out;
  std::set<std::string> seen;
  for (int i = 0; i < gl_cs_bulk_ct && out.size() < n; ++i) {
    const SentenceSetInfo& set = cs_glob_bulk[size_t(i)];
    for (long k = 0; k < set.count && out.size() < n; ++k) {
      const char* en = set.first[k].en;
      // The text proper starts after the first underscore, if there is one. A null English side
      // leaves `p` null and the loop below does not run.
      const char* us = en ? std::strchr(en, '_') : nullptr;
      for (const char* p = us ? us + 1 : en; p && *p && out.size() < n;) {
        if (!ascii_latin.has(*p)) {
          ++p;
          continue;
        }
        const char* b = p;
        while (*p && ascii_latin.has(*p)) ++p;
        // Lowered before the tests and the set, so "House" and "house" count as one word.
        std::string w = cp1251::to_lower(std::string_view(b, size_t(p - b)));
        if (w.size() < 3 || in_fixed(FixedList::kFixed07, w.c_str())) continue;
        // The set tells whether the word is new, while the vector keeps the order of first
        // appearance.
        if (seen.insert(w).second) out.push_back(w);
      }
    }
  }
  return out;
}

// One pane serves all the words. The result tells whether the logs could be opened and closed; a
// page that fails to save does not make it false but shows in gl_rtf_save_failures.
bool run_corpus_batch(const std::vector<std::string>& words, const fs::path& logs_dir, BatchReport& report,
                      std::string& why) {
  LogSet logs;
  if (!logs.open(logs_dir, why)) return false;
  platform::MemoryRichPane page;
  page.set_text_limit(0x7FFFFFFF);
  // The counter runs on over the whole process, so the pages of this batch are the difference from
  // here.
  const long saved_before = gl_rtf_pages_saved;
  const auto t0 = std::chrono::steady_clock::now();
  for (const std::string& w : words) {
    ++report.words;
    if (search_EN_in_bulk2(w.c_str(), &page, kCitationsHeader, kCitationsLabelColour, logs.logs, report.totals))
      ++report.with_hits;
  }
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  report.pages = gl_rtf_pages_saved - saved_before;
  return logs.close(why);
}

void load_start_folder(const fs::path& start) {
  init_settings(start);
  init_gmake4_limits();
  init_ascii_LETTERS_arrays();
  init_ascii_POS_arrays();
  init_gl_suf_tables();
  fill_crc_table();
  StoreStartup store;
  store.data_folder = start / "alt";
  store.maintainer = is_maintainer_mode();
  // Handed over as a callback for load_store to run; the folder is captured by value, so the
  // callback does not depend on `store`. The three table steps come before load_bgmul.
  store.load_word_forms = [folder = store.data_folder]() -> long {
    calculate_suff_ct();
    init_bgtype_pos();
    build_slab_id_bot();
    return load_bgmul(folder);
  };
  load_store(store);
  dir_alt = store.data_folder;
  // The live copies the search reads, as start-up takes them.
  gl_RTF_FILE_LIMIT_MANY = option_int(opt_row::RTF_FILE_LIMIT_MANY);
  gl_RTF_TOTAL_LIMIT = option_int(opt_row::RTF_TOTAL_LIMIT);
  gl_RTF_NEIGHBOR = option_int(opt_row::RTF_NEIGHBOR);
}

namespace {

// A list key runs up to the first blank or control byte but a form feed.
bool whole_list_key(std::string_view key) {
  // The cast keeps Cyrillic letters, whose 1251 bytes lie above 0x7F, from comparing as negative
  // numbers and failing the test.
  return !key.empty() &&
         std::all_of(key.begin(), key.end(), [](char c) { return static_cast<unsigned char>(c) > 0x20 || c == '\f'; });
}

}  // namespace

bool build_rtf_cache(const fs::path& root, std::vector<std::pair<std::string, std::string>>& index,
                     std::string& why, std::vector<std::string>* left_out) {
  std::error_code ec;
  std::vector<std::pair<std::string, fs::path>> pages;  // key (1251), file
  // A folder that cannot be opened gives an empty range with `ec` set, so that failure is reported
  // after the loop.
  for (const fs::directory_entry& e : fs::directory_iterator(root / "rtf", ec)) {
    if (!e.is_regular_file(ec) || e.path().extension() != ".rtf") continue;
    if (platform::is_save_temporary_name(e.path().filename().string())) continue;
    pages.emplace_back(cp1251::from_utf8(e.path().stem().string()), e.path());
  }
  if (ec) {
    why = (root / "rtf").string() + ": " + ec.message();
    return false;
  }
  // Names equal but for case are ordered by their bytes, so the order is fixed whatever order the
  // folder gives: "Polish" comes before "polish".
  std::sort(pages.begin(), pages.end(), [](const auto& a, const auto& b) {
    const int c = cp1251::icmp(a.first, b.first);
    return c != 0 ? c < 0 : a.first < b.first;
  });
  std::string big;
  // Cleared after the folder has been read, so a failure there leaves the caller's pairs as they
  // were. `left_out` is added to, not cleared.
  index.clear();
  for (const auto& [key, file] : pages) {
    if (!whole_list_key(key)) {
      if (left_out != nullptr) left_out->push_back(file.string() + ": a blank or control character in its name");
      continue;
    }
    const std::string bytes = read_whole(file);
    if (bytes.empty()) {
      if (left_out != nullptr) left_out->push_back(file.string() + ": empty");
      continue;
    }
    // The offset is the size of the big file before this page is appended, so the index entry must
    // be made first. Pages of 100, 40 and 60 bytes get the offsets 0, 100 and 140.
    index.emplace_back(key, rtf_index_value(key, int64_t(big.size()), int32_t(bytes.size())));
    big += bytes;
  }
  fs::create_directories(root / "RTF_BIG", ec);
  // The big file goes first: if it cannot be saved, the index list on disk is not replaced by one
  // with offsets that do not belong to it.
  if (!platform::save_file_replacing(root / "RTF_BIG" / "rtf", big, &why)) return false;
  return platform::save_file_replacing(root / "b_english_rtf.txt", PackWriter::list_text(index), &why);
}

}  // namespace wb
