// SPDX-License-Identifier: BSD-3-Clause
#include "web/survey_page_surface.h"

#include <emscripten.h>

#include <algorithm>

#include "shared/c_format.h"

namespace {

// The bar's length in thousandths, or the search's done of total records.
EM_JS(void, PostProgressToPage, (int permille, int searchDone, int searchTotal), {
  postMessage({kind: 'progress', permille: permille, searchDone: searchDone,
               searchTotal: searchTotal});
});

}  // namespace

SurveyPageSurface::SurveyPageSurface() { queryAnswers.fill("NA"); }

void SurveyPageSurface::SetProgressRange(int lower, int upper) {
  progressLower = lower;
  progressUpper = upper;
  PostProgress();
}

void SurveyPageSurface::SetProgressPos(int pos) {
  progressPos = pos;
  PostProgress();
}

void SurveyPageSurface::PostProgress() {
  const long long span = static_cast<long long>(progressUpper) - progressLower;
  // A position outside the range counts as its nearest end. With a range of 0 to 200, position 50
  // gives 50 * 1000 / 200 = 250; multiplying first keeps the integer division from dropping the
  // fraction.
  const long long done = std::clamp<long long>(progressPos - progressLower, 0, span);
  const int permille = span <= 0 ? 0 : static_cast<int>(done * 1000 / span);
  // Steps too small to change the rounded length send no message: in a range of 0 to 5000,
  // positions 5 to 9 all give 1.
  if (permille == postedPermille) return;
  postedPermille = permille;
  // The bar and the search share one message kind; -1 marks the fields that do not apply.
  PostProgressToPage(permille, -1, -1);
}

void SurveyPageSurface::ShowSearchProgress(int done, int total) {
  PostProgressToPage(-1, done, total);
}

void SurveyPageSurface::ShowQuestions(const std::array<std::string, ATTRIBUTE_COUNT>&) {
  queryAnswers.fill("NA");
}

void SurveyPageSurface::ShowRecords(int rowCount) {
  enabledFlags.assign(static_cast<size_t>(std::max(rowCount, 0)), 1);
}

void SurveyPageSurface::ShowEnabledFlags(const SurveyRecord* records, int recordCount) {
  // ShowRecords sized the flags, so records beyond that count are left out, and rows beyond
  // recordCount keep their flag.
  const int rows = std::min(recordCount, static_cast<int>(enabledFlags.size()));
  for (int i = 0; i < rows; ++i) enabledFlags[static_cast<size_t>(i)] = records[i].enabled;
}

// The shown percent also replaces whatever was typed, so PercentFieldText returns it until the
// user types again.
void SurveyPageSurface::ShowMembers(const std::string&, uint8_t testPercent,
                                    const std::string&) {
  shownPercent = CFormat("%d", testPercent);
  percentFieldText = shownPercent;
}

std::string SurveyPageSurface::QueryAnswerText(int row) const {
  if (row < 0 || row >= ATTRIBUTE_COUNT) return "";
  return queryAnswers[row];
}

void SurveyPageSurface::ShowMessageBox(const std::string& text, BoxIcon icon) {
  const int iconNumber = icon == BoxIcon::Error ? 1 : icon == BoxIcon::Information ? 2 : 0;
  messageBoxes += CFormat("%d", iconNumber) + "\t" + text + "\n";
}

void SurveyPageSurface::ChooseQueryAnswer(int row, const std::string& answerText) {
  if (row >= 0 && row < ATTRIBUTE_COUNT) queryAnswers[row] = answerText;
}

// The posted length is forgotten too, so the first progress call of a command posts even when the
// bar stands where the last one left it.
void SurveyPageSurface::StartCommand() {
  neighbourRow = -1;
  messageBoxes.clear();
  postedPermille = -1;
}
