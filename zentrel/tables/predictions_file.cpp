// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/tables/predictions_file.h"

#include <vector>

#include "shared/file_replacement.h"
#include "shared/tables/csv_reader.h"
#include "zentrel/data/code_labels.h"
#include "zentrel/ui/core/data_dialog.h"

// Builds the prediction table as one CSV string from the dialog's records, then hands it to
// ReplaceFileContents in a single piece, so a run that is stopped never reaches the file.
bool PredictionsCsv(CDataDlg& dialog, std::string* csv) {
  std::vector<int> predicted;
  if (!dialog.PredictEveryRecord(&predicted)) return false;
  // The labels of the class codes, made once each.
  std::vector<std::string> labels(256);
  // All 256 codes get a quoted label, so a record's 8-bit code can index the list unchecked.
  for (int code = 0; code < 256; ++code) {
    labels[code] = CsvField(CodeLabel(dialog.Answers(), 0, static_cast<uint8_t>(code)));
  }
  *csv = "record,set,class,predicted\r\n";
  for (int r = 0; r < dialog.RecordCount(); ++r) {
    const SurveyRecord& record = dialog.Records()[r];
    *csv += std::to_string(r + 1);
    *csv += record.enabled != 0 ? ",train," : ",test,";
    *csv += labels[record.code[0]];
    *csv += ',';
    // A negative prediction leaves the field empty; the mask keeps the index below 256.
    if (predicted[r] >= 0) *csv += labels[predicted[r] & 0xFF];
    *csv += "\r\n";
  }
  return true;
}

bool WritePredictions(const std::string& path, CDataDlg& dialog) {
  std::string csv;
  if (!PredictionsCsv(dialog, &csv)) return true;
  return ReplaceFileContents(path, {csv});
}
