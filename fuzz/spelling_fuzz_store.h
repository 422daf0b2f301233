// A small store for the spelling fuzz targets, loaded once per process: a
// few Bulgarian and English lists in a data folder of the scratch area.
#pragma once

#include <string>
#include <string_view>

#include "foundation/list_reader.h"
#include "foundation/list_store_load.h"
#include "foundation/list_store_types.h"
#include "foundation/settings.h"
#include "fuzz/fuzz_support.h"
#include "text/cp1251.h"

namespace wb::fuzz {

inline void load_spelling_store() {
  static const bool loaded = [] {
    auto list = [](std::string_view name, std::string_view utf8_lines) {
      put(std::filesystem::path("alt") / (std::string(name) + ".txt"),
          cp1251::from_utf8(utf8_lines));
    };
    list("b_bulgarian",
         "5 1\r\nвода 150\r\nград 100\r\nграда 101\r\nдом 300\r\nдома 302\r\nкотка 7000\r\n"
         "къща 200\r\nнов 90\r\nнови 91\r\nчедо 5000\r\nшапка 800\r\n");
    list("b_bulgarian_misspelling", "бляк\r\nменте фалшификат | имитация\r\n");
    list("b_bulgarian_secondpart", "ми\r\nти\r\n");
    list("wl_english",
         "a 5\r\ncat 900\r\ngoing 300\r\nin 7\r\nit 9\r\nknown 500\r\nlaw 800\r\nmother 400\r\n"
         "the 1\r\nwell 60\r\n");
    allocate_list_store(option_int(opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES),
                        option_int(opt_row::MAX_TOKENS_IN_SENTENCE_DICTIONARIES));
    fill_arl_arrays(0, scratch() / "alt");
    return true;
  }();
  (void)loaded;
}

}  // namespace wb::fuzz
