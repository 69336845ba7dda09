// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/data/test_split.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// 0.01 rounded to single precision, carried on in double.
constexpr double kPercentFactor = static_cast<double>(0.01f);

// Finds the first enabled record from a position on, wrapping, as the
// literal walk of test_split_reference.cpp does, without walking: each
// record points at itself while enabled and at its successor once held
// out, and a find shortens the chains it follows, so that long runs of
// held-out records are crossed in a few steps.
class EnabledFinder {
 public:
  EnabledFinder(const SurveyRecord* records, int recordCount) : next(recordCount) {
    for (int i = 0; i < recordCount; ++i) {
      next[i] = records[i].enabled != 0 ? i : Successor(i);
      enabledCount += records[i].enabled != 0 ? 1 : 0;
    }
  }

  // -1 when no record is enabled.
  int Find(int start) {
    if (enabledCount == 0) return -1;
    int j = start;
    while (next[j] != j) j = next[j];
    // Every record passed on the way now points straight at the result.
    for (int i = start; next[i] != j;) {
      const int following = next[i];
      next[i] = j;
      i = following;
    }
    return j;
  }

  void HoldOut(int j) {
    next[j] = Successor(j);
    --enabledCount;
  }

 private:
  int Successor(int i) const { return i + 1 == static_cast<int>(next.size()) ? 0 : i + 1; }

  std::vector<int> next;
  int enabledCount = 0;
};

}  // namespace

void MarkAllEnabled(SurveyRecord* records, int recordCount) {
  for (int i = 0; i < recordCount; ++i) records[i].enabled = 1;
}

int HoldOutCount(int percent, int recordCount) {
  const int64_t product = int64_t{percent} * recordCount;
  return static_cast<int>(std::floor(static_cast<double>(product) * kPercentFactor));
}

HoldOutResult HoldOutRecords(SurveyRecord* records, int recordCount, int percent,
                             CRandomPicker& randomPicker,
                             const std::function<void(int row)>& onHeldOut) {
  HoldOutResult result;
  const int count = HoldOutCount(percent, recordCount);
  if (count <= 0) return result;
  EnabledFinder finder(records, recordCount);
  for (int n = 0; n < count; ++n) {
    // A draw has 15 bits, so it lands only among the first 32768 records.
    const int j = finder.Find(randomPicker.Pick(recordCount) - 1);
    if (j < 0) {
      result.ranOut = true;
      return result;
    }
    records[j].enabled = 0;
    finder.HoldOut(j);
    onHeldOut(j);
  }
  result.held = count;
  return result;
}
