// Noun and adjective information: gender, number and definiteness of a
// form's noun or adjective (or past passive participle) reading.
#pragma once

#include <cstdint>
#include <vector>

namespace wb {

struct AgreementInfo {
  uint8_t gender = 0;    // 0 masc., 1 fem., 2 neuter, 3 plural; 255 no agreement form
  uint8_t plural = 0;
  uint8_t definite = 0;
  uint16_t suf = 0;      // form index
  int16_t type = 0;      // type id
};

int GetNounInfo(AgreementInfo* out, int type_id, const char* form);
int GetAdjInfo(AgreementInfo* out, int type_id, const char* form);
// The records of every noun reading, and of every adjective (or past
// passive participle) reading with an agreement form, in stored order.
std::vector<AgreementInfo> AllNounInfo(const char* form);
std::vector<AgreementInfo> AllAdjInfo(const char* form);
// out: 128 bytes.
int GetNechlenuvanNoun(const char* form, char* out);
int IsNounEdinChisloChlenuvano(const char* form);
int IsNounEdinChislo(const char* form);
// out: at least 128 bytes.
int GetAdjLemma(const char* form, char* out);

}  // namespace wb
