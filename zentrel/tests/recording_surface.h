// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "shared/c_format.h"
#include "zentrel/ui/core/dialog_surface.h"

// A Data dialog window that keeps, in order, what the core asked of it, one
// short text per call, and answers the two read-backs from its fields.
class RecordingSurface final : public DialogSurface {
 public:
  RecordingSurface() { queryAnswers.fill("NA"); }

  void SetProgressStep(int step) override { calls.push_back(CFormat("step %d", step)); }
  void SetProgressRange(int lower, int upper) override {
    calls.push_back(CFormat("range %d %d", lower, upper));
  }
  void SetProgressPos(int pos) override { calls.push_back(CFormat("pos %d", pos)); }
  void StepProgress() override {
    calls.push_back("step");
    ++steps;
  }
  void ShowQuestions(const std::array<std::string, ATTRIBUTE_COUNT>& texts) override {
    questionTexts = texts;
    calls.push_back("questions");
  }
  void ShowRecords(int rowCount) override { calls.push_back(CFormat("records %d", rowCount)); }
  // "checks " and one digit per record, its enabled byte.
  void ShowEnabledFlags(const SurveyRecord* records, int recordCount) override {
    std::string flags = "checks ";
    for (int r = 0; r < recordCount; ++r) flags += records[r].enabled != 0 ? '1' : '0';
    calls.push_back(flags);
  }
  void MarkNeighbour(int row) override { calls.push_back(CFormat("mark %d", row)); }
  void ShowMembers(const std::string& outputText, uint8_t testPercent,
                   const std::string& counterText) override {
    shownOutput = outputText;
    calls.push_back(CFormat("members %d '%s'", testPercent, counterText.c_str()));
  }
  std::string PercentFieldText() const override { return percentField; }
  std::string QueryAnswerText(int row) const override { return queryAnswers.at(row); }
  void ShowMessageBox(const std::string& text, BoxIcon icon) override {
    const char* iconName = icon == BoxIcon::Error         ? "error"
                           : icon == BoxIcon::Information ? "info"
                                                          : "none";
    calls.push_back(CFormat("box %s: %s", iconName, text.c_str()));
  }

  // The user asks to stop once the bar has stepped `stopAfterSteps` times
  // (0: never).
  bool StopRequested() override { return stopAfterSteps > 0 && steps >= stopAfterSteps; }
  // Counted, not kept among the calls: how often a search reports depends on
  // how long it takes.
  void ShowSearchProgress(int done, int total) override {
    ++searchReports;
    lastSearchReport = {done, total};
  }

  // Calls whose text begins with `prefix`, in order.
  std::vector<std::string> CallsStartingWith(const std::string& prefix) const {
    std::vector<std::string> matching;
    for (const std::string& call : calls) {
      if (call.rfind(prefix, 0) == 0) matching.push_back(call);
    }
    return matching;
  }

  std::vector<std::string> calls;
  std::array<std::string, ATTRIBUTE_COUNT> questionTexts;
  std::string shownOutput;
  std::string percentField = "50";
  std::array<std::string, ATTRIBUTE_COUNT> queryAnswers;
  int steps = 0;
  int stopAfterSteps = 0;
  int searchReports = 0;
  std::pair<int, int> lastSearchReport{-1, -1};
};
