// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/classification_tree.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "shared/share_pool.h"
#include "zentrel/classifiers/tree_growth_rules.h"

// Growth gives exactly what the literal search of
// classification_tree_reference.cpp gives, without its cost. A node's search
// depends only on the records that reach it and on its ancestors' splits, so
// the nodes are grown level by level rather than subtree by subtree: each
// record carries the number of the node it has reached on the level grown
// now, and one pass over the records fills, for every node of the level at
// once and for every question, the counts and weight sums per code and class
// that all its candidates are read from. The same pass first moves each
// record on to the child that the level above sent it to. Of two children,
// only the smaller one's records are counted; the larger one's counts and
// sums are its parent's less those, and a child with all its parent's
// records takes its parent's. The literal search instead walks every record
// of the table from the root, twice for every candidate.
//
// Why the results are the same bits:
// - The order in which nodes are grown changes nothing a node's search
//   reads: it reads the splits on its path alone, and those are written
//   before it in either order. Each search adds 2 to the node counter.
// - A weighted class sum is a floating-point sum, so its value depends on the
//   order of the additions; only the labels read the sums, each taking the
//   class of the largest. The pass adds each record's weight into one sum
//   per code and class, and a candidate's sums are those added up over the
//   codes of each side. Every such sum carries a bound on its distance from
//   the exact sum, grown by each addition and subtraction it went through;
//   where two classes' sums lie closer than their bounds and the literal
//   sum's own rounding allow (see LabelIsCertain), the candidate's sums are
//   added up again over the node's records in table order, so the label is
//   always the literal one ("the exact-bits rule").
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

// The place of a record that reaches no node of the level grown now. A
// level holds at most 128 nodes that can be split (nodes 127 .. 198), so
// every other place fits a byte.
constexpr uint8_t NO_NODE = 255;

// Fewer records than this for each thread are counted on fewer threads:
// starting one and adding up its histograms would cost more than it saves.
constexpr size_t RECORDS_PER_THREAD = 32768;
// More threads than this gain little: each thread counts into histograms of
// its own, and the passes are bound by the caches that hold them.
constexpr unsigned MAX_THREADS = 12;
// The threads' histograms of one pass take at most about this many bytes;
// a level with more nodes than fit is counted in several passes.
constexpr size_t PASS_HISTOGRAM_BYTES = size_t{16} << 20;
// Most nodes a level can hold that are searched.
constexpr size_t MAX_LEVEL_NODES = 128;
// Where the histograms of a whole level, its threads' and those of the
// level above take no more than this, each level's are kept for the next:
// of two children, only the smaller one's records are counted, and the
// larger one's histogram is its parent's less its sibling's.
constexpr size_t KEPT_HISTOGRAM_BYTES = size_t{48} << 20;

// Records a pass moves on before it counts them.
constexpr size_t COUNT_BLOCK = 512;

// The unit roundoff of a double.
constexpr double UNIT = 0x1p-53;

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

int ClassSlot(uint8_t classCode) {
  if (classCode < CLASS_SUM_COUNT) return classCode;
  return classCode == NO_CLASS_ANSWERS ? NO_CLASS_SLOT : OTHER_CLASS_SLOT;
}

// An enabled record as growth reads it: its codes, with the class code
// replaced by its class slot.
struct CompactRecord {
  uint8_t code[ATTRIBUTE_COUNT];
};

}  // namespace

struct TreeGrowthRoom::Buffers {
  std::vector<CompactRecord> records;
  // Per record, its place on the level grown now, and where asked for, the
  // label of its leaf.
  std::vector<uint8_t> places;
  std::vector<uint8_t> leafLabels;
  // A pass's histograms, added up, with the sums' bounds; and each thread's.
  std::vector<int> counts;
  std::vector<double> sums;
  std::vector<double> errors;
  // The level above's, where every level's are kept.
  std::vector<int> parentCounts;
  std::vector<double> parentSums;
  std::vector<double> parentErrors;
  std::vector<std::vector<int>> shareCounts;
  std::vector<std::vector<double>> shareSums;
  size_t keptHistogramBytes = KEPT_HISTOGRAM_BYTES;
  size_t passHistogramBytes = PASS_HISTOGRAM_BYTES;
  // The threads of every pass, started at the first that wants them: a tree
  // takes some twenty passes, and boosting grows its trees in one room.
  SharePool pool{static_cast<int>(MAX_THREADS)};
};

namespace {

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

// One node's counts and weight sums of records per question, code and class
// slot, over the codes a question can be tested at (codes from the end of
// its answer list on share one last bucket), with a bound on each sum's
// distance from the exact sum of its weights.
struct HistogramView {
  const int* counts;
  const double* sums;
  const double* errors;
};

// Where a node's histogram comes from when each level's are kept: its
// records counted, its parent's less its sibling's, or, when it has all its
// parent's records, its parent's.
enum class HistogramSource : uint8_t { COUNTED, PARENT_LESS_SIBLING, PARENT };

// A node of the level grown now.
struct LevelNode {
  int u = 0;
  CodeBounds bounds{};
  // What its search found; given by its parent when `known`.
  SplitCandidate best;
  bool known = false;
  // Records that reach it, and those the best split sends left.
  int records = 0;
  int leftRecords = 0;
  HistogramSource source = HistogramSource::COUNTED;
  uint8_t parentPlace = 0;
  uint8_t siblingPlace = 0;
  // Where the records of each side go on the next level: the child's place
  // there, or NO_NODE when it is not grown.
  uint8_t leftPlace = NO_NODE;
  uint8_t rightPlace = NO_NODE;
};

// How a record of a node of the level above moves on to this level.
struct Move {
  uint8_t splitVar;
  uint8_t splitPoint;
  uint8_t leftPlace;
  uint8_t rightPlace;
  // The labels of the children, for the records that stop in them.
  uint8_t leftLabel;
  uint8_t rightLabel;
};

class LevelGrowth {
 public:
  LevelGrowth(TreeTable& tree, const TreeTrainingSet& set, int& totalTreeNodes,
              TreeGrowthRoom::Buffers& room)
      : tree(tree),
        set(set),
        room(room),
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
    const size_t threads = static_cast<size_t>(threadCount);
    const size_t countBytes = static_cast<size_t>(histogramCounts) * sizeof(int);
    const size_t sumBytes = static_cast<size_t>(histogramSums) * sizeof(double);
    keepHistograms = MAX_LEVEL_NODES * (2 * (countBytes + 2 * sumBytes) +
                                        threads * (countBytes + sumBytes)) <=
                     room.keptHistogramBytes;
    for (int v = 1; v < ATTRIBUTE_COUNT; ++v) {
      for (int code = 0; code < 256; ++code) {
        const int bucket = std::min(code, lastCode[v]);
        countAt[v][code] = codeCountsBase[v] + bucket * LABEL_SLOTS;
        sumAt[v][code] = codeSumsBase[v] + bucket * CLASS_SUM_COUNT;
      }
    }
  }

  // Every enabled record, by its position among them as the weights are;
  // those that reach node u now are placed at it, the others nowhere. Large
  // tables are copied on several threads, each share of the table to where
  // its enabled records begin.
  void GatherRecords(int u) {
    const size_t total = static_cast<size_t>(set.recordCount);
    const size_t threads = std::clamp<size_t>(total / RECORDS_PER_THREAD, 1, threadCount);
    std::vector<size_t> starts(threads + 1, 0);
    room.pool.Run(static_cast<int>(threads), [&](int t) {
      const size_t share = static_cast<size_t>(t);
      const size_t last = total * (share + 1) / threads;
      size_t enabled = 0;
      for (size_t i = total * share / threads; i < last; ++i) {
        enabled += set.records[i].enabled != 0 ? 1 : 0;
      }
      starts[share + 1] = enabled;
    });
    for (size_t t = 0; t < threads; ++t) starts[t + 1] += starts[t];
    room.records.resize(starts[threads]);
    room.places.resize(starts[threads]);
    room.leafLabels.assign(wantLeafLabels ? starts[threads] : 0, NO_SPLIT_ACCEPTED);
    std::vector<GatheredShare> shares(threads);
    room.pool.Run(static_cast<int>(threads), [&](int t) {
      const size_t share = static_cast<size_t>(t);
      GatherShare(u, total * share / threads, total * (share + 1) / threads, starts[share],
                  shares[share]);
    });
    TakeWeights(shares);
  }

  // The records the room holds from the last growth, which read the same
  // enabled records from the root, every one placed at the root again; only
  // the weights are new.
  void ReuseRecords() {
    const size_t n = room.records.size();
    const size_t threads = std::clamp<size_t>(n / RECORDS_PER_THREAD, 1, threadCount);
    room.places.assign(n, 0);
    room.leafLabels.assign(wantLeafLabels ? n : 0, NO_SPLIT_ACCEPTED);
    std::vector<GatheredShare> shares(threads);
    room.pool.Run(static_cast<int>(threads), [&](int t) {
      const size_t share = static_cast<size_t>(t);
      const size_t last = n * (share + 1) / threads;
      GatheredShare found;
      for (size_t p = n * share / threads; p < last; ++p) Weigh(set.recordWeights[p], found);
      shares[share] = found;
    });
    TakeWeights(shares);
  }

  // Per record, the label of the leaf that a walk of the grown tree ends at,
  // once growth is done.
  void KeepLeafLabels() { wantLeafLabels = true; }

 private:
  // What one thread found in its share of the table.
  struct GatheredShare {
    size_t reached = 0;
    double firstWeight = 0.0;
    bool sameWeights = true;
    bool boundedWeights = true;
  };

  static void Weigh(double weight, GatheredShare& share) {
    if (share.reached++ == 0) share.firstWeight = weight;
    share.sameWeights = share.sameWeights && SameBits(weight, share.firstWeight);
    share.boundedWeights = share.boundedWeights && std::isfinite(weight) && weight >= 0;
  }

  // Whether the weights of the records that reach the first node are all
  // the same, and all bounded, from what each thread found.
  void TakeWeights(const std::vector<GatheredShare>& shares) {
    sameWeights = true;
    boundedWeights = true;
    reached = 0;
    double firstWeight = 0.0;
    for (const GatheredShare& share : shares) {
      if (share.reached == 0) continue;
      if (reached == 0) firstWeight = share.firstWeight;
      reached += share.reached;
      sameWeights = sameWeights && share.sameWeights && SameBits(share.firstWeight, firstWeight);
      boundedWeights = boundedWeights && share.boundedWeights;
    }
    if (sameWeights) {
      repeatedSums.assign(1, 0.0);
      for (size_t m = 0; m < reached; ++m) repeatedSums.push_back(repeatedSums.back() + firstWeight);
    }
  }

  // Copies the enabled records of set.records[first, last) to the compact
  // records from `position` on.
  void GatherShare(int u, size_t first, size_t last, size_t position, GatheredShare& share) {
    // Locals, as the bytes written could otherwise be the pointers read.
    const SurveyRecord* from = set.records;
    const double* weights = set.recordWeights;
    CompactRecord* records = room.records.data();
    uint8_t* places = room.places.data();
    GatheredShare found;
    for (size_t i = first; i < last; ++i) {
      const SurveyRecord& record = from[i];
      if (record.enabled == 0) continue;
      const bool reaches = u == 0 || ReachesNode(tree, u, record);
      CompactRecord& compact = records[position];
      std::memcpy(compact.code, record.code, ATTRIBUTE_COUNT);
      compact.code[0] = static_cast<uint8_t>(ClassSlot(record.code[0]));
      places[position] = reaches ? 0 : NO_NODE;
      const double weight = weights[position++];
      if (reaches) Weigh(weight, found);
    }
    share = found;
  }

 public:
  // Grows the subtree under node u, one level after the other.
  void Grow(int u) {
    std::vector<LevelNode> level(1);
    level[0].u = u;
    level[0].bounds = BoundsAt(tree, u, *set.answerLists);
    std::vector<Move> moves;
    while (!level.empty()) {
      SearchLevel(level, moves);
      std::vector<LevelNode> next;
      moves.clear();
      for (size_t place = 0; place < level.size(); ++place) {
        LevelNode& node = level[place];
        WriteNode(node, next);
        ChooseSources(node, static_cast<uint8_t>(place), next);
        moves.push_back({static_cast<uint8_t>(node.best.splitVar),
                         static_cast<uint8_t>(node.best.splitPoint), node.leftPlace,
                         node.rightPlace, node.best.leftLabel, node.best.rightLabel});
      }
      level = std::move(next);
      ++levelsGrown;
      if (set.watch != nullptr && !set.watch->LevelGrown(levelsGrown)) return;
    }
    // The records still placed on the last level grown reach their leaves.
    if (wantLeafLabels && !moves.empty()) {
      std::fill_n(slotOf, 256, -1);
      const size_t threads = std::clamp<size_t>(reached / RECORDS_PER_THREAD, 1, threadCount);
      CountPass(0, {}, threads, moves.data());
    }
  }

 private:
  // Writes the outcome of the node's search and puts the children to grow
  // on the next level.
  void WriteNode(LevelNode& node, std::vector<LevelNode>& next) {
    const SplitCandidate& best = node.best;
    const ChildrenToGrow grow = WriteSplit(tree, node.u, best, totalTreeNodes);
    if (grow.left && ChildrenFitInTable(2 * node.u + 1)) {
      node.leftPlace = static_cast<uint8_t>(next.size());
      LevelNode& child = next.emplace_back();
      child.u = 2 * node.u + 1;
      child.bounds = node.bounds;
      child.bounds.hi[best.splitVar] = std::min(child.bounds.hi[best.splitVar], best.splitPoint);
    }
    if (grow.right && ChildrenFitInTable(2 * node.u + 2)) {
      node.rightPlace = static_cast<uint8_t>(next.size());
      LevelNode& child = next.emplace_back();
      child.u = 2 * node.u + 2;
      child.bounds = node.bounds;
      child.bounds.lo[best.splitVar] = std::max(child.bounds.lo[best.splitVar], best.splitPoint);
      // A split that sends every record right leaves the child the node's
      // own records; offered the same candidates, its search finds the
      // same split again (as it does down a chain of such splits).
      if (node.leftRecords == 0 && SameCandidates(node.bounds, child.bounds, best.splitVar)) {
        child.known = true;
        child.best = best;
        child.records = node.records;
      }
    }
  }

  // How the node's children come by their histograms: a child with all the
  // node's records takes the node's; of two children, the smaller one
  // counts its records and the larger one takes the node's less those.
  static void ChooseSources(const LevelNode& node, uint8_t place, std::vector<LevelNode>& next) {
    LevelNode* left = node.leftPlace == NO_NODE ? nullptr : &next[node.leftPlace];
    LevelNode* right = node.rightPlace == NO_NODE ? nullptr : &next[node.rightPlace];
    const int rightRecords = node.records - node.leftRecords;
    for (LevelNode* child : {left, right}) {
      if (child != nullptr) child->parentPlace = place;
    }
    if (left != nullptr && rightRecords == 0) left->source = HistogramSource::PARENT;
    if (right != nullptr && node.leftRecords == 0) right->source = HistogramSource::PARENT;
    if (left == nullptr || right == nullptr || node.leftRecords == 0 || rightRecords == 0) return;
    const bool leftSmaller = node.leftRecords <= rightRecords;
    LevelNode& larger = leftSmaller ? *right : *left;
    larger.source = HistogramSource::PARENT_LESS_SIBLING;
    larger.siblingPlace = leftSmaller ? node.leftPlace : node.rightPlace;
  }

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

  // Moves the records on to this level (along `moves`, the level above's
  // splits, unless this is the first level) and searches every node whose
  // split is not known yet.
  void SearchLevel(std::vector<LevelNode>& level, const std::vector<Move>& moves) {
    const size_t threads = std::clamp<size_t>(reached / RECORDS_PER_THREAD, 1, threadCount);
    if (keepHistograms) {
      SearchKeepingHistograms(level, moves, threads);
    } else {
      SearchInPasses(level, moves, threads);
    }
  }

  // One pass counts the nodes whose histograms come from their records;
  // the others are made from the level above's, and all are kept for the
  // level below.
  void SearchKeepingHistograms(std::vector<LevelNode>& level, const std::vector<Move>& moves,
                               size_t threads) {
    std::swap(room.counts, room.parentCounts);
    std::swap(room.sums, room.parentSums);
    std::swap(room.errors, room.parentErrors);
    std::vector<int> counted;
    std::fill_n(slotOf, 256, -1);
    for (size_t a = 0; a < level.size(); ++a) {
      if (level[a].source != HistogramSource::COUNTED) continue;
      slotOf[a] = static_cast<int>(a);
      counted.push_back(static_cast<int>(a));
    }
    CountPass(level.size(), counted, threads, moves.empty() ? nullptr : moves.data());
    for (size_t a = 0; a < level.size(); ++a) {
      const LevelNode& node = level[a];
      if (node.source == HistogramSource::PARENT) {
        CopyParent(node.parentPlace, static_cast<int>(a));
      } else if (node.source == HistogramSource::PARENT_LESS_SIBLING) {
        SubtractSibling(node.parentPlace, node.siblingPlace, static_cast<int>(a));
      }
    }
    for (size_t a = 0; a < level.size(); ++a) {
      if (!level[a].known) SearchNode(level[a], static_cast<uint8_t>(a), Histogram(static_cast<int>(a)));
    }
  }

  // Counts every node searched, as many a pass as the histograms' room allows.
  void SearchInPasses(std::vector<LevelNode>& level, const std::vector<Move>& moves,
                      size_t threads) {
    std::vector<int> searched;
    for (int a = 0; a < static_cast<int>(level.size()); ++a) {
      if (!level[a].known) searched.push_back(a);
    }
    const size_t nodeBytes = static_cast<size_t>(histogramCounts) * sizeof(int) +
                             (sameWeights ? 0 : static_cast<size_t>(histogramSums) * sizeof(double));
    const size_t perPass =
        std::max<size_t>(1, room.passHistogramBytes / (threads * nodeBytes));
    bool moved = moves.empty();
    size_t first = 0;
    do {
      const size_t last = std::min(searched.size(), first + perPass);
      std::fill_n(slotOf, 256, -1);
      std::vector<int> slots;
      for (size_t s = first; s < last; ++s) {
        slotOf[searched[s]] = static_cast<int>(s - first);
        slots.push_back(static_cast<int>(s - first));
      }
      CountPass(last - first, slots, threads, moved ? nullptr : moves.data());
      moved = true;
      for (size_t s = first; s < last; ++s) {
        LevelNode& node = level[static_cast<size_t>(searched[s])];
        SearchNode(node, static_cast<uint8_t>(searched[s]), Histogram(static_cast<int>(s - first)));
      }
      first = last;
    } while (first < searched.size());
  }

  void CopyParent(int parent, int slot) {
    const size_t hc = static_cast<size_t>(histogramCounts);
    std::copy_n(&room.parentCounts[parent * hc], hc, &room.counts[slot * hc]);
    if (sameWeights) return;
    const size_t hs = static_cast<size_t>(histogramSums);
    std::copy_n(&room.parentSums[parent * hs], hs, &room.sums[slot * hs]);
    std::copy_n(&room.parentErrors[parent * hs], hs, &room.errors[slot * hs]);
  }

  // The histogram at `slot` becomes the parent's less the sibling's. A
  // sum's bound adds those of both and the rounding of the subtraction; a
  // class with no record left in a bucket has the exact sum 0.
  void SubtractSibling(int parent, int sibling, int slot) {
    const size_t hc = static_cast<size_t>(histogramCounts);
    const int* whole = &room.parentCounts[parent * hc];
    const int* part = &room.counts[sibling * hc];
    int* difference = &room.counts[slot * hc];
    for (size_t i = 0; i < hc; ++i) difference[i] = whole[i] - part[i];
    if (sameWeights) return;
    const size_t hs = static_cast<size_t>(histogramSums);
    const double* wholeSums = &room.parentSums[parent * hs];
    const double* wholeErrors = &room.parentErrors[parent * hs];
    const double* partSums = &room.sums[sibling * hs];
    const double* partErrors = &room.errors[sibling * hs];
    double* sums = &room.sums[slot * hs];
    double* errors = &room.errors[slot * hs];
    for (int v = 1; v < ATTRIBUTE_COUNT; ++v) {
      for (int code = 0; code <= lastCode[v]; ++code) {
        for (int c = 0; c < CLASS_SUM_COUNT; ++c) {
          const size_t at = SumIndex(v, code, c);
          if (difference[CountIndex(v, code, c)] == 0) {
            sums[at] = errors[at] = 0.0;
            continue;
          }
          sums[at] = wholeSums[at] - partSums[at];
          errors[at] = wholeErrors[at] + partErrors[at] + 2 * UNIT * std::fabs(sums[at]);
        }
      }
    }
  }

  HistogramView Histogram(int slot) const {
    const size_t counts = static_cast<size_t>(slot) * histogramCounts;
    const size_t sums = static_cast<size_t>(slot) * histogramSums;
    if (sameWeights) return {&room.counts[counts], nullptr, nullptr};
    return {&room.counts[counts], &room.sums[sums], &room.errors[sums]};
  }

  // One pass over the records: each moves on along `moves` when given, and
  // is counted into the histogram of its node when that has a slot, one of
  // `counted` (of `slots`). Large tables are shared out among threads, each
  // filling histograms of its own, added up afterwards in thread order.
  void CountPass(size_t slots, const std::vector<int>& counted, size_t threads,
                 const Move* moves) {
    const size_t hc = static_cast<size_t>(histogramCounts);
    const size_t hs = sameWeights ? 0 : static_cast<size_t>(histogramSums);
    room.counts.resize(slots * hc);
    room.sums.resize(slots * hs);
    room.errors.resize(slots * hs);
    for (const int slot : counted) {
      std::fill_n(&room.counts[slot * hc], hc, 0);
      std::fill_n(room.sums.data() + slot * hs, hs, 0.0);
    }
    const size_t n = room.records.size();
    if (threads <= 1) {
      CountRange(0, n, moves, slotOf, room.counts.data(), sameWeights ? nullptr : room.sums.data());
    } else {
      // The threads' histograms hold the counted slots alone, in order.
      int shareSlotOf[256];
      std::fill_n(shareSlotOf, 256, -1);
      for (size_t i = 0; i < counted.size(); ++i) {
        shareSlotOf[static_cast<size_t>(std::find(slotOf, slotOf + 256, counted[i]) - slotOf)] =
            static_cast<int>(i);
      }
      const size_t shareCounts = counted.size() * hc;
      const size_t shareSums = counted.size() * hs;
      room.shareCounts.resize(threads);
      room.shareSums.resize(threads);
      room.pool.Run(static_cast<int>(threads), [&](int t) {
        const size_t share = static_cast<size_t>(t);
        room.shareCounts[share].assign(shareCounts, 0);
        room.shareSums[share].assign(shareSums, 0.0);
        CountRange(n * share / threads, n * (share + 1) / threads, moves, shareSlotOf,
                   room.shareCounts[share].data(),
                   sameWeights ? nullptr : room.shareSums[share].data());
      });
      // Each slot is added up on one thread, over the threads in order.
      room.pool.Run(static_cast<int>(std::min(threads, counted.size())), [&](int t) {
        for (size_t i = static_cast<size_t>(t); i < counted.size(); i += threads) {
          const size_t slot = static_cast<size_t>(counted[i]);
          for (size_t share = 0; share < threads; ++share) {
            const int* from = &room.shareCounts[share][i * hc];
            int* to = &room.counts[slot * hc];
            for (size_t k = 0; k < hc; ++k) to[k] += from[k];
            const double* fromSums = room.shareSums[share].data() + i * hs;
            double* toSums = room.sums.data() + slot * hs;
            for (size_t k = 0; k < hs; ++k) toSums[k] += fromSums[k];
          }
        }
      });
    }
    if (sameWeights) return;
    // m weights, none negative, added in any order and then across the
    // threads, pass through at most m - 1 + threads additions each, so the
    // sum lies within that many units of the last place of the exact one.
    for (const int slot : counted) {
      const int* slotCounts = &room.counts[slot * hc];
      const double* slotSums = &room.sums[slot * hs];
      double* slotErrors = &room.errors[slot * hs];
      for (int v = 1; v < ATTRIBUTE_COUNT; ++v) {
        for (int code = 0; code <= lastCode[v]; ++code) {
          for (int c = 0; c < CLASS_SUM_COUNT; ++c) {
            const int m = slotCounts[CountIndex(v, code, c)];
            const size_t at = SumIndex(v, code, c);
            slotErrors[at] = (m + static_cast<double>(threads) + 2) * UNIT * slotSums[at];
          }
        }
      }
    }
  }

  // The pass over records[first, last); rangeSums is null when every record
  // weighs the same.
  void CountRange(size_t first, size_t last, const Move* moves, const int* slots,
                  int* rangeCounts, double* rangeSums) const {
    const CompactRecord* records = room.records.data();
    uint8_t* places = room.places.data();
    uint8_t* leafLabels = wantLeafLabels ? room.leafLabels.data() : nullptr;
    const double* weights = set.recordWeights;
    // Locals, as the counts written could otherwise be the members read.
    const size_t hc = static_cast<size_t>(histogramCounts);
    const size_t hs = static_cast<size_t>(histogramSums);
    const std::array<int, 256>* countTable = countAt.data();
    const std::array<int, 256>* sumTable = sumAt.data();
    // A block's records are moved on first, keeping those to be counted and
    // their slots, and counted after: which records count follows no
    // pattern, and a branch on it would be mispredicted half the time.
    uint32_t picked[COUNT_BLOCK];
    int pickedSlots[COUNT_BLOCK];
    for (size_t block = first; block < last; block += COUNT_BLOCK) {
      const size_t end = std::min(last, block + COUNT_BLOCK);
      size_t count = 0;
      for (size_t r = block; r < end; ++r) {
        unsigned place = places[r];
        if (place == NO_NODE) continue;
        if (moves != nullptr) {
          const Move& move = moves[place];
          const bool left = records[r].code[move.splitVar] < move.splitPoint;
          place = left ? move.leftPlace : move.rightPlace;
          places[r] = static_cast<uint8_t>(place);
          if (place == NO_NODE) {
            if (leafLabels != nullptr) leafLabels[r] = left ? move.leftLabel : move.rightLabel;
            continue;
          }
        }
        const int slot = slots[place];
        picked[count] = static_cast<uint32_t>(r);
        pickedSlots[count] = slot;
        count += slot >= 0 ? 1 : 0;
      }
      for (size_t i = 0; i < count; ++i) {
        const uint8_t* code = records[picked[i]].code;
        int* nodeCounts = rangeCounts + static_cast<size_t>(pickedSlots[i]) * hc + code[0];
        for (int v = 1; v < ATTRIBUTE_COUNT; ++v) ++nodeCounts[countTable[v][code[v]]];
      }
      if (rangeSums == nullptr) continue;
      for (size_t i = 0; i < count; ++i) {
        const uint8_t* code = records[picked[i]].code;
        const int classSlot = code[0];
        // Codes beyond the sums are counted but weigh in no sum.
        if (classSlot >= CLASS_SUM_COUNT) continue;
        const double weight = weights[picked[i]];
        double* nodeSums = rangeSums + static_cast<size_t>(pickedSlots[i]) * hs + classSlot;
        for (int v = 1; v < ATTRIBUTE_COUNT; ++v) nodeSums[sumTable[v][code[v]]] += weight;
      }
    }
  }

  // The search of one node, from its histogram.
  void SearchNode(LevelNode& node, uint8_t place, const HistogramView& histogram) {
    nodeRecordsPlace = NO_NODE;
    SetUpQuestions(node.bounds);
    TakeNodeLayout(histogram);
    // Every record is counted once for each question.
    int n = 0;
    for (int i = 0; i < (lastCode[1] + 1) * LABEL_SLOTS; ++i) {
      n += histogram.counts[codeCountsBase[1] + i];
    }
    node.records = n;
    for (const ActiveQuestion& question : questions) JudgeCandidates(question, place, n, node);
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

  // The node's buckets (see ActiveQuestion) from the codes' counts and sums:
  // bucket 0 gathers the codes below lo, the last one those from
  // lo + pointCount on. Each addition adds its rounding to the bound.
  void TakeNodeLayout(const HistogramView& histogram) {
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

  static int BucketOf(const uint8_t* code, const ActiveQuestion& question) {
    return std::clamp(code[question.v] - question.lo + 1, 0, question.pointCount + 1);
  }

  // The class sums of both sides of candidate lo + i, each added up over the
  // node's records in table order as the literal search adds them. The
  // node's records are found once, at its first such candidate.
  void InOrderSums(const ActiveQuestion& question, int i, uint8_t place,
                   double (&left)[CLASS_SUM_COUNT], double (&right)[CLASS_SUM_COUNT]) {
    std::fill_n(left, CLASS_SUM_COUNT, 0.0);
    std::fill_n(right, CLASS_SUM_COUNT, 0.0);
    if (nodeRecordsPlace != place) {
      nodeRecords.clear();
      for (size_t r = 0; r < room.places.size(); ++r) {
        if (room.places[r] == place) nodeRecords.push_back(static_cast<uint32_t>(r));
      }
      nodeRecordsPlace = place;
    }
    for (const uint32_t r : nodeRecords) {
      const uint8_t* code = room.records[r].code;
      if (code[0] >= CLASS_SUM_COUNT) continue;
      (BucketOf(code, question) <= i ? left : right)[code[0]] += set.recordWeights[r];
    }
  }

  // Judges the candidates of one question in order of their split points,
  // as the literal search does, keeping the first with the lowest error.
  void JudgeCandidates(const ActiveQuestion& question, uint8_t place, int n, LevelNode& node) {
    SplitCandidate& best = node.best;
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
        InOrderSums(question, i, place, left, right);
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
        node.leftRecords = nL;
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

  TreeTable& tree;
  const TreeTrainingSet& set;
  TreeGrowthRoom::Buffers& room;
  const int classCount;
  int& totalTreeNodes;
  const size_t threadCount;
  // Per question, whether the answer at each position is a placeholder.
  std::vector<bool> placeholder[ATTRIBUTE_COUNT];
  // Per question, the code that the last histogram bucket starts at, and
  // where its codes' counts and sums start in a node's histogram.
  int lastCode[ATTRIBUTE_COUNT] = {};
  int codeCountsBase[ATTRIBUTE_COUNT] = {};
  int codeSumsBase[ATTRIBUTE_COUNT] = {};
  int histogramCounts = 0;
  int histogramSums = 0;
  // Per question and code, where its counts and sums start in a node's
  // histogram: the pass's lookups.
  // (On the heap: growth may run on a thread with a small stack.)
  std::vector<std::array<int, 256>> countAt = std::vector<std::array<int, 256>>(ATTRIBUTE_COUNT);
  std::vector<std::array<int, 256>> sumAt = std::vector<std::array<int, 256>>(ATTRIBUTE_COUNT);
  // Per place on the level, the slot of its histogram in this pass, or -1.
  int slotOf[256] = {};
  // The enabled records that reach the node grown first.
  size_t reached = 0;
  // The questions of the node searched now, and its buckets' counts, sums
  // and bounds in the layout ActiveQuestion describes.
  std::vector<ActiveQuestion> questions;
  std::vector<int> counts;
  std::vector<double> bucketSums;
  std::vector<double> bucketErrors;
  std::vector<double> laterSums;
  std::vector<double> laterErrors;
  // Every record carries the same weight: sums come from repeatedSums, where
  // entry m is that weight added m times from 0.
  bool sameWeights = false;
  std::vector<double> repeatedSums;
  // No weight is negative, infinite or NaN, so the sums' bounds hold.
  bool boundedWeights = false;
  // Each level's histograms are kept for the next (see KEPT_HISTOGRAM_BYTES).
  bool keepHistograms = false;
  bool wantLeafLabels = false;
  int levelsGrown = 0;
  // The records of the node searched now, in table order, once its
  // in-order sums are asked for: those placed at nodeRecordsPlace.
  std::vector<uint32_t> nodeRecords;
  unsigned nodeRecordsPlace = NO_NODE;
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

TreeGrowthRoom::TreeGrowthRoom() : held(std::make_unique<Buffers>()) {}
TreeGrowthRoom::~TreeGrowthRoom() = default;

void TreeGrowthRoom::LimitHistograms(size_t keptBytes, size_t passBytes) {
  held->keptHistogramBytes = keptBytes;
  held->passHistogramBytes = passBytes;
}

void GrowTree(TreeTable& tree, int u, const TreeTrainingSet& trainingSet, int& totalTreeNodes) {
  TreeGrowthRoom room;
  GrowTreeInRoom(tree, u, trainingSet, totalTreeNodes, room);
}

void GrowTreeInRoom(TreeTable& tree, int u, const TreeTrainingSet& trainingSet,
                    int& totalTreeNodes, TreeGrowthRoom& room) {
  room.Held().leafLabels.clear();
  if (!ChildrenFitInTable(u)) return;
  LevelGrowth growth(tree, trainingSet, totalTreeNodes, room.Held());
  growth.GatherRecords(u);
  growth.Grow(u);
}

const uint8_t* GrowResetTreeWithLeafLabels(TreeTable& tree, const TreeTrainingSet& trainingSet,
                                           int& totalTreeNodes, TreeGrowthRoom& room,
                                           bool recordsAsBefore) {
  ResetTree(tree, totalTreeNodes);
  LevelGrowth growth(tree, trainingSet, totalTreeNodes, room.Held());
  growth.KeepLeafLabels();
  if (recordsAsBefore) {
    growth.ReuseRecords();
  } else {
    growth.GatherRecords(0);
  }
  growth.Grow(0);
  return room.Held().leafLabels.data();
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
