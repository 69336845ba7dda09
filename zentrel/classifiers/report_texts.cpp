// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/report_texts.h"

#include <cmath>

#include "shared/c_format.h"
#include "zentrel/classifiers/boosting.h"
#include "zentrel/classifiers/tree_node.h"

// Fills message formats with the figures of a run and returns each text as a new string. The
// functions keep no state between calls, so the caller decides where a text goes and in what
// order.
std::string TestSplitReport(int held, int testPercent, int recordCount) {
  // The training figures are what the held ones leave: 25 of 100 records at 25 percent give 75 and
  // 75. The percent is printed as passed in, not worked out from `held`.
  return CFormat(
      "Data disabled for test:\r\n\t%d records\r\n\t%d percent\r\n"
      "Data enabled for training:\r\n\t%d records\r\n\t%d percent\r\n%s\r\n",
      held, testPercent, recordCount - held, 100 - testPercent, SEPARATOR_LINE);
}

std::string OneNeighbourReport(const std::string& classLabel, int recordCount) {
  return CFormat(
      "One nearest neigbour classifier finished\r\n\tPredicted Annual income: %s\r\n"
      "\tTotal Data: %d\r\n%s\r\n",
      classLabel.c_str(), recordCount, SEPARATOR_LINE);
}

std::string TreeReport(uint8_t res, int recordCount, int totalTreeNodes, int leaf) {
  return CFormat(
      "Classification Tree classifier finished\r\n\tPredicted Annual income(res): %d\r\n"
      "\tTotal Data: %d\r\n\tMax nodes: %d\r\n\tTotal Tree Nodes: %d\r\n"
      "\tNode selected: %d\r\n%s\r\n",
      res, recordCount, MAX_DATA_TREE, totalTreeNodes, leaf, SEPARATOR_LINE);
}

std::string BoostingReport(uint8_t res, int recordCount, int totalTreeNodes) {
  return CFormat(
      "Vorlix classifier finished\r\n\tPredicted Annual income(res): %d\r\n"
      "\tMax iterations: %d\r\n\tTotal Data: %d\r\n\tMax nodes: %d\r\n"
      "\tTotal Tree Nodes: %d\r\n%s\r\n",
      res, BOOSTING_TREES, recordCount, MAX_DATA_TREE, totalTreeNodes, SEPARATOR_LINE);
}

std::string ErrorReport(const char* format, float percent) {
  // The caller's format must take a floating-point value first and a string second, as these
  // arguments are passed in that order.
  return CFormat(format, static_cast<double>(percent), SEPARATOR_LINE);
}

std::string TreeMarkerText(uint8_t res) {
  return CFormat("error: classificationTree[u].res = %d", res);
}

std::string PrependedTreeMarkerTexts(const std::vector<uint8_t>& markers) {
  std::string texts;
  std::string text;
  // The empty test must come first: on the first pass `marker - 1` would lie before rbegin().
  // Later it is the marker just handled, so {5, 5, 7} formats 7 once and 5 once, and appends 7, 5,
  // 5.
  for (auto marker = markers.rbegin(); marker != markers.rend(); ++marker) {
    // Markers come in long runs of one value: its text is made once a run.
    if (text.empty() || *marker != *(marker - 1)) text = TreeMarkerText(*marker);
    texts += text;
  }
  return texts;
}

std::string BoostingAbortMessage(int iteration, double error) {
  // An undefined error (no enabled record: 0 / 0) is printed as the C library
  // prints that NaN ("-nan" with glibc on x86), not tidied up.
  return CFormat("iteration aborted because error >= %g(or==0), c = %d, errorsArray[c] = %g",
                 BOOSTING_ERROR_BOUND, iteration, error);
}

std::string RunStoppedReport() {
  // One operand of the first + has to be a std::string, since two C strings cannot be joined that
  // way.
  return std::string("Run stopped before it finished; its results were thrown away\r\n") +
         SEPARATOR_LINE + "\r\n";
}
