#include "morphology/word_forms.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "foundation/common.h"
#include "foundation/data_image.h"
#include "foundation/list_store_image.h"
#include "foundation/list_index.h"
#include "foundation/list_store.h"
#include "foundation/list_tables.h"
#include "foundation/packed.h"
#include "foundation/settings.h"
#include "platform/box_title.h"
#include "text/cp1251.h"
#include "morphology/inflection_types.h"
#include "platform/fatal_error.h"
#include "platform/large_memory.h"
#include "platform/message_box.h"
#include "platform/regular_file.h"
#include "base/window_handles.h"
#include "morphology/word_forms_store.h"

namespace wb {

const WordForm* bgmul_bottom = nullptr;
WordFormPools bgmul_pools;
long bgmul_ct = 0;
long gl_a2_ct = 0;
WordFormLoadStats gl_bgmul_stats;

namespace word_forms_detail {

WordFormStore g_store;
size_t g_text_bytes = 0, g_form_bytes = 0;
FormIndex g_index;

std::unique_ptr<KeyFilter> forms_filter(const std::vector<bool>* listed) {
  const auto with_holes = [listed](long i) { return !listed || !(*listed)[size_t(i)]; };
  size_t holes = 0;
  for (long i = 0; i < bgmul_ct; ++i)
    if (with_holes(i)) holes += KeyFilter::holes_of(bgmul_bottom[i].form());
  auto filter = std::make_unique<KeyFilter>(size_t(bgmul_ct), holes);
  KeyFilter::Adder adder(*filter);
  for (long i = 0; i < bgmul_ct; ++i) {
    const char* form = bgmul_bottom[i].form();
    adder.add(form, KeyFilter::hash(form), with_holes(i));
  }
  return filter;  // whole once the adder is gone
}

}  // namespace word_forms_detail
using namespace word_forms_detail;

namespace {

using platform::MB_ICONERROR;
using platform::MB_OK;

constexpr size_t kMinFileSize = 100;
constexpr int kListEnglishTypes = list_tables::b_list_row("b_english_types");

// Whether the box about a missing word-form folder was shown.
bool g_missing_folder_told = false;

void load_bg_off() {
  if (OP) OP[opt_row::LOAD_BG].int_value = 0;
}

// Through the checked open of the program's own files: a FIFO or a device
// in a word-form file's place is named and read as missing.
bool read_file(const std::filesystem::path& p, std::string& out) {
  std::optional<std::string> bytes = platform::read_own_file(p);
  if (!bytes) return false;
  out = std::move(*bytes);
  return true;
}

// A copy of `bytes` with two zero bytes after it.
std::unique_ptr<char[]> with_two_zeros(std::string_view bytes) {
  auto p = std::make_unique<char[]>(bytes.size() + 2);
  std::memcpy(p.get(), bytes.data(), bytes.size());
  p[bytes.size()] = p[bytes.size() + 1] = 0;
  return p;
}

// The types' generated slots (not "-", flag not 2) and their ending bytes.
struct TypePlan {
  std::vector<uint16_t> slots;
  size_t ending_bytes = 0;
};
std::vector<TypePlan> make_plans() {
  ensure_bgtype_ar();
  std::vector<TypePlan> plans(kTypeCount);
  for (int id = 0; id < kTypeCount; ++id)
    for (int k = 0; k < fixed_suff_ct(id); ++k)
      if (!ending_is_none(id, k) && ending_flag(id, k) != 2) {
        plans[id].slots.push_back(uint16_t(k));
        plans[id].ending_bytes += std::strlen(bgtype_ar[id].endings[k].ending_a);
      }
  return plans;
}

struct LemmaLine {
  const char* lemma;
  size_t length;
  uint16_t type;
};

// Splits the lemma text into lines, cutting lemma and code in place.
// Unknown codes get type 503 (one "DDD" box per load when `report`).
std::vector<LemmaLine> split_lemma_lines(char* text, size_t size, bool report) {
  std::vector<LemmaLine> lines;
  lines.reserve(size / 12 + 1);
  bool ddd_shown = false;
  size_t i = 0;
  while (i < size) {
    if (text[i] == '\n' || text[i] == '\r') {
      ++i;
      continue;
    }
    size_t start = i;
    while (i < size && text[i] != '\n') ++i;
    size_t end = i++;  // line without its LF; i goes past it
    if (end > start && text[end - 1] == '\r') {
      --end;
      ++gl_bgmul_stats.crlf_lines;
    }
    size_t blank = start;
    while (blank < end && text[blank] != ' ') ++blank;
    if (blank == start) {
      ++gl_bgmul_stats.damaged_lines;
      continue;
    }
    text[blank < end ? blank : end] = 0;
    text[end] = 0;  // the code ends here (the LF or CR, or the text's end)
    const char* code = blank < end ? text + blank + 1 : "";
    int id = type_id_of_code(code);
    if (id < 0) {
      id = kTypeUnclassified;
      ++gl_bgmul_stats.unknown_codes;
      if (report && !ddd_shown) platform::oops_box(0, "DDD");
      ddd_shown = true;
    }
    lines.push_back({text + start, blank - start, uint16_t(id)});
  }
  return lines;
}

// Sizes of the generation over split lines.
void count_generation(const std::vector<LemmaLine>& lines, const std::vector<TypePlan>& plans,
                      size_t& records, size_t& pool) {
  records = pool = 0;
  for (const LemmaLine& l : lines) {
    const TypePlan& p = plans[l.type];
    int cut = bgtype_ar[l.type].cut;
    size_t stem = l.length > size_t(cut) ? l.length - cut : 0;
    records += p.slots.size();
    pool += p.slots.size() * (stem + 1) + p.ending_bytes;
  }
}

const char* pos_of(int type) {
  const char* p = type < kTypeCount ? bgtype_ar[type].pos : nullptr;
  return p ? p : "";
}

void append_item(std::string& out, const WordForm& r, const WordFormPools& pools) {
  char num[16];
  const int type = r.type_suf >> 7;
  *std::to_chars(num, num + sizeof num - 1, int(r.type_suf & 0x7F)).ptr = 0;
  out += '(';
  if (r.lemma_at < pools.lemma_bytes) out += pools.lemmas + r.lemma_at;
  out += ' ';
  out += type < kTypeCount ? bgtype_ar[type].code : "";
  out += ' ';
  out += pos_of(type);
  out += " suf:";
  out += num;
  out += ')';
}

// Sorting keys: the first 16 bytes of the form folded to lower case,
// packed big-endian, so that most comparisons never leave the item; the
// type id and form index packed in 16 bits (type << 7 | index, both fit).
struct SortItem {
  uint64_t prefix[2];
  uint32_t index;
  uint16_t type_suf;
};

struct FoldedOrder {
  const std::vector<WordForm>& records;
  const char* forms;
  int operator()(const SortItem& a, const SortItem& b) const {
    for (int k = 0; k < 2; ++k) {
      if (a.prefix[k] != b.prefix[k]) return a.prefix[k] < b.prefix[k] ? -1 : 1;
      if ((a.prefix[k] & 0xFF) == 0) return 0;  // both end within the prefix
    }
    return cp1251::icmp(forms + records[a.index].form_at + 16, forms + records[b.index].form_at + 16);
  }
};

// Sorts the records (form without regard to case, type id, form index) and
// merges runs of equal forms into one record, the run's last, with the
// analyses text of the whole run.
// The records' places are in `pools` (the analyses' pool aside, which is
// `text`, its places made in `places` when given).
void sort_and_merge(std::vector<WordForm>& records, std::string& text, const WordFormPools& pools,
                    AnalysesPlacesMaker* places) {
  std::vector<SortItem> items(records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    const char* form = pools.forms + records[i].form_at;
    uint64_t prefix[2] = {0, 0};
    bool ended = false;
    for (int k = 0; k < 16; ++k) {
      uint8_t c = ended ? 0 : uint8_t(cp1251::to_lower(form[k]));
      ended = ended || c == 0;
      prefix[k / 8] = (prefix[k / 8] << 8) | c;
    }
    items[i] = {{prefix[0], prefix[1]},
                uint32_t(i),
                records[i].type_suf};
  }
  FoldedOrder order{records, pools.forms};
  std::sort(items.begin(), items.end(), [&](const SortItem& a, const SortItem& b) {
    int c = order(a, b);
    return c ? c < 0 : a.type_suf < b.type_suf;
  });
  size_t runs = items.empty() ? 0 : 1;
  for (size_t i = 1; i < items.size(); ++i) runs += order(items[i - 1], items[i]) != 0;

  text.clear();
  if (places) *places = {};
  std::vector<WordForm> out;
  out.reserve(runs);
  size_t i = 0, n = items.size();
  while (i < n) {
    size_t j = i + 1;
    while (j < n && order(items[j], items[i]) == 0) ++j;
    WordForm last = records[items[j - 1].index];
    last.analyses_ct = uint8_t(std::min<size_t>(j - i, 255));
    uint32_t analyses_at = kNoPlace;
    if (j - i >= 2) {
      const size_t off = text.size();
      for (size_t k = i; k < j; ++k) {
        if (k > i) text += ", ";
        append_item(text, records[items[k].index], pools);
      }
      text += '\0';
      analyses_at = placeable(off) ? uint32_t(off) : kNoPlace;
    }
    if (places) places->add(analyses_at);
    out.push_back(last);
    i = j;
  }
  std::vector<SortItem>().swap(items);
  records.swap(out);
}


void build_index() {
  size_t n = g_store.records.size();
  const size_t size = slots_for(n);
  g_index.slots = platform::LargeArray<uint32_t>::zeroed(size);
  if (g_index.slots.empty()) throw std::bad_alloc();
  g_index.slot_data = g_index.slots.get();
  g_index.slot_count = size;
  g_index.place_mask = place_mask_for(n);
  g_index.filter.reset();
  g_index.holes_list_hash = 0;
  g_index.map = {};
  for (size_t i = 0; i < n; ++i) {
    const uint64_t hash = KeyFilter::hash(g_store.records[i].form());
    size_t h = home_slot(hash);
    while (g_index.slots[h]) h = h + 1 == size ? 0 : h + 1;
    g_index.slots[h] = uint32_t(i + 1) | slot_tag(hash);
  }
  g_index.bottom = g_store.records.data();
  g_index.ct = long(n);
  g_index.pools = bgmul_pools;
}

void publish() {
  bgmul_pools = store_pools();
  bgmul_bottom = g_store.records.empty() ? nullptr : g_store.records.data();
  bgmul_ct = long(g_store.records.size());
  build_index();
}

// An early stop: a box and an empty table in maintainer mode; outside it
// the program cannot work without its dictionary and ends with the reason.
bool early_stop(bool maintainer, std::string_view maintainer_text, const std::string& reason) {
  if (maintainer) {
    platform::oops_box(0, maintainer_text);
    load_bg_off();
    return false;
  }
  platform::raise_fatal_a(0, reason, platform::kOopsTitle, -1);
}

bool parse_number(std::string_view s, uint64_t& v) {
  if (s.empty() || s.size() > 19) return false;
  v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + uint64_t(c - '0');
  }
  return true;
}

// A lemma text whose length differs from the trailer's L: a box, and loading
// goes on.
void report_length_mismatch(uint64_t length, uint64_t L) {
  if (length == L) return;
  format_glMsg("|%" PRIu64 " %" PRIu64 "|", length, L);
  platform::oops_box(0, glMsg);
}

// Reads the lemma list and generates the unmerged records into g_store
// (sort_and_merge orders them). False when it stopped early.
bool make_bgmul_from_a3_or_a2(const std::filesystem::path& folder, bool maintainer) {
  std::string bytes;
  std::filesystem::path a3 = folder / "_a3.d", a2 = folder / "_a2.txt";
  std::string shown = cp1251::from_utf8(folder.string());
  LemmaTrailer tr;
  std::unique_ptr<char[]> text;
  size_t text_size = 0;
  if (read_file(a3, bytes)) {
    gl_bgmul_stats.source = "_a3.d";
    if (bytes.size() < kMinFileSize)
      return early_stop(maintainer, "Stuff missing (size = 0)!",
                        "The word-form dictionary " + shown + "/_a3.d is too small.");
    if (!read_lemma_trailer(bytes, tr))
      return early_stop(maintainer, "_a3.d: the four numbers at its end are damaged.",
                        "The word-form dictionary " + shown +
                            "/_a3.d is damaged: the four numbers at its end are missing.");
    uint64_t packed_count = tr.text_end;
    uint64_t cap = std::min<uint64_t>(tr.L, unpacked_bound(packed_count));
    std::vector<char> out(cap + 1);
    uint64_t total = 0;
    uint64_t got = malloc_cd(bytes.data(), uint32_t(packed_count), uint32_t(packed_count >> 32),
                             out.data(), cap, &total);
    if (total > got) {  // the trailer's L is too small: unpack everything
      out.assign(total + 1, 0);
      got = malloc_cd(bytes.data(), uint32_t(packed_count), uint32_t(packed_count >> 32),
                      out.data(), total, &total);
    }
    report_length_mismatch(got, tr.L);
    text = with_two_zeros(std::string_view(out.data(), got));
    text_size = got;
  } else if (read_file(a2, bytes)) {
    gl_bgmul_stats.source = "_a2.txt";
    if (bytes.size() < kMinFileSize)
      return early_stop(maintainer, "Stuff missing (0)!",
                        "The word-form dictionary " + shown + "/_a2.txt is too small.");
    if (!read_lemma_trailer(bytes, tr))
      return early_stop(maintainer, "_a2.txt: the four numbers at its end are damaged.",
                        "The word-form dictionary " + shown +
                            "/_a2.txt is damaged: the four numbers at its end are missing.");
    // Lost or added lines under an intact trailer show as in the packed form.
    report_length_mismatch(tr.text_end, tr.L);
    text = with_two_zeros(std::string_view(bytes).substr(0, tr.text_end));
    text_size = tr.text_end;
  } else {
    return early_stop(maintainer, "Short hex",
                      "The word-form dictionary is missing: neither _a3.d nor _a2.txt in " +
                          shown + ".");
  }
  bytes.clear();
  bytes.shrink_to_fit();

  gl_a2_ct = 0;
  std::vector<TypePlan> plans = make_plans();
  std::vector<LemmaLine> lines = split_lemma_lines(text.get(), text_size, true);
  size_t R = 0, P = 0;
  count_generation(lines, plans, R, P);
  gl_bgmul_stats.trailer_R = long(tr.R);
  gl_bgmul_stats.trailer_P = long(tr.P);
  gl_bgmul_stats.trailer_A = long(tr.A);
  gl_bgmul_stats.trailer_differs = tr.R != R || tr.P != P;

  if (!placeable(text_size + 2) || !form_placeable(P + 1))
    return early_stop(maintainer, "Stuff too large!",
                      "The word-form dictionary " + shown + " is too large: its forms need over 4 GB.");
  // The blocks are sized from the lines themselves, never from the trailer.
  g_store.forms = std::make_unique<char[]>(P + 1);
  g_store.records.assign(R, WordForm{});
  char* pool = g_store.forms.get();
  size_t used = 0, r = 0;
  for (const LemmaLine& l : lines) {
    std::string_view lemma(l.lemma, l.length);
    for (uint16_t k : plans[l.type].slots) {
      int n = build_form(lemma, l.type, k, pool + used, P + 1 - used);
      if (n < 0) continue;  // cannot happen: the pool was sized above
      g_store.records[r++] = {uint32_t(used), uint32_t(l.lemma - text.get()), WordForm::pack(l.type, k), 1, 0};
      used += size_t(n) + 1;
    }
    ++gl_a2_ct;
  }
  g_store.records.resize(r);
  g_store.text = std::move(text);
  g_text_bytes = text_size + 2;
  g_form_bytes = P + 1;
  gl_bgmul_stats.generated = long(r);
  return true;
}

// Maintainer mode: the expanded list. 1 loaded, 0 missing (go on
// with the lemma list), -1 stopped.
int load_expanded_list(const std::filesystem::path& folder) {
  std::string bytes;
  if (!read_file(folder / "_D2_ungrouped_sorted.txt", bytes)) {
    platform::oops_box(0, "Stuff missing, loading from alternative!");
    return 0;
  }
  if (bytes.size() < kMinFileSize) {
    platform::oops_box(0, "Stuff missing!");
    bgmul_ct = 0;
    load_bg_off();
    return -1;
  }
  gl_bgmul_stats.source = "_D2_ungrouped_sorted.txt";
  size_t size = bytes.size();
  if (!form_placeable(size + 2)) {
    platform::oops_box(0, "Stuff too large!");
    bgmul_ct = 0;
    load_bg_off();
    return -1;
  }
  g_store.text = with_two_zeros(bytes);
  g_text_bytes = size + 2;
  bytes.clear();
  char* t = g_store.text.get();
  gl_a2_ct = 0;
  size_t i = 0;
  while (i < size && t[i] != '\n') ++i;  // header "R P": sizes only
  ++i;
  std::vector<WordForm>& recs = g_store.records;
  recs.clear();
  while (i < size) {
    size_t start = i;
    while (i < size && t[i] != '\n') ++i;
    size_t end = i++;
    if (end > start && t[end - 1] == '\r') --end;
    if (end == start) continue;
    char* field[4];
    size_t nf = 0, p = start;
    while (nf < 4 && p < end) {
      field[nf++] = t + p;
      while (p < end && t[p] != ' ') ++p;
      t[p++] = 0;
    }
    t[end] = 0;
    uint64_t type = 0, suf = 0;
    if (nf < 4 || !*field[0] || !parse_number(field[2], type) || !parse_number(field[3], suf)) {
      ++gl_bgmul_stats.damaged_lines;
      continue;
    }
    if (type >= uint64_t(bgtypesct) || suf >= uint64_t(fixed_suff_ct(int(type))))
      platform::raise_fatal_a(platform::Window(hMain),
                             "_D2_ungrouped_sorted is not from the same version, now exiting...",
                             platform::kOopsTitle, -1);
    recs.push_back({uint32_t(field[0] - t), uint32_t(field[1] - t), WordForm::pack(int(type), int(suf)), 1, 0});
    if (suf == 0 || int(suf) == get_first_valid_idsuff(uint16_t(type))) ++gl_a2_ct;
  }
  gl_bgmul_stats.generated = long(recs.size());
  return 1;
}

std::string trailer_numbers(std::string_view lines, uint64_t L) {
  long P = 0;
  long R = make_bgmul_from_wordlist_FIRST_PASS(lines, &P);
  if (!placeable(lines.size() + 2) || !form_placeable(size_t(P) + 1))
    throw std::length_error("lemma lines too large for the word-form table");
  // A: the analyses pool of the merged result, from the same generation.
  auto text = with_two_zeros(lines);
  std::vector<TypePlan> plans = make_plans();
  WordFormLoadStats keep = gl_bgmul_stats;
  std::vector<LemmaLine> split = split_lemma_lines(text.get(), lines.size(), false);
  gl_bgmul_stats = keep;
  std::vector<char> pool(size_t(P) + 1);
  std::vector<WordForm> recs;
  recs.reserve(size_t(R));
  size_t used = 0;
  for (const LemmaLine& l : split)
    for (uint16_t k : plans[l.type].slots) {
      int n = build_form(std::string_view(l.lemma, l.length), l.type, k, pool.data() + used,
                         pool.size() - used);
      if (n < 0) continue;
      recs.push_back({uint32_t(used), uint32_t(l.lemma - text.get()), WordForm::pack(l.type, k), 1, 0});
      used += size_t(n) + 1;
    }
  WordFormPools pools;
  pools.lemmas = text.get();
  pools.lemma_bytes = lines.size() + 2;
  pools.forms = pool.data();
  pools.form_bytes = pool.size();
  std::string analyses;
  sort_and_merge(recs, analyses, pools, nullptr);
  char buf[96];
  std::snprintf(buf, sizeof buf, " %ld %ld %" PRIu64 " %zu", R, P, L, analyses.size());
  return buf;
}


}  // namespace

bool read_lemma_trailer(std::string_view bytes, LemmaTrailer& out) {
  uint64_t v[4];
  size_t end = bytes.size();
  for (int n = 3; n >= 0; --n) {
    size_t blank = bytes.rfind(' ', end == 0 ? 0 : end - 1);
    if (blank == std::string_view::npos || end == 0) return false;
    if (!parse_number(bytes.substr(blank + 1, end - blank - 1), v[n])) return false;
    end = blank;
  }
  out = {v[0], v[1], v[2], v[3], end};
  return true;
}

const char* homograph_analyses(const WordForm& record) {
  // Any other object than one of the table's records lies outside it.
  const size_t i = size_t(uintptr_t(&record) - uintptr_t(bgmul_bottom)) / sizeof(WordForm);
  if (!bgmul_bottom || bgmul_ct <= 0 || i >= size_t(bgmul_ct)) return nullptr;
  const uint32_t at = bgmul_pools.analyses_places.place_of(i);
  return at < bgmul_pools.analyses_bytes ? bgmul_pools.analyses + at : nullptr;
}

int cmp_alpha_bg(const WordForm& a, const WordForm& b) {
  int c = cp1251::icmp(a.form(), b.form());
  if (c) return c;
  if (a.type() != b.type()) return a.type() < b.type() ? -1 : 1;
  if (a.suf() != b.suf()) return a.suf() < b.suf() ? -1 : 1;
  return 0;
}

namespace {
// Whether the forms are found through the largest list now: it is as the
// lists' image filled it and has the keys the map was made for. Any
// other list (edited, emptied, another image's) leaves the records to
// their bisection.
bool list_route() {
  FormIndex::ListMap& m = g_index.map;
  if (!m.blocks || !index_in_step()) return false;
  using State = FormIndex::ListMap::State;
  const int row = list_tables::b_row::b_bulgarian;
  const ListInfo& list = b_glob[size_t(row)];
  // The list as it was when last checked: its writers change its stamp.
  if (m.state != State::unchecked && list.first == m.first && list.stamp == m.stamp && list.count == m.count)
    return m.state == State::on;
  m.state = State::off;
  m.first = list.first;
  m.count = list.count;
  m.stamp = list.stamp;
  m.list_filter.reset();
  m.places.reset();
  if (!list_as_in_image(row) || uint64_t(list.count) != m.pairs || list_keys_hash_in_image(row) != m.keys_hash)
    return false;
  m.list_filter = list_key_filter(list.first, list.count);
  m.places = list_hashed_places(list.first, list.count);
  if (!m.list_filter || !m.places) return false;
  m.state = State::on;
  return true;
}

// The record of the form equal to the list's pair `at`, the first of its
// equal keys; null when no form is.
const WordForm* record_of_pair(uint64_t at) {
  const FormIndex::ListMap& m = g_index.map;
  if (at >= m.pairs) return nullptr;
  const uint64_t* block = m.blocks + size_t(at / kMapPairs) * kMapWords;
  const size_t word = 1 + size_t(at % kMapPairs / 64);
  const uint64_t bit = uint64_t(1) << (at % 64);
  if (!(block[word] & bit)) return nullptr;
  uint64_t record = uint32_t(block[0]) + uint64_t(std::popcount(block[word] & (bit - 1)));
  for (size_t w = 1; w < word; ++w) record += uint64_t(std::popcount(block[w]));
  // The forms no key equals between the block's first pair and this one.
  for (size_t i = size_t(block[0] >> 32); i < m.lacked_count && m.lacked_at[i] <= at; ++i) ++record;
  return record < uint64_t(bgmul_ct) ? &bgmul_bottom[record] : nullptr;
}

const WordForm* find_through_list(const char* form, uint64_t hash) {
  const FormIndex::ListMap& m = g_index.map;
  if (m.list_filter->may_hold_hash(hash)) {
    bool run = false;
    const long at = hashed_place(*m.places, m.first, form, hash, &run);
    // Equal to the key, so to the form of the record its bit names.
    if (at >= 0) return record_of_pair(uint64_t(at));
  }
  if (m.lacked_count == 0 || !m.lacked_filter->may_hold_hash(hash)) return nullptr;
  const uint32_t* lo = m.lacked;
  const uint32_t* hi = m.lacked + m.lacked_count;
  while (lo < hi) {
    const uint32_t* mid = lo + (hi - lo) / 2;
    const int c = cp1251::icmp(form, bgmul_bottom[*mid].form());
    if (c == 0) return &bgmul_bottom[*mid];
    if (c < 0)
      hi = mid;
    else
      lo = mid + 1;
  }
  return nullptr;
}
}  // namespace

const KeyFilter* word_form_filter() {
  if (!index_in_step()) return nullptr;
  if (list_route()) return g_index.map.lacked_filter.get();
  if (!g_index.filter) {
    g_index.holes_list_hash = 0;
    g_index.filter = forms_filter(nullptr);
  }
  return g_index.filter.get();
}

uint64_t word_form_holes_list_hash() {
  if (list_route()) return g_index.map.keys_hash;
  return index_in_step() && g_index.filter ? g_index.holes_list_hash : 0;
}

const WordForm* find_word_form(const char* form) {
  return form ? find_word_form(form, KeyFilter::hash(form)) : nullptr;
}

void prefetch_word_form(uint64_t hash) {
  if (g_index.slot_count) platform::fetch_ahead(&g_index.slot_data[home_slot(hash)]);
  else if (list_route()) g_index.map.places->prefetch(hash);
}

void prefetch_word_form_record(uint64_t hash, int stage) {
  if (list_route()) {
    prefetch_hashed_pair(*g_index.map.places, g_index.map.first, hash, stage);
    return;
  }
  if (!g_index.slot_count || !index_in_step()) return;
  const uint32_t slot = g_index.slot_data[home_slot(hash)];
  const uint32_t place = slot & g_index.place_mask;
  if (place == 0 || long(place) > bgmul_ct || (slot & ~g_index.place_mask) != slot_tag(hash)) return;
  const WordForm& record = bgmul_bottom[place - 1];
  if (stage == 0) platform::fetch_ahead(&record);
  else platform::fetch_ahead(record.form());
}

const WordForm* find_word_form(const char* form, uint64_t hash) {
  if (!form || bgmul_ct <= 0) return nullptr;
  if (g_index.map.blocks) {
    // No slots: through the list while it is the map's, else by bisection.
    if (list_route()) return find_through_list(form, hash);
  } else if (const KeyFilter* filter = word_form_filter()) {
    if (!filter->may_hold_hash(hash)) return nullptr;
    // The slots may come from an image: a record number past the table
    // ends the search, and so does a full round of the slots.
    const uint32_t tag = slot_tag(hash), places = g_index.place_mask;
    const size_t n = g_index.slot_count;
    size_t h = home_slot(hash);
    for (size_t probes = 0; probes < n; ++probes, h = h + 1 == n ? 0 : h + 1) {
      const uint32_t slot = g_index.slot_data[h];
      const uint32_t place = slot & places;
      if (place == 0 || long(place) > bgmul_ct) return nullptr;
      if ((slot & ~places) == tag && cp1251::icmp(form, bgmul_bottom[place - 1].form()) == 0)
        return &bgmul_bottom[place - 1];
    }
    return nullptr;
  }
  long lo = 0, hi = bgmul_ct;
  while (lo < hi) {
    long mid = lo + (hi - lo) / 2;
    int c = cp1251::icmp(form, bgmul_bottom[mid].form());
    if (c == 0) return &bgmul_bottom[mid];
    if (c < 0)
      hi = mid;
    else
      lo = mid + 1;
  }
  return nullptr;
}

void reset_word_forms_notice() { g_missing_folder_told = false; }

void reset_bgmul() {
  g_store = WordFormStore{};
  g_index = FormIndex{};
  drop_forms_image();
  g_text_bytes = g_form_bytes = 0;
  bgmul_bottom = nullptr;
  bgmul_ct = 0;
  bgmul_pools = {};
  gl_a2_ct = 0;
  gl_bgmul_stats = WordFormLoadStats{};
}

WordFormTable word_form_table() { return {bgmul_bottom, bgmul_ct, bgmul_pools}; }

void use_word_form_table(const WordFormTable& table) {
  bgmul_bottom = table.records;
  bgmul_ct = table.count;
  bgmul_pools = table.pools;
}

long load_bgmul(const std::filesystem::path& data_folder) {
  reset_bgmul();
  if (option_int(opt_row::LOAD_BG) == 0) return 0;
  std::filesystem::path folder = data_folder / "bgtypes2";
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    // No morphology installed with this data folder: the queries find
    // nothing, as with LOAD_BG 0. Every Bulgarian result is poorer for it,
    // so the user hears of it once per process, not only on standard error.
    std::fprintf(stderr, "word forms: no folder %s, morphology off\n", folder.c_str());
    if (!g_missing_folder_told) {
      g_missing_folder_told = true;
      platform::message_box_a(0, kNoWordFormsText + cp1251::from_utf8(folder.string()),
                              kNoWordFormsCaption, platform::MB_OK | platform::MB_ICONWARNING);
    }
    load_bg_off();
    return 0;
  }
  if (bgtype_ar[0].pos == nullptr) init_bgtype_pos();
  if (slab_id_bot.empty()) build_slab_id_bot();
  bool maintainer = is_maintainer_mode();
  const bool images = !maintainer && data_images_on();
  if (images && load_forms_image(data_folder)) return bgmul_ct;
  const std::vector<ImageSource> sources = images ? forms_sources(data_folder) : std::vector<ImageSource>{};
  const long boxes = platform::message_boxes_shown();
  int expanded = maintainer ? load_expanded_list(folder) : 0;
  if (expanded < 0) return 0;
  if (expanded == 0 && !make_bgmul_from_a3_or_a2(folder, maintainer)) {
    g_store.records.clear();
    publish();
    return 0;
  }
  sort_and_merge(g_store.records, g_store.analyses, store_pools(), &g_store.analyses_places);
  if (!placeable(g_store.analyses.size() + 1)) {
    g_store.records.clear();
    g_store.analyses_places = {};
    publish();
    early_stop(maintainer, "Stuff too large!", "The word-form dictionary is too large: its analyses need over 4 GB.");
    return 0;
  }
  publish();
  if (images && expanded == 0 && platform::message_boxes_shown() == boxes)
    save_forms_image(data_folder, sources, g_text_bytes);
  return bgmul_ct;
}

long make_bgmul_from_wordlist_FIRST_PASS(std::string_view lemma_text, long* P) {
  auto text = with_two_zeros(lemma_text);
  WordFormLoadStats keep = gl_bgmul_stats;
  std::vector<LemmaLine> lines = split_lemma_lines(text.get(), lemma_text.size(), false);
  gl_bgmul_stats = keep;
  size_t R = 0, pool = 0;
  count_generation(lines, make_plans(), R, pool);
  if (P) *P = long(pool);
  return long(R);
}

long calculate_bgmul_malloc(const WordForm* first, const WordForm* end) {
  long A = 0;
  std::string item;
  while (first < end) {
    const WordForm* j = first + 1;
    while (j < end && cp1251::icmp(j->form(), first->form()) == 0) ++j;
    if (j - first >= 2) {
      size_t len = 0;
      for (const WordForm* k = first; k < j; ++k) {
        item.clear();
        append_item(item, *k, bgmul_pools);
        len += item.size() + (k > first ? 2 : 0);
      }
      A += long(len + 1);
    }
    first = j;
  }
  return A;
}

std::string make_lemma_file_a2(std::string_view lines) {
  return std::string(lines) + trailer_numbers(lines, lines.size());
}

std::string make_lemma_file_a3(std::string_view lines) {
  std::string out(packed_capacity(lines.size()), '\0');
  out.resize(malloc_co(lines.data(), uint32_t(lines.size()), uint32_t(uint64_t(lines.size()) >> 32),
                       out.data(), out.size()));
  return out + trailer_numbers(lines, lines.size());
}

void fix_english_types() {
  if (option_int(opt_row::LOAD_BG) == 0) return;
  static const std::array<std::string, kTypeCount> ids = [] {
    std::array<std::string, kTypeCount> t;
    for (int i = 0; i < kTypeCount; ++i) t[i] = std::to_string(i);
    return t;
  }();
  ListInfo& list = b_glob[kListEnglishTypes];
  for (long i = 0; i < list.count; ++i) {
    WordPair& pair = list.first[i];
    if (!pair.value) continue;
    const char* blank = std::strchr(pair.value, ' ');
    if (!blank) {
      format_glMsg("english_types is broken for \"%s\" (%s is only one word). Now exiting",
                   pair.key.get(), pair.value.get());
      platform::raise_fatal_a(0, glMsg, platform::kOopsTitle, -1);
    }
    std::string code(pair.value, size_t(blank - pair.value));
    int id = type_id_of_code(code);
    if (id < 0) {
      format_glMsg("english_types is broken for \"%s\" (%s \x97 type too big). Now exiting",
                   pair.key.get(), code.c_str());
      platform::raise_fatal_a(0, glMsg, platform::kOopsTitle, -1);
    }
    pair.value = ids[id].c_str();
  }
}

}  // namespace wb
