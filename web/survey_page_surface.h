// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <array>
#include <string>
#include <vector>

#include "zentrel/ui/core/dialog_surface.h"

// The Data dialog's window as the survey page has it. The dialog runs in a
// Web Worker; the surface keeps what the page shows (the output field, the
// counter, the check boxes, the neighbour's row, the message boxes in turn)
// for the page to take once a command returns, and posts the progress bar
// to the page while the command runs.
class SurveyPageSurface final : public DialogSurface {
 public:
  SurveyPageSurface();

  void SetProgressStep(int step) override { progressStep = step; }
  void SetProgressRange(int lower, int upper) override;
  void SetProgressPos(int pos) override;
  void StepProgress() override { SetProgressPos(progressPos + progressStep); }
  void ShowQuestions(const std::array<std::string, ATTRIBUTE_COUNT>& questionTexts) override;
  void ShowRecords(int rowCount) override;
  void ShowEnabledFlags(const SurveyRecord* records, int recordCount) override;
  void MarkNeighbour(int row) override { neighbourRow = row; }
  void ShowMembers(const std::string& outputText, uint8_t testPercent,
                   const std::string& counterText) override;
  std::string PercentFieldText() const override { return percentFieldText; }
  std::string QueryAnswerText(int row) const override;
  void ShowMessageBox(const std::string& text, BoxIcon icon) override;
  void ShowSearchProgress(int done, int total) override;
  bool StopRequested() override { return stopRequested; }

  // What the user typed or chose on the page.
  void TypePercentField(const std::string& text) { percentFieldText = text; }
  void ChooseQueryAnswer(int row, const std::string& answerText);
  // A stopped run is run again with the stop asked from its start, so that
  // it ends as the stop ended it.
  void AskStop(bool asked) { stopRequested = asked; }
  // Starts a command: no neighbour marked, no box waiting.
  void StartCommand();

  const std::string& PercentText() const { return shownPercent; }
  const std::vector<uint8_t>& EnabledFlags() const { return enabledFlags; }
  int NeighbourRow() const { return neighbourRow; }
  // The boxes the command showed, in turn, each "icon\ttext\n" with the
  // icon 0 none, 1 error, 2 information.
  const std::string& MessageBoxes() const { return messageBoxes; }

 private:
  // Posts the bar to the page when its drawn length changes.
  void PostProgress();

  int progressLower = 0;
  int progressUpper = 100;
  int progressStep = 10;
  int progressPos = 0;
  int postedPermille = -1;
  std::string percentFieldText;
  std::string shownPercent;
  std::array<std::string, ATTRIBUTE_COUNT> queryAnswers;
  std::vector<uint8_t> enabledFlags;
  int neighbourRow = -1;
  std::string messageBoxes;
  bool stopRequested = false;
};
