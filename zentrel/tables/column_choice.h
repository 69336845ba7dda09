// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <vector>

#include "zentrel/tables/column_coding.h"

// How much knowing a column's code tells about the class code: the class's
// entropy less its entropy given the column's code (a missing answer is a
// code of its own), over the rows whose class is not missing.
double InformationGain(const CodedColumn& column, const CodedColumn& classColumn);

// The indexes of the `wanted` columns that tell most about the class, in
// their order among `columns`; on equal gain the earlier column wins.
std::vector<size_t> ColumnsTellingMost(const std::vector<CodedColumn>& columns,
                                       const CodedColumn& classColumn, size_t wanted);
