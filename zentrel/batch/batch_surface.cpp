// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/batch/batch_surface.h"

#include <cstdio>

#include "shared/c_format.h"

// Rows start as "NA", so a question nobody answered still reads as a valid choice.
BatchSurface::BatchSurface(DialogProgressLine& progress) : progress(progress) {
  queryAnswers.fill("NA");
}

// New questions drop the answers chosen for the old ones.
void BatchSurface::ShowQuestions(const std::array<std::string, ATTRIBUTE_COUNT>&) {
  queryAnswers.fill("NA");
}

void BatchSurface::ShowMembers(const std::string&, uint8_t testPercent,
                               const std::string& counterText) {
  // Replaces whatever was typed into the field before.
  percentFieldText = CFormat("%d", testPercent);
  progress.SetCounterText(counterText);
}

std::string BatchSurface::QueryAnswerText(int row) const {
  // A row outside the grid gives an empty text, not "NA".
  if (row < 0 || row >= ATTRIBUTE_COUNT) return "";
  return queryAnswers[row];
}

void BatchSurface::ShowMessageBox(const std::string& text, BoxIcon) {
  // The progress line goes first, so the message does not run into it.
  progress.Clear();
  std::fprintf(stderr, "%s\n", text.c_str());
}

void BatchSurface::ChooseQueryAnswer(int row, const std::string& answerText) {
  if (row >= 0 && row < ATTRIBUTE_COUNT) queryAnswers[row] = answerText;
}
