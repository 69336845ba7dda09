// SPDX-License-Identifier: BSD-3-Clause
// k nearest neighbours: a record gets the class most of the k enabled
// records nearest to it have. Binned numbers are compared by how many bins
// apart they are, other answers for equality (ordered_questions.h).
// Nearer comes first; at an equal distance the later record, as the
// one-neighbour classifier chooses; a tie of votes goes to the class whose
// first neighbour comes first in that order. With k = 1 and no binned
// question it chooses exactly the one-neighbour classifier's record.
//
// The plain version adds up each pair's answer distances as they are
// defined; the fast one, which the programs run, looks them up in a table
// of the query's distances to every code, made once per query, and reads
// the training answers question by question. Both add the same numbers in
// the same order, and so give the same sums to the bit.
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
  NeighboursClassifier(ClassifierWorkspace& workspace, bool plain)
      : RecordModelClassifier(workspace, "k nearest neighbours"), plain(plain) {}

 private:
  void Train() override {
    distances = QuestionDistancesOf(*workspace.answerLists);
    k = Parameter("k", 5);
    training.clear();
    for (int r = 0; r < workspace.recordCount; ++r) {
      if (workspace.records[r].enabled == 1) training.push_back(workspace.records[r]);
    }
    for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
      answers[j].resize(plain ? 0 : training.size());
      for (size_t i = 0; i < answers[j].size(); ++i) answers[j][i] = training[i].code[j];
    }
  }

  // (distance, position) of every training record, as defined.
  std::vector<std::pair<double, int>> PlainDistances(const SurveyRecord& query) const {
    std::vector<std::pair<double, int>> apart(training.size());
    for (size_t i = 0; i < training.size(); ++i) {
      double distance = 0.0;
      for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
        distance += AnswerDistance(distances, j, query.code[j], training[i].code[j]);
      }
      apart[i] = {distance, static_cast<int>(i)};
    }
    return apart;
  }

  // The same from the query's table of distances, a question at a time.
  std::vector<std::pair<double, int>> TableDistances(const SurveyRecord& query) const {
    std::vector<std::pair<double, int>> apart(training.size());
    for (size_t i = 0; i < training.size(); ++i) apart[i] = {0.0, static_cast<int>(i)};
    std::array<double, 256> toCode{};
    for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
      for (int code = 0; code < 256; ++code) {
        toCode[code] = AnswerDistance(distances, j, query.code[j], static_cast<uint8_t>(code));
      }
      const std::vector<uint8_t>& column = answers[j];
      for (size_t i = 0; i < column.size(); ++i) apart[i].first += toCode[column[i]];
    }
    return apart;
  }

  int Predict(const SurveyRecord& query) const override {
    if (training.empty()) return -1;
    // Nearest first.
    std::vector<std::pair<double, int>> apart =
        plain ? PlainDistances(query) : TableDistances(query);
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

  const bool plain;
  QuestionDistances distances;
  int k = 5;
  std::vector<SurveyRecord> training;
  // The fast version's training answers by question.
  std::array<std::vector<uint8_t>, ATTRIBUTE_COUNT> answers;
};

}  // namespace

std::unique_ptr<SurveyClassifier> MakeNeighboursClassifier(ClassifierWorkspace& workspace) {
  return std::make_unique<NeighboursClassifier>(workspace, false);
}

std::unique_ptr<SurveyClassifier> MakePlainNeighboursClassifier(ClassifierWorkspace& workspace) {
  return std::make_unique<NeighboursClassifier>(workspace, true);
}
