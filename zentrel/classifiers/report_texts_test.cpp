// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/report_texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "zentrel/classifiers/survey_classifiers.h"

namespace {

// Pins the exact text of the abort message, of a training error report and of the tree markers.
// The expected values are whole strings, so a changed space, digit or line ending fails a test.
TEST(ReportTextsTest, AbortMessageShowsTheBoundAndAnUndefinedErrorAsPrintfDoes) {
  EXPECT_EQ(BoostingAbortMessage(0, 0.0),
            "iteration aborted because error >= 0.88(or==0), c = 0, errorsArray[c] = 0");
  // 0 / 0 gives the hardware's default NaN, whose sign bit is set.
  volatile double none = 0.0;
  EXPECT_EQ(BoostingAbortMessage(3, none / none),
            "iteration aborted because error >= 0.88(or==0), c = 3, errorsArray[c] = -nan");
}

TEST(ReportTextsTest, ErrorReportsFillTheirClassifiersFormats) {
  // Row 2 is the boosting row. Its %.3f turns 12.5 into 12.500 and its %s takes the line of
  // carets.
  EXPECT_EQ(ErrorReport(SurveyClassifiers()[2].trainingErrorFormat, 12.5f),
            "Vorlix classifier training error calculation finished\r\n"
            "\t12.500 percent training error\r\n"
            "^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^\r\n");
}

TEST(ReportTextsTest, MarkersPrependedTogetherReadAsPrependedOneByOne) {
  const std::vector<uint8_t> markers = {66, 44, 44, 66, 33, 66, 66};
  std::string oneByOne;
  // Inserting at position 0 is the slow form that defines the expected order: for 33 then 66, the
  // text for 66 ends up first.
  for (uint8_t marker : markers) oneByOne.insert(0, TreeMarkerText(marker));
  EXPECT_EQ(PrependedTreeMarkerTexts(markers), oneByOne);
  EXPECT_EQ(PrependedTreeMarkerTexts({}), "");
  EXPECT_EQ(PrependedTreeMarkerTexts({33, 66}),
            "error: classificationTree[u].res = 66error: classificationTree[u].res = 33");
}

}  // namespace
