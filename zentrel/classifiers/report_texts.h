// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Texts the Data dialog puts in its output field and its message boxes.
// Every report ends with the separator line and a line end.

// 48 carets.
inline constexpr const char* SEPARATOR_LINE = "^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^";

std::string TestSplitReport(int held, int testPercent, int recordCount);
std::string OneNeighbourReport(const std::string& classLabel, int recordCount);
std::string TreeReport(uint8_t res, int recordCount, int totalTreeNodes, int leaf);
std::string BoostingReport(uint8_t res, int recordCount, int totalTreeNodes);

// An error report: a classifier's format (its row in the classifier table)
// filled with the percent and the separator line.
std::string ErrorReport(const char* format, float percent);

// The report of a run the user stopped before it finished.
std::string RunStoppedReport();

// Prepended once per record that a tree leaf gives a marker instead of a
// class; it has no line end, so such texts run together.
std::string TreeMarkerText(uint8_t res);
// The marker texts of `markers`, met in this order, as putting each in
// front of the one before leaves them: the last one first.
std::string PrependedTreeMarkerTexts(const std::vector<uint8_t>& markers);

// Message box texts.
std::string BoostingAbortMessage(int iteration, double error);
inline constexpr const char* HUNDRED_PERCENT_ERROR_MESSAGE = "100 percent error";
inline constexpr const char* NO_MORE_TEST_DATA_MESSAGE = "error couldn't more make test data";
inline constexpr const char* PERCENT_FIELD_MESSAGE = "Please enter an integer between 0 and 100.";
