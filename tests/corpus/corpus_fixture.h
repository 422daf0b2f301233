// A small world for the corpus tests: translation sets of chosen groups, a
// lemma list run through the real inflection types, bulk corpus lists and
// the main window's panes and label. Texts are written in UTF-8.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/live_settings.h"
#include "base/folders.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "foundation/list_store_types.h"
#include "foundation/settings.h"
#include "morphology/word_forms.h"
#include "platform/rich_pane.h"
#include "text/cp1251.h"
#include "tests/kit/data_builder.h"
#include "tests/kit/store_fixture.h"

namespace wb::corpustest {

using testkit::cp;
using testkit::u8;

// The file name of the first translation set of a group.
inline std::string set_of_group(int group, int nth = 0) {
  for (const TranslationSetInfo& row : c_glob)
    if (row.group == group && nth-- == 0) return row.name;
  ADD_FAILURE() << "no translation set of group " << group;
  return {};
}

// The texts of a finished G4 slot as UTF-8 with their counts ("text:count").
inline std::vector<std::string> slot_texts(int slot, bool counts = false) {
  std::vector<std::string> out;
  if (!gl_fg_gmake4_created[slot]) return out;
  for (TokenCounter* e = g_floor4[slot]; e < g_nd4[slot]; ++e)
    out.push_back(u8(e->text) + (counts ? ":" + std::to_string(e->count) : ""));
  return out;
}

class CorpusWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_list_store();
    testkit::store_size_settings(data_);
    gl_RTF_FILE_LIMIT_ONE = 10;
    gl_RTF_TOTAL_LIMIT = 500;
    gl_RTF_NEIGHBOR = 1;
    gl_CORPUS_STRICT_NOUN = 0;
    gl_SEARCH_IN_BULK_BG_SINGLE = 0;
    gl_SEARCH_IN_BULK_FORCED = 0;
  }
  void TearDown() override {
    hBigReBot = hBigReRight = nullptr;
    hBigLabel = hBig = 0;
  }

  // Translation set `nth` of a group: English key, Bulgarian value.
  void translations(int group, const testkit::ListRows& rows, int nth = 0) {
    data_.list(set_of_group(group, nth), rows, {.folder = "c"});
  }
  // A general word list (b_ row name).
  void word_list(std::string_view name, const testkit::ListRows& rows) { data_.list(name, rows); }
  // Lemma lines "lemma code" (UTF-8).
  void lemmas(std::string_view lines) { lemma_lines_ += lines; }
  // A bulk list: whole lines (UTF-8, LF ends).
  void bulk(int row, std::string_view lines) {
    data_.list_text(cs_glob_bulk[size_t(row)].name, lines, {.folder = "c"});
  }
  void setting(std::string_view key, std::string_view value) { data_.setting(key, value); }

  void load() {
    // The loader wants a list of some size: a few lemmas no test reads.
    if (!lemma_lines_.empty())
      lemma_lines_ += "книга 41\nсело 54\nнов 76\nвилица 41\nлъжица 41\nчиния 41\nчаша 41\n"
                      "маса 41\nстол 1\nпрозорец 15\nтаван 1\nпод 1\nстена 41\nпокрив 1\n";
    if (!lemma_lines_.empty())
      data_.raw("alt/bgtypes2/_a2.txt", make_lemma_file_a2(cp1251::from_utf8(lemma_lines_)));
    testkit::load_store_from(data_, 0);
    init_ascii_LETTERS_arrays();
    init_gmake4_limits();
    if (!lemma_lines_.empty()) load_bgmul(data_.alt_dir());
    dir_alt = data_.alt_dir();
  }

  // The main window's panes and status label.
  void panes() {
    hBigReBot = &bottom_;
    hBigReRight = &right_;
    hBig = 0x100;
    hBigLabel = 0x300;
  }

  testkit::DataBuilder data_;
  std::string lemma_lines_;
  platform::MemoryRichPane bottom_, right_;
};

}  // namespace wb::corpustest
