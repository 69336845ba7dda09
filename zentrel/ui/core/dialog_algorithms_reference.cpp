/*
 * Fills the five slots of DialogAlgorithms with the literal reference functions, for comparison
 * with the fast ones. Its error-run search prepares nothing up front, so it ignores the wanted
 * byte and the progress bar, and each question costs one full scan.
 */
#include "zentrel/classifiers/boosting_reference.h"
#include "zentrel/classifiers/classification_tree_reference.h"
#include "zentrel/classifiers/nearest_neighbour_reference.h"
#include "zentrel/data/test_split_reference.h"
#include "zentrel/ui/core/dialog_algorithms.h"

namespace {

// Every query scans the whole table.
std::function<int(const SurveyRecord&)> ScanningSearch(const SurveyRecord* records, int recordCount,
                                                       uint8_t, ProgressBar*) {
  // Only the pointer is captured, so the records must outlive the returned search.
  return [records, recordCount](const SurveyRecord& query) {
    return reference::FindNearest(records, recordCount, query, nullptr);
  };
}

}  // namespace

const DialogAlgorithms& ReferenceAlgorithms() {
  static const DialogAlgorithms algorithms{reference::HoldOutRecords, reference::FindNearest,
                                           ScanningSearch, reference::GrowTree,
                                           reference::TrainBoosting};
  return algorithms;
}
