// Shared fixtures of the morphology tests: a small type table made of the
// telling rows (plus a few one-slot classes), installed in place of the
// compiled-in data, and a lemma-file writer.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "morphology/inflection_types.h"

namespace wb::morphtest {

inline constexpr std::string_view kNominal = R"(# UTF-8
1 0 0 : _ а ът ове овете а/1 -   # град
1c 0 0 : - - - _ те - -
1e 0 0 : _ -а -ът -ове -овете -а/1 -
2 2 1 : я? е?а е?ът е?ове е?овете я?а -   # хляб
41 1 0 : а ата и ите -
43 3 2 : я?а я?ата е?и е?ите -   # вяра
54 1 0 : о ото а ата
76 0 0 : _ ия ият а ата о ото и ите
188 0 0 : _
name 0 0 : _
unclassified 0 0 : _
)";

inline constexpr std::string_view kVerbal =
    "# UTF-8\n"
    "142 3 0 : съм си е сме сте са бях бе беше бяхме бяхте бяха бях/1 беше/1 беше/1 бяхме/1 "
    "бяхте/1 бяха/1 бъди бъдете бил билия билият била билата било билото били билите бил/1 "
    "билия/2 билият/2 била/1 билата/2 било/1 билото/2 били/1 билите/2 - - - - - - - - - - - - - "
    "- - - - - бъдейки бидейки\n"
    "143 3 0 : ъда ъдеш ъде ъдем ъдете ъдат их и и/1 ихме ихте иха ъдех ъдеше ъдеше/1 ъдехме "
    "ъдехте ъдеха ъди ъдете ил илия илият ила илата ило илото или илите ъдел ъделия/2 ъделият/2 "
    "ъдела ъделата/2 ъдело ъделото/2 ъдели ъделите/2 ъден/2 ъдения/2 ъденият/2 ъдена/2 "
    "ъдената/2 ъдено/2 ъденото/2 ъдени/2 ъдените/2 идещ идещия идещият идеща идещата идещо "
    "идещото идещи идещите ъдейки идох иде идохме идохте идоха ях еше яхме яхте яха идейки\n"
    "145az 2 2 : ?а ?еш ?е ?ем ?ете ?ат ?ох ?е/1 ?е/1 ?охме ?охте ?оха ?ях ?еше ?еше/1 ?яхме "
    "?яхте ?яха ?и ?ете/1 л лия лият ла лата ло лото ли лите ?ял ?ялия/2 ?ялият/2 ?яла ?ялата/2 "
    "?яло ?ялото/2 ?ели ?елите/2 ?ен ?ения ?еният ?ена ?ената ?ено ?еното ?ени ?ените ?ящ ?ящия "
    "?ящият ?яща ?ящата ?ящо ?ящото ?ящи ?ящите ?ейки\n";

// Installs the fixture table with its counts, texts, flags and code index.
inline void install_fixture_types() {
  rebuild_bgtype_ar(kNominal, kVerbal);
  init_inflection_types();
}

// The compiled-in data back in place.
inline const TypeDataStatus& install_real_types_status() {
  const TypeDataStatus& s = rebuild_bgtype_ar();
  init_inflection_types();
  return s;
}
inline void install_real_types() { install_real_types_status(); }

}  // namespace wb::morphtest

#include "foundation/settings.h"
#include "text/cp1251.h"
#include "morphology/word_forms.h"
#include "tests/kit/data_builder.h"

namespace wb::morphtest {

// Lemma lines of the query tests (UTF-8, "lemma code" per line). Chosen so
// that the table has the homographs the queries tell apart.
inline constexpr std::string_view kLemmaLines =
    "град 1\n"
    "хляб 2\n"
    "очила 1c\n"
    "жена 41\n"
    "вяра 43\n"
    "Вяра name\n"
    "село 54\n"
    "плетено 54\n"
    "плетена 41\n"
    "нов 76\n"
    "плетен 76\n"
    "чета 145az\n"
    "ново 188\n"
    "плета 145az\n"
    "плети 188\n"
    "плетях 188\n"
    "плелите 188\n"
    "съм 142\n"
    "бъда 143\n"
    "тук 188\n"
    "Иван name\n";

// Writes the lemma list (as "_a2.txt", or packed as "_a3.d") into the
// builder's data folder, reads the settings and loads the dictionary.
inline long load_lemmas(testkit::DataBuilder& d, std::string_view lines_utf8,
                        bool packed = false) {
  d.write_settings();
  init_settings(d.start_dir());
  std::string lines = cp1251::from_utf8(lines_utf8);
  if (packed)
    d.raw("alt/bgtypes2/_a3.d", make_lemma_file_a3(lines));
  else
    d.raw("alt/bgtypes2/_a2.txt", make_lemma_file_a2(lines));
  return load_bgmul(d.alt_dir());
}

}  // namespace wb::morphtest

namespace wb::morphtest {

// A hand-made word-form table (rows sorted by form), installed in place of
// the loaded one for as long as the object lives. Texts are UTF-8.
class HandTable {
 public:
  struct Row {
    const char* form;
    const char* analyses;  // null: one reading (lemma, type, suf)
    const char* lemma = "";
    int type = 0;
    int suf = 0;
  };
  explicit HandTable(std::initializer_list<Row> rows) {
    const auto place = [&](const char* utf8) {
      const uint32_t at = uint32_t(pool_.size());
      pool_ += cp1251::from_utf8(utf8);
      pool_ += '\0';
      return at;
    };
    const char* before = nullptr;
    for (const Row& r : rows) {
      // The look-up bisects: rows out of order are found by chance only.
      if (before && cp1251::icmp(cp1251::from_utf8(before).c_str(), cp1251::from_utf8(r.form).c_str()) > 0)
        ADD_FAILURE() << "word forms out of order: " << before << " before " << r.form;
      before = r.form;
      WordForm w;
      w.form_at = place(r.form);
      places_.add(r.analyses ? place(r.analyses) : kNoPlace);
      w.lemma_at = place(r.lemma);
      w.analyses_ct = r.analyses ? 2 : 1;
      w.type_suf = WordForm::pack(r.type, r.suf);
      records_.push_back(w);
    }
    saved_ = word_form_table();
    WordFormPools pools;
    pools.lemmas = pools.forms = pools.analyses = pool_.data();
    pools.lemma_bytes = pools.form_bytes = pools.analyses_bytes = pool_.size();
    pools.analyses_places = places_.view();
    use_word_form_table({records_.data(), long(records_.size()), pools});
  }
  ~HandTable() { use_word_form_table(saved_); }
  HandTable(const HandTable&) = delete;
  HandTable& operator=(const HandTable&) = delete;

 private:
  std::string pool_;
  std::vector<WordForm> records_;
  AnalysesPlacesMaker places_;
  WordFormTable saved_;
};

}  // namespace wb::morphtest
