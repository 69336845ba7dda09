// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/survey_classifiers.h"

#include "zentrel/classifiers/classification_tree.h"

// Each classifier's file defines its two factories.
std::unique_ptr<SurveyClassifier> MakeOneNeighbour(ClassifierWorkspace& workspace);
std::unique_ptr<SurveyClassifier> MakeLiteralOneNeighbour(ClassifierWorkspace& workspace);
// Both tree factories build the same TreeClassifier and differ only in the growth function they
// hand it, GrowTree or reference::GrowTree.
std::unique_ptr<SurveyClassifier> MakeTreeClassifier(ClassifierWorkspace& workspace);
std::unique_ptr<SurveyClassifier> MakeLiteralTreeClassifier(ClassifierWorkspace& workspace);
std::unique_ptr<SurveyClassifier> MakeBoostingClassifier(ClassifierWorkspace& workspace);
std::unique_ptr<SurveyClassifier> MakeLiteralBoostingClassifier(ClassifierWorkspace& workspace);
// The one factory without a literal partner: its row names it for both versions.
std::unique_ptr<SurveyClassifier> MakeMajorityClassifier(ClassifierWorkspace& workspace);
std::unique_ptr<SurveyClassifier> MakeNeighboursClassifier(ClassifierWorkspace& workspace);
std::unique_ptr<SurveyClassifier> MakePlainNeighboursClassifier(ClassifierWorkspace& workspace);
std::unique_ptr<SurveyClassifier> MakeImpurityTreeClassifier(ClassifierWorkspace& workspace);
std::unique_ptr<SurveyClassifier> MakePlainImpurityTreeClassifier(ClassifierWorkspace& workspace);
std::unique_ptr<SurveyClassifier> MakeMultiClassBoostingClassifier(ClassifierWorkspace& workspace);
std::unique_ptr<SurveyClassifier> MakePlainMultiClassBoostingClassifier(
    ClassifierWorkspace& workspace);

// Builds the table at the first call and returns the same object from then on, so references to
// rows and their parameters stay valid until the program ends. A row's position is its
// classifierKind, so rows on request belong at the end: SurveyClassifiers() leaves them out and
// would otherwise number its rows differently.
const ClassifierTable& AllSurveyClassifiers() {
  // Rows are filled by position in the order of ClassifierRow's fields, so a field moved or
  // inserted there must be matched in each row here. The format of a row with parameters has to
  // open with the row's name, where FormatWithTitle looks for it.
  static const ClassifierTable table = {
      {1013, "One-neighbour", "nn",
       "One nearest neigbour classifier test error calculation finished\r\n"
       "\t%.3f percent test error\r\n%s\r\n",
       "One nearest neigbour classifier training error calculation finished\r\n"
       "\t%.3f percent training error\r\n%s\r\n",
       MakeOneNeighbour, MakeLiteralOneNeighbour, 256, {}, false,
       "choose the one-neighbour classifier"},
      {1014, "Classification Tree", "tree",
       "Classification Tree classifier test error calculation finished\r\n"
       "\t%.3f percent test error\r\n%s\r\n",
       "Classification Tree classifier training error calculation finished\r\n"
       "\t%.3f percent training error\r\n%s\r\n",
       MakeTreeClassifier, MakeLiteralTreeClassifier, CLASS_SUM_COUNT, {}, false,
       "choose the classification tree"},
      {1015, "Vorlix", "boost",
       "Vorlix classifier test error calculation finished\r\n"
       "\t%.3f percent test error\r\n%s\r\n",
       "Vorlix classifier training error calculation finished\r\n"
       "\t%.3f percent training error\r\n%s\r\n",
       MakeBoostingClassifier, MakeLiteralBoostingClassifier, CLASS_SUM_COUNT, {}, false,
       "choose boosting of trees"},
      // The baseline: no radio button; the comparisons and the batch tool list it.
      {0, "Majority class", "majority",
       "Majority class classifier test error calculation finished\r\n"
       "\t%.3f percent test error\r\n%s\r\n",
       "Majority class classifier training error calculation finished\r\n"
       "\t%.3f percent training error\r\n%s\r\n",
       MakeMajorityClassifier, MakeMajorityClassifier, 256, {}, false,
       "choose the baseline that always answers the class most training records have"},
      // For tables of any origin: any number of classes, and settings.
      {0, "k nearest neighbours", "knn",
       "k nearest neighbours classifier test error calculation finished\r\n"
       "\t%.3f percent test error\r\n%s\r\n",
       "k nearest neighbours classifier training error calculation finished\r\n"
       "\t%.3f percent training error\r\n%s\r\n",
       MakeNeighboursClassifier, MakePlainNeighboursClassifier, 256,
       {{"k", 5, 1, 1000, "the number of neighbours that vote"}}, true,
       "choose k nearest neighbours: binned numbers compared by how many bins apart they "
       "are, other answers for equality"},
      {0, "Impurity tree", "cart",
       "Impurity tree classifier test error calculation finished\r\n"
       "\t%.3f percent test error\r\n%s\r\n",
       "Impurity tree classifier training error calculation finished\r\n"
       "\t%.3f percent training error\r\n%s\r\n",
       MakeImpurityTreeClassifier, MakePlainImpurityTreeClassifier, 256,
       {{"depth", 8, 1, 30, "the greatest depth of a leaf (the root is at 0)"},
        {"leaf", 2, 1, 100000, "the fewest training records a leaf holds"}},
       true, "choose a tree grown by the Gini impurity, for any number of classes"},
      {0, "Multi-class boosting", "adaboost",
       "Multi-class boosting classifier test error calculation finished\r\n"
       "\t%.3f percent test error\r\n%s\r\n",
       "Multi-class boosting classifier training error calculation finished\r\n"
       "\t%.3f percent training error\r\n%s\r\n",
       MakeMultiClassBoostingClassifier, MakePlainMultiClassBoostingClassifier, 256,
       {{"rounds", 50, 1, 1000, "the number of boosting rounds"},
        {"depth", 2, 1, 10, "the greatest depth of each round's tree"}},
       true, "choose boosting of impurity trees for any number of classes"},
  };
  return table;
}

// The rows are copied once, so a row here and its twin in the full table are separate objects with
// separate parameters; compare rows by content, not by address.
const ClassifierTable& SurveyClassifiers() {
  static const ClassifierTable table = [] {
    ClassifierTable own;
    for (const ClassifierRow& row : AllSurveyClassifiers()) {
      // Four of the seven rows pass, those at 0 to 3, so both tables agree on these positions.
      if (!row.onRequest) own.push_back(row);
    }
    return own;
  }();
  return table;
}

std::unique_ptr<SurveyClassifier> MakeClassifier(const ClassifierRow& row,
                                                 ClassifierVersion version,
                                                 ClassifierWorkspace& workspace) {
  // Set before the factory runs, so that a classifier can read its settings while it is made. Only
  // the address is stored: the row must outlive the use of workspace.parameters, and the next call
  // on the same workspace replaces it.
  workspace.parameters = &row.parameters;
  return FactoryOf(row, version)(workspace);
}

std::string TitleOf(const ClassifierRow& row) {
  // Without this, a row with no settings would still get brackets after its name.
  if (row.parameters.empty()) return row.name;
  return std::string(row.name) + " (" + ParameterText(row.parameters) + ")";
}

// The result is still a printf format whose %.3f and %s are yet to be filled, so the inserted
// title must hold no percent sign.
std::string FormatWithTitle(const ClassifierRow& row, const char* format) {
  const std::string text = format;
  const std::string name = row.name;
  // A format that does not open with the name comes back unchanged.
  if (row.parameters.empty() || !text.starts_with(name)) return text;
  // The name "k nearest neighbours" has 20 characters, so substr(20) keeps " classifier test error
  // ..." and the title goes in front of it.
  return TitleOf(row) + text.substr(name.size());
}

ClassifierRow::Factory FactoryOf(const ClassifierRow& row, ClassifierVersion version) {
  // Whatever is not Fast gets the literal factory.
  return version == ClassifierVersion::Fast ? row.fast : row.literal;
}
