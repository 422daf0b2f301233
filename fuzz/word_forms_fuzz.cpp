// The word-form dictionary loader. Any "_a2.txt": either the exact early
// stop (too small, or no four numbers at its end) or a table sorted by form
// in which every form is found, with the length box exactly when the lemma
// text and the trailer's length disagree. Lines written by the data tools
// load the same from "_a2.txt" and from "_a3.d".
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/packed.h"
#include "fuzz/fuzz_support.h"
#include "morphology/inflection_types.h"
#include "morphology/word_forms.h"
#include "platform/fatal_error.h"
#include "platform/message_box.h"
#include "text/cp1251.h"

using namespace wb;

namespace {

class Host : public platform::MessageBoxHost {
 public:
  std::vector<std::string> boxes;
  int show(const platform::MessageBoxCall& call) override {
    boxes.push_back(cp1251::from_utf16(call.text));
    return platform::IDOK;
  }
};

struct Record {
  std::string form, lemma, analyses;
  int readings, type, suf;
  bool operator==(const Record&) const = default;
};

// Loads the folder; the records, or nothing when the loader stopped early.
std::optional<std::vector<Record>> load(Host& host, std::string_view input) {
  platform::set_message_box_host(&host);
  std::optional<std::vector<Record>> out;
  try {
    load_bgmul(fuzz::scratch());
    out.emplace();
    for (long i = 0; i < bgmul_ct; ++i) {
      const WordForm& w = bgmul_bottom[i];
      if (i > 0)
        fuzz::check(cp1251::icmp(bgmul_bottom[i - 1].form(), w.form()) < 0,
                    "forms sorted without regard to case, each once", input);
      fuzz::check(find_word_form(w.form()) == &w, "every form is found", input);
      out->push_back({w.form(), w.lemma() ? w.lemma() : "", w.analyses() ? w.analyses() : "",
                      w.analyses_ct, w.type(), w.suf()});
    }
  } catch (const platform::FatalError& e) {
    out.reset();
    fuzz::check(cp1251::from_utf16(e.text()).starts_with("The word-form dictionary "),
                "an early stop names the dictionary", input);
  }
  platform::set_message_box_host(nullptr);
  reset_bgmul();
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    init_inflection_types();
    return true;
  }();
  (void)ready;
  const std::string_view in(reinterpret_cast<const char*>(data), size);

  // Any bytes as "_a2.txt".
  fuzz::clear_scratch();
  fuzz::put("bgtypes2/_a2.txt", in);
  {
    Host host;
    LemmaTrailer tr;
    const bool readable = size >= 100 && read_lemma_trailer(in, tr);
    const auto records = load(host, in);
    fuzz::check(records.has_value() == readable, "an early stop exactly for a short or "
                                                 "damaged file", in);
    if (readable) {
      const bool mismatch = tr.text_end != tr.L;
      const std::string box =
          "|" + std::to_string(tr.text_end) + " " + std::to_string(tr.L) + "|";
      fuzz::check(mismatch == (!host.boxes.empty() && host.boxes.front() == box),
                  "the length box exactly when the length differs", in);
    }
  }

  // Lemma lines as the data tools write them: plain and packed agree.
  std::string lines;
  for (char c : in) lines += char(kDictAlphabet[uint8_t(c) % kDictAlphabet.size()]);
  // Both files must reach the loader's minimum size.
  lines += "\n" + cp1251::from_utf8(
                      "тук 188\nтам 188\nсега 188\nвчера 188\nднес 188\nутре 188\nгоре 188\n"
                      "долу 188\nнапред 188\nназад 188\nвътре 188\nвън 188\nблизо 188\n"
                      "далеч 188\nрано 188\nкъсно 188\nвинаги 188\nникога 188\nпонякога 188\n"
                      "често 188\nрядко 188\nбързо 188\nбавно 188\nтихо 188\nсилно 188\n");
  fuzz::clear_scratch();
  fuzz::put("bgtypes2/_a2.txt", make_lemma_file_a2(lines));
  Host plain_host;
  const auto plain = load(plain_host, in);
  fuzz::clear_scratch();
  fuzz::put("bgtypes2/_a3.d", make_lemma_file_a3(lines));
  Host packed_host;
  const auto packed = load(packed_host, in);
  fuzz::check(plain && packed && *plain == *packed, "plain and packed lists load alike",
              std::to_string(plain ? long(plain->size()) : -1) + " and " +
                  std::to_string(packed ? long(packed->size()) : -1) + " records; boxes " +
                  std::to_string(plain_host.boxes.size()) + " and " +
                  std::to_string(packed_host.boxes.size()) +
                  (packed_host.boxes.empty() ? "" : ": " + packed_host.boxes.front()));
  fuzz::check(plain_host.boxes == packed_host.boxes, "plain and packed show the same boxes", in);
  for (const std::string& b : plain_host.boxes)
    fuzz::check(b == "DDD", "a sound list shows only unknown-code boxes", in);
  platform::default_message_box_host().clear();
  return 0;
}
