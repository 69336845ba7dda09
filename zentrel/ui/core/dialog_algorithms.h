#pragma once

#include <cstdint>
#include <functional>

#include "shared/random_picker.h"
#include "zentrel/classifiers/boosting.h"
#include "zentrel/classifiers/classification_tree.h"
#include "zentrel/classifiers/progress_bar.h"
#include "zentrel/data/survey_record.h"
#include "zentrel/data/test_split.h"

// The algorithms behind the Data dialog's commands. The program runs the
// fast ones; tests run whole sessions with the literal reference ones too
// and compare everything the dialog shows.
struct DialogAlgorithms {
  HoldOutResult (*holdOutRecords)(SurveyRecord* records, int recordCount, int percent,
                                  CRandomPicker& randomPicker,
                                  const std::function<void(int row)>& onHeldOut);
  int (*findNearest)(const SurveyRecord* records, int recordCount, const SurveyRecord& query,
                     ProgressBar* progress);
  // The one-neighbour search of an error run over the records whose enabled
  // byte is `wanted`, each asked in turn, over the records as they are
  // enabled when the run starts (no record changes while it runs). Work it
  // does before the first question tells `progress` (which may be null) and
  // ends early on its stop request; the search is then not to be asked.
  std::function<int(const SurveyRecord& query)> (*nearestSearchForRun)(const SurveyRecord* records,
                                                                       int recordCount,
                                                                       uint8_t wanted,
                                                                       ProgressBar* progress);
  void (*growTree)(TreeTable& tree, int u, const TreeTrainingSet& trainingSet, int& totalTreeNodes);
  uint8_t (*trainBoosting)(const SurveyRecord& q, BoostingStore& store,
                           TreeTable& classificationTree, double* weights,
                           const TreeTrainingSet& trainingSet, int& totalTreeNodes,
                           BoostingFeedback& feedback);
};

const DialogAlgorithms& FastAlgorithms();
// In dialog_algorithms_reference.cpp, linked only where it is used.
const DialogAlgorithms& ReferenceAlgorithms();
