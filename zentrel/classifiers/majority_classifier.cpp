// SPDX-License-Identifier: BSD-3-Clause
// The baseline of every comparison: each record gets the class most
// training records have, so that a classifier doing worse than that shows.
#include <array>
#include <memory>

#include "shared/c_format.h"
#include "zentrel/classifiers/report_texts.h"
#include "zentrel/classifiers/survey_classifier.h"
#include "zentrel/data/code_labels.h"

namespace {

class MajorityRun final : public ErrorRunPredictor {
 public:
  explicit MajorityRun(int majority) : majority(majority) {}
  int Predict(const SurveyRecord&) override { return majority; }

 private:
  const int majority;
};

class MajorityClassifier final : public SurveyClassifier {
 public:
  explicit MajorityClassifier(ClassifierWorkspace& workspace) : workspace(workspace) {}

  bool Ready() const override { return trained; }
  void Forget() override { trained = false; }
  void ResetIfStale() override {}

  ClassifyOutcome Classify(const SurveyRecord&) override {
    const int majority = Majority();
    const std::string label =
        majority < 0 ? "none" : CodeLabel(*workspace.answerLists, 0, static_cast<uint8_t>(majority));
    return {CFormat("Majority class classifier finished\r\n\tPredicted Annual income: %s\r\n"
                    "\tTotal Data: %d\r\n%s\r\n",
                    label.c_str(), workspace.recordCount, SEPARATOR_LINE)};
  }

  std::unique_ptr<ErrorRunPredictor> StartErrorRun(uint8_t) override {
    return std::make_unique<MajorityRun>(Majority());
  }

  TrainedModel Model() const override { return {}; }

 private:
  // The class code most enabled records have, the smaller code on a tie;
  // -1 (no class, every record wrong) without a training record.
  int Majority() {
    if (trained) return majority;
    std::array<int, 256> counts{};
    for (int r = 0; r < workspace.recordCount; ++r) {
      if (workspace.records[r].enabled == 1) ++counts[workspace.records[r].code[0]];
    }
    majority = -1;
    for (int c = 0; c < 256; ++c) {
      if (counts[c] > 0 && (majority < 0 || counts[c] > counts[majority])) majority = c;
    }
    trained = true;
    return majority;
  }

  ClassifierWorkspace& workspace;
  bool trained = false;
  int majority = -1;
};

}  // namespace

// Counting is already the literal algorithm: both versions are the same.
std::unique_ptr<SurveyClassifier> MakeMajorityClassifier(ClassifierWorkspace& workspace) {
  return std::make_unique<MajorityClassifier>(workspace);
}
