// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>
#include <vector>

#include "shared/local_clock.h"
#include "vorlix/batch/png_encoding.h"
#include "vorlix/tables/plane_import.h"

#include "vorlix/classifiers/plane_classifier.h"

enum class BatchCommandKind { Add, Load, Save, Test, Clear, Run, Resize, Grid, Picture, Compare,
                              Curve, Import, Export };

struct BatchCommand {
  BatchCommandKind kind = BatchCommandKind::Test;
  int first = 0;  // add: the button type; resize: the width; run: the classifier's row
  int second = 0;  // add: x; resize: the height
  int third = 0;   // add: y
  std::string file;  // load, save, grid, picture, compare, curve, export; import: the table
  std::string out;   // import: the training set written
  PlaneImportOptions importOptions;

  bool operator==(const BatchCommand&) const = default;
};

// "--param WORD.KEY=VALUE": parameter `key` of the classifier in row `row`.
struct PlaneParameterSetting {
  int row = 0;
  std::string key;
  int value = 0;
};

struct BatchArguments {
  int width = 584;
  int height = 243;
  bool clockFrozen = false;
  bool shade = false;  // pictures shade each cell by the classifier's margin
  PngCompression pngCompression = PngCompression::Standard;
  LocalTime frozenTime;
  std::vector<PlaneParameterSetting> parameters;
  std::vector<BatchCommand> commands;
};

// The classifiers of the run: the standard rows while the command line names
// no other row of `all` (so that the panels and the tool's output stay what
// they always were), every row otherwise; the parameters set.
PlaneClassifierTable ClassifiersOfRun(const BatchArguments& arguments,
                                      const PlaneClassifierTable& all = AllPlaneClassifiers());

// Reads the whole command line before anything runs. False, with the reason
// in *problem, for an unknown command or a missing or malformed argument.
// Each row of the classifier table is a command of its batch word.
bool ParseBatchArguments(int argc, const char* const* argv, BatchArguments* arguments,
                         std::string* problem,
                         const PlaneClassifierTable& classifiers = AllPlaneClassifiers());

// The short usage text for standard error.
const char* BatchUsage();
std::string BatchUsage(const PlaneClassifierTable& classifiers);
