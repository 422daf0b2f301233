/*
 * Checks the table of interface texts after init_messages: how many slots are filled, what chosen
 * slots hold, and that the English setting leaves the placeholder in every slot. The table and the
 * language flag are globals, so the fixture restores both after each test.
 */
#include "base/interface_texts.h"

#include <gtest/gtest.h>

#include "text/cp1251.h"
#include "base/live_settings.h"

using namespace wb;

namespace {
struct InterfaceTexts : ::testing::Test {
  void TearDown() override {
    gl_ENGLISH_VERSION = 0;
    reset_interface_texts();
  }
};
std::u16string u16(const char* utf8) { return cp1251::utf8_to_utf16(utf8); }
}  // namespace

TEST_F(InterfaceTexts, FilledSlotsAndPlaceholders) {
  gl_ENGLISH_VERSION = 0;
  reset_interface_texts();
  init_messages();
  int filled = 0;
  // A slot counts as filled when it differs from the placeholder gl_LH; each true comparison adds
  // 1. Filling or emptying a slot changes the expected total.
  for (const std::u16string& s : gl_lang) filled += s != gl_LH;
  EXPECT_EQ(filled, 82);
  struct Case {
    int slot;
    const char* text;
  } cases[] = {
      {10, "Първо изберете текст!"},
      {30, "Потребителският речник с български думи е празен.\r\nМоже да добавяте текущите думи с бутончето \"добави\"."},
      {32, "Първо изберете дума."},
      {86, "\r\n\r\nИскате ли да продължите търсенето и заместването в останалата част от текста?\r\n\r\n"},
      {104, "Изключвай опцията \"Клипборд\" след всяко копиране"},
      {153, "Генерирай"},
      {0, "-"},
      {11, "-"},
      {59, "-"},
      {154, "-"},
      {199, "-"},
  };
  for (const Case& c : cases) EXPECT_EQ(gl_lang[size_t(c.slot)], u16(c.text)) << c.slot;
}

TEST_F(InterfaceTexts, EnglishEditionKeepsThePlaceholderEverywhere) {
  reset_interface_texts();
  // The flag is set before init_messages, which is the call whose result depends on it.
  gl_ENGLISH_VERSION = 1;
  init_messages();
  for (const std::u16string& s : gl_lang) EXPECT_EQ(s, u"-");
}
