#include "zentrel/tables/predictions_file.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "shared/file_replacement.h"
#include "shared/tables/csv_reader.h"
#include "zentrel/data/code_labels.h"
#include "zentrel/ui/core/data_dialog.h"

std::string PredictionsCsv(CDataDlg& dialog) {
  const std::vector<int> predicted = dialog.PredictEveryRecord();
  // The labels of the class codes, made once each.
  std::vector<std::string> labels(256);
  for (int code = 0; code < 256; ++code) {
    labels[code] = CsvField(CodeLabel(dialog.Answers(), 0, static_cast<uint8_t>(code)));
  }
  std::string csv = "record,set,class,predicted\r\n";
  for (int r = 0; r < dialog.RecordCount(); ++r) {
    const SurveyRecord& record = dialog.Records()[r];
    csv += std::to_string(r + 1);
    csv += record.enabled != 0 ? ",train," : ",test,";
    csv += labels[record.code[0]];
    csv += ',';
    if (predicted[r] >= 0) csv += labels[predicted[r] & 0xFF];
    csv += "\r\n";
  }
  return csv;
}

bool WritePredictions(const std::string& path, CDataDlg& dialog, std::string* reason) {
  const std::string csv = PredictionsCsv(dialog);
  errno = 0;
  if (ReplaceFileContents(path, {csv})) return true;
  *reason = std::string("cannot be written: ") + std::strerror(errno ? errno : EIO);
  return false;
}
