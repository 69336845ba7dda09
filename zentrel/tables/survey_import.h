// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>
#include <vector>

#include "zentrel/data/number_bins.h"

// What `zentrel-batch import` and the window program's opening of a table
// are asked to do.
struct SurveyImportOptions {
  // The class column; empty: the last one.
  std::string className;
  // The columns that become questions 1 to 13, in this order; empty: all
  // others, or the 13 that tell most about the class.
  std::vector<std::string> columns;
  // The separator of a CSV table; 0: the one its first lines show.
  char separator = 0;

  bool operator==(const SurveyImportOptions&) const = default;
};

struct SurveyImportOutcome {
  bool imported = false;
  // When not imported: one line naming the file and what is wrong.
  std::string error;
  // When imported: what the user should know (columns left out, rows not
  // imported), one line each.
  std::vector<std::string> messages;
};

// Reads the ARFF or CSV table in `tablePath` and writes the survey
// "data/data.txt" and "data/info.txt" below `folder` (made when missing),
// with the note of its questions of number bins (number_bins.h), all
// switched in as one (WriteSurveyPair).
SurveyImportOutcome ImportSurvey(const std::string& tablePath, const std::string& folder,
                                 const SurveyImportOptions& options);

// The same, from the table read to the two files' bytes, for tests and the
// benchmark: false with *error when the table cannot be a survey.
// `numberBins`, when given, gets each question's number of bins (0 for a
// question of no numbers).
struct Table;
bool MakeSurveyFiles(const Table& table, const std::string& tablePath,
                     const SurveyImportOptions& options, std::string* dataBytes,
                     std::string* codebookBytes, std::vector<std::string>* messages,
                     std::string* error, NumberBinCounts* numberBins = nullptr);
