// A small Bulgarian word list for the start-folder tests: the full
// paradigms of a few common words, as a word list of real text holds them,
// written out by hand.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace wb::start_folder::fixture {

inline void add(std::vector<std::string>& out, const std::string& stem,
                std::initializer_list<const char*> endings) {
  for (const char* e : endings) out.push_back(stem + e);
}

// UTF-8 words.
inline std::vector<std::string> common_words() {
  std::vector<std::string> w;
  add(w, "град", {"", "а", "ът", "ове", "овете"});
  add(w, "жен", {"а", "ата", "и", "ите", "о", "е"});
  add(w, "сел", {"о", "ото", "а", "ата"});
  add(w, "нов", {"", "ия", "ият", "а", "ата", "о", "ото", "и", "ите"});
  // чета: present, aorist, imperfect, imperative, the four participles and
  // the adverbial participle.
  add(w, "чет", {"а", "еш", "е", "ем", "ете", "ат", "ох", "охме", "охте", "оха", "ях", "еше",
                 "яхме", "яхте", "яха", "и"});
  add(w, "че", {"л", "лия", "лият", "ла", "лата", "ло", "лото", "ли", "лите"});
  add(w, "чет", {"ял", "яла", "яло", "ели", "ен", "ения", "еният", "ена", "ената", "ено",
                 "еното", "ени", "ените", "ящ", "ящия", "ящият", "яща", "ящата", "ящо",
                 "ящото", "ящи", "ящите", "ейки"});
  // The noun чета (a band).
  add(w, "чет", {"ата", "ите"});
  // дочета: perfective, so no present participles.
  add(w, "дочет", {"а", "еш", "е", "ем", "ете", "ат", "ох", "охме", "охте", "оха", "ях", "еше",
                   "яхме", "яхте", "яха", "и"});
  add(w, "доче", {"л", "лия", "лият", "ла", "лата", "ло", "лото", "ли", "лите"});
  add(w, "дочет", {"ял", "яла", "яло", "ели", "ен", "ения", "еният", "ена", "ената", "ено",
                   "еното", "ени", "ените"});
  add(w, "пиш", {"а", "еш", "е", "ем", "ете", "ат"});
  add(w, "пис", {"ах", "а", "ахме", "ахте", "аха"});
  add(w, "пиш", {"ех", "еше", "ехме", "ехте", "еха", "и"});
  add(w, "пис", {"ал", "алия", "алият", "ала", "алата", "ало", "алото", "али", "алите"});
  add(w, "пиш", {"ел", "ела", "ело", "ели"});
  add(w, "пис", {"ан", "ания", "аният", "ана", "аната", "ано", "аното", "ани", "аните"});
  add(w, "пиш", {"ещ", "ещия", "ещият", "еща", "ещата", "ещо", "ещото", "ещи", "ещите", "ейки"});
  // Too few forms of кон to tell its class.
  add(w, "кон", {"", "я"});
  // Words that inflect in no class, and a name.
  add(w, "", {"и", "на", "да", "Пловдив"});
  return w;
}

}  // namespace wb::start_folder::fixture
