// SPDX-License-Identifier: BSD-3-Clause
// The one-neighbour classifier: nothing to train; a record gets the class
// of the enabled record most similar to it.
#include <functional>
#include <memory>
#include <vector>

#include "zentrel/classifiers/nearest_neighbour.h"
#include "zentrel/classifiers/nearest_neighbour_reference.h"
#include "zentrel/classifiers/report_texts.h"
#include "zentrel/classifiers/survey_classifier.h"
#include "zentrel/data/code_labels.h"

namespace {

using FindNearestFunction = int (*)(const SurveyRecord* records, int recordCount,
                                    const SurveyRecord& query, ProgressBar* progress);
// The search of an error run over the records whose enabled byte is
// `wanted`, made when the run starts (no record changes while it runs).
using RunSearch = std::function<int(const SurveyRecord& query)>;
// Work done before the first question tells `progress` (which may be null)
// and ends early on its stop request; the search is then not to be asked.
using RunSearchFactory = RunSearch (*)(const SurveyRecord* records, int recordCount,
                                       uint8_t wanted, ProgressBar* progress);

// The enabled records are laid out once for the whole run, and the answers
// for all the records the run asks about are found before it asks.
RunSearch IndexedSearch(const SurveyRecord* records, int recordCount, uint8_t wanted,
                        ProgressBar* progress) {
  const auto index = std::make_shared<const NearestNeighbourIndex>(records, recordCount);
  const auto nearest = std::make_shared<const std::vector<int>>(
      FindNearestOfEach(*index, records, recordCount, wanted, progress));
  return [index, nearest, records, recordCount, wanted](const SurveyRecord& query) {
    const std::less<const SurveyRecord*> before;
    if (!before(&query, records) && before(&query, records + recordCount) &&
        query.enabled == wanted) {
      return (*nearest)[static_cast<size_t>(&query - records)];
    }
    return index->FindNearest(query);
  };
}

// Every query scans the whole table.
RunSearch ScanningSearch(const SurveyRecord* records, int recordCount, uint8_t, ProgressBar*) {
  return [records, recordCount](const SurveyRecord& query) {
    return reference::FindNearest(records, recordCount, query, nullptr);
  };
}

class NeighbourRun final : public ErrorRunPredictor {
 public:
  NeighbourRun(const SurveyRecord* records, RunSearch search)
      : records(records), search(std::move(search)) {}
  int Predict(const SurveyRecord& record) override {
    const int j = search(record);
    return j < 0 ? -1 : records[j].code[0];
  }

 private:
  const SurveyRecord* records;
  RunSearch search;
};

class OneNeighbourClassifier final : public SurveyClassifier {
 public:
  OneNeighbourClassifier(ClassifierWorkspace& workspace, FindNearestFunction findNearest,
                         RunSearchFactory runSearch)
      : workspace(workspace), findNearest(findNearest), runSearch(runSearch) {}

  bool Ready() const override { return true; }
  void Forget() override { neighbour = -1; }
  void ResetIfStale() override {}

  ClassifyOutcome Classify(const SurveyRecord& query) override {
    const int i = findNearest(workspace.records, workspace.recordCount, query, workspace.progress);
    if (i < 0) return {};
    neighbour = i;
    const std::string label = CodeLabel(*workspace.answerLists, 0, workspace.records[i].code[0]);
    return {OneNeighbourReport(label, workspace.recordCount), i};
  }

  std::unique_ptr<ErrorRunPredictor> StartErrorRun(uint8_t wanted) override {
    return std::make_unique<NeighbourRun>(
        workspace.records,
        runSearch(workspace.records, workspace.recordCount, wanted, workspace.progress));
  }

  TrainedModel Model() const override {
    TrainedModel model;
    model.neighbour = neighbour;
    return model;
  }

 private:
  ClassifierWorkspace& workspace;
  const FindNearestFunction findNearest;
  const RunSearchFactory runSearch;
  int neighbour = -1;
};

}  // namespace

std::unique_ptr<SurveyClassifier> MakeOneNeighbour(ClassifierWorkspace& workspace) {
  return std::make_unique<OneNeighbourClassifier>(workspace, FindNearest, IndexedSearch);
}

std::unique_ptr<SurveyClassifier> MakeLiteralOneNeighbour(ClassifierWorkspace& workspace) {
  return std::make_unique<OneNeighbourClassifier>(workspace, reference::FindNearest,
                                                  ScanningSearch);
}
