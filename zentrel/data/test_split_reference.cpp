// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/data/test_split_reference.h"

namespace reference {
namespace {

// The first enabled record from `start` on, wrapping; -1 when none is left.
int NextEnabled(const SurveyRecord* records, int recordCount, int start) {
  for (int step = 0; step < recordCount; ++step) {
    const int j = (start + step) % recordCount;
    if (records[j].enabled != 0) return j;
  }
  return -1;
}

}  // namespace

HoldOutResult HoldOutRecords(SurveyRecord* records, int recordCount, int percent,
                             CRandomPicker& randomPicker,
                             const std::function<void(int row)>& onHeldOut) {
  HoldOutResult result;
  const int count = HoldOutCount(percent, recordCount);
  if (count <= 0) return result;
  for (int n = 0; n < count; ++n) {
    // A draw has 15 bits, so it lands only among the first 32768 records.
    const int j = NextEnabled(records, recordCount, randomPicker.Pick(recordCount) - 1);
    if (j < 0) {
      result.ranOut = true;
      return result;
    }
    records[j].enabled = 0;
    onHeldOut(j);
  }
  result.held = count;
  return result;
}

}  // namespace reference
