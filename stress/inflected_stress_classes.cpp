// The stress-shift rows of the verb and noun classes whose shifts the
// rows of inflected_stress_tables.cpp leave out or overshoot: tried after
// them, each moving the mark again (Bulgarian's aorist, participles and
// articled forms as a reader says them).
#include "stress/inflected_stress_tables.h"

namespace wb {

namespace {

constexpr ShiftRowText kClassRowTable[] = {
    // мога: можа́х, можа́, можа́хме; могъ́л, могла́, могли́.
    {101, "165: any", "6-8, 20, 23, 25, 27 > V; 9-11, 24, 26, 28 > V-1; 21, 22 > V-2"},
    // ви́дя and its prefixed verbs: видя́х, видя́; видя́л, виде́ли; видя́н, виде́ни.
    {102, "147: contains видя",
     "6-8, 20, 38 > V; 9-11, 23, 25, 27, 41, 43, 45 > V-1; 21, 22, 24, 26, 28, 39, 40, 42, 44, 46 > V-2"},
    // дам and ям with their prefixed verbs: даде́ш, даде́м, даде́те; да́дох,
    // даде́, да́дохме; the imperfect on its я/е: ядя́х, яде́ше, ядя́хме.
    {103, "1811da: any; 181az: any", "1-3, 5, 7, 8, 12 > V; 4, 6, 13-17 > V-1; 9-11 > V-2"},
    // до́йда: до́йдох, до́йдохме (дойде́ and дошъ́л as the rows before give them).
    {104, "146a: any", "6 > V-1; 9-11 > V-2"},
    // оти́да: отиде́ in the aorist, отишъ́л, отишла́, отишли́.
    {105, "146: any", "7, 8, 20, 23, 25, 27 > V; 24, 26, 28 > V-1; 21, 22 > V-2"},
    // Prefixed verbs of a consonant stem stressed on the ending: прочето́х,
    // прочете́, прочето́хме; донесъ́л, донесла́; донесе́н, донесе́на (the
    // unprefixed че́тох, па́сох keep the rows before).
    {106, "145da: any; 1451az: except паса, треса; 1451da: any",
     "6-8, 20, 23, 25, 27, 38 > V; 9-11, 24, 26, 28, 41, 43, 45 > V-1; 21, 22, 39, 40, 42, 44, 46 > V-2"},
    // Their participle in -ъл keeps the stress before it: доне́съл,
    // отне́съл (донесла́, донесли́ as above; espeak-ng says don'es@L).
    {119, "1451az: except паса, треса; 1451da: any", "20 > V-1"},
    // The prefixed verbs of пека́ alike: изпеко́х, изпече́н, изпе́къл, изпекла́.
    {126, "148da: any",
     "6-8, 23, 25, 27, 38 > V; 9-11, 20, 24, 26, 28, 41, 43, 45 > V-1; 21, 22, 39, 40, 42, 44, 46 > V-2"},
    // бъда (бъ́да, бъ́деш): би́хме, би́хте, би́ха; the second aorist
    // бидо́х, биде́, бидо́хме; бидѐйки.
    {107, "143: any", "9-11 > V-1; 57, 58 > V; 59-61, 67 > V-1"},
    // The verbs of (за)по́чна and (за)ми́на, the present on the root, the
    // aorist and participles on their а: започна́х, мина́, замина́хме;
    // започна́л, замина́ла; започна́т (ста́нах keeps the root).
    {108, "152*: contains почна, мина",
     "6-8, 20, 38 > V; 9-11, 23, 25, 27, 41, 43, 45 > V-1; 21, 22, 24, 26, 28, 39, 40, 42, 44, 46 > V-2"},
    // син: сина́, синъ́т, синове́, синове́те.
    {109, "1: син", "1-3, 5 > V; 4 > V-1"},
    // ден: деня́, деня́т.
    {110, "12: ден", "1, 2 > V"},
    // път: пъ́тя, пъ́тят.
    {111, "26: път", "1, 2 > V-1"},
    // човек: хо́ра, хо́рата.
    {112, "38c: човек", "3 > V-1; 4 > V-2"},
    // място (and the variant место): места́, места́та.
    {113, "54a: място; 54: место", "2 > V; 3 > V-1"},
    // Feminine nouns whose plural takes the stress back: вода́, во́ди, во́дите
    // (кола́, стена́, пчела́, коза́, дъска́, брада́ keep it: коли́те, стени́те,
    // as espeak-ng says them).
    {114, "41: вода, нога, цена", "2 > V-1; 3 > V-2"},
    // поле: полета́, полета́та.
    {115, "65: поле", "2 > V; 3 > V-1"},
    // Feminine nouns of two vowels whose article keeps the stress in the
    // stem: по́мощта, глу́постта (радостта́ stays with the rows before).
    {116,
     "49: помощ, глупост, стойност, личност, гордост, слабост, близост, совест, повест, памет, милост, "
     "жалост, вярност, нежност, лудост, подлост, грубост, алчност, зрялост, строгост, пакост",
     "1 > V-2"},
    // Adjectives of one vowel stressed on the ending: права́, право́,
    // прави́; прави́ят, права́та.
    {117, "76: прав, жив, млад, скъп, твърд, гол", "3, 5, 7 > V; 1, 2, 4, 6, 8 > V-1"},
    // ям (unlike дам): ядо́х, яде́, ядо́хме, as its imperfect ядя́х.
    {120, "181az: any", "6 > V; 9-11 > V-1"},
    // The imperfective verbs of the second conjugation with a one-vowel
    // stem stressed on the root in the present take the stress on their и
    // in the aorist and its participle (хо́дя, хо́ди: ходи́х, ходи́, ходи́л;
    // но́ся: носи́х), as do гово́ря and the verbs made from it (говори́х,
    // отговори́); пра́вя, ми́сля and зна́ча keep the root (пра́вих, ми́слих,
    // би зна́чило), and so does вку́ся, a perfective.
    {121, "173az 173az_ 174az 174az_ 176az 176az_: except правя, мисля, знача, вкуся, at most 2 vowels; "
          "173*: contains говоря",
     "6-8, 20 > V; 9-11, 23, 25, 27 > V-1; 21, 22, 24, 26, 28 > V-2"},
    // The imperfective verbs of the first conjugation whose aorist changes
    // the stem before its а take the stress on that а (пи́ша: писа́х,
    // писа́л; ре́жа: ряза́х; пла́ча: плака́х; лъ́жа: лъга́х; ма́жа: маза́х;
    // бли́жа: близа́х).
    {122, "153az 153az_ 155az 155az_ 156az 156az_ 157az 157az_ 159az 159az_: any",
     "6-8, 20 > V; 9-11, 23, 25, 27 > V-1; 21, 22, 24, 26, 28 > V-2"},
    // One-vowel masculine nouns whose article and plural take the stress
    // (мостъ́т, моста́, мостове́, мостове́те), as град and час: the
    // best-ranked such nouns of the start folder's lemmas, each settled by
    // its plural in -ове́ and its short article.
    {123, "1: под, кол, нож, ключ, мрак, праг, гроб, плащ, двор, мост, меч, чук, кош, щит, стълб, вол, рог, полк, кръст",
     "1-3 > V; 4 > V-1"},
    {124, "7: пръст, дроб, храст; 7b: лист", "1, 2 > V"},
    // мраз, whose plural мразове́ the listed rows put on its ending, takes
    // its article's stress too, as the nouns of such a plural do: мразъ́т,
    // мраза́ (бог, of the same rows, keeps бо́гът).
    {128, "1: мраз", "1, 2 > V"},
    // The perfectives of хваля on their ending (похваля́, похвали́х) keep
    // their past passive participle on the root: похва́лен, прехва́лени, as
    // the adjective похва́лен and espeak-ng say them.
    {129, "173da: contains хваля", "38 > V-1; 41, 43, 45 > V-2; 39, 40, 42, 44, 46 > V-3"},
    // сам, which the start folder types with the pronouns, takes the
    // stress the listed rows give it as an adjective: сама́, само́, сами́;
    // сами́ят, сама́та, само́то, сами́те.
    {130, "104: сам", "3, 5, 7 > V; 1, 2, 4, 6, 8 > V-1"},
    // Nouns the listed rows name under a type the start folder does not give
    // them, with the same targets: лъв (listed as 1b, typed 1): лъвъ́т, лъва́;
    // the -ец nouns of persons (listed as 7b, typed 7): хитреци́,
    // хитреци́те, as мъдрец of 7b.
    {131, "1: лъв", "1, 2 > V"},
    {132, "7: хитрец, подлец, храбрец, жрец, наглец", "3 > V; 4 > V-1"},
    // The one-vowel feminine nouns of these classes take their article's
    // stress, as the nouns of the neighbouring classes do: кръвта́,
    // мисълта́, песента́.
    {125, "48: any; 46: any", "1 > V"},
    // па́ра (steam): its plural is the coin пара́'s, the money пари́,
    // пари́те, as the clause rules stress it.
    {127, "41: пара", "2 > V; 3 > V-1"},
};

}  // namespace

const std::span<const ShiftRowText> kClassShiftRows{kClassRowTable};

}  // namespace wb
