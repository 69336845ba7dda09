// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <memory>
#include <string>

#include "zentrel/classifiers/survey_classifier.h"

// What the classifiers for tables of any origin share: a model trained on
// the enabled records when first asked, trained again once the training
// set or a parameter changed, and a Classify report that names the
// classifier with its parameter values.
class RecordModelClassifier : public SurveyClassifier {
 public:
  RecordModelClassifier(ClassifierWorkspace& workspace, const char* name);

  bool Ready() const override;
  void Forget() override { trained = false; }
  void ResetIfStale() override {}
  ClassifyOutcome Classify(const SurveyRecord& query) override;
  std::unique_ptr<ErrorRunPredictor> StartErrorRun(uint8_t wanted) override;
  TrainedModel Model() const override { return {}; }

 protected:
  // Learns from the workspace's enabled records.
  virtual void Train() = 0;
  // The class code of the record, -1 for none (no training record).
  virtual int Predict(const SurveyRecord& record) const = 0;

  int Parameter(const char* key, int fallback) const {
    return ParameterValue(parameters, key, fallback);
  }

  ClassifierWorkspace& workspace;

 private:
  void TrainIfNeeded();

  const char* const name;
  const ClassifierParameters* const parameters;
  bool trained = false;
  // The parameters the model was trained with.
  std::string trainedWith;
};
