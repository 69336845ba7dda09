#pragma once

#include <string>

class CDataDlg;

// The CSV of the chosen classifier's prediction for every record of the
// dialog: "record,set,class,predicted", then one row per record, its number
// from 1, "train" or "test", and the true and the predicted class as their
// answer lines (empty where no class is predicted). Text-mode bytes.
std::string PredictionsCsv(CDataDlg& dialog);

// PredictionsCsv into `path`, whole or not at all; false with the reason.
bool WritePredictions(const std::string& path, CDataDlg& dialog, std::string* reason);
