// The curation commands of the main window: every button and menu item that
// files the selected English key with its Bulgarian translation into a
// translation set, a sentence set or an English word list is one fixed call
// (writer, target, mode), followed for some by a fresh word information of
// the selection. This table is the whole dispatch; the writers are the
// dictionary editors.
#pragma once

#include <cstdint>
#include <span>

namespace wb {

enum class CurationWriter : uint8_t { none, translation_set, sentence_set, english_list };

struct CurationCall {
  CurationWriter writer = CurationWriter::none;
  int target = 0;          // translation set (c_glob row), sentence slot or English list (m_glob row)
  uint8_t first_free = 0;  // translation set: the first slot of the family that lacks the key
  uint8_t lower_case = 0;  // translation set: key and translation lowered
  uint8_t family = 0;      // sentence set: 0 plain, 1 custom, 2 comma, 3 bulk
  bool refresh = false;    // the word information computed again afterwards
  bool operator==(const CurationCall&) const = default;
};

// The call of a curation command (writer none for any other id).
CurationCall curation_call(int id);
bool is_curation_command(int id);

// The curation buttons that show a popup of target menu items, and the
// first command id of the menu items (8990) and the last (9767).
inline constexpr int kCurationMenuFirst = 8990, kCurationMenuLast = 9767;
std::span<const int> curation_popup_buttons();

}  // namespace wb
