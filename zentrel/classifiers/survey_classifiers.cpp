// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/survey_classifiers.h"

#include "zentrel/classifiers/classification_tree.h"

// Each classifier's file defines its two factories.
std::unique_ptr<SurveyClassifier> MakeOneNeighbour(ClassifierWorkspace& workspace);
std::unique_ptr<SurveyClassifier> MakeLiteralOneNeighbour(ClassifierWorkspace& workspace);
std::unique_ptr<SurveyClassifier> MakeTreeClassifier(ClassifierWorkspace& workspace);
std::unique_ptr<SurveyClassifier> MakeLiteralTreeClassifier(ClassifierWorkspace& workspace);
std::unique_ptr<SurveyClassifier> MakeBoostingClassifier(ClassifierWorkspace& workspace);
std::unique_ptr<SurveyClassifier> MakeLiteralBoostingClassifier(ClassifierWorkspace& workspace);
std::unique_ptr<SurveyClassifier> MakeMajorityClassifier(ClassifierWorkspace& workspace);

const ClassifierTable& SurveyClassifiers() {
  static const ClassifierTable table = {
      {1013, "One-neighbour", "nn",
       "One nearest neigbour classifier test error calculation finished\r\n"
       "\t%.3f percent test error\r\n%s\r\n",
       "One nearest neigbour classifier training error calculation finished\r\n"
       "\t%.3f percent training error\r\n%s\r\n",
       MakeOneNeighbour, MakeLiteralOneNeighbour},
      {1014, "Classification Tree", "tree",
       "Classification Tree classifier test error calculation finished\r\n"
       "\t%.3f percent test error\r\n%s\r\n",
       "Classification Tree classifier training error calculation finished\r\n"
       "\t%.3f percent training error\r\n%s\r\n",
       MakeTreeClassifier, MakeLiteralTreeClassifier, CLASS_SUM_COUNT},
      {1015, "Vorlix", "boost",
       "Vorlix classifier test error calculation finished\r\n"
       "\t%.3f percent test error\r\n%s\r\n",
       "Vorlix classifier training error calculation finished\r\n"
       "\t%.3f percent training error\r\n%s\r\n",
       MakeBoostingClassifier, MakeLiteralBoostingClassifier, CLASS_SUM_COUNT},
      // The baseline: no radio button; the comparisons and the batch tool list it.
      {0, "Majority class", "majority",
       "Majority class classifier test error calculation finished\r\n"
       "\t%.3f percent test error\r\n%s\r\n",
       "Majority class classifier training error calculation finished\r\n"
       "\t%.3f percent training error\r\n%s\r\n",
       MakeMajorityClassifier, MakeMajorityClassifier},
  };
  return table;
}

ClassifierRow::Factory FactoryOf(const ClassifierRow& row, ClassifierVersion version) {
  return version == ClassifierVersion::Fast ? row.fast : row.literal;
}
