// The target menus of the maintainer's curation: nine popup menus whose
// items name a translation set (plain: that set; automatic, text ending in
// " c": the first slot of a family that does not hold the key yet) or a
// sentence set by slot and family. Built once at start-up in every mode
// and never changed; the main window shows them from its curation buttons.
//
// Command ids:
//   8990-9692  translation sets, in blocks that each walk a run of the set
//              table in order, an automatic id standing right before the
//              plain id of each family it names
//   9693-9714  sentence sets, plain family, slots 0-21
//   9715-9723  the nine bulk sentence sets, slots 0-8
//   9724-9745  custom family, slots 0-21
//   9746-9767  comma family, slots 0-21
// One id may stand in several menus; it names the same target in each.
#pragma once

#include <cstdint>
#include <optional>

#include "dictionary/popup_menus.h"

namespace wb {

inline constexpr int kFirstSetTarget = 8990, kLastSetTarget = 9767;
inline constexpr int kFirstSentenceTarget = 9693;

extern PopupMenu hMenuVerbDa, hMenuVerbSe, hMenuVerb, hMenuC, hMenuAdj, hMenuAdv, hMenuOne, hMenuMisc, hMenuCs;

// Builds the nine menus (in the order above); depends on nothing loaded.
void c_files_menus();

// What a command id files into.
struct SetTarget {
  enum class Kind : uint8_t { translation, sentence } kind = Kind::translation;
  int set = 0;               // translation: the set index (first of the family when next_free)
  uint8_t next_free = 0;     // translation: the first free slot of the family
  int slot = 0;              // sentence: the slot
  uint8_t family = 0;        // sentence: 0 plain, 1 custom, 2 comma, 3 bulk
  bool refresh = false;      // the word information is run again afterwards
};
// The target of an id of 8990-9767; none for any other id.
std::optional<SetTarget> set_target_of(int id);

void reset_set_target_menus();

}  // namespace wb
