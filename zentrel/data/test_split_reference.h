// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <functional>

#include "shared/random_picker.h"
#include "zentrel/data/survey_record.h"
#include "zentrel/data/test_split.h"

// The split as first written: a pick that lands on a held-out record walks
// forward record by record. Once the first 32,768 records are held out,
// every pick walks past all of them, so a large table takes minutes. It
// stays as the yardstick that the fast split of test_split.cpp must match.
namespace reference {

// Same contract as ::HoldOutRecords.
HoldOutResult HoldOutRecords(SurveyRecord* records, int recordCount, int percent,
                             CRandomPicker& randomPicker,
                             const std::function<void(int row)>& onHeldOut);

}  // namespace reference
