/*
 * Writes the tables in memory into one string, section by section in a fixed order, so that two
 * loads can be compared as plain text. Addresses never enter the dump, since they differ between
 * loads: sentence slices appear as offsets, and word slices only through their contents and a
 * verdict on whether they tile the store. When two dumps differ, first_difference cuts out the
 * stretch around the first unequal byte.
 */
#include "tests/kit/forms/loaded_tables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/list_index.h"
#include "foundation/list_store_image.h"
#include "foundation/list_tables.h"
#include "foundation/list_store_types.h"
#include "morphology/word_forms.h"
#include "foundation/key_filter.h"

namespace wb::testkit {
namespace {

// Null and empty text stay distinct, and the closing 0x1F keeps neighbours apart: "ab", "c" cannot
// read the same as "a", "bc".
void dump_text(std::string& out, const char* p) {
  if (p) out += p;
  else out += "<null>";
  out += '\x1F';
}

// A word row and every slot of its room. Where its slice lies is left
// out: the image lays the slices by how often they are read
// (word_slices_tile checks that they still share the store out).
template <class Row>
void dump_word_row(std::string& out, const Row& r) {
  out += r.name ? r.name : "<noname>";
  out += ' ' + std::to_string(r.first ? 1 : 0) + ' ' + std::to_string(r.count) + ' ' + std::to_string(r.room) + '\n';
  // Runs to room rather than count, so slots beyond the counted pairs are compared too. A row with
  // a null first prints no slots.
  for (long i = 0; r.first && i < r.room; ++i) {
    dump_text(out, r.first[i].key);
    dump_text(out, r.first[i].value);
  }
  out += '\n';
}

// The length is passed because the bytes may contain zeros, which would end a C string early.
void dump_bytes(std::string& out, const void* p, size_t n) {
  out.append(static_cast<const char*>(p), n);
  out += '\n';
}

}  // namespace

// Sorts the slices of all three tables by address, then walks them with a pointer to where the
// next one must start.
bool word_slices_tile() {
  std::vector<std::pair<const WordPair*, long>> slices;
  for (const auto& r : b_glob) slices.push_back({r.first, r.room});
  for (const auto& r : c_glob) slices.push_back({r.first, r.room});
  for (const auto& r : m_glob) slices.push_back({r.first, r.room});
  std::sort(slices.begin(), slices.end(), [](const auto& a, const auto& b) {
    // std::less gives a total order even for pointers into different arrays, which a bare < does
    // not promise. At equal addresses the smaller room goes first: with rooms 0 and 5 both at slot
    // 10, the empty slice leaves the end at 10 and the other moves it to 15. The other way round,
    // the empty slice would be taken for an overlap.
    return std::less<const WordPair*>()(a.first, b.first) || (a.first == b.first && a.second < b.second);
  });
  const WordPair* end = arl.data();
  for (const auto& [first, room] : slices) {
    // A start beyond the expected place is a gap, one before it an overlap.
    if (first != end) return false;
    end += room;
  }
  if (end != arl.data() + arl_nd) return false;
  for (size_t i = size_t(arl_nd); i < arl.size(); ++i)
    if (arl[i].key || arl[i].value) return false;
  return true;
}

std::string loaded_tables() {
  std::string out;
  out += "store " + std::to_string(arl.size()) + ' ' + std::to_string(arl_nd) + ' ' + std::to_string(arl3.size()) +
         ' ' + std::to_string(arl3_nd) + ' ' + std::to_string(gl_fg_c_folder_missing) + ' ' +
         std::to_string(gl_store_packed) + '\n';
  for (const auto& r : b_glob) dump_word_row(out, r);
  for (const auto& r : c_glob) dump_word_row(out, r);
  for (const auto& r : m_glob) dump_word_row(out, r);
  auto sentence_row = [&](const SentenceSetInfo& r) {
    out += r.name ? r.name : "<noname>";
    // The slice's place is an offset into arl3, or -1 when the row has none. Unlike for word rows,
    // a sentence slice that lies elsewhere therefore makes the dumps differ.
    out += ' ' + std::to_string(r.first ? r.first - arl3.data() : -1) + ' ' + std::to_string(r.count) + ' ' +
           std::to_string(r.room) + '\n';
  };
  for (const auto& r : cs_glob_bulk) sentence_row(r);
  for (SentenceFamilyTable* f : sentence_families)
    for (const auto& r : *f) sentence_row(r);
  // The verdict is part of the dump, so a load whose slices do not tile differs from one whose
  // slices do.
  out += word_slices_tile() ? "slices tile the store\n" : "slices do not tile the store\n";
  for (long i = 0; i < arl3_nd; ++i) {
    dump_text(out, arl3[size_t(i)].en);
    dump_text(out, arl3[size_t(i)].bg);
    out += std::to_string(arl3[size_t(i)].en_mark) + ' ' + std::to_string(arl3[size_t(i)].bg_mark) + '\n';
  }
  // The filters and places of the large lists, general and English.
  const auto filter_and_places = [&](const char* name, const WordPair* first, long count) {
    // Shorter lists leave no trace here, not even their name.
    if (count < kListIndexMinPairs) return;
    out += name;
    out += " filter\n";
    // The heading above is written either way, so a filter that only one of the loads has shows up
    // as a difference.
    if (auto f = list_key_filter(first, count)) {
      const std::vector<uint8_t> b = f->to_bytes();
      dump_bytes(out, b.data(), b.size());
    }
    if (auto p = list_hashed_places(first, count)) {
      out += std::to_string(p->filled) + ' ' + std::to_string(p->moves) + '\n';
      // The slots go in as raw memory, in the machine's own byte order.
      dump_bytes(out, p->slots.get(), p->slots.size() * sizeof(uint32_t));
    }
  };
  for (const ListInfo& r : b_glob) filter_and_places(r.name, r.first, r.count);
  for (const EnglishListInfo& r : m_glob) filter_and_places(r.name, r.first, r.count);
  // The word forms.
  const WordFormLoadStats& s = gl_bgmul_stats;
  out += "forms " + std::to_string(bgmul_ct) + ' ' + std::to_string(gl_a2_ct) + ' ' + s.source + ' ' +
         std::to_string(s.unknown_codes) + ' ' + std::to_string(s.damaged_lines) + ' ' +
         std::to_string(s.crlf_lines) + ' ' + std::to_string(s.trailer_differs) + ' ' + std::to_string(s.trailer_R) +
         ' ' + std::to_string(s.trailer_P) + ' ' + std::to_string(s.trailer_A) + ' ' + std::to_string(s.generated) +
         '\n';
  for (long i = 0; i < bgmul_ct; ++i) {
    const WordForm& f = bgmul_bottom[i];
    dump_text(out, f.form());
    dump_text(out, f.lemma());
    dump_text(out, f.analyses());
    out += std::to_string(f.analyses_ct) + ' ' + std::to_string(f.type()) + ' ' + std::to_string(f.suf()) + '\n';
  }
  // The forms' filter, by what it lets the suggestions find: an image's
  // keeps only the forms the largest list lacks (word_form_holes_list_hash),
  // the others found in that list first; its holes are checked by the
  // suggestions' tests.
  if (const KeyFilter* f = word_form_filter()) {
    const int row = list_tables::b_row::b_bulgarian;
    const uint64_t h = word_form_holes_list_hash();
    // A hash of 0 means the filter is not tied to a list. Otherwise it must equal the hash held
    // for this very row before a find in the list may stand in for the filter's answer.
    const bool beside_list = h != 0 && h == list_keys_hash_in_image(row);
    out += "forms filter\n";
    for (long i = 0; i < bgmul_ct; ++i) {
      const char* form = bgmul_bottom[i].form();
      // One character per form, in record order. A form the filter rejects still gives '1' if the
      // matching list holds it, so a full filter and one that leaves out the list's words can give
      // the same line.
      out += f->may_hold(form) || (beside_list && find_in_b(row, form)) ? '1' : '0';
    }
    out += '\n';
  }
  return out;
}

std::string first_difference(const std::string& a, const std::string& b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  // Shows up to 60 bytes before the difference: at 200 the excerpt covers 140 to 259, at 10 it
  // starts at 0. The start never passes the end of the shorter dump, so substr cannot throw, even
  // when one dump is a prefix of the other.
  const size_t from = i > 60 ? i - 60 : 0;
  return "sizes " + std::to_string(a.size()) + "/" + std::to_string(b.size()) + ", first difference at " +
         std::to_string(i) + ": [" + a.substr(from, 120) + "] vs [" + b.substr(from, 120) + "]";
}

}  // namespace wb::testkit
