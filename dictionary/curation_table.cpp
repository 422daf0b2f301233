/*
 * Turns a command number of the main window into a description of the curation write it stands
 * for: the kind of list, which one, and whether a refresh follows. curation_call searches three
 * constant tables in turn, for single buttons, runs of translation-set items and runs of
 * sentence-set items, and returns at the first hit. A run has no entry per command, because the
 * set follows from the command's distance to the start of the run. A number found nowhere gives a
 * default call, which is_curation_command recognises by its writer. Nothing is written here and no
 * state is kept.
 */
#include "dictionary/curation_table.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace wb {

namespace {

using W = CurationWriter;

// Button numbers follow no usable pattern against their sets, so each is paired with a complete
// call.
struct Button {
  int id;
  CurationCall call;
};

// The third value separates the two helpers: 0 names exactly this set, 1 makes the set the start
// of a family. Button 1285 is spelled out in the table because neither helper can set the fourth
// value.
constexpr CurationCall set_only(int set, bool refresh = false) { return {W::translation_set, set, 0, 0, 0, refresh}; }
constexpr CurationCall first_free(int set, bool refresh = false) { return {W::translation_set, set, 1, 0, 0, refresh}; }
// The set stays 0, so a sentence button yields the same call as the first menu item of its family:
// 1294 and 9724 both give set 0 of family 1.
constexpr CurationCall sentence(uint8_t family) { return {W::sentence_set, 0, 0, 0, family, false}; }
// Unlike the two translation helpers, this one leaves no choice about the refresh: it is on for
// each English list.
constexpr CurationCall english(int list) { return {W::english_list, list, 0, 0, 0, true}; }

// The buttons of the main window's curation rows.
constexpr Button kButtons[] = {
    {1273, first_free(484)},        {1274, set_only(632, true)},    {1275, sentence(0)},
    {1277, first_free(434, true)},  {1278, first_free(456, true)},  {1279, first_free(467, true)},
    {1280, first_free(442, true)},  {1281, first_free(448, true)},  {1282, first_free(462, true)},
    {1283, set_only(581)},          {1284, set_only(583)},          {1285, {W::translation_set, 484, 1, 1, 0, false}},
    {1288, first_free(193)},        {1289, first_free(235)},        {1290, first_free(70)},
    {1291, first_free(277)},        {1292, first_free(0)},          {1293, first_free(488)},
    {1294, sentence(1)},            {1298, first_free(133)},        {1299, first_free(46)},
    {1300, first_free(9)},          {1301, first_free(85)},         {1302, first_free(121)},
    {1303, first_free(166)},        {1304, first_free(58)},         {1305, first_free(109)},
    {1306, first_free(208)},        {1307, first_free(347)},        {1308, first_free(250)},
    {1309, first_free(292)},        {1310, first_free(142)},        {1312, first_free(353)},
    {1317, sentence(2)},            {1318, first_free(181)},        {1321, set_only(634)},
    {1355, set_only(477, true)},    {1356, english(3)},             {1357, english(6)},
    {1358, english(16)},            {1359, english(1)},             {1360, english(13)},
    {1361, english(5)},             {1362, english(4)},             {1363, english(8)},
    {1364, english(12)},            {1365, english(14)},            {1366, english(20)},
    {1367, english(23)},            {1368, english(24)},            {1369, english(9)},
    {1370, english(21)},
};

// Menu items of translation sets: a run of commands onto a run of sets
// in the same order, or one command onto the first free slot of the
// family that starts at the set.
struct Segment {
  // Both ends are inclusive, and `set` belongs to `first`.
  int first, last, set;
  // A segment with this flag should hold a single command, since the distance from `first` is
  // added to the set here as well and would move the start of the family.
  bool first_free;
};
// The ranges join without gap or overlap from 8990 to 9692, so a command fits one segment at most
// and the order of entries does not affect the result. The sets do not rise with the commands
// (9267 is set 580, 9268 starts at 407), so a new item must be given its set explicitly.
constexpr Segment kSegments[] = {
    {8990, 8990, 0, true}, {8991, 8999, 0, false}, {9000, 9000, 9, true}, {9001, 9009, 9, false},
    {9010, 9010, 18, true}, {9011, 9019, 18, false}, {9020, 9020, 27, true}, {9021, 9023, 27, false},
    {9024, 9024, 30, true}, {9025, 9036, 30, false}, {9037, 9040, 42, false}, {9041, 9041, 46, true},
    {9042, 9045, 46, false}, {9046, 9046, 50, true}, {9047, 9050, 50, false}, {9051, 9051, 54, true},
    {9052, 9055, 54, false}, {9056, 9056, 58, true}, {9057, 9060, 58, false}, {9061, 9061, 62, true},
    {9062, 9065, 62, false}, {9066, 9066, 66, true}, {9067, 9070, 66, false}, {9071, 9071, 70, true},
    {9072, 9086, 70, false}, {9087, 9087, 85, true}, {9088, 9096, 85, false}, {9097, 9097, 94, true},
    {9098, 9106, 94, false}, {9107, 9107, 103, true}, {9108, 9110, 103, false}, {9111, 9111, 106, true},
    {9112, 9114, 106, false}, {9115, 9115, 121, true}, {9116, 9121, 121, false}, {9122, 9122, 127, true},
    {9123, 9126, 127, false}, {9127, 9127, 131, true}, {9128, 9129, 131, false}, {9130, 9130, 484, true},
    {9131, 9134, 484, false}, {9135, 9135, 488, true}, {9136, 9139, 488, false}, {9140, 9140, 492, true},
    {9141, 9144, 492, false}, {9145, 9145, 585, true}, {9146, 9153, 585, false}, {9154, 9154, 593, true},
    {9155, 9162, 593, false}, {9163, 9163, 601, true}, {9164, 9171, 601, false}, {9172, 9182, 423, false},
    {9183, 9259, 496, false}, {9260, 9267, 573, false}, {9268, 9268, 407, true}, {9269, 9276, 407, false},
    {9277, 9277, 415, true}, {9278, 9281, 415, false}, {9282, 9282, 419, true}, {9283, 9286, 419, false},
    {9287, 9287, 360, true}, {9288, 9291, 360, false}, {9292, 9292, 364, true}, {9293, 9296, 364, false},
    {9297, 9297, 368, true}, {9298, 9301, 368, false}, {9302, 9336, 372, false}, {9337, 9337, 319, true},
    {9338, 9341, 319, false}, {9342, 9342, 323, true}, {9343, 9346, 323, false}, {9347, 9347, 327, true},
    {9348, 9351, 327, false}, {9352, 9352, 434, true}, {9353, 9360, 434, false}, {9361, 9361, 442, true},
    {9362, 9367, 442, false}, {9368, 9368, 448, true}, {9369, 9376, 448, false}, {9377, 9377, 456, true},
    {9378, 9383, 456, false}, {9384, 9384, 462, true}, {9385, 9389, 462, false}, {9390, 9390, 467, true},
    {9391, 9394, 467, false}, {9395, 9395, 471, true}, {9396, 9399, 471, false}, {9400, 9405, 475, false},
    {9406, 9413, 331, false}, {9414, 9416, 481, false}, {9417, 9439, 609, false}, {9440, 9440, 339, true},
    {9441, 9444, 339, false}, {9445, 9445, 343, true}, {9446, 9449, 343, false}, {9450, 9450, 133, true},
    {9451, 9459, 133, false}, {9460, 9460, 142, true}, {9461, 9469, 142, false}, {9470, 9470, 151, true},
    {9471, 9479, 151, false}, {9480, 9480, 160, true}, {9481, 9483, 160, false}, {9484, 9484, 163, true},
    {9485, 9487, 163, false}, {9488, 9488, 166, true}, {9489, 9497, 166, false}, {9498, 9498, 175, true},
    {9499, 9504, 175, false}, {9505, 9505, 181, true}, {9506, 9511, 181, false}, {9512, 9512, 187, true},
    {9513, 9518, 187, false}, {9519, 9519, 193, true}, {9520, 9534, 193, false}, {9535, 9535, 208, true},
    {9536, 9544, 208, false}, {9545, 9545, 217, true}, {9546, 9554, 217, false}, {9555, 9555, 226, true},
    {9556, 9558, 226, false}, {9559, 9559, 229, true}, {9560, 9562, 229, false}, {9563, 9563, 232, true},
    {9564, 9566, 232, false}, {9567, 9567, 235, true}, {9568, 9582, 235, false}, {9583, 9583, 250, true},
    {9584, 9592, 250, false}, {9593, 9593, 259, true}, {9594, 9602, 259, false}, {9603, 9603, 268, true},
    {9604, 9606, 268, false}, {9607, 9607, 271, true}, {9608, 9610, 271, false}, {9611, 9611, 274, true},
    {9612, 9614, 274, false}, {9615, 9615, 347, true}, {9616, 9621, 347, false}, {9622, 9622, 353, true},
    {9623, 9626, 353, false}, {9627, 9627, 357, true}, {9628, 9630, 357, false}, {9631, 9631, 109, true},
    {9632, 9635, 109, false}, {9636, 9636, 113, true}, {9637, 9640, 113, false}, {9641, 9641, 117, true},
    {9642, 9645, 117, false}, {9646, 9646, 277, true}, {9647, 9661, 277, false}, {9662, 9662, 292, true},
    {9663, 9671, 292, false}, {9672, 9672, 301, true}, {9673, 9678, 301, false}, {9679, 9679, 307, true},
    {9680, 9685, 307, false}, {9686, 9686, 313, true}, {9687, 9692, 313, false},
};

// Menu items whose write is followed by a fresh word information.
constexpr std::pair<int, int> kRefreshed[] = {{9145, 9182}, {9260, 9260}};

// Sentence-set items: first command, last command, family.
struct SentenceRun {
  // The set is not stored, because numbering starts again at 0 in each run.
  int first, last;
  uint8_t family;
};
// The families are not in command order: 9714 is set 21 of family 0, and the next command, 9715,
// is set 0 of family 3.
constexpr SentenceRun kSentenceRuns[] = {{9693, 9714, 0}, {9715, 9723, 3}, {9724, 9745, 1}, {9746, 9767, 2}};

// None of these numbers occurs in the tables above, so is_curation_command answers false for them
// and a caller has to check this list separately.
constexpr int kPopupButtons[] = {1296, 1297, 1315, 1322, 1354};

}  // namespace

CurationCall curation_call(int id) {
  for (const Button& b : kButtons)
    if (b.id == id) return b.call;
  for (const Segment& s : kSegments) {
    if (id < s.first || id > s.last) continue;
    // 9003 lies in the segment 9001 to 9009 that starts at set 9, so it gives 9 + 2 = 11. Its
    // neighbour 9000 gives set 9 with the first-free flag.
    CurationCall c{W::translation_set, s.set + (id - s.first), uint8_t(s.first_free ? 1 : 0), 0, 0, false};
    // The results are or-ed together, so a later range cannot clear what an earlier one set.
    // Command 9260 refreshes, while 9261 in the same segment does not.
    for (const auto& [from, to] : kRefreshed) c.refresh |= id >= from && id <= to;
    return c;
  }
  for (const SentenceRun& r : kSentenceRuns)
    if (id >= r.first && id <= r.last) return {W::sentence_set, id - r.first, 0, 0, r.family, false};
  // The writer of this empty call has to stay W::none, or is_curation_command would accept unknown
  // numbers.
  return {};
}

bool is_curation_command(int id) { return curation_call(id).writer != W::none; }

// The span refers to a constant array with static lifetime, so the caller may keep it.
std::span<const int> curation_popup_buttons() { return kPopupButtons; }

}  // namespace wb
