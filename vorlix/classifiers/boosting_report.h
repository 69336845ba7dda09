// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>

#include "vorlix/classifiers/plane_boosting.h"

// The log line of an early stop at iteration t; empty when the run did not
// stop early.
std::string BoostStopMessage(BoostStop stop, int t);

// Every iteration's vote weight and error, then every training point's final
// weight.
std::string BoostingReportText(const BoostingOutcome& outcome);

// The report file of a run whose time stamp (the underscore form) is given.
std::string BoostingReportPath(const std::string& fileStamp);

// Appends the report in text mode, creating the file when missing, whole or
// not at all (AppendFileContents). A report that cannot be written is
// dropped: false; unless there is no "data" folder, it is noted as a file
// problem, as is a close that failed after the whole report went in (true
// then: it is there).
bool AppendBoostingReport(const std::string& path, const std::string& report);
