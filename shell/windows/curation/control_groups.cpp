#include "shell/windows/curation/control_groups.h"

#include "base/window_handles.h"
#include "foundation/pane_output.h"
#include "platform/window_host.h"

namespace wb {

namespace p = platform;

namespace {

constexpr GroupControl kCurationGroup[] = {
    {1273, "IDC_BIG_11", u"1"},  // hBig11
    {1293, "IDC_BIG_21", u"+"},  // hBig21
    {1285, "IDC_BIG_11_LOWER", u"lo"},  // hBig11lower
    {1299, "IDC_BIG_2", u"2"},  // hBigTwo
    {1304, "IDC_BIG_3", u"3"},  // hBigThree
    {1277, "IDC_BIG_NAME", u"nam"},  // hBigName
    {1278, "IDC_BIG_PLACE", u"plac"},  // hBigPlace
    {1280, "IDC_BIG_MALE", u"male"},  // hBigMale
    {1281, "IDC_BIG_FEM", u"fem"},  // hBigFem
    {1279, "IDC_BIG_CULT", u"cult"},  // hBigCult
    {1282, "IDC_BIG_PROP", u"prop"},  // hBigProp
    {1305, "IDC_BIG_ADVADJ11", u"a2"},  // hBigAdvAdj11
    {1290, "IDC_BIG_ADJ11", u"a"},  // hBigAdj11
    {1301, "IDC_BIG_ADJ21", u"a+"},  // hBigAdj21
    {1302, "IDC_BIG_ADJ_POST11", u"пос"},  // hBigAdjPost11
    {1307, "IDC_BIG_ATTR11", u"att"},  // hBigAttr11
    {1312, "IDC_BIG_ATTR21", u"at2"},  // hBigAttr21
    {1298, "IDC_BIG_ADV", u"нр"},  // hBigAdv
    {1310, "IDC_BIG_ADV2", u"нр2"},  // hBigAdv2
    {1322, "IDC_BIG_ADVM", u"ad"},  // hBigAdvm
    {1303, "IDC_BIG_ADV_WHEN", u"ко"},  // hBigAdvWhen
    {1318, "IDC_BIG_ADV_WHERE", u"къ"},  // hBigAdvWhere
    {1288, "IDC_BIG_AZ", u"аз"},  // hBigAz
    {1306, "IDC_BIG_AZ2", u"аз"},  // hBigAz2
    {1289, "IDC_BIG_DA", u"да"},  // hBigDa
    {1308, "IDC_BIG_DA2", u"да"},  // hBigDa2
    {1291, "IDC_BIG_SE1", u"се"},  // hBigSe1
    {1309, "IDC_BIG_SE2", u"се"},  // hBigSe2
    {1354, "IDC_BIG_DAM", u"dase"},  // hBigDam
    {1292, "IDC_BIG_C11", u"n"},  // hBigC11
    {1300, "IDC_BIG_C21", u"n+"},  // hBigC21
    {1296, "IDC_BIG_C5", u"a-s"},  // hBigC5
    {1297, "IDC_BIG_C6", u"n-v"},  // hBigC6
    {1315, "IDC_BIG_C7", u"1-m"},  // hBigC7
    {1275, "IDC_BIG_SENT", u"изр"},  // hBigSent
    {1294, "IDC_BIG_SENT_CUST", u"изр"},  // hBigSentCust
    {1317, "IDC_BIG_SENT3", u","},  // hBigSent3
    {1283, "IDC_BIG_SENT1", u"нач"},  // hBigSent1
    {1284, "IDC_BIG_SENT2", u"кра"},  // hBigSent2
    {1274, "IDC_BIG_HARD", u"h"},  // hBigHard
    {1321, "IDC_BIG_HARD3", u"h3"},  // hBigHard3
    {1295, "IDC_BIG_CAPITALIZE", u"C"},  // hBigCapitalize
    {1355, "IDC_BIG_CUST", u"Cust"},  // hBigCust
    {1358, "IDC_BIG_EN_NEW", u"new"},  // hBigEnNew
    {1366, "IDC_BIG_EN_MISSPELLING", u"missp"},  // hBigEnMisspelling
    {1370, "IDC_BIG_EN_MISSPELLING_FRENCH", u"mis_fren"},  // hBigEnMisspelling_french
    {1367, "IDC_BIG_EN_RISKYNAME", u"risky"},  // hBigEnRiskyname
    {1368, "IDC_BIG_EN_DIACRITIC", u"diac"},  // hBigEnDiacritic
    {1369, "IDC_BIG_EN_FOREIGN", u"forei"},  // hBigEnForeign
    {1363, "IDC_BIG_EN_ABBR", u"abbr"},  // hBigEnAbbr
    {1356, "IDC_BIG_EN_NAME", u"name"},  // hBigEnName
    {1357, "IDC_BIG_EN_PLACE", u"place"},  // hBigEnPlace
    {1364, "IDC_BIG_EN_CULT", u"cult"},  // hBigEnCult
    {1359, "IDC_BIG_EN_TOPONYM", u"topon"},  // hBigEnToponym
    {1362, "IDC_BIG_EN_EPONYM", u"epon"},  // hBigEnEponym
    {1360, "IDC_BIG_EN_MULTIP", u"mult"},  // hBigEnMultip
    {1365, "IDC_BIG_EN_MIXEDCAP", u"mix"},  // hBigEnMixedcap
    {1361, "IDC_BIG_EN_PROPR", u"prop"},  // hBigEnPropr
    {1324, "IDC_BIG_CONCAT_FAST", u"промяна"},  // hBigConcatFast
    {1325, "IDC_BIG_CONCAT_CLITIC", u"клитика"},  // hBigConcatClitic
    {1326, "IDC_BIG_CONCAT_PREF", u"същото"},  // hBigConcatPref
};
constexpr GroupControl kDictionaryEditGroup[] = {
    {1064, "IDC_ADD_TRANS_SIR", u"sir"},
    {1065, "IDC_ADD_TRANS_O", u"o"},
    {1070, "IDC_ADD_TRANS_AE", u"ae"},
    {1066, "IDC_ADD_TRANS_NG", u"ng"},
    {1068, "IDC_ADD_TRANS_SH", u"sh"},
    {1067, "IDC_ADD_TRANS_TH", u"th"},
    {1069, "IDC_ADD_TRANS_A", u"A"},
    {1071, "IDC_ADD_TRANS_E", u"e"},
    {1072, "IDC_ADD_TRANS_Z", u"z"},
    {1073, "IDC_ADD_TRANS_D", u"D"},
    {1124, "IDC_ADD_A_GRAVE", u"a"},
    {1126, "IDC_ADD_U_GRAVE", u"u"},
    {1125, "IDC_ADD_O_GRAVE", u"o"},
    {1127, "IDC_ADD_Y_GRAVE", u"y"},
    {1128, "IDC_ADD_E_GRAVE", u"e"},
    {1129, "IDC_ADD_I_GRAVE", u"i"},
    {1130, "IDC_ADD_IY_GRAVE", u"iy"},
    {1132, "IDC_ADD_IA_GRAVE", u"ia"},
    {1083, "IDC_ADD_ADJ", u"a"},
    {1090, "IDC_ADD_ADV", u"adv"},
    {1084, "IDC_ADD_N", u"n"},
    {1085, "IDC_ADD_V", u"v"},
    {1086, "IDC_ADD_NUMBER", u"#"},
    {1102, "IDC_ADD_ATSIGN", u"@"},
    {1089, "IDC_ADD_NUMBER_ADJ", u"#a"},
    {1087, "IDC_ADD_NUMBER_N", u"#n"},
    {1088, "IDC_ADD_NUMBER_V", u"#v"},
    {1154, "IDC_ADD_FIX", u"fix"},
    {1082, "IDC_ADD_CLEAR_SHORT2", u"clr2"},
    {1049, "IDC_ADD_DEFINE", u"Go"},
    {1158, "IDC_ADD_WORD", u"word"},
    {1169, "IDC_ADD_PREVIOUS", u"prev"},
    {1170, "IDC_ADD_RESTORE", u"rest"},
    {1164, "IDC_ADD_COPY_WORD", u"copy"},
    {1160, "IDC_ADD_CAPITALIZE", u"CAP"},
    {1091, "IDC_ADD_ALTSPELL", u"alt"},
    {1096, "IDC_ADD_ALSO", u"(also)"},
    {1094, "IDC_ADD_OR", u"(or)"},
    {1097, "IDC_ADD_PL_OF", u"pl."},
    {1092, "IDC_ADD_SUFFIX", u"sf"},
    {1093, "IDC_ADD_PREFIX", u"pf"},
    {1115, "IDC_ADD_POS", u"pos"},
    {1118, "IDC_ADD_MANNER", u"нач."},
    {1159, "IDC_ADD_SUBJECTS2", u"обл."},
    {1122, "IDC_ADD_REL", u"рел."},
    {1120, "IDC_ADD_M", u"(M)"},
    {1157, "IDC_ADD_GEOGR", u"n geo"},
    {1116, "IDC_ADD_SQUARE_BRACKETS1", u"[ ]"},
    {1155, "IDC_ADD_SQUARE_BRACKETS2", u"[']"},
    {1117, "IDC_ADD_PARENTHESES", u"( )"},
    {1150, "IDC_ADD_TM", u"™"},
    {1044, "IDC_ADD_ADD", u"add1"},
    {1057, "IDC_ADD_ADD_KEEP", u"keep1"},
    {1045, "IDC_ADD_ADD_ALTERNATIVE", u"add2"},
    {1056, "IDC_ADD_ADD_ALTERNATIVE_KEEP", u"keep2"},
    {1080, "IDC_ADD_RESTORE_RESTORE", u"restore"},
    {1081, "IDC_ADD_RESTORE_PREVIOUS", u"prev."},
    {1075, "IDC_ADD_LOAD_FILE1", u"load1"},
    {1058, "IDC_ADD_EMPTY_FILE1", u"e1"},
    {1055, "IDC_ADD_SAVE_FILE1", u"save1"},
    {1076, "IDC_ADD_LOAD_FILE2", u"load2"},
    {1060, "IDC_ADD_EMPTY_FILE2", u"e2"},
    {1074, "IDC_ADD_SAVE_FILE2", u"save2"},
    {1053, "IDC_ADD_ADDLINE", u"+"},
    {1052, "IDC_ADD_ADDWORD", u"+word"},
    {1146, "IDC_ADD_AUTO_INTERNET_GOOGLE_BG", u"gb"},
    {1145, "IDC_ADD_AUTO_INTERNET_GOOGLE", u"g"},
    {1143, "IDC_ADD_AUTO_INTERNET_ONELOOK", u"ol"},
    {1153, "IDC_ADD_AUTO_INTERNET_WIKTIONARY", u"wk"},
    {1168, "IDC_ADD_AUTO_INTERNET_E", u"e"},
    {1104, "IDC_ADD_AUTO", u"auto"},
    {1105, "IDC_ADD_ONE", u"one"},
    {1106, "IDC_ADD_S_PL", u"s pl."},
    {1107, "IDC_ADD_S_3RD", u"s 3rd"},
    {1108, "IDC_ADD_S_BOTH", u"sboth"},
    {1046, "IDC_ADD_EXPORT", u"Export"},
    {1166, "IDC_ADD_UPDATE_DEFINITION_AFTER_ADD", u"update def"},
    {1121, "IDC_ADD_COMMA", u","},
    {1149, "IDC_ADD_PRIME", u"'"},
    {1152, "IDC_ADD_COMMA2", u","},
    {1123, "IDC_ADD_SEMICOLON", u";"},
    {1151, "IDC_ADD_COLON", u":"},
    {1156, "IDC_ADD_QUOTATIONMARK", u"\""},
    {1135, "IDC_ADD_SLASH", u"/"},
    {1172, "IDC_ADD_AU", u"a"},
    {1176, "IDC_ADD_TRANS", u"tran"},
    {1113, "IDC_ADD_ABBR", u"abb"},
    {1114, "IDC_ADD_NAME", u"nam"},
    {1119, "IDC_ADD_PROPR", u"prop"},
    {1174, "IDC_ADD_PLACE", u"place"},
    {1175, "IDC_ADD_CULT", u"cult"},
    {1177, "IDC_ADD_CUTEND", u"cut"},
};

}  // namespace

std::span<const GroupControl> curation_group() { return kCurationGroup; }
std::span<const GroupControl> dictionary_edit_group() { return kDictionaryEditGroup; }

void show_hide_machine_controls(Window main_window, int show_command) {
  if (main_window == 0) return;
  for (const GroupControl& c : kCurationGroup)
    p::window_host().show_item(main_window, c.id, show_command != p::SW_HIDE);
}

void ShowHideMachineControls(int show_command) { show_hide_machine_controls(hBig, show_command); }

void ShowHideDicEditControls(Window dictionary_window, int show_command) {
  for (const GroupControl& c : kDictionaryEditGroup)
    if (WB_GetDlgItem(dictionary_window, c.id, c.name) != 0)
      p::window_host().show_item(dictionary_window, c.id, show_command != p::SW_HIDE);
}

}  // namespace wb
