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
// defined and sorts every record. The fast one, which the programs run,
// measures each distinct answer pattern of the training records once per
// query (neighbour_patterns.h), and an error run answers each distinct
// pattern of its records once, on all of the machine's threads. Both add
// the same numbers in the same order, and so give the same sums to the bit.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <unordered_map>
#include <vector>

#include "shared/thread_shares.h"
#include "zentrel/classifiers/neighbour_patterns.h"
#include "zentrel/classifiers/ordered_questions.h"
#include "zentrel/classifiers/record_model_classifier.h"

namespace {

// Patterns handed to a thread at a time, and the work (patterns asked
// times patterns measured) below which one thread does it all.
constexpr int PATTERNS_PER_CHUNK = 16;
constexpr int64_t WORK_PER_THREAD = 4000000;

class NeighboursClassifier final : public RecordModelClassifier {
 public:
  NeighboursClassifier(ClassifierWorkspace& workspace, bool plain)
      : RecordModelClassifier(workspace, "k nearest neighbours"), plain(plain) {}

  std::unique_ptr<ErrorRunPredictor> StartErrorRun(uint8_t wanted) override;

  // The fast version's class of one record.
  int PredictOne(const SurveyRecord& query) const {
    NeighbourPatterns::Scratch scratch;
    return patterns.NearestClass(query, distances, k, scratch);
  }

  // The class of each of `queries`; -2 for those a stop left unasked.
  std::vector<int> PredictEach(const std::vector<SurveyRecord>& queries) const;

 private:
  void Train() override {
    distances = QuestionDistancesOf(*workspace.answerLists);
    k = Parameter("k", 5);
    training.clear();
    for (int r = 0; r < workspace.recordCount; ++r) {
      if (workspace.records[r].enabled == 1) training.push_back(workspace.records[r]);
    }
    patterns = plain ? NeighbourPatterns() : NeighbourPatterns(training);
  }

  // Every training record, as defined, nearest first.
  std::vector<Neighbour> PlainNearest(const SurveyRecord& query) const {
    std::vector<Neighbour> apart(training.size());
    for (size_t i = 0; i < training.size(); ++i) {
      double distance = 0.0;
      for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
        distance += AnswerDistance(distances, j, query.code[j], training[i].code[j]);
      }
      apart[i] = {distance, static_cast<int>(i), training[i].code[0]};
    }
    const size_t count = std::min(apart.size(), static_cast<size_t>(k));
    std::partial_sort(apart.begin(), apart.begin() + static_cast<long>(count), apart.end(), Nearer);
    apart.resize(count);
    return apart;
  }

  int Predict(const SurveyRecord& query) const override {
    if (plain) return training.empty() ? -1 : VoteOf(PlainNearest(query));
    return PredictOne(query);
  }

  const bool plain;
  QuestionDistances distances;
  int k = 5;
  std::vector<SurveyRecord> training;
  // The fast version's training records by answer pattern.
  NeighbourPatterns patterns;
};

// An error run of the fast version: the class of every distinct answer
// pattern among the wanted records, found before the run's first record.
class PatternRun final : public ErrorRunPredictor {
 public:
  PatternRun(const NeighboursClassifier& classifier, const SurveyRecord* records, int recordCount,
             uint8_t wanted)
      : classifier(classifier) {
    std::vector<SurveyRecord> queries;
    for (int r = 0; r < recordCount; ++r) {
      if (records[r].enabled != wanted) continue;
      if (known.try_emplace(AnswerPatternOf(records[r]), static_cast<int>(queries.size())).second) {
        queries.push_back(records[r]);
      }
    }
    answers = classifier.PredictEach(queries);
  }

  int Predict(const SurveyRecord& record) override {
    const auto found = known.find(AnswerPatternOf(record));
    if (found == known.end() || answers[static_cast<size_t>(found->second)] < -1) {
      return classifier.PredictOne(record);
    }
    return answers[static_cast<size_t>(found->second)];
  }

 private:
  const NeighboursClassifier& classifier;
  std::unordered_map<AnswerPattern, int, AnswerPatternHash> known;
  std::vector<int> answers;
};

std::vector<int> NeighboursClassifier::PredictEach(const std::vector<SurveyRecord>& queries) const {
  const int total = static_cast<int>(queries.size());
  std::vector<int> answers(queries.size(), -2);
  std::atomic<int> nextChunk{0};
  std::atomic<int> done{0};
  std::atomic<bool> stop{false};
  ProgressBar* const progress = workspace.progress;
  using Clock = std::chrono::steady_clock;
  Clock::time_point lastReport = Clock::now();
  // On the calling thread only.
  const auto reportWhenDue = [&] {
    const auto interval = std::chrono::milliseconds(SEARCH_PROGRESS_INTERVAL_MS);
    if (progress == nullptr || Clock::now() - lastReport < interval) return;
    lastReport = Clock::now();
    progress->ShowSearchProgress(done.load(std::memory_order_relaxed), total);
    if (progress->StopRequested()) stop.store(true, std::memory_order_relaxed);
  };
  // A stop asked before the run began ends it before any work.
  if (progress != nullptr && progress->StopRequested()) return answers;
  // Each share writes the answers of its own chunks only.
  const auto answerChunks = [&](int share) {
    NeighbourPatterns::Scratch scratch;
    while (!stop.load(std::memory_order_relaxed)) {
      const int first = nextChunk.fetch_add(PATTERNS_PER_CHUNK);
      if (first >= total) return;
      const int last = std::min(first + PATTERNS_PER_CHUNK, total);
      for (int q = first; q < last; ++q) {
        answers[static_cast<size_t>(q)] =
            patterns.NearestClass(queries[static_cast<size_t>(q)], distances, k, scratch);
      }
      done.fetch_add(last - first, std::memory_order_relaxed);
      if (share == 0) reportWhenDue();
    }
  };
  const int64_t work = int64_t{total} * patterns.PatternCount();
  RunShares(static_cast<int>(std::clamp<int64_t>(work / WORK_PER_THREAD, 1, MachineThreads())),
            answerChunks);
  return answers;
}

std::unique_ptr<ErrorRunPredictor> NeighboursClassifier::StartErrorRun(uint8_t wanted) {
  // Trains when needed.
  std::unique_ptr<ErrorRunPredictor> run = RecordModelClassifier::StartErrorRun(wanted);
  if (plain) return run;
  return std::make_unique<PatternRun>(*this, workspace.records, workspace.recordCount, wanted);
}

}  // namespace

std::unique_ptr<SurveyClassifier> MakeNeighboursClassifier(ClassifierWorkspace& workspace) {
  return std::make_unique<NeighboursClassifier>(workspace, false);
}

std::unique_ptr<SurveyClassifier> MakePlainNeighboursClassifier(ClassifierWorkspace& workspace) {
  return std::make_unique<NeighboursClassifier>(workspace, true);
}
