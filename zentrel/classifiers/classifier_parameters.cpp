// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/classifier_parameters.h"

#include <cstring>

// Looks up a classifier's settings by key and joins them into one text; keys are compared by
// content, the first match wins, and a null list acts like one without the key.
int ParameterValue(const ClassifierParameters* parameters, const char* key, int fallback) {
  if (parameters == nullptr) return fallback;
  for (const ClassifierParameter& parameter : *parameters) {
    if (std::strcmp(parameter.key, key) == 0) return parameter.value;
  }
  return fallback;
}

std::string ParameterText(const ClassifierParameters& parameters) {
  std::string text;
  for (const ClassifierParameter& parameter : parameters) {
    if (!text.empty()) text += ",";
    text += std::string(parameter.key) + "=" + std::to_string(parameter.value);
  }
  return text;
}
