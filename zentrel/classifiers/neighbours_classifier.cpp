// SPDX-License-Identifier: BSD-3-Clause
// k nearest neighbours: a record gets the class most of the k enabled
// records nearest to it have. Binned numbers are compared by how many bins
// apart they are, other answers for equality (ordered_questions.h).
// Nearer comes first; at an equal distance the later record, as the
// one-neighbour classifier chooses; a tie of votes goes to the class whose
// first neighbour comes first in that order. With k = 1 and no binned
// question it chooses exactly the one-neighbour classifier's record.
#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "zentrel/classifiers/ordered_questions.h"
#include "zentrel/classifiers/record_model_classifier.h"

namespace {

class NeighboursClassifier final : public RecordModelClassifier {
 public:
  explicit NeighboursClassifier(ClassifierWorkspace& workspace)
      : RecordModelClassifier(workspace, "k nearest neighbours") {}

 private:
  void Train() override {
    distances = QuestionDistancesOf(*workspace.answerLists);
    k = Parameter("k", 5);
    training.clear();
    for (int r = 0; r < workspace.recordCount; ++r) {
      if (workspace.records[r].enabled == 1) training.push_back(workspace.records[r]);
    }
  }

  int Predict(const SurveyRecord& query) const override {
    if (training.empty()) return -1;
    // (distance, position) of every training record, nearest first.
    std::vector<std::pair<double, int>> apart(training.size());
    for (size_t i = 0; i < training.size(); ++i) {
      double distance = 0.0;
      for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
        distance += AnswerDistance(distances, j, query.code[j], training[i].code[j]);
      }
      apart[i] = {distance, static_cast<int>(i)};
    }
    const auto nearer = [](const std::pair<double, int>& a, const std::pair<double, int>& b) {
      return a.first != b.first ? a.first < b.first : a.second > b.second;
    };
    const size_t count = std::min(apart.size(), static_cast<size_t>(k));
    std::partial_sort(apart.begin(), apart.begin() + static_cast<long>(count), apart.end(),
                      nearer);
    std::array<int, 256> votes{};
    std::array<int, 256> firstPlace{};
    for (size_t n = 0; n < count; ++n) {
      const uint8_t code = training[static_cast<size_t>(apart[n].second)].code[0];
      if (votes[code]++ == 0) firstPlace[code] = static_cast<int>(n);
    }
    int best = -1;
    for (int c = 0; c < 256; ++c) {
      if (votes[c] == 0) continue;
      if (best < 0 || votes[c] > votes[best] ||
          (votes[c] == votes[best] && firstPlace[c] < firstPlace[best])) {
        best = c;
      }
    }
    return best;
  }

  QuestionDistances distances;
  int k = 5;
  std::vector<SurveyRecord> training;
};

}  // namespace

std::unique_ptr<SurveyClassifier> MakeNeighboursClassifier(ClassifierWorkspace& workspace) {
  return std::make_unique<NeighboursClassifier>(workspace);
}
