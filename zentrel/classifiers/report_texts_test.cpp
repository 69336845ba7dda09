#include "zentrel/classifiers/report_texts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ReportTextsTest, AbortMessageShowsTheBoundAndAnUndefinedErrorAsPrintfDoes) {
  EXPECT_EQ(BoostingAbortMessage(0, 0.0),
            "iteration aborted because error >= 0.88(or==0), c = 0, errorsArray[c] = 0");
  // 0 / 0 gives the hardware's default NaN, whose sign bit is set.
  volatile double none = 0.0;
  EXPECT_EQ(BoostingAbortMessage(3, none / none),
            "iteration aborted because error >= 0.88(or==0), c = 3, errorsArray[c] = -nan");
}

TEST(ReportTextsTest, KindsWithoutARadioButtonHaveNoErrorReport) {
  EXPECT_EQ(ErrorReport(3, true, 1.0f), "");
  EXPECT_EQ(ErrorReport(-1, false, 1.0f), "");
  EXPECT_EQ(ErrorReport(2, false, 12.5f),
            "Vorlix classifier training error calculation finished\r\n"
            "\t12.500 percent training error\r\n"
            "^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^\r\n");
}

}  // namespace
