#include "zentrel/ui/core/dialog_algorithms.h"

#include <memory>

#include "zentrel/classifiers/nearest_neighbour.h"

namespace {

// The enabled records are laid out once for the whole run.
std::function<int(const SurveyRecord&)> IndexedSearch(const SurveyRecord* records,
                                                       int recordCount) {
  const auto index = std::make_shared<const NearestNeighbourIndex>(records, recordCount);
  return [index](const SurveyRecord& query) { return index->FindNearest(query); };
}

}  // namespace

const DialogAlgorithms& FastAlgorithms() {
  static const DialogAlgorithms algorithms{HoldOutRecords, FindNearest, IndexedSearch, GrowTree,
                                           TrainBoosting};
  return algorithms;
}
