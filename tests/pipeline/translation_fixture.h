// A small translation world: a sentence memory, translation sets and the
// lemmas their words need, the machine-translation pane, and helpers that
// translate one sentence or run the report phase over the main pane.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "foundation/list_reader.h"
#include "foundation/list_store_load.h"
#include "morphology/word_forms.h"
#include "pipeline/reports/reports_after.h"
#include "pipeline/translation/machine_translation.h"
#include "tests/morphology/morph_fixture.h"
#include "tests/pipeline/run_fixture.h"

namespace wb::testkit {

class TranslationWorld : public RunWorld {
 protected:
  // The translation sets (UTF-8 key and translation, by set) and the lemmas
  // ("lemma code" lines) the world loads; a derived fixture adds its own in
  // its constructor.
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> sets_ = {
      {"c_one11", {{"hello", "здравей"}}},
      {"c_c11", {{"cat", "котка"}, {"chair", "стол"}, {"dog", "куче"}, {"house", "къща"}}},
      {"c_adj11", {{"new", "нов"}, {"old", "стар"}, {"red", "червен"}}},
      {"c_az11", {{"read", "чета"}}},
      {"c_da11", {{"read", "чета"}}},
      {"c_pron11", {{"I", "аз"}, {"this", "този"}}},
      {"c_prep11", {{"in", "в"}, {"on", "на"}}},
      {"c_two11", {{"red_cat", "червена котка"}}},
  };
  std::string lemmas_ =
      "котка 41\nкъща 41\nстол 1\nкуче 56\nстар 76\nнов 76\nчервен 76\nтози 98\nнея 188\n"
      "тук 188\nтам 188\nсега 188\nвчера 188\nднес 188\nутре 188\nгоре 188\nдолу 188\n";

  void SetUp() override {
    RunWorld::SetUp();
    morphtest::install_real_types();
    DataBuilder& d = data_;
    d.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "1000000");
    d.setting("MAX_TOKENS_IN_SENTENCE_DICTIONARIES", "100000");
    d.setting("MAX_WORDS_IN_FILE", "2048");
    const ListFileOptions c{.folder = "c"};
    d.list_text("cs_11", "He_came. Той дойде.\r\nGood_morning. Добро утро.\r\n", c);
    d.list_text("csq_11", "How_are_you? Как си?\r\nWhere_is_it? Къде е?\r\n", c);
    d.list_text("csq_cust11", "How_are_you? Как сте?\r\n", c);
    d.list_text("cse_11", "Wait! Чакай!\r\n", c);
    for (auto& [name, pairs] : sets_) {
      std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
        return cp1251::icmp(cp1251::from_utf8(a.first), cp1251::from_utf8(b.first)) < 0;
      });
      ListRows rows;
      for (const auto& [k, v] : pairs) rows.push_back({k, v});
      d.list(name, rows, c);
    }
    ASSERT_GT(morphtest::load_lemmas(d, lemmas_), 0);
    ::testing::internal::CaptureStderr();
    allocate_list_store(option_int(opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES),
                        option_int(opt_row::MAX_TOKENS_IN_SENTENCE_DICTIONARIES));
    fill_arl_arrays(0, d.alt_dir());
    ::testing::internal::GetCapturedStderr();
    platform::default_message_box_host().clear();

    machine_.set_text_limit(0x7FFFFFF);
    left_.set_text_limit(0x7FFFFFF);
    hMachine = 0x400;
    hMachineRe = &machine_;
    gl_MACHINE_TRANSLATION = 1;
    register_translation_phase();
  }
  void TearDown() override {
    hMachineRe = hMachineReFilter = nullptr;
    gl_SHOW_PARALLEL_TRANSLATION = 0;
    gl_fg_subtitle = 0;
    reset_bgmul();
    reset_list_texts();
    RunWorld::TearDown();
  }

  // The translation of one sentence (UTF-8 words split at blanks).
  TranslatedSentence translate(std::string_view utf8, std::string_view end) {
    texts_.clear();
    std::string s = cp(utf8);
    size_t at = 0;
    while (at < s.size()) {
      size_t sp = s.find(' ', at);
      if (sp == std::string::npos) sp = s.size();
      texts_.push_back(s.substr(at, sp - at));
      at = sp + 1;
    }
    std::vector<SentenceWord> words;
    for (size_t i = 0; i < texts_.size(); ++i) words.push_back({i ? " " : "", texts_[i]});
    return SentenceTranslator().translate(words, end);
  }

  // A report run over the main pane; the machine-translation pane's text.
  std::string run(std::string_view utf8) {
    right_.set_text(cp1251::utf8_to_utf16(utf8));
    buf_.clear();
    translate_text(
        {.text = buf_, .src = &right_, .report = &left_, .label = hBigLabel, .tag = kTagMainReport});
    return pane_text(machine_);
  }

  platform::MemoryRichPane machine_, filter_;
  std::string buf_;
  std::vector<std::string> texts_;
};

}  // namespace wb::testkit
