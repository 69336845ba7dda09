// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/error_evaluation.h"

#include <gtest/gtest.h>

#include <vector>

#include "shared/c_format.h"
#include "zentrel/classifiers/report_texts.h"
#include "zentrel/classifiers/survey_classifiers.h"

namespace {

// Checks ErrorPercent on tables of two to four records: which records reach the predictor, how
// often the bar steps, and what misses, absent predictions and empty selections do to the
// percentage. The bar here only counts steps and keeps the last upper bound. Fractional
// percentages are compared as text with three decimals, since a third has no exact float.
class CountingProgress final : public ProgressBar {
 public:
  void SetStep(int) override {}
  void SetRange(int, int upper) override { rangeUpper = upper; }
  void SetPos(int) override {}
  void Step() override { ++steps; }
  int rangeUpper = -1;
  int steps = 0;
};

// The other codes stay 0; the predictors in these tests read code[0] at most.
SurveyRecord Record(int cls, int enabled) {
  SurveyRecord record{};
  record.code[0] = static_cast<uint8_t>(cls);
  record.enabled = static_cast<uint8_t>(enabled);
  return record;
}

TEST(ErrorPercentTest, MeasuresTheWantedRecordsOnlyAndStepsForEveryRecord) {
  const std::vector<SurveyRecord> records = {Record(1, 0), Record(2, 1), Record(2, 0),
                                             Record(3, 0)};
  CountingProgress progress;
  int predictions = 0;
  // Predicts class 2 for everything: one of the three test records is right.
  const ErrorPercentResult result =
      ErrorPercent(records.data(), 4, 0, progress, [&](const SurveyRecord&) {
        ++predictions;
        return 2;
      });
  // Two misses among three test records give 2 / 3 * 100. The training record is stepped over but
  // not predicted, hence 3 predictions against 4 steps.
  EXPECT_FALSE(result.noneCorrect);
  EXPECT_EQ(CFormat("%.3f", static_cast<double>(result.percent)), "66.667");
  EXPECT_EQ(predictions, 3);
  EXPECT_EQ(progress.steps, 4);
  EXPECT_EQ(progress.rangeUpper, 4);
  EXPECT_EQ(ErrorReport(SurveyClassifiers()[0].testErrorFormat, result.percent),
            "One nearest neigbour classifier test error calculation finished\r\n"
            "\t66.667 percent test error\r\n"
            "^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^\r\n");
}

TEST(ErrorPercentTest, OneWrongOfThreeIsAThird) {
  const std::vector<SurveyRecord> records = {Record(1, 1), Record(2, 1), Record(3, 1)};
  CountingProgress progress;
  // No prediction for the third record.
  const auto predict = [](const SurveyRecord& r) { return r.code[0] == 3 ? -1 : r.code[0]; };
  // The -1 equals no stored class, so it counts as the single miss.
  const ErrorPercentResult result = ErrorPercent(records.data(), 3, 1, progress, predict);
  EXPECT_EQ(CFormat("%.3f", static_cast<double>(result.percent)), "33.333");
}

TEST(ErrorPercentTest, NoCorrectRecordOrNoWantedRecordIsAHundredPercent) {
  const std::vector<SurveyRecord> records = {Record(1, 1), Record(2, 1)};
  CountingProgress progress;
  const auto wrong = [](const SurveyRecord& r) { return r.code[0] + 1; };
  // Nothing matches 0, while 1 matches both records and each is predicted wrongly; the two cases
  // must end in the same result.
  for (uint8_t wanted : {0, 1}) {
    const ErrorPercentResult result = ErrorPercent(records.data(), 2, wanted, progress, wrong);
    EXPECT_TRUE(result.noneCorrect);
    EXPECT_EQ(result.percent, 100.0f);
  }
}

}  // namespace
