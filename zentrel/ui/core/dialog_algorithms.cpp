#include "zentrel/ui/core/dialog_algorithms.h"

#include <functional>
#include <memory>
#include <vector>

#include "zentrel/classifiers/nearest_neighbour.h"

namespace {

// The enabled records are laid out once for the whole run, and the answers
// for all the records the run asks about are found before it asks.
std::function<int(const SurveyRecord&)> IndexedSearch(const SurveyRecord* records, int recordCount,
                                                      uint8_t wanted, ProgressBar* progress) {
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

}  // namespace

const DialogAlgorithms& FastAlgorithms() {
  static const DialogAlgorithms algorithms{HoldOutRecords, FindNearest, IndexedSearch, GrowTree,
                                           TrainBoosting};
  return algorithms;
}
