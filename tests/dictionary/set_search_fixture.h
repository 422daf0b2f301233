// Translation sets, sentence sets and lists in memory for the searches of
// the dictionary, with a main window whose status lines the searches write.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "base/run_state.h"
#include "foundation/list_store_types.h"
#include "platform/event_pump.h"
#include "platform/status_label.h"
#include "platform/window_host.h"
#include "base/live_settings.h"
#include "tests/dictionary/entry_fixture.h"

namespace wb::entrytest {

// Rows of c_glob named by their files.
namespace crow {
inline constexpr int c_c11 = 0, c_c12 = 1, c_c13 = 2, c_c14 = 3, c_c21 = 9, c_two11 = 46, c_adj11 = 70, c_adj12 = 71,
                     c_adv11 = 133, c_az11 = 193, c_da11 = 235, c_prep11 = 360,
                     c_misc11 = 407, z_name1 = 434, all_fem = 481, c_not11 = 585,
                     c_error_en11 = 617, hard = 632;
}

// One sentence pair "English. Bulgarian." as UTF-8 texts and marks.
struct Sentence {
  const char* en;
  char en_mark;
  const char* bg;
  char bg_mark;
};

class SearchTest : public EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    gl_SEARCH_IN_C_WORD = gl_SEARCH_IN_C_PART = 1;
    hBig = host_.create_dialog(platform::DialogTemplate{117, {}, 0, 0, 8, 0, {}},
                               [](Window, unsigned, std::uintptr_t, std::intptr_t) -> std::intptr_t {
                                 return 0;
                               });
    platform::set_window_host(&host_);
  }
  void TearDown() override {
    platform::set_window_host(nullptr);
    platform::default_event_pump().clear();
    platform::default_event_pump().set_cancel_flag(nullptr);
    platform::default_status_labels().clear();
    hBig = 0;
    hBigReRight = nullptr;
    hInfoReTop = hInfoReBot = nullptr;
    gl_cancel = fg_BG_in_c_running = gl_cancel_BG_in_c = 0;
    for (SentenceFamilyTable* f : sentence_families)
      for (SentenceSetInfo& s : *f) s.count = 0, s.first = nullptr;
    EntryTest::TearDown();
  }

  // Puts the pairs into a sentence set (kept for the test).
  void set_sentences(SentenceSetInfo& set, const std::vector<Sentence>& pairs) {
    std::vector<SentencePair>& v = sentences_.emplace_back();
    for (const Sentence& s : pairs)
      v.push_back({keep(s.en), keep(s.bg), uint8_t(s.en_mark), uint8_t(s.bg_mark)});
    set.first = v.data();
    set.count = long(v.size());
  }
  const char* keep(const char* utf8) {
    return utf8 ? texts_.emplace_back(cp(utf8)).c_str() : nullptr;
  }
  std::string status() const {
    return u8(platform::status_labels().text(hBig, kBigStatusLine));
  }

  platform::MemoryWindowHost host_;
  MemoryRichPane out_;

 private:
  std::deque<std::string> texts_;
  std::deque<std::vector<SentencePair>> sentences_;
};

}  // namespace wb::entrytest
