// The images of the start folder built from Debian's data: the lists and
// word forms loaded from them leave every table as the load from the lists
// does. Runs where the build made the folder, and skips elsewhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/list_reader.h"
#include "foundation/list_store.h"
#include "foundation/list_store_image.h"
#include "foundation/settings.h"
#include "morphology/form_generation.h"
#include "morphology/inflection_types.h"
#include "morphology/word_forms.h"
#include "tests/kit/forms/loaded_tables.h"
#include "tests/kit/real_folder.h"
#include "tests/kit/temp_dir.h"

namespace wb {
namespace {

namespace fs = std::filesystem;

// The start-up's load of the store and the word forms.
std::string load(const fs::path& start, bool images) {
  reset_bgmul();
  reset_list_store();
  reset_list_texts();
  reset_settings();
  set_data_images(images);
  init_settings(start);
  ::testing::internal::CaptureStderr();
  allocate_list_store(option_int(opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES),
                      option_int(opt_row::MAX_TOKENS_IN_SENTENCE_DICTIONARIES));
  fill_arl_arrays(1, start / "alt");
  calculate_suff_ct();
  init_bgtype_pos();
  build_slab_id_bot();
  load_bgmul(start / "alt");
  ::testing::internal::GetCapturedStderr();
  std::string tables = testkit::loaded_tables();
  set_data_images(false);
  return tables;
}

TEST(RealFolderImages, TheImagesGiveTheTablesOfTheLists) {
  const fs::path real = testkit::real_start_folder();
  if (real.empty()) GTEST_SKIP() << testkit::kNoRealFolder;
  // A copy without the recorded pack, which the load does not read.
  testkit::TempDir dir;
  const fs::path start = dir.path() / "start";
  fs::create_directories(start);
  for (const auto& e : fs::directory_iterator(real))
    if (e.path().filename() != "alt") fs::copy(e.path(), start / e.path().filename(), fs::copy_options::recursive);
  fs::create_directories(start / "alt");
  for (const auto& e : fs::directory_iterator(real / "alt"))
    if (e.path().filename() != "audio8" && e.path().extension() != ".wbimage")
      fs::copy(e.path(), start / "alt" / e.path().filename(), fs::copy_options::recursive);

  const std::string from_lists = load(start, false);
  ASSERT_GT(bgmul_ct, 100000);
  load(start, true);
  ASSERT_TRUE(gl_store_image.written);
  const std::string from_images = load(start, true);
  EXPECT_TRUE(gl_store_image.used) << gl_store_image.refused;
  EXPECT_TRUE(gl_bgmul_stats.from_image);
  EXPECT_TRUE(from_images == from_lists) << testkit::first_difference(from_images, from_lists);
}

}  // namespace
}  // namespace wb
