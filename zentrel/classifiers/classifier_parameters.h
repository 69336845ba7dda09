// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>
#include <vector>

// A whole-number setting of a classifier, such as the k of k nearest
// neighbours: the batch tool's "--param WORD.KEY=VALUE" and the window's
// control for it set `value`, within least .. most.
struct ClassifierParameter {
  const char* key;
  int value;
  int least;
  int most;
  // What it sets, for the help text and the window's tool tip.
  const char* meaning;
};

using ClassifierParameters = std::vector<ClassifierParameter>;

// The value of the parameter named `key`, `fallback` when there is none.
int ParameterValue(const ClassifierParameters* parameters, const char* key, int fallback);

// "k=7,depth=3": the values as reports and comparison lines name them;
// empty for a classifier without parameters.
std::string ParameterText(const ClassifierParameters& parameters);
