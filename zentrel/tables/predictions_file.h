// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>

class CDataDlg;

// The CSV of the chosen classifier's prediction for every record of the
// dialog: "record,set,class,predicted", then one row per record, its number
// from 1, "train" or "test", and the true and the predicted class as their
// answer lines (empty where no class is predicted). Text-mode bytes. False,
// with nothing made, when the user stopped the run.
bool PredictionsCsv(CDataDlg& dialog, std::string* csv);

// PredictionsCsv into `path`, whole or not at all. False, with errno saying
// why, when the file could not be written; a stopped run writes nothing and
// is no failure.
bool WritePredictions(const std::string& path, CDataDlg& dialog);
