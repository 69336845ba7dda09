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
// over that list per question fills the sums and counts of all its
// candidates at once. The literal search instead walks every record of the
// table from the root, twice for every candidate.
//
// Why the results are the same bits:
// - The records that reach a child are those that reach its parent and go
//   its way at the parent's test: splitting the parent's list in two, each
//   half kept in table order, gives each child its list.
// - A weighted class sum is a floating-point sum, so its value depends on the
//   order of the additions; only the labels read the sums, each taking the
//   class of the largest. The pass adds each record's weight into one sum
//   per code and class, in table order, and a candidate's sums are those
//   added up over the codes of each side. They differ from the literal
//   in-order sums by less than a bound that grows with the number of
//   additions (see LabelIsCertain); where two classes' sums lie closer than
//   that, the candidate's sums are added up again in table order, so the
//   label is always the literal one.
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
  // How many of them, from the first on, are placeholders: never judged,
  // so their sums are not kept (a question coded from 1 has one at 0).
  int placeholdersFirst;
  // Start of its weight sums: pointCount + 2 buckets, as the counts have
  // them, of CLASS_SUM_COUNT sums.
  int sumsBase;
  // Start of its histogram: pointCount + 2 buckets of LABEL_SLOTS counts.
  // Bucket 0 holds codes below lo, bucket i codes lo + i - 1, the last one
  // codes from lo + pointCount on; candidate lo + i sends buckets 0..i left.
  int countsBase;
};

class FastGrowth {
 public:
  FastGrowth(TreeTable& tree, const TreeTrainingSet& set, int& totalTreeNodes)
      : tree(tree),
        set(set),
        classCount(ClassCount(*set.answerLists)),
        totalTreeNodes(totalTreeNodes),
        threadCount(std::clamp(std::thread::hardware_concurrency(), 1u, MAX_THREADS)) {
    for (int v = 1; v < ATTRIBUTE_COUNT; ++v) {
      for (const std::string& answer : (*set.answerLists)[v]) {
        placeholder[v].push_back(answer == ZERO_NOT_USED);
      }
    }
  }

  // The enabled records that reach node u now, each with its weight.
  void GatherRecords(int u) {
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
    for (const NodeRecord& record : records) {
      sameWeights = sameWeights && SameBits(record.weight, records.front().weight);
    }
    if (sameWeights) {
      repeatedSums.assign(1, 0.0);
      for (const NodeRecord& record : records) {
        repeatedSums.push_back(repeatedSums.back() + record.weight);
      }
    }
  }

  // Grows node u from records[first, last), the records that reach it.
  // `knownBest`, when given, is what the search of node u would find.
  void Grow(int u, size_t first, size_t last, const CodeBounds& bounds,
            const SplitCandidate* knownBest = nullptr) {
    if (!ChildrenFitInTable(u)) return;
    const SplitCandidate best = knownBest != nullptr ? *knownBest : Search(first, last, bounds);
    const ChildrenToGrow grow = WriteSplit(tree, u, best, totalTreeNodes);
    if (!grow.left && !grow.right) return;

    const size_t middle = Partition(first, last, best.splitVar, best.splitPoint);
    CodeBounds leftBounds = bounds;
    leftBounds.hi[best.splitVar] = std::min(leftBounds.hi[best.splitVar], best.splitPoint);
    CodeBounds rightBounds = bounds;
    rightBounds.lo[best.splitVar] = std::max(rightBounds.lo[best.splitVar], best.splitPoint);
    // The whole left subtree is grown before the right side.
    if (grow.left) Grow(2 * u + 1, first, middle, leftBounds);
    if (grow.right) {
      // A split that sends every record right leaves the child the node's
      // own records; offered the same candidates, its search finds the
      // same split again (as it does down a chain of such splits).
      const bool sameSearch = middle == first && SameCandidates(bounds, rightBounds, best.splitVar);
      Grow(2 * u + 2, middle, last, rightBounds, sameSearch ? &best : nullptr);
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

  SplitCandidate Search(size_t first, size_t last, const CodeBounds& bounds) {
    SetUpQuestions(bounds);
    FillQuestions(first, last);
    SplitCandidate best;
    for (const ActiveQuestion& question : questions) JudgeCandidates(question, first, last, best);
    return best;
  }

  void SetUpQuestions(const CodeBounds& bounds) {
    questions.clear();
    int sumsSize = 0;
    int countsSize = 0;
    for (int v = 1; v < ATTRIBUTE_COUNT; ++v) {
      const int pointCount = bounds.hi[v] - bounds.lo[v];
      if (pointCount < 2) continue;
      int placeholdersFirst = 0;
      while (placeholdersFirst < pointCount && placeholder[v][bounds.lo[v] + placeholdersFirst]) {
        ++placeholdersFirst;
      }
      questions.push_back({v, bounds.lo[v], pointCount, placeholdersFirst, sumsSize, countsSize});
      sumsSize += (pointCount + 2) * CLASS_SUM_COUNT;
      countsSize += (pointCount + 2) * LABEL_SLOTS;
    }
    if (!sameWeights) bucketSums.assign(sumsSize, 0.0);
    counts.assign(countsSize, 0);
  }

  // Fills the counts and weight sums of every question's buckets from
  // records[first, last), all questions in one pass over the records. Large
  // nodes share the records out among threads in ranges, each filling counts
  // and sums of its own, added up afterwards in thread order: the counts are
  // the same integers, and the sums stay within the bound that
  // LabelIsCertain allows for.
  void FillQuestions(size_t first, size_t last) {
    const size_t n = last - first;
    const size_t threads = n < PARALLEL_NODE_RECORDS ? 1 : threadCount;
    if (threads <= 1) {
      FillRange(first, last, counts.data(), sameWeights ? nullptr : bucketSums.data());
      return;
    }
    shareCounts.resize(threads);
    shareSums.resize(threads);
    RunShares(static_cast<int>(threads), [this, first, n, threads](int t) {
      const size_t share = static_cast<size_t>(t);
      shareCounts[share].assign(counts.size(), 0);
      shareSums[share].assign(bucketSums.size(), 0.0);
      FillRange(first + n * share / threads, first + n * (share + 1) / threads,
                shareCounts[share].data(), sameWeights ? nullptr : shareSums[share].data());
    });
    for (size_t t = 0; t < threads; ++t) {
      for (size_t i = 0; i < counts.size(); ++i) counts[i] += shareCounts[t][i];
      for (size_t i = 0; i < bucketSums.size(); ++i) bucketSums[i] += shareSums[t][i];
    }
  }

  static int BucketOf(const NodeRecord& record, const ActiveQuestion& question) {
    return std::clamp(record.code[question.v] - question.lo + 1, 0, question.pointCount + 1);
  }

  // Adds records[first, last) into the counts and, unless null, the weight
  // sums of every question's buckets.
  void FillRange(size_t first, size_t last, int* rangeCounts, double* rangeSums) const {
    for (size_t r = first; r < last; ++r) {
      const NodeRecord& record = records[r];
      const int slot = record.classSlot;
      // Codes beyond the sums are counted but weigh in no sum.
      double* classSums = slot < CLASS_SUM_COUNT && rangeSums != nullptr ? rangeSums + slot : nullptr;
      for (const ActiveQuestion& question : questions) {
        const int bucket = BucketOf(record, question);
        ++rangeCounts[question.countsBase + bucket * LABEL_SLOTS + slot];
        if (classSums != nullptr) classSums[question.sumsBase + bucket * CLASS_SUM_COUNT] += record.weight;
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
    // Sums of the buckets from i on, for the right sides.
    const int bucketCount = question.pointCount + 2;
    if (!sameWeights) {
      const double* sums = &bucketSums[question.sumsBase];
      laterSums.assign(static_cast<size_t>(bucketCount + 1) * CLASS_SUM_COUNT, 0.0);
      for (int bucket = bucketCount - 1; bucket >= 0; --bucket) {
        for (int c = 0; c < CLASS_SUM_COUNT; ++c) {
          laterSums[bucket * CLASS_SUM_COUNT + c] =
              sums[bucket * CLASS_SUM_COUNT + c] + laterSums[(bucket + 1) * CLASS_SUM_COUNT + c];
        }
      }
    }
    double earlierSums[CLASS_SUM_COUNT] = {};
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
          earlierSums[c] += bucketSums[question.sumsBase + i * CLASS_SUM_COUNT + c];
        }
      }
      const int k = question.lo + i;
      if (placeholder[question.v][k]) continue;

      double left[CLASS_SUM_COUNT];
      double right[CLASS_SUM_COUNT];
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
          right[c] = laterSums[(i + 1) * CLASS_SUM_COUNT + c];
        }
      }
      uint8_t leftLabel = MajorityLabel(left, classCount);
      uint8_t rightLabel = MajorityLabel(right, classCount);
      // A weight passes through at most one addition per bucket and per
      // thread's share beyond those of the in-order sum.
      const int extra = bucketCount + static_cast<int>(threadCount);
      if (!sameWeights && (!LabelIsCertain(left, leftClassCounts, leftLabel, extra) ||
                           !LabelIsCertain(right, rightClassCounts, rightLabel, extra))) {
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

  // Whether the in-order sums behind `sums` would give the same label. A sum
  // of m positive terms in any order lies within about m + extra units of
  // the last place times the sum of the exact one, where `extra` counts the
  // additions beyond a single in-order pass; so each class's bucket sum and
  // in-order sum differ by less than its margin below, and a label that
  // beats every other class by more than both margins is the in-order one.
  // A sum of at most one weight is exact, and a sum that is not finite
  // proves nothing.
  bool LabelIsCertain(const double (&sums)[CLASS_SUM_COUNT], const int (&classCounts)[CLASS_SUM_COUNT],
                      uint8_t label, int extra) const {
    if (label >= CLASS_SUM_COUNT) return true;
    constexpr double UNIT = 0x1p-53;
    const auto margin = [&](int c) {
      if (classCounts[c] <= 1) return 0.0;
      return (2.0 * (classCounts[c] + extra) + 8.0) * UNIT * sums[c];
    };
    const double labelMargin = margin(label);
    for (int c = 0; c < classCount; ++c) {
      if (!std::isfinite(sums[c])) return false;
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
  const int classCount;
  int& totalTreeNodes;
  const size_t threadCount;
  // Per question, whether the answer at each position is a placeholder.
  std::vector<bool> placeholder[ATTRIBUTE_COUNT];
  std::vector<NodeRecord> records;
  std::vector<NodeRecord> scratch;
  std::vector<ActiveQuestion> questions;
  // Every record carries the same weight: sums come from repeatedSums, where
  // entry m is that weight added m times from 0.
  bool sameWeights = false;
  std::vector<double> repeatedSums;
  std::vector<double> bucketSums;
  std::vector<double> laterSums;
  std::vector<int> counts;
  // Each thread's counts and sums while a large node is filled.
  std::vector<std::vector<int>> shareCounts;
  std::vector<std::vector<double>> shareSums;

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

void GrowTree(TreeTable& tree, int u, const TreeTrainingSet& trainingSet, int& totalTreeNodes) {
  if (!ChildrenFitInTable(u)) return;
  FastGrowth growth(tree, trainingSet, totalTreeNodes);
  growth.GatherRecords(u);
  growth.Grow(u, 0, growth.RecordCount(), BoundsAt(tree, u, *trainingSet.answerLists));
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
