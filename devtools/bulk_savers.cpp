/*
 * Writes the results of a bulk run for the text whose tokens lie from sen_floorR to sen_ndR: the
 * panes as .txt and .rtf, empty files whose names carry the word counts, and context lines of the
 * words found in list a. Those lines go to a set of collection files: open_bulk_collections must
 * come first, save_from_bulk_a then adds lines for each text, and close_bulk_collections saves
 * them. gl_b_quota carries what is left of a word's quota from one call to the next.
 */
#include "devtools/bulk_savers.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <unordered_map>

#include "base/live_settings.h"
#include "base/handle_types.h"
#include "base/last_file.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "devtools/audio_prep.h"
#include "devtools/bulk_state.h"
#include "devtools/file_bytes.h"
#include "foundation/common.h"
#include "foundation/gmake.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/text_sentence.h"
#include "foundation/token_bounds.h"
#include "platform/file_replace.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "platform/rtf.h"
#include "stress/verb_stress.h"
#include "text/cp1251.h"
#include "pipeline/run/report_list.h"

namespace wb {

namespace fs = std::filesystem;
namespace p = platform;

namespace {

constexpr int kListA = 25;
constexpr int kListB = 27;
constexpr int kSlotWordsName = 12;
constexpr int kSlotMissingName = 13;
// The cap keeps a ratio within the four digits of %04u, so that names starting with it sort by
// number.
constexpr uint32_t kFixedMax = 9999;


void oops(const std::string& text_1251) {
  p::message_box(hMain, cp1251::to_utf16(text_1251), u"Oops!", p::MB_OK | p::MB_ICONERROR);
}

// A 1251 file name as a path.
fs::path path_of(const std::string& name_1251) { return fs::path(cp1251::to_utf8(name_1251)); }

bool save(const fs::path& file, std::string_view bytes) {
  std::string why;
  int err = 0;
  if (p::save_file_replacing(file, bytes, &why, &err)) return true;
  oops(cp1251::from_utf8("Can't open " + file.string() + "!"));
  return false;
}

fs::path folder_in_results(const char* name) {
  fs::path f = gl_dir_res / name;
  std::error_code ec;
  fs::create_directories(f, ec);
  return f;
}

void marker(const fs::path& folder, const std::string& name_1251) {
  const fs::path f = folder / path_of(name_1251);
  std::error_code ec;
  if (fs::exists(f, ec)) return;  // a marker made before stays as it is
  save(f, {});
}

std::string underscored(std::string s) {
  std::replace(s.begin(), s.end(), ' ', '_');
  return s;
}

// The pane's text for the .txt file: 1251 with 0x7F, the file's line ends.
std::string pane_text_1251(p::RichPane& pane) {
  std::u16string w = pane.get_text(gl_0D0A ? p::GT_USECRLF : p::GT_DEFAULT);
  std::string out = cp1251::from_utf16(w);
  for (size_t i = 0; i < out.size(); ++i)
    if (cp1251::kToUnicode[uint8_t(out[i])] != w[i]) out[i] = '\x7F';
  // Text with CR LF stays as it is and gl_0D keeps lone CRs; otherwise each CR becomes LF.
  if (out.find("\r\n") == std::string::npos && !gl_0D) std::replace(out.begin(), out.end(), '\r', '\n');
  return out;
}

void save_pane(Pane pane, const std::string& suffix) {
  const std::string base = cp1251::utf16_to_utf8(gl_fn_bulk3_W) + suffix;
  std::string text;
  // A null or empty pane still gives an empty .txt, so the text of an earlier run under the same
  // name does not stay behind.
  if (pane != nullptr && !pane->get_text().empty()) text = pane_text_1251(*pane);
  save(gl_dir_res / (base + ".txt"), text);
  save(gl_dir_res / (base + ".rtf"), pane != nullptr ? p::rtf::stream_out(*pane) : std::string());
}

// Context window of token i in [first, first + n).
struct Window {
  long start, end;
  // When set, `end` is the token after the sentence: its separator closes the line and its word is
  // left out.
  bool end_by_search;
};

// Looks outward from the near limits for a separator that ends a sentence, and falls back on the
// wide limits when there is none. With the first set of widths, word 20 of 100 tries tokens 14
// down to 10 for the start, else takes 12; for the end it tries 25 to 29, else takes 26. Words
// that is_stress_movable accepts get wider limits, other words found in neither list narrower
// ones.
Window context_window(const TextToken* t, long n, long i, const char* word) {
  long before = 6, after = 4, wide_before = 8, wide_after = 6, search = 5;
  if (is_stress_movable(word)) {
    before = 8, after = 6, wide_before = 10, wide_after = 14;
  } else if (find_in_b(list_tables::b_list_row("b_bulgarian_corpus"), word) == nullptr &&
             find_in_b(list_tables::b_row::b_bulgarian, word) == nullptr) {
    before = 4, after = 2, wide_before = 6, wide_after = 4, search = 2;
  }
  Window w{std::max(0L, i - before), std::min(n - 1, i + after), false};
  long found = -1;
  for (long j = w.start; j >= 0 && j > w.start - search; --j)
    if (IsEndOfSentence(t[j].separator)) {
      found = j;
      break;
    }
  w.start = found >= 0 ? found : std::max(0L, i - wide_before);
  found = -1;
  for (long j = w.end + 1; j < n && j <= w.end + search; ++j)
    if (IsEndOfSentence(t[j].separator)) {
      found = j;
      break;
    }
  if (found >= 0) {
    w.end = found;
    w.end_by_search = true;
  } else {
    w.end = std::min(n - 1, i + wide_after);
  }
  return w;
}

std::string clean_line(const std::string& in) {
  std::string out;
  for (char c : in) {
    switch (c) {
      case '\n': case '\r': c = '\xB6'; break;
      case '\f': c = '\xB7'; break;
      case '\t': c = '\x9B'; break;
      case '\xA0': c = ' '; break;
      default: break;
    }
    // CR LF turns into two 0xB6 bytes, and blank lines into more; one is kept, so "a", CR LF, CR
    // LF, "b" shows a single mark. The next test likewise lets at most two blanks stand together.
    if (c == '\xB6' && !out.empty() && out.back() == '\xB6') continue;
    if (c == ' ' && out.size() >= 2 && out[out.size() - 1] == ' ' && out[out.size() - 2] == ' ') continue;
    out += c;
  }
  return out;
}

std::string context_line(const TextToken* t, long n, long i) {
  const Window w = context_window(t, n, i, t[i].word);
  std::string line;
  const long last = w.end_by_search ? w.end - 1 : w.end;
  for (long k = w.start; k <= last; ++k) {
    if (k != w.start) line.append(std::string_view(t[k].separator).substr(0, 15));
    std::string_view word = std::string_view(t[k].word).substr(0, 39);
    if (k == i)
      line.append("|").append(word).append("|");
    else
      line.append(word);
  }
  if (w.end_by_search) {
    std::string_view s = t[w.end].separator;
    // Of the closing separator the line takes two bytes when it starts with a blank, else the
    // punctuation up to the first blank or 0xA0, at most 23 bytes: "!) " gives "!)".
    if (!s.empty() && s[0] == ' ') {
      line.append(s.substr(0, 2));
    } else {
      size_t cut = s.find_first_of(" \xA0");
      line.append(s.substr(0, std::min<size_t>(cut, 23)));
    }
  }
  return clean_line(line);
}

// The value of list b is read at the first request for a word; after that the map answers, so what
// save_from_bulk_a has taken off stays off for later texts. A null or non-numeric value counts as
// 0 and gives the word no lines.
long quota_of(const std::string& word, const WordPair& b) {
  auto it = gl_b_quota.find(word);
  if (it == gl_b_quota.end()) it = gl_b_quota.emplace(word, b.value ? std::atol(b.value) : 0).first;
  return it->second;
}

}  // namespace

void save_from_bulk_LEFT() {
  save_pane(hBigReLeft, "");
  if (gl_STRESS_MODE) save_pane(hBigReRight, "_RIGHT");
}

void save_from_bulk_LEFT_missing(uint32_t missing, uint32_t words, int sum, int max, int64_t all) {
  uint64_t letters = 0;
  for (const TextToken* t = sen_floorR; t != nullptr && t < sen_ndR; ++t) letters += std::strlen(t->word);
  const double w = words != 0 ? double(letters) / double(words) : 0.0;
  const std::string& name = gl_fn_bulk3;
  const uint64_t size = gl_flsz_bulk3;
  PutInG4_ct(kSlotWordsName,
             underscored(strf("(%s%u_sz:%" PRIu64 "_WordLen:%.2f)_%s", "думи"_cp.data(), words, size, w,
                                name.c_str())).c_str(),
             missing);
  PutInG4_ct(kSlotMissingName,
             underscored(strf("(%s:%u_sz:%" PRIu64 "_WordLen:%.2f)_%s", "непозн"_cp.data(), missing, size, w,
                                name.c_str())).c_str(),
             words);
  if (gl_fl_stat != nullptr) {
    std::string line = strf("%s:%u %s:%u average WordLen:%.2f\r\n", "думи"_cp.data(), words, "непозн"_cp.data(),
                              missing, w);
    std::fwrite(line.data(), 1, line.size(), gl_fl_stat);
  }
  // Missing words per 100000: 5 of 2000 give 250, written fixed0250. The product is taken in 64
  // bits because from 42950 missing words on it would overflow 32. A tenth or more missing shows
  // as 9999, and a text without words as 0.
  const uint32_t fixed = words != 0 ? uint32_t(std::min<uint64_t>(uint64_t(missing) * 100000 / words, kFixedMax)) : 0;
  std::string first, second;
  // -1 for `sum` means there is no sum and maximum to show. The two names hold the same numbers,
  // one led by the ratio and one by the count, so the folder can be read in either order.
  if (sum == -1) {
    first = strf("fixed%04u_%04u_%s", fixed, missing, name.c_str());
    second = strf("%04u_fixed%04u_%s", missing, fixed, name.c_str());
  } else {
    first = strf("fixed%04u_%04u(sum%04d_max%03d)_%s", fixed, missing, sum, max, name.c_str());
    second = strf("%04u(sum%04d_max%03d)_fixed%04u_%s", missing, sum, max, fixed, name.c_str());
  }
  const fs::path all_folder = folder_in_results("all");
  marker(all_folder, first);
  marker(all_folder, second);
  if (all != -1) {
    const fs::path log_all = folder_in_results("log_all");
    marker(log_all, strf("all%05" PRId64 "_(missing%04u_fixed%04u)_%s", all, missing, fixed, name.c_str()));
    // The same ratio as `fixed`, here for `all`; it leads the name of a whole copy of the source
    // text kept beside the marker.
    const uint32_t a = words != 0 ? uint32_t(std::min<uint64_t>(uint64_t(all) * 100000 / words, kFixedMax)) : 0;
    std::ifstream in(gl_fl_bulk3_path, std::ios::binary);
    if (!in) {
      oops("Can't open " + name + "!");
    } else {
      std::ostringstream bytes;
      bytes << in.rdbuf();
      save(log_all / path_of(strf("all-fixed%04u_all%05" PRId64 "_(missing%04u_fixed%04u)_%s", a, all, missing,
                                    fixed, name.c_str())),
           bytes.str());
    }
  }
  // One missing word per 2500, plus one, is the most that counts as few. 10000 words give 5, with
  // steps at 1.25, 2.5 and 3.75: 0 or 1 missing goes to few1, 2 to few2, 3 to few3, and 4 or 5 to
  // few4.
  const uint32_t e = words / 2500 + 1;
  if (missing <= e) {
    const char* few = missing < e * 0.25 ? "few1" : missing < e * 0.5 ? "few2" : missing < e * 0.75 ? "few3" : "few4";
    marker(folder_in_results(few), first);
  }
}

void save_from_bulk_a() {
  if (gl_fl_bulk3_XXX.empty()) {
    oops("The collection files are not open.");
    return;
  }
  std::unordered_map<const WordPair*, int> seen;  // counters of list a, zero at every call
  const long n = sen_floorR != nullptr ? long(sen_ndR - sen_floorR) : 0;
  const TextToken* t = sen_floorR;
  std::string alt;
  for (long i = 0; i < n; ++i) {
    const char* word = t[i].word;
    if (*word == 0) continue;
    const char* found_as = word;
    const WordPair* a = find_in_m(kListA, word);
    // A word written with a backquote or a curly apostrophe gets a second try with the plain one;
    // found_as keeps the spelling that matched, for choosing the file below.
    if (a == nullptr && std::strpbrk(word, "`\x91\x92") != nullptr) {
      alt = word;
      for (char& c : alt)
        if (c == '`' || c == '\x91' || c == '\x92') c = '\'';
      a = find_in_m(kListA, alt.c_str());
      found_as = alt.c_str();
    }
    if (a == nullptr) continue;
    // Counted per entry of list a, so spellings that reach the same entry share one limit within a
    // call.
    int& counter = seen[a];
    if (counter >= kContextLinesPerWord) continue;
    ++counter;
    const WordPair* b = find_in_m(kListB, word);
    if (b == nullptr) {
      oops("a.txt and b.txt not identical");
      continue;
    }
    long quota = quota_of(word, *b);
    if (quota <= 0) continue;
    gl_b_quota[word] = quota - 1;
    std::string out = word;
    out += '|';
    // alias9 has neither '|' nor '/', so the number stays distinct between the two signs, and the
    // '|' marks around the word in the context come after it.
    make_alias9(fl_ct_global, out);
    out += '/';
    out += context_line(t, n, i);
    out += "\r\n";
    const std::string lower = cp1251::to_lower(found_as);
    // The check sum of the lower-case matched spelling picks the file, so the lines of a word
    // gather in one file whatever its letter case or apostrophe sign. Another number of collection
    // files would send words to other files than their earlier lines.
    std::FILE* f = gl_fl_bulk3_XXX[crc32c(lower.data(), lower.size()) % gl_fl_bulk3_XXX.size()];
    std::fwrite(out.data(), 1, out.size(), f);
  }
}

namespace {

std::vector<fs::path> g_collection_files;  // beside gl_fl_bulk3_XXX

}  // namespace

// Empties both lists without closing a stream, unlike close_bulk_collections.
void forget_bulk_collections() {
  gl_fl_bulk3_XXX.clear();
  g_collection_files.clear();
}

// Each collection file is saved whole at its close: its earlier lines are
// copied into the new copy first, so that a failure or a kill keeps the
// file as it was.
bool open_bulk_collections(const fs::path& folder) {
  close_bulk_collections();
  std::error_code ec;
  fs::create_directories(folder, ec);
  for (int k = 0; k < kBulkCollections; ++k) {
    const fs::path file = folder / strf("collection_%02d.txt", k);
    std::string earlier;
    // A file that does not exist yet counts as readable and empty. One that exists but cannot be
    // read stops the opening, since saving over it would lose its earlier lines.
    const bool readable = !fs::exists(file, ec) || read_whole_file(file, earlier);
    std::FILE* f = readable ? p::open_save_stream(file) : nullptr;
    if (f == nullptr || std::fwrite(earlier.data(), 1, earlier.size(), f) != earlier.size()) {
      oops(cp1251::from_utf8("Can't open " + file.string() + "!"));
      if (f != nullptr) std::fclose(f);
      // The streams opened so far hold just their earlier lines, so closing them adds nothing to
      // their files.
      close_bulk_collections();
      return false;
    }
    // Both lists grow together and after the last check, so that an index names the same file in
    // each.
    gl_fl_bulk3_XXX.push_back(f);
    g_collection_files.push_back(file);
  }
  return true;
}

bool close_bulk_collections() {
  bool saved = true;
  for (size_t k = 0; k < gl_fl_bulk3_XXX.size(); ++k)
    if (std::fclose(gl_fl_bulk3_XXX[k]) != 0) {
      // Taken before the conversions and the box, which may change errno. A failed file does not
      // stop the others from being closed.
      const std::string why = std::strerror(errno);
      oops(cp1251::from_utf8("Can't save " + g_collection_files[k].string() + ": " + why +
                             ". It keeps the lines it had before this run."));
      saved = false;
    }
  gl_fl_bulk3_XXX.clear();
  g_collection_files.clear();
  return saved;
}

// -1 means that the word's quota has not been loaded yet; 0 means that it is used up or that list
// b gave none.
int bulk_b_quota(const char* word) {
  auto it = gl_b_quota.find(word);
  return it == gl_b_quota.end() ? -1 : int(it->second);
}

}  // namespace wb
