// SPDX-License-Identifier: BSD-3-Clause
// A fourth classifier, as trivial as one can be: every cell takes the class
// most training points have (1 on a tie, none without points). It lives only
// in the tests, which add its row to the table to show that one file and one
// row are all a new classifier needs.

#include "shared/c_format.h"
#include "vorlix/classifiers/plane_classifier.h"

namespace {

class MajorityClassifier final : public PlaneClassifier {
 public:
  void Fill(const PointStore& points, ClassGrid& classGrid,
            const std::function<void()>& afterIteration) override {
    int ones = 0;
    int twos = 0;
    for (int i = 0; i < points.trainingCount; ++i) {
      ones += points.trainingPoints[i].type == 1;
      twos += points.trainingPoints[i].type == 2;
    }
    const uint8_t label = ones + twos == 0 ? 0 : ones >= twos ? 1 : 2;
    for (int y = 0; y < classGrid.Height(); ++y) classGrid.FillRow(y, 0, classGrid.Width(), label);
    afterIteration();
    votes = CFormat("%d against %d", ones, twos);
  }
  RunReport Report() const override { return {"majority of " + votes, ""}; }

 private:
  std::string votes;
};

std::string StartedText(const std::string& stamp) {
  return CFormat("%s Majority started\r\n", stamp.c_str());
}

}  // namespace

PlaneClassifierRow MajorityRow() {
  return {"majority",
          "run the majority classifier",
          "Mj",
          "runMajority",
          3,
          false,
          "Majority",
          1,
          StartedText,
          "Majority --> finished",
          []() -> std::unique_ptr<PlaneClassifier> { return std::make_unique<MajorityClassifier>(); },
          []() -> std::unique_ptr<PlaneClassifier> { return std::make_unique<MajorityClassifier>(); }};
}
