// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "zentrel/data/survey_record.h"

enum class BoxIcon { None, Error, Information };

// Everything the Data dialog's core asks of its window. The window program,
// the batch tool and the tests each fill it in. Layout and styling that need
// no data (column widths, grid editing, the first radio button ticked, the
// records list's background) are the window's own business.
// Every call comes on the one thread that runs the dialog. While a command
// runs, a call may let the window repaint what was uncovered, but never
// handle the user's input, so no other command starts before it returns.
class DialogSurface {
 public:
  virtual ~DialogSurface() = default;

  // Progress bar: the step of StepProgress.
  virtual void SetProgressStep(int step) = 0;
  // Progress bar range; `upper` arrives already cut to 16 bits.
  virtual void SetProgressRange(int lower, int upper) = 0;
  virtual void SetProgressPos(int pos) = 0;
  // Advances the bar by its step and shows it at once.
  virtual void StepProgress() = 0;

  // Heads the records list's 14 columns with the question texts and fills
  // the query grid with one row per question, "NA" in its answer column.
  virtual void ShowQuestions(const std::array<std::string, ATTRIBUTE_COUNT>& questionTexts) = 0;
  // Adds `rowCount` ticked rows to the records list; the cells are read
  // from CDataDlg::RecordCellText.
  virtual void ShowRecords(int rowCount) = 0;
  // The records list's check boxes show the `enabled` bytes of records
  // 0 .. recordCount-1, all rows at once (a row that does not exist is
  // skipped). The window copies the bytes: a box the user ticks by hand
  // changes nothing in the table, and later changes to the table show only
  // at the next call.
  virtual void ShowEnabledFlags(const SurveyRecord* records, int recordCount) = 0;
  // Scrolls the row into view, repaints the list, and paints that row alone
  // light green, RGB(200, 230, 200), before the background goes back to
  // RGB(240, 240, 240).
  virtual void MarkNeighbour(int row) = 0;

  // Writes the members to their controls: the output field, the percent
  // field and the counter text.
  virtual void ShowMembers(const std::string& outputText, uint8_t testPercent,
                           const std::string& counterText) = 0;
  // The percent field's text as the user left it.
  virtual std::string PercentFieldText() const = 0;
  // The answer column's text of query grid row `row` (0..13).
  virtual std::string QueryAnswerText(int row) const = 0;

  // A modal message box with an OK button alone; returns when it is closed.
  virtual void ShowMessageBox(const std::string& text, BoxIcon icon) = 0;

  // The search that runs before an error run's steps, `done` of `total`
  // records answered; the window may show it on the bar. Nothing by default.
  virtual void ShowSearchProgress(int /*done*/, int /*total*/) {}
  // True once the user asked the command that runs to stop (Esc, the Stop
  // button, an interrupt). The window clears it when a command starts.
  virtual bool StopRequested() { return false; }
};
