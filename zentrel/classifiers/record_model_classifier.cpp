// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/record_model_classifier.h"

#include "shared/c_format.h"
#include "zentrel/classifiers/report_texts.h"
#include "zentrel/data/code_labels.h"

namespace {

// Hands each record of an error run to a model trained beforehand. It keeps only a reference, so
// the classifier must outlive the run.
class ModelRun final : public ErrorRunPredictor {
 public:
  explicit ModelRun(const RecordModelClassifier& classifier,
                    int (*predict)(const RecordModelClassifier&, const SurveyRecord&))
      : classifier(classifier), predict(predict) {}
  int Predict(const SurveyRecord& record) override { return predict(classifier, record); }

 private:
  const RecordModelClassifier& classifier;
  // A plain function pointer, because Predict is protected and this class cannot call it itself.
  int (*const predict)(const RecordModelClassifier&, const SurveyRecord&);
};

}  // namespace

RecordModelClassifier::RecordModelClassifier(ClassifierWorkspace& workspace, const char* name)
    : workspace(workspace), name(name), parameters(workspace.parameters) {}

// Comparing the parameter text makes a model stale as soon as a value differs from those it was
// trained with, without a call to Forget.
bool RecordModelClassifier::Ready() const {
  return trained && (parameters == nullptr || trainedWith == ParameterText(*parameters));
}

void RecordModelClassifier::TrainIfNeeded() {
  if (Ready()) return;
  Train();
  // Set only after Train returns, so a training that throws leaves the model not ready.
  trained = true;
  trainedWith = parameters == nullptr ? "" : ParameterText(*parameters);
}

ClassifyOutcome RecordModelClassifier::Classify(const SurveyRecord& query) {
  TrainIfNeeded();
  const int predicted = Predict(query);
  // The sign is tested before the cast, which would turn -1 into code 255.
  const std::string label =
      predicted < 0 ? "none"
                    : CodeLabel(*workspace.answerLists, 0, static_cast<uint8_t>(predicted));
  const std::string settings = parameters == nullptr ? "" : ParameterText(*parameters);
  const std::string title = settings.empty() ? name : std::string(name) + " (" + settings + ")";
  return {CFormat("%s classifier finished\r\n\tPredicted Annual income: %s\r\n"
                  "\tTotal Data: %d\r\n%s\r\n",
                  title.c_str(), label.c_str(), workspace.recordCount, SEPARATOR_LINE)};
}

std::unique_ptr<ErrorRunPredictor> RecordModelClassifier::StartErrorRun(uint8_t) {
  // Training happens here once; the run's predictions do not check Ready again.
  TrainIfNeeded();
  return std::make_unique<ModelRun>(
      *this, [](const RecordModelClassifier& classifier, const SurveyRecord& record) {
        return classifier.Predict(record);
      });
}
