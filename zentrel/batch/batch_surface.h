// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <array>
#include <string>

#include "shared/interrupt_request.h"
#include "zentrel/batch/dialog_progress_line.h"
#include "zentrel/ui/core/dialog_surface.h"

// The Data dialog's window for the batch tool: it keeps the two texts the
// core reads back (the percent field and the query grid's answers), writes
// message boxes to standard error, one line each, and hands the progress bar
// and the counter text to a progress line.
class BatchSurface final : public DialogSurface {
 public:
  // `progress` must outlive the surface.
  explicit BatchSurface(DialogProgressLine& progress);

  void SetProgressStep(int step) override { progress.SetStep(step); }
  void SetProgressRange(int lower, int upper) override { progress.SetRange(lower, upper); }
  void SetProgressPos(int pos) override { progress.SetPos(pos); }
  void StepProgress() override { progress.Step(); }
  void ShowQuestions(const std::array<std::string, ATTRIBUTE_COUNT>& questionTexts) override;
  void ShowRecords(int) override {}
  void ShowEnabledFlags(const SurveyRecord*, int) override {}
  void MarkNeighbour(int) override {}
  void ShowMembers(const std::string& outputText, uint8_t testPercent,
                   const std::string& counterText) override;
  std::string PercentFieldText() const override { return percentFieldText; }
  std::string QueryAnswerText(int row) const override;
  void ShowMessageBox(const std::string& text, BoxIcon icon) override;
  void ShowSearchProgress(int done, int total) override { progress.ShowSearch(done, total); }
  // Ctrl+C stops the run.
  bool StopRequested() override { return RunAsksToStop(); }

  // What the user types or chooses.
  void TypePercentField(const std::string& text) { percentFieldText = text; }
  void ChooseQueryAnswer(int row, const std::string& answerText);

 private:
  DialogProgressLine& progress;
  std::string percentFieldText;
  std::array<std::string, ATTRIBUTE_COUNT> queryAnswers;
};
