// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/classification_tree.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "shared/thread_shares.h"
#include "zentrel/classifiers/tree_growth_rules.h"

// Growth gives exactly what the literal search of
// classification_tree_reference.cpp gives, without its cost: each node is
// handed the list of records that reach it, in table order, and one pass
// over that list fills, for every question, the counts and weight sums per
// code and class that all its candidates are read from. Of two children,
// only the smaller one's records are counted; the larger one's counts and
// sums are its parent's less those. The literal search instead walks every
// record of the table from the root, twice for every candidate.
//
// Why the results are the same bits:
// - The records that reach a child are those that reach its parent and go
//   its way at the parent's test: splitting the parent's list in two, each
//   half kept in table order, gives each child its list.
// - A weighted class sum is a floating-point sum, so its value depends on the
//   order of the additions; only the labels read the sums, each taking the
//   class of the largest. The pass adds each record's weight into one sum
//   per code and class, and a candidate's sums are those added up over the
//   codes of each side. Every such sum carries a bound on its distance from
//   the exact sum, grown by each addition and subtraction it went through;
//   where two classes' sums lie closer than their bounds and the literal
//   sum's own rounding allow (see LabelIsCertain), the candidate's sums are
//   added up again in table order, so the label is always the literal one.
// - Counts are integers, so they are gathered once per node as histograms
//   over codes and read off per candidate.
// - When every record weighs the same (the single tree's 1.0, boosting's
//   first 1/n), a class sum of m records adds that one weight m times, which
//   gives the same bits in whatever order: it is read from a table of such
//   sums by the count, and the pass fills the histograms alone.
// - Candidates are judged in the same order with the same comparisons, and
//   the errors come from the same integer counts by the same formulas.
namespace {

// Slots of the count histograms: a label is a class 0..9 or the marker 44,
// so every other class code shares one slot that no label ever reads.
constexpr int NO_CLASS_SLOT = CLASS_SUM_COUNT;
constexpr int OTHER_CLASS_SLOT = CLASS_SUM_COUNT + 1;
constexpr int LABEL_SLOTS = CLASS_SUM_COUNT + 2;

// Nodes with fewer records are searched on one thread: starting threads
// would cost more than it saves.
constexpr size_t PARALLEL_NODE_RECORDS = 32768;
// More threads than this gain little: the passes are bound by memory.
constexpr unsigned MAX_THREADS = 8;

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

int ClassSlot(uint8_t classCode) {
  if (classCode < CLASS_SUM_COUNT) return classCode;
  return classCode == NO_CLASS_ANSWERS ? NO_CLASS_SLOT : OTHER_CLASS_SLOT;
}

// An enabled record as growth carries it from node to node.
struct NodeRecord {
  uint8_t code[ATTRIBUTE_COUNT];
  uint8_t classSlot;
  double weight;
};

// A question with at least two codes in range at the node searched, and
// where its candidates keep their sums and counts.
struct ActiveQuestion {
  int v;
  int lo;
  // Candidates k = lo .. lo + pointCount - 1.
  int pointCount;
  // Start of its weight sums: pointCount + 2 buckets, as the counts have
  // them, of CLASS_SUM_COUNT sums.
  int sumsBase;
  // Start of its histogram: pointCount + 2 buckets of LABEL_SLOTS counts.
  // Bucket 0 holds codes below lo, bucket i codes lo + i - 1, the last one
  // codes from lo + pointCount on; candidate lo + i sends buckets 0..i left.
  int countsBase;
};

// Counts and weight sums of records per question, code and class slot, over
// the codes a question can be tested at (codes from the end of its answer
// list on share one last bucket), with a bound on each sum's distance from
// the exact sum of its weights. A child's are its parent's less its
// sibling's, so of two children only the smaller one's records are counted.
struct CodeHistogram {
  std::vector<int> counts;
  std::vector<double> sums;
  std::vector<double> errors;
};

// The unit roundoff of a double.
constexpr double UNIT = 0x1p-53;
// Deeper than any node of the table.
constexpr int MAX_DEPTH = 10;

class FastGrowth {
 public:
  FastGrowth(TreeTable& tree, const TreeTrainingSet& set, int& totalTreeNodes,
             std::vector<NodeRecord>& records, std::vector<NodeRecord>& scratch)
      : tree(tree),
        set(set),
        records(records),
        scratch(scratch),
        classCount(ClassCount(*set.answerLists)),
        totalTreeNodes(totalTreeNodes),
        threadCount(std::clamp(std::thread::hardware_concurrency(), 1u, MAX_THREADS)) {
    for (int v = 1; v < ATTRIBUTE_COUNT; ++v) {
      for (const std::string& answer : (*set.answerLists)[v]) {
        placeholder[v].push_back(answer == ZERO_NOT_USED);
      }
      // Codes are bytes, so answers past the 256th can never be tested.
      lastCode[v] = static_cast<int>(std::min<size_t>((*set.answerLists)[v].size(), 256));
      codeCountsBase[v] = histogramCounts;
      codeSumsBase[v] = histogramSums;
      histogramCounts += (lastCode[v] + 1) * LABEL_SLOTS;
      histogramSums += (lastCode[v] + 1) * CLASS_SUM_COUNT;
    }
  }

  // The enabled records that reach node u now, each with its weight.
  void GatherRecords(int u) {
    records.clear();
    records.reserve(static_cast<size_t>(set.recordCount));
    int position = 0;
    for (int i = 0; i < set.recordCount; ++i) {
      const SurveyRecord& record = set.records[i];
      if (record.enabled == 0) continue;
      const double weight = set.recordWeights[position++];
      if (!ReachesNode(tree, u, record)) continue;
      NodeRecord& carried = records.emplace_back();
      std::copy(record.code, record.code + ATTRIBUTE_COUNT, carried.code);
      carried.classSlot = static_cast<uint8_t>(ClassSlot(record.code[0]));
      carried.weight = weight;
    }
    scratch.resize(records.size());

    sameWeights = true;
    boundedWeights = true;
    for (const NodeRecord& record : records) {
      sameWeights = sameWeights && SameBits(record.weight, records.front().weight);
      boundedWeights = boundedWeights && std::isfinite(record.weight) && record.weight >= 0;
    }
    if (sameWeights) {
      repeatedSums.assign(1, 0.0);
      for (const NodeRecord& record : records) {
        repeatedSums.push_back(repeatedSums.back() + record.weight);
      }
    }
  }

  // Grows node u, `depth` below the first node grown, from records[first,
  // last), the records that reach it. `given`, when not null, holds their
  // counts and sums for at least the questions the node can split on;
  // `knownBest`, when given, is what the search of node u would find.
  void Grow(int u, size_t first, size_t last, const CodeBounds& bounds, int depth,
            const CodeHistogram* given, const SplitCandidate* knownBest = nullptr) {
    if (!ChildrenFitInTable(u)) return;
    SetUpQuestions(bounds);
    const CodeHistogram* own = given;
    SplitCandidate best;
    if (knownBest != nullptr) {
      best = *knownBest;
    } else {
      if (own == nullptr) {
        FillHistogram(first, last, filled[depth]);
        own = &filled[depth];
      }
      TakeNodeLayout(*own);
      for (const ActiveQuestion& question : questions) JudgeCandidates(question, first, last, best);
    }
    const ChildrenToGrow grow = WriteSplit(tree, u, best, totalTreeNodes);
    if (!grow.left && !grow.right) return;

    const size_t middle = Partition(first, last, best.splitVar, best.splitPoint);
    const CodeHistogram* children[2] = {nullptr, nullptr};
    if (own != nullptr) PrepareChildren(*own, grow, first, middle, last, depth, children);
    CodeBounds leftBounds = bounds;
    leftBounds.hi[best.splitVar] = std::min(leftBounds.hi[best.splitVar], best.splitPoint);
    CodeBounds rightBounds = bounds;
    rightBounds.lo[best.splitVar] = std::max(rightBounds.lo[best.splitVar], best.splitPoint);
    // The whole left subtree is grown before the right side.
    if (grow.left) Grow(2 * u + 1, first, middle, leftBounds, depth + 1, children[0]);
    if (grow.right) {
      // A split that sends every record right leaves the child the node's
      // own records; offered the same candidates, its search finds the
      // same split again (as it does down a chain of such splits).
      const bool sameSearch = middle == first && SameCandidates(bounds, rightBounds, best.splitVar);
      Grow(2 * u + 2, middle, last, rightBounds, depth + 1, children[1],
           sameSearch ? &best : nullptr);
    }
  }

  size_t RecordCount() const { return records.size(); }

 private:
  // Whether a search within `narrower`, which differs from `bounds` at most
  // in the lower bound of question v, tries the same candidates in the same
  // order: the codes it no longer tries are placeholders, never tried, and
  // question v still has the two codes in range that a search asks for.
  bool SameCandidates(const CodeBounds& bounds, const CodeBounds& narrower, int v) const {
    if (narrower.hi[v] - narrower.lo[v] < 2) return false;
    for (int k = bounds.lo[v]; k < narrower.lo[v]; ++k) {
      if (!placeholder[v][k]) return false;
    }
    return true;
  }

  void SetUpQuestions(const CodeBounds& bounds) {
    questions.clear();
    int sumsSize = 0;
    int countsSize = 0;
    for (int v = 1; v < ATTRIBUTE_COUNT; ++v) {
      const int pointCount = bounds.hi[v] - bounds.lo[v];
      if (pointCount < 2) continue;
      questions.push_back({v, bounds.lo[v], pointCount, sumsSize, countsSize});
      sumsSize += (pointCount + 2) * CLASS_SUM_COUNT;
      countsSize += (pointCount + 2) * LABEL_SLOTS;
    }
    counts.assign(countsSize, 0);
    if (!sameWeights) {
      bucketSums.assign(sumsSize, 0.0);
      bucketErrors.assign(sumsSize, 0.0);
    }
  }

  size_t CountIndex(int v, int code, int slot) const {
    return static_cast<size_t>(codeCountsBase[v] + code * LABEL_SLOTS + slot);
  }
  size_t SumIndex(int v, int code, int c) const {
    return static_cast<size_t>(codeSumsBase[v] + code * CLASS_SUM_COUNT + c);
  }

  // The histograms of the children that are to be grown: the smaller child's
  // records are counted, the larger child's are the node's less those, where
  // that costs less than counting it. A child left without one counts its
  // own records. Both are kept at this depth, under the subtrees' own.
  void PrepareChildren(const CodeHistogram& own, const ChildrenToGrow& grow, size_t first,
                       size_t middle, size_t last, int depth,
                       const CodeHistogram* (&children)[2]) {
    const size_t sizes[2] = {middle - first, last - middle};
    const int larger = sizes[1] > sizes[0] ? 1 : 0;
    const bool grown[2] = {grow.left, grow.right};
    if (!grown[larger]) return;
    // A child with all the node's records has the node's histogram.
    if (sizes[1 - larger] == 0) {
      children[larger] = &own;
      return;
    }
    const size_t questionCount = questions.size();
    const size_t histogramCost = static_cast<size_t>(histogramCounts + 2 * histogramSums);
    if (sizes[1 - larger] * questionCount + histogramCost >= sizes[larger] * questionCount) return;
    CodeHistogram& smaller = childHistograms[depth][1 - larger];
    FillHistogram(larger == 1 ? first : middle, larger == 1 ? middle : last, smaller);
    CodeHistogram& derived = childHistograms[depth][larger];
    Subtract(own, smaller, derived);
    children[larger] = &derived;
    if (grown[1 - larger]) children[1 - larger] = &smaller;
  }

  // difference = whole - part, for the node's questions. A sum's bound adds
  // those of both and the rounding of the subtraction; a class with no
  // record left in a bucket has the exact sum 0.
  void Subtract(const CodeHistogram& whole, const CodeHistogram& part, CodeHistogram& difference) {
    difference.counts.resize(static_cast<size_t>(histogramCounts));
    if (!sameWeights) {
      difference.sums.resize(static_cast<size_t>(histogramSums));
      difference.errors.resize(static_cast<size_t>(histogramSums));
    }
    for (const ActiveQuestion& question : questions) {
      const int v = question.v;
      for (int code = 0; code <= lastCode[v]; ++code) {
        for (int s = 0; s < LABEL_SLOTS; ++s) {
          const size_t at = CountIndex(v, code, s);
          difference.counts[at] = whole.counts[at] - part.counts[at];
        }
        if (sameWeights) continue;
        for (int c = 0; c < CLASS_SUM_COUNT; ++c) {
          const size_t at = SumIndex(v, code, c);
          if (difference.counts[CountIndex(v, code, c)] == 0) {
            difference.sums[at] = difference.errors[at] = 0.0;
            continue;
          }
          difference.sums[at] = whole.sums[at] - part.sums[at];
          difference.errors[at] =
              whole.errors[at] + part.errors[at] + 2 * UNIT * std::fabs(difference.sums[at]);
        }
      }
    }
  }

  // Counts records[first, last) into `histogram` for the node's questions.
  // Large ranges are shared out among threads, each filling counts and sums
  // of its own, added up afterwards in thread order.
  void FillHistogram(size_t first, size_t last, CodeHistogram& histogram) {
    histogram.counts.assign(static_cast<size_t>(histogramCounts), 0);
    if (!sameWeights) {
      histogram.sums.assign(static_cast<size_t>(histogramSums), 0.0);
      histogram.errors.assign(static_cast<size_t>(histogramSums), 0.0);
    }
    const size_t n = last - first;
    const size_t threads = n < PARALLEL_NODE_RECORDS ? 1 : threadCount;
    if (threads <= 1) {
      FillRange(first, last, histogram.counts.data(),
                sameWeights ? nullptr : histogram.sums.data());
    } else {
      shareCounts.resize(threads);
      shareSums.resize(threads);
      RunShares(static_cast<int>(threads), [this, first, n, threads](int t) {
        const size_t share = static_cast<size_t>(t);
        shareCounts[share].assign(static_cast<size_t>(histogramCounts), 0);
        shareSums[share].assign(sameWeights ? 0 : static_cast<size_t>(histogramSums), 0.0);
        FillRange(first + n * share / threads, first + n * (share + 1) / threads,
                  shareCounts[share].data(), sameWeights ? nullptr : shareSums[share].data());
      });
      for (size_t t = 0; t < threads; ++t) {
        for (size_t i = 0; i < histogram.counts.size(); ++i) {
          histogram.counts[i] += shareCounts[t][i];
        }
        for (size_t i = 0; i < histogram.sums.size(); ++i) histogram.sums[i] += shareSums[t][i];
      }
    }
    if (sameWeights) return;
    // m weights, none negative, added in any order and then across the
    // threads, pass through at most m - 1 + threads additions each, so the
    // sum lies within that many units of the last place of the exact one.
    for (const ActiveQuestion& question : questions) {
      for (int code = 0; code <= lastCode[question.v]; ++code) {
        for (int c = 0; c < CLASS_SUM_COUNT; ++c) {
          const int m = histogram.counts[CountIndex(question.v, code, c)];
          const size_t at = SumIndex(question.v, code, c);
          histogram.errors[at] = (m + static_cast<double>(threads) + 2) * UNIT * histogram.sums[at];
        }
      }
    }
  }

  // Adds records[first, last) into the counts and, unless null, the weight
  // sums of the node's questions.
  void FillRange(size_t first, size_t last, int* rangeCounts, double* rangeSums) const {
    for (size_t r = first; r < last; ++r) {
      const NodeRecord& record = records[r];
      const int slot = record.classSlot;
      // Codes beyond the sums are counted but weigh in no sum.
      const bool weighs = slot < CLASS_SUM_COUNT && rangeSums != nullptr;
      for (const ActiveQuestion& question : questions) {
        const int code = std::min<int>(record.code[question.v], lastCode[question.v]);
        ++rangeCounts[CountIndex(question.v, code, slot)];
        if (weighs) rangeSums[SumIndex(question.v, code, slot)] += record.weight;
      }
    }
  }

  static int BucketOf(const NodeRecord& record, const ActiveQuestion& question) {
    return std::clamp(record.code[question.v] - question.lo + 1, 0, question.pointCount + 1);
  }

  // The node's buckets (see ActiveQuestion) from the codes' counts and sums:
  // bucket 0 gathers the codes below lo, the last one those from
  // lo + pointCount on. Each addition adds its rounding to the bound.
  void TakeNodeLayout(const CodeHistogram& histogram) {
    for (const ActiveQuestion& question : questions) {
      const int v = question.v;
      for (int code = 0; code <= lastCode[v]; ++code) {
        const int bucket = std::clamp(code - question.lo + 1, 0, question.pointCount + 1);
        for (int s = 0; s < LABEL_SLOTS; ++s) {
          counts[static_cast<size_t>(question.countsBase + bucket * LABEL_SLOTS + s)] +=
              histogram.counts[CountIndex(v, code, s)];
        }
        if (sameWeights) continue;
        for (int c = 0; c < CLASS_SUM_COUNT; ++c) {
          const size_t at = static_cast<size_t>(question.sumsBase + bucket * CLASS_SUM_COUNT + c);
          const size_t from = SumIndex(v, code, c);
          if (histogram.sums[from] == 0.0 && histogram.errors[from] == 0.0) continue;
          bucketSums[at] += histogram.sums[from];
          bucketErrors[at] += histogram.errors[from] + 2 * UNIT * std::fabs(bucketSums[at]);
        }
      }
    }
  }

  // The class sums of both sides of candidate lo + i, each added up in
  // table order as the literal search adds them.
  void InOrderSums(const ActiveQuestion& question, int i, size_t first, size_t last,
                   double (&left)[CLASS_SUM_COUNT], double (&right)[CLASS_SUM_COUNT]) const {
    std::fill_n(left, CLASS_SUM_COUNT, 0.0);
    std::fill_n(right, CLASS_SUM_COUNT, 0.0);
    for (size_t r = first; r < last; ++r) {
      const NodeRecord& record = records[r];
      if (record.classSlot >= CLASS_SUM_COUNT) continue;
      (BucketOf(record, question) <= i ? left : right)[record.classSlot] += record.weight;
    }
  }

  // Judges the candidates of one question in order of their split points,
  // as the literal search does, keeping the first with the lowest error.
  void JudgeCandidates(const ActiveQuestion& question, size_t first, size_t last,
                       SplitCandidate& best) {
    const int n = static_cast<int>(last - first);
    // Counts per slot of the buckets that go left, and of all buckets.
    int leftCounts[LABEL_SLOTS] = {};
    int totalCounts[LABEL_SLOTS] = {};
    for (int bucket = 0; bucket < question.pointCount + 2; ++bucket) {
      for (int s = 0; s < LABEL_SLOTS; ++s) {
        totalCounts[s] += counts[question.countsBase + bucket * LABEL_SLOTS + s];
      }
    }
    // Sums of the buckets from i on, for the right sides, with their bounds.
    const int bucketCount = question.pointCount + 2;
    if (!sameWeights) {
      const double* sums = &bucketSums[question.sumsBase];
      const double* errors = &bucketErrors[question.sumsBase];
      laterSums.assign(static_cast<size_t>(bucketCount + 1) * CLASS_SUM_COUNT, 0.0);
      laterErrors.assign(laterSums.size(), 0.0);
      for (int bucket = bucketCount - 1; bucket >= 0; --bucket) {
        for (int c = 0; c < CLASS_SUM_COUNT; ++c) {
          const size_t at = static_cast<size_t>(bucket * CLASS_SUM_COUNT + c);
          const size_t next = at + CLASS_SUM_COUNT;
          laterSums[at] = sums[at] + laterSums[next];
          laterErrors[at] = errors[at] + laterErrors[next] + 2 * UNIT * laterSums[at];
        }
      }
    }
    double earlierSums[CLASS_SUM_COUNT] = {};
    double earlierErrors[CLASS_SUM_COUNT] = {};
    int nL = 0;
    for (int i = 0; i < question.pointCount; ++i) {
      // Bucket i goes left from candidate lo + i on.
      for (int s = 0; s < LABEL_SLOTS; ++s) {
        const int count = counts[question.countsBase + i * LABEL_SLOTS + s];
        leftCounts[s] += count;
        nL += count;
      }
      if (!sameWeights) {
        for (int c = 0; c < CLASS_SUM_COUNT; ++c) {
          const int at = question.sumsBase + i * CLASS_SUM_COUNT + c;
          earlierSums[c] += bucketSums[at];
          earlierErrors[c] += bucketErrors[at] + 2 * UNIT * earlierSums[c];
        }
      }
      const int k = question.lo + i;
      if (placeholder[question.v][k]) continue;

      double left[CLASS_SUM_COUNT];
      double right[CLASS_SUM_COUNT];
      double leftErrors[CLASS_SUM_COUNT];
      double rightErrors[CLASS_SUM_COUNT];
      int leftClassCounts[CLASS_SUM_COUNT];
      int rightClassCounts[CLASS_SUM_COUNT];
      for (int c = 0; c < CLASS_SUM_COUNT; ++c) {
        leftClassCounts[c] = leftCounts[c];
        rightClassCounts[c] = totalCounts[c] - leftCounts[c];
        if (sameWeights) {
          left[c] = repeatedSums[leftClassCounts[c]];
          right[c] = repeatedSums[rightClassCounts[c]];
        } else {
          left[c] = earlierSums[c];
          leftErrors[c] = earlierErrors[c];
          right[c] = laterSums[(i + 1) * CLASS_SUM_COUNT + c];
          rightErrors[c] = laterErrors[(i + 1) * CLASS_SUM_COUNT + c];
        }
      }
      uint8_t leftLabel = MajorityLabel(left, classCount);
      uint8_t rightLabel = MajorityLabel(right, classCount);
      if (!sameWeights && (!LabelIsCertain(left, leftErrors, leftClassCounts, leftLabel) ||
                           !LabelIsCertain(right, rightErrors, rightClassCounts, rightLabel))) {
        InOrderSums(question, i, first, last, left, right);
        leftLabel = MajorityLabel(left, classCount);
        rightLabel = MajorityLabel(right, classCount);
      }
      const int cL = leftCounts[ClassSlot(leftLabel)];
      const int cR = totalCounts[ClassSlot(rightLabel)] - leftCounts[ClassSlot(rightLabel)];
      const int nR = n - nL;

      const double error = n == 0 ? 0.0 : 1.0 - static_cast<double>(cL + cR) / n;
      if (error < best.error && n != 0) {
        best.error = error;
        best.leftError = nL == 0 ? 0.0 : 1.0 - static_cast<double>(cL) / nL;
        best.rightError = nR == 0 ? 0.0 : 1.0 - static_cast<double>(cR) / nR;
        best.splitVar = question.v;
        best.splitPoint = k;
        best.leftLabel = leftLabel;
        best.rightLabel = rightLabel;
        best.accepted = true;
      }
    }
  }

  // Whether the in-order sums behind `sums` would give the same label. Each
  // sum lies within its bound of the exact sum of its weights, and the
  // in-order sum of m weights, none negative, within m units of the last
  // place; a label whose sum beats every other class's by more than both
  // their margins is the in-order one. A class with no weight has the exact
  // sum 0; weights that are negative or not finite prove nothing.
  bool LabelIsCertain(const double (&sums)[CLASS_SUM_COUNT],
                      const double (&errors)[CLASS_SUM_COUNT],
                      const int (&classCounts)[CLASS_SUM_COUNT], uint8_t label) const {
    if (!boundedWeights) return false;
    if (label >= CLASS_SUM_COUNT) return true;
    const auto margin = [&](int c) {
      if (classCounts[c] == 0) return 0.0;
      const double exactAtMost = sums[c] + errors[c];
      return (errors[c] + (classCounts[c] + 2) * UNIT * exactAtMost) * (1 + 0x1p-20);
    };
    const double labelMargin = margin(label);
    for (int c = 0; c < classCount; ++c) {
      if (!std::isfinite(sums[c]) || !std::isfinite(errors[c])) return false;
      if (c == label) continue;
      const double both = labelMargin + margin(c);
      if (both > 0.0 && !(sums[label] - sums[c] > both)) return false;
    }
    return true;
  }

  // Puts the records going left before those going right, each side in
  // table order still; returns where the right side begins.
  size_t Partition(size_t first, size_t last, int v, int k) {
    size_t left = first;
    size_t right = 0;
    for (size_t r = first; r < last; ++r) {
      if (records[r].code[v] < k) {
        records[left++] = records[r];
      } else {
        scratch[right++] = records[r];
      }
    }
    std::copy(scratch.begin(), scratch.begin() + static_cast<long>(right),
              records.begin() + static_cast<long>(left));
    return left;
  }

  TreeTable& tree;
  const TreeTrainingSet& set;
  // The records that reach the node grown first, in table order and then
  // sorted by the splits grown, and room for sorting them.
  std::vector<NodeRecord>& records;
  std::vector<NodeRecord>& scratch;
  const int classCount;
  int& totalTreeNodes;
  const size_t threadCount;
  // Per question, whether the answer at each position is a placeholder.
  std::vector<bool> placeholder[ATTRIBUTE_COUNT];
  // Per question, the code that the last histogram bucket starts at, and
  // where its codes' counts and sums start in a CodeHistogram.
  int lastCode[ATTRIBUTE_COUNT] = {};
  int codeCountsBase[ATTRIBUTE_COUNT] = {};
  int codeSumsBase[ATTRIBUTE_COUNT] = {};
  int histogramCounts = 0;
  int histogramSums = 0;
  // The questions of the node searched now, and its buckets' counts, sums
  // and bounds in the layout ActiveQuestion describes.
  std::vector<ActiveQuestion> questions;
  std::vector<int> counts;
  std::vector<double> bucketSums;
  std::vector<double> bucketErrors;
  std::vector<double> laterSums;
  std::vector<double> laterErrors;
  // Per depth, a node's own histogram when it counted its records, and its
  // children's.
  CodeHistogram filled[MAX_DEPTH];
  CodeHistogram childHistograms[MAX_DEPTH][2];
  // Each thread's counts and sums while a large range is counted.
  std::vector<std::vector<int>> shareCounts;
  std::vector<std::vector<double>> shareSums;
  // Every record carries the same weight: sums come from repeatedSums, where
  // entry m is that weight added m times from 0.
  bool sameWeights = false;
  std::vector<double> repeatedSums;
  // No weight is negative, infinite or NaN, so the sums' bounds hold.
  bool boundedWeights = false;
};

}  // namespace

int ClassCount(const AnswerLists& answerLists) {
  return static_cast<int>(std::min<size_t>(answerLists[0].size(), CLASS_SUM_COUNT));
}

void ResetTree(TreeTable& tree, int& totalTreeNodes) {
  for (TreeNode& node : tree) {
    node.res = EMPTY_NODE;
    node.error = -1.0;
  }
  totalTreeNodes = 0;
}

struct TreeGrowthRoom::Buffers {
  std::vector<NodeRecord> records;
  std::vector<NodeRecord> scratch;
};

TreeGrowthRoom::TreeGrowthRoom() : held(std::make_unique<Buffers>()) {}
TreeGrowthRoom::~TreeGrowthRoom() = default;

void GrowTree(TreeTable& tree, int u, const TreeTrainingSet& trainingSet, int& totalTreeNodes) {
  TreeGrowthRoom room;
  GrowTreeInRoom(tree, u, trainingSet, totalTreeNodes, room);
}

void GrowTreeInRoom(TreeTable& tree, int u, const TreeTrainingSet& trainingSet,
                    int& totalTreeNodes, TreeGrowthRoom& room) {
  if (!ChildrenFitInTable(u)) return;
  FastGrowth growth(tree, trainingSet, totalTreeNodes, room.Held().records, room.Held().scratch);
  growth.GatherRecords(u);
  growth.Grow(u, 0, growth.RecordCount(), BoundsAt(tree, u, *trainingSet.answerLists), 0, nullptr);
}

int WalkTree(const TreeTable& tree, const SurveyRecord& record) {
  int t = 0;
  for (;;) {
    const int child = ChildFor(tree, t, record);
    if (tree[child].res == EMPTY_NODE) return t;
    t = child;
    if (!ChildrenFitInTable(t)) return t;
  }
}
