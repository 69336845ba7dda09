#include "vorlix/classifiers/run_log.h"

#include "shared/c_format.h"
#include "shared/text_file.h"

std::string RunStartedText(const PlaneClassifierRow& classifier, const std::string& stamp) {
  return classifier.startedText(stamp);
}

std::string RunFinishedText(const PlaneClassifierRow& classifier, const std::string& startedText,
                            const std::string& stamp, double trainingError, double testError) {
  return CFormat("%s%s %s --> training error = %g test error = %g", startedText.c_str(),
                 stamp.c_str(), classifier.finishedText, trainingError, testError);
}

bool AppendRunLog(const std::string& entry) {
  TextFileWriter file;
  if (!file.Open(RUN_LOG_PATH, TextFileWriter::Mode::Append)) return false;
  file.Write(entry);
  return file.Close();
}
