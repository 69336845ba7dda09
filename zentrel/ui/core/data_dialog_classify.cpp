// The Data dialog's classifier commands: Classify and the two error runs.
#include "zentrel/ui/core/data_dialog.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "zentrel/classifiers/classification_tree.h"
#include "zentrel/classifiers/error_evaluation.h"
#include "zentrel/classifiers/nearest_neighbour.h"
#include "zentrel/classifiers/node_dump.h"
#include "zentrel/classifiers/query_reader.h"
#include "zentrel/classifiers/report_texts.h"
#include "zentrel/data/code_labels.h"

TreeTrainingSet CDataDlg::TrainingSet() const {
  TreeTrainingSet set;
  set.records = recordTable;
  set.recordCount = recordCount;
  set.recordWeights = tables->recordWeights.data();
  set.answerLists = &answerLists;
  return set;
}

void CDataDlg::ResetStaleModels() {
  if (treeReady == 0) ResetTree(tables->classificationTree, totalTreeNodes);
  if (boostingReady == 0) ResetBoostedTrees(tables->boosting);
}

void CDataDlg::GrowSingleTree() {
  std::fill_n(tables->recordWeights.begin(), recordCount, 1.0);
  algorithms->growTree(tables->classificationTree, 0, TrainingSet(), totalTreeNodes);
  treeReady = 1;
}

uint8_t CDataDlg::PredictByBoosting(const SurveyRecord& record) {
  if (boostingReady != 0) return VoteBoosting(tables->boosting, record, answerLists);
  // Training ends by classifying the record that asked for it.
  const uint8_t res =
      algorithms->trainBoosting(record, tables->boosting, tables->classificationTree,
                                tables->recordWeights.data(), TrainingSet(), totalTreeNodes, *this);
  boostingReady = 1;
  return res;
}

void CDataDlg::ReadQuery() {
  for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
    queryRecord.code[j] = QueryCode(surface.QueryAnswerText(j));
  }
}

void CDataDlg::ClassifyByNearestNeighbour() {
  const int i = algorithms->findNearest(recordTable, recordCount, queryRecord, &progress);
  if (i < 0) return;
  const std::string report =
      OneNeighbourReport(CodeLabel(answerLists, 0, recordTable[i].code[0]), recordCount);
  surface.MarkNeighbour(i);
  PrependReport(report);
}

void CDataDlg::ClassifyByTree() {
  if (treeReady == 0) {
    // The bar is set up but not stepped while the tree grows.
    surface.SetProgressStep(1);
    surface.SetProgressRange(0, MAX_DATA_TREE);
    surface.SetProgressPos(0);
    GrowSingleTree();
    WriteNodeDump(tables->classificationTree);
  }
  const TreeTable& tree = tables->classificationTree;
  const int leaf = WalkTree(tree, queryRecord);
  PrependReport(TreeReport(tree[leaf].res, recordCount, totalTreeNodes, leaf));
}

void CDataDlg::OnClassify() {
  ResetStaleModels();
  ReadQuery();
  switch (classifierKind) {
    case 0:
      ClassifyByNearestNeighbour();
      break;
    case 1:
      ClassifyByTree();
      break;
    case 2: {
      const uint8_t res = PredictByBoosting(queryRecord);
      PrependReport(BoostingReport(res, recordCount, totalTreeNodes));
      break;
    }
    default:
      break;
  }
}

// What an error run keeps from record to record.
struct CDataDlg::ErrorRun {
  // The one-neighbour search, made once for the run's training set.
  std::function<int(const SurveyRecord&)> findNearest;
  // The markers of tree leaves met, in the order met. Each is put in front
  // of the output text, so the last one met ends up first; they are put
  // there together when the run ends, as prepending them one by one takes
  // time quadratic in their number.
  std::vector<uint8_t> markers;
};

int CDataDlg::PredictForErrorRun(const SurveyRecord& record, ErrorRun& run) {
  switch (classifierKind) {
    case 0: {
      const int j = run.findNearest(record);
      return j < 0 ? -1 : recordTable[j].code[0];
    }
    case 1: {
      if (treeReady == 0) GrowSingleTree();
      const TreeTable& tree = tables->classificationTree;
      const uint8_t res = tree[WalkTree(tree, record)].res;
      if (res == EMPTY_NODE || res == NO_CLASS_ANSWERS || res == NO_SPLIT_ACCEPTED) {
        run.markers.push_back(res);
      }
      return res;
    }
    case 2:
      return PredictByBoosting(record);
    default:
      return -1;
  }
}

float CDataDlg::ErrorPercent(uint8_t wanted) {
  ResetStaleModels();
  ErrorRun run;
  if (classifierKind == 0) {
    run.findNearest = algorithms->nearestSearchForRun(recordTable, recordCount, wanted);
  }
  const ErrorPercentResult result =
      ::ErrorPercent(recordTable, recordCount, wanted, progress,
                     [&](const SurveyRecord& record) { return PredictForErrorRun(record, run); });
  if (!run.markers.empty()) {
    PrependReport(PrependedTreeMarkerTexts(run.markers));
  }
  if (result.noneCorrect) surface.ShowMessageBox(HUNDRED_PERCENT_ERROR_MESSAGE, BoxIcon::None);
  return result.percent;
}

std::vector<int> CDataDlg::PredictEveryRecord() {
  ResetStaleModels();
  std::vector<int> predicted(recordCount, -1);
  for (const uint8_t wanted : {uint8_t{1}, uint8_t{0}}) {
    ErrorRun run;
    if (classifierKind == 0) {
      run.findNearest = algorithms->nearestSearchForRun(recordTable, recordCount, wanted);
    }
    for (int r = 0; r < recordCount; ++r) {
      if (recordTable[r].enabled == wanted) predicted[r] = PredictForErrorRun(recordTable[r], run);
    }
  }
  return predicted;
}

void CDataDlg::OnCalculateTestError() {
  const float percent = ErrorPercent(0);
  const std::string report = ErrorReport(classifierKind, true, percent);
  if (!report.empty()) PrependReport(report);
}

void CDataDlg::OnCalculateTrainingError() {
  const float percent = ErrorPercent(1);
  const std::string report = ErrorReport(classifierKind, false, percent);
  if (!report.empty()) PrependReport(report);
}
