// A reading walk over any tokens: the input is cut at 0x01 into
// separators and words (alternately) of the main token table; a few words
// have recordings. The walk ends, never reads past the table, writes whole
// samples only and counts every byte it writes; the e-book markup removal
// only ever makes a text shorter.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/list_store_types.h"
#include "fuzz/fuzz_support.h"
#include "pipeline/tokens/token_tables.h"
#include "speech/ebook_markup.h"
#include "speech/pack_writer.h"
#include "speech/packs.h"
#include "speech/reading_walk.h"
#include "speech/speech_lists.h"
#include "speech/speech_state.h"
#include "speech/wav_output.h"
#include "text/cp1251.h"

using namespace wb;

namespace {

// The pair vectors hold bare pointers into the strings of index and lists, so those strings must
// neither change nor move once the pairs are made. Moving a Pack keeps the vectors' storage and so
// the pointers; a copy would still point into the Pack it came from.
struct Pack {
  std::vector<std::pair<std::string, std::string>> index, lists;
  std::vector<WordPair> index_pairs, list_pairs;
  std::vector<uint8_t> bytes;
};

const Pack& pack() {
  static const Pack p = [] {
    Pack out;
    PackWriter w;
    const char* words[] = {"и", "да", "пет", "ден", "5добър_ден", "3ка", "година", "час`а", "1се"};
    size_t n = 0;
    for (const char* word : words) {
      const std::string name = PackWriter::part_name(n);
      // Each clip has its own length and fill byte: the first word gets 2200 bytes of 1, the ninth
      // 2216 bytes of 9. The lengths stay even because a sample takes two bytes.
      w.add_part(name, std::vector<uint8_t>(2200 + 2 * n, uint8_t(n + 1)));
      w.add_word(cp1251::from_utf8(word), {name});
      ++n;
    }
    out.index = w.part_index();
    out.lists = w.part_lists();
    // Pointers are taken only now that both vectors are complete, since growth could move short
    // strings and leave the pointers dangling.
    for (auto& [k, v] : out.index) out.index_pairs.push_back({k.c_str(), v.c_str()});
    for (auto& [k, v] : out.lists) out.list_pairs.push_back({k.c_str(), v.c_str()});
    out.bytes = w.pack();
    return out;
  }();
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  {
    std::string text(in);
    remove_sfb_tags(text);
    fuzz::check(text.size() <= size, "the line-start markers only shorten a text");
    const size_t before = text.size();
    remove_sfb_img_suX(text, data[0] & 1);
    fuzz::check(text.size() <= before, "pictures, notes and tags only shorten a text");
  }
  reset_speech_state();
  const Pack& p = pack();
  // The rows keep pointers into the static pack, which outlives every run.
  b_glob[speech_row::b_english_ao8].first = const_cast<WordPair*>(p.index_pairs.data());
  b_glob[speech_row::b_english_ao8].count = long(p.index_pairs.size());
  b_glob[speech_row::b_english_ao82].first = const_cast<WordPair*>(p.list_pairs.data());
  b_glob[speech_row::b_english_ao82].count = long(p.list_pairs.size());
  set_audio_pack_bytes(8, p.bytes);

  std::vector<std::string> parts;
  size_t at = 0;
  // The last piece is added even when empty, so parts is never empty.
  for (;;) {
    const size_t cut = in.find('\x01', at);
    parts.emplace_back(in.substr(at, cut == std::string_view::npos ? std::string_view::npos : cut - at));
    if (cut == std::string_view::npos) break;
    at = cut + 1;
  }
  std::vector<SeparatorWord> tokens;
  // Even pieces are separators and odd ones words. "a", 0x01, "b", 0x01, "c" gives the token {a,
  // b}; the unpaired c is dropped.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i + 1].empty() && parts[i].empty()) continue;
    tokens.push_back({parts[i], parts[i + 1]});
  }
  smakeR();  // made once, emptied on later calls
  fill_token_table(main_token_table, tokens);
  MemoryWavSink sink;
  begin_wav_output(sink);
  ReadingWalk w;
  w.table_first = w.first = w.part_start = sen_floorR;
  w.table_end = w.end = sen_ndR;
  // Five tokens or more make the walk a big one, so inputs of different lengths take both
  // settings.
  w.big = w.end - w.first > 4;
  // The rewriting goes over the same range as the walk and must come first, as the walk reads the
  // rewritten tokens.
  rewrite_reading_tokens(w.first, w.end);
  walk_tokens(w, {});
  // The position may lie beyond the end, because one step can take several tokens.
  fuzz::check(w.t >= w.end, "the walk reaches the end of its range");
  end_wav_output();
  // Compared only after the output is ended: the sink holds the header and then exactly the
  // counted audio bytes.
  fuzz::check(sink.bytes.size() == kWavHeaderSize + size_t(gl_len_audio8), "every byte written is counted");
  fuzz::check(gl_len_audio8 % 2 == 0, "only whole samples are written");
  return 0;
}
