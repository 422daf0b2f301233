// Loading the word-list store from a test's data folder as the start-up
// does, and putting it back empty. Header only: it needs GoogleTest (the
// loader's progress lines on stderr are swallowed).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "foundation/list_reader.h"
#include "foundation/list_store_load.h"
#include "foundation/list_store_types.h"
#include "foundation/settings.h"
#include "text/cp1251.h"
#include "tests/kit/data_builder.h"
#include "tests/kit/utf8.h"

namespace wb::testkit {

// The store sizes of the settings (word pairs, sentence pairs).
inline void store_size_settings(DataBuilder& d, std::string_view words = "300000",
                                std::string_view sentences = "40000") {
  d.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", words);
  d.setting("MAX_TOKENS_IN_SENTENCE_DICTIONARIES", sentences);
}

// Sizes the store from the settings already read and loads the lists of
// the builder's data folder (packed: 1 the ordinary mode, 0 maintainer).
// capture swallows the loader's stderr; pass false where the caller
// captures it itself or runs a death test (only one capture may exist).
inline void fill_store_from(const DataBuilder& d, int packed = 0, bool capture = true) {
  if (capture) ::testing::internal::CaptureStderr();
  allocate_list_store(option_int(opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES),
                      option_int(opt_row::MAX_TOKENS_IN_SENTENCE_DICTIONARIES));
  fill_arl_arrays(packed, d.alt_dir());
  if (capture) ::testing::internal::GetCapturedStderr();
}

// Writes and reads the settings, then loads the store.
inline void load_store_from(DataBuilder& d, int packed = 0, bool capture = true) {
  d.write_settings();
  init_settings(d.start_dir());
  fill_store_from(d, packed, capture);
}

// An empty store, default settings, no list texts.
inline void reset_store() {
  reset_list_store();
  reset_settings();
  reset_list_texts();
}

}  // namespace wb::testkit
