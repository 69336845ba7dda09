// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/data/code_labels.h"

#include "shared/c_format.h"

bool QuestionUnused(const std::string& questionText, const std::vector<std::string>& answers) {
  // The text alone does not decide: the list must also hold exactly the placeholder and the one
  // unused answer.
  return questionText == UNUSED_QUESTION && answers.size() == 2 && answers[0] == ZERO_NOT_USED &&
         answers[1] == UNUSED_ANSWER;
}

std::string CodeLabel(const AnswerLists& answerLists, int question, uint8_t code) {
  // Tested before the lookup, so a missing answer reads "NA" however long the list is.
  if (code == NA_CODE) return "NA";
  if (question >= 0 && question < ATTRIBUTE_COUNT) {
    const std::vector<std::string>& answers = answerLists[question];
    if (code < answers.size()) return answers[code];
  }
  return CFormat("%d", code);
}
