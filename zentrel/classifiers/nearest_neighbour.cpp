// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/nearest_neighbour.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>

#include "shared/thread_shares.h"
#include "zentrel/classifiers/nearest_neighbour_exact_match.h"
#include "zentrel/classifiers/nearest_neighbour_keys.h"
#include "zentrel/classifiers/nearest_neighbour_near_match.h"
#include "zentrel/data/survey_record.h"

// The fast searches give the record that the literal scan of
// nearest_neighbour_reference.cpp gives. A single query scans the table as
// the literal scan does, with the score taken eight codes at a time (see
// ScanForNearest). The index, for many queries, scores 16, 32 or 64 records
// at once (the processor's widest vectors) with the same integer score, and goes through them from the end of the
// table: a record then replaces the best only with a strictly higher score,
// which keeps the later record on a tie as the literal scan does. No record
// can score more than the number of questions the query answered, so once
// one does the earlier records cannot change the result.

namespace {

// Lanes that are past the last record start at this score, below the -13
// any record can reach and the -14 the search starts from.
constexpr signed char PAST_THE_END_SCORE = -100;

// Each thread searches at least this many records in all (queries times
// enabled records): starting a thread costs more than fewer would save.
constexpr int64_t RECORDS_PER_THREAD = int64_t{1} << 22;
// Searches handed to a thread at a time: one pass of the scan, small enough
// that threads finish together and that a report or a stop comes soon.
constexpr int SEARCH_CHUNK = NearestNeighbourIndex::SCAN_BATCH;
constexpr int FEWEST_IN_CHUNK = 16;
constexpr std::chrono::milliseconds SEARCH_REPORT_INTERVAL(SEARCH_PROGRESS_INTERVAL_MS);

// The single query scans the table in place, eight codes to a 64-bit word:
// codes 0..7 and codes 6..13 of a record, which stay inside its 15 bytes.
// (LOW_BITS, HIGH_BITS, ZeroBytes, CountMarked: nearest_neighbour_keys.h.)

struct CodeWords {
  uint64_t low;
  uint64_t high;
};

CodeWords WordsOf(const SurveyRecord& record) {
  CodeWords words;
  std::memcpy(&words.low, record.code, 8);
  std::memcpy(&words.high, record.code + 6, 8);
  return words;
}

// The literal scan's loop with the score taken eight codes at a time: on a
// question the query answered, a record adds +1 on the same code and -1 on
// another code that is not NA, so the score is 2 * matches - answered.
int ScanForNearest(const SurveyRecord* records, int recordCount, const SurveyRecord& query) {
  const CodeWords asked = WordsOf(query);
  const uint64_t unanswered = LOW_BITS * NA_CODE;
  // Questions 1..7 in the low word, 8..13 in the high one, where the query
  // answered them. The masks are laid out as bytes, whatever the byte order.
  static const uint8_t lowQuestions[8] = {0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
  static const uint8_t highQuestions[8] = {0, 0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
  uint64_t lowLanes;
  uint64_t highLanes;
  std::memcpy(&lowLanes, lowQuestions, 8);
  std::memcpy(&highLanes, highQuestions, 8);
  lowLanes &= ~ZeroBytes(asked.low ^ unanswered);
  highLanes &= ~ZeroBytes(asked.high ^ unanswered);
  int bestScore = -14;
  int result = -1;
  for (int i = 0; i < recordCount; ++i) {
    if (records[i].enabled == 0) continue;
    const CodeWords codes = WordsOf(records[i]);
    const uint64_t lowMatch = ZeroBytes(codes.low ^ asked.low) & lowLanes;
    const uint64_t highMatch = ZeroBytes(codes.high ^ asked.high) & highLanes;
    const uint64_t lowAnswered = ~ZeroBytes(codes.low ^ unanswered) & lowLanes;
    const uint64_t highAnswered = ~ZeroBytes(codes.high ^ unanswered) & highLanes;
    const int score = 2 * (CountMarked(lowMatch) + CountMarked(highMatch)) -
                      CountMarked(lowAnswered) - CountMarked(highAnswered);
    if (score >= bestScore) {
      bestScore = score;
      result = i;
    }
  }
  return result;
}


using Block = NearestNeighbourIndex::Block;
constexpr int LANES = NearestNeighbourIndex::LANES;
constexpr int SCAN_BATCH = NearestNeighbourIndex::SCAN_BATCH;

// What a scan of the index reads.
struct ScannedBlocks {
  const Block* blocks;
  int blockCount;
  const int* tableIndex;
};

// One score or code per record: a byte lane each.
template <int WIDTH>
struct LanesOf;
template <>
struct LanesOf<16> {
  using Type = signed char __attribute__((vector_size(16)));
};
template <>
struct LanesOf<32> {
  using Type = signed char __attribute__((vector_size(32)));
};
template <>
struct LanesOf<64> {
  using Type = signed char __attribute__((vector_size(64)));
};

// What a batch of queries asks of each question: the codes its queries
// answered it with, and NA where one skipped it. Each is a slot, compared
// with a part's codes once for all the queries that ask it.
struct BatchSlots {
  static constexpr int MOST = (ATTRIBUTE_COUNT - 1) * NearestNeighbourIndex::SCAN_BATCH;
  int count = 0;
  uint8_t question[MOST];
  signed char code[MOST];
  // What a record with the slot's code adds to its score, which starts
  // from -1 for each of the record's answers and +1 for each question the
  // query skipped: on a question the query answered, 2 for the same code
  // (+1 in all, where another code stays at -1 and no answer at 0); on one
  // it skipped, -1 where the record has no answer either, so that every
  // skipped question comes to 0.
  signed char weight[MOST];
  // The slot of each question and code, -1 for none yet.
  int16_t slotOf[ATTRIBUTE_COUNT][256];

  BatchSlots() { std::memset(slotOf, -1, sizeof slotOf); }

  uint16_t SlotOf(int j, uint8_t asked) {
    int16_t& slot = slotOf[j][asked];
    if (slot < 0) {
      slot = static_cast<int16_t>(count);
      question[count] = static_cast<uint8_t>(j);
      code[count] = static_cast<signed char>(asked);
      weight[count++] = asked == NA_CODE ? -1 : 2;
    }
    return static_cast<uint16_t>(slot);
  }
};

// A query as the index's scan asks it, kept small: the scan goes through
// all the queries of a batch for each part of a block.
struct AskedQuery {
  // The slot of each question 1..13.
  uint16_t slot[ATTRIBUTE_COUNT - 1];
  signed char answeredCount = 0;
  signed char skippedCount = 0;
  // Raised to the highest score there is once no earlier record can beat
  // it, so that no part of the scan stops for it again.
  signed char bestScore = -14;
  int result = -1;
};

// The scores of WIDTH records of a part, where added[s] holds what slot s
// adds in each lane. The score is 2 * matches - the questions both
// answered, and those are the record's answers (`unanswered` holds minus
// their count: column 0 of the block) but for those on the questions the
// query skipped.
template <int WIDTH>
[[gnu::always_inline]] inline void ScoresOf(const typename LanesOf<WIDTH>::Type& unanswered,
                                            const typename LanesOf<WIDTH>::Type* added,
                                            const AskedQuery& query,
                                            typename LanesOf<WIDTH>::Type& score) {
  score = unanswered + query.skippedCount;
  for (int j = 0; j < ATTRIBUTE_COUNT - 1; ++j) score += added[query.slot[j]];
}

// Whether any lane is -1 (the others being 0).
template <int WIDTH>
[[gnu::always_inline]] inline bool AnyLane(const typename LanesOf<WIDTH>::Type& lanes) {
  uint64_t words[WIDTH / 8];
  __builtin_memcpy(words, &lanes, WIDTH);
  uint64_t any = 0;
  for (const uint64_t word : words) any |= word;
  return any != 0;
}

// The index's scan, `WIDTH` records at once, for up to SCAN_BATCH queries
// in one pass over the blocks, so that each part of a block is read from
// memory once for all of them: the blocks from the last to the first, each
// in parts of WIDTH lanes from its end, every query in the same order as
// if it were alone. A part seldom beats any query's best once the scan is
// under way, so whether it beats one is asked once for all of them.
// Inlined into one function per vector width, each compiled for the
// instructions of its width.
template <int WIDTH>
[[gnu::always_inline]] inline void ScanBlocks(const ScannedBlocks& scanned,
                                              const SurveyRecord* const* queries, int count,
                                              int* results) {
  using Lanes = typename LanesOf<WIDTH>::Type;
  const auto slots = std::make_unique<BatchSlots>();
  AskedQuery asked[SCAN_BATCH];
  for (int q = 0; q < count; ++q) {
    AskedQuery& query = asked[q];
    for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
      const uint8_t code = queries[q]->code[j];
      ++(code == NA_CODE ? query.skippedCount : query.answeredCount);
      query.slot[j - 1] = slots->SlotOf(j, code);
    }
  }
  // What each slot adds to the scores of a part, WIDTH bytes each.
  const std::unique_ptr<Lanes[]> addedSlots(new Lanes[static_cast<size_t>(slots->count)]);
  Lanes* const added = addedSlots.get();

  int open = count;
  for (int b = scanned.blockCount - 1; b >= 0 && open > 0; --b) {
    const Block& block = scanned.blocks[b];
    for (int first = LANES - WIDTH; first >= 0 && open > 0; first -= WIDTH) {
      Lanes column[ATTRIBUTE_COUNT];
      for (int j = 0; j < ATTRIBUTE_COUNT; ++j) {
        __builtin_memcpy(&column[j], block.column[j] + first, WIDTH);
      }
      for (int s = 0; s < slots->count; ++s) {
        // Comparisons give -1 in a lane where they hold.
        added[s] = (column[slots->question[s]] == slots->code[s]) & slots->weight[s];
      }
      Lanes anyAbove{};
      for (int q = 0; q < count; ++q) {
        Lanes score;
        ScoresOf<WIDTH>(column[0], added, asked[q], score);
        anyAbove |= score > asked[q].bestScore;
      }
      if (!AnyLane<WIDTH>(anyAbove)) continue;
      for (int q = 0; q < count; ++q) {
        AskedQuery& query = asked[q];
        Lanes score;
        ScoresOf<WIDTH>(column[0], added, query, score);
        const Lanes above = score > query.bestScore;
        if (!AnyLane<WIDTH>(above)) continue;
        // The highest score of the part, the later lane on a tie.
        for (int lane = WIDTH - 1; lane >= 0; --lane) {
          if (score[lane] > query.bestScore) {
            query.bestScore = score[lane];
            query.result = scanned.tableIndex[b * LANES + first + lane];
          }
        }
        // No earlier record can score more.
        if (query.bestScore == query.answeredCount) {
          query.bestScore = ATTRIBUTE_COUNT - 1;
          --open;
        }
      }
    }
  }
  for (int q = 0; q < count; ++q) results[q] = asked[q].result;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define WORKBENCH_WIDE_SCANS 1
[[gnu::target("avx2")]] void ScanThirtyTwoAtOnce(const ScannedBlocks& scanned,
                                                 const SurveyRecord* const* queries, int count,
                                                 int* results) {
  ScanBlocks<32>(scanned, queries, count, results);
}

[[gnu::target("avx512f,avx512bw")]] void ScanSixtyFourAtOnce(const ScannedBlocks& scanned,
                                                             const SurveyRecord* const* queries,
                                                             int count, int* results) {
  ScanBlocks<64>(scanned, queries, count, results);
}
#endif

int MachineScanWidth() {
#ifdef WORKBENCH_WIDE_SCANS
  static const int width = [] {
    // Asked from a static initializer, which may run before the compiler's
    // own start-up code has read the processor's features.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")) return 64;
    return __builtin_cpu_supports("avx2") ? 32 : 16;
  }();
  return width;
#else
  return 16;
#endif
}

// The width the scans take: the machine's widest unless a test forced one.
std::atomic<int> scanWidth{MachineScanWidth()};

}  // namespace

int SimilarityScore(const SurveyRecord& query, const SurveyRecord& record) {
  int score = 0;
  for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
    if (query.code[j] == NA_CODE || record.code[j] == NA_CODE) continue;
    score += query.code[j] == record.code[j] ? 1 : -1;
  }
  return score;
}

NearestNeighbourIndex::NearestNeighbourIndex(const SurveyRecord* records, int recordCount) {
  for (int i = 0; i < recordCount; ++i) {
    if (records[i].enabled == 0) continue;
    const int lane = static_cast<int>(tableIndex.size() % LANES);
    if (lane == 0) {
      Block& block = blocks.emplace_back();
      // Lanes past the last record read as unanswered, and start so low
      // that they are never chosen.
      std::memset(block.column, NA_CODE, sizeof block.column);
      std::memset(block.column[0], PAST_THE_END_SCORE, sizeof block.column[0]);
    }
    int answered = 0;
    for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
      blocks.back().column[j][lane] = static_cast<signed char>(records[i].code[j]);
      answered += records[i].code[j] != NA_CODE ? 1 : 0;
    }
    blocks.back().column[0][lane] = static_cast<signed char>(-answered);
    tableIndex.push_back(i);
  }
}

int NearestNeighbourIndex::FindNearest(const SurveyRecord& query) const {
  const SurveyRecord* const queries[1] = {&query};
  int result = -1;
  FindNearestOfBatch(queries, 1, &result);
  return result;
}

void NearestNeighbourIndex::FindNearestOfBatch(const SurveyRecord* const* queries, int count,
                                               int* results) const {
  const ScannedBlocks scanned{blocks.data(), static_cast<int>(blocks.size()), tableIndex.data()};
  for (int first = 0; first < count; first += SCAN_BATCH) {
    const int batch = std::min(SCAN_BATCH, count - first);
    switch (scanWidth.load(std::memory_order_relaxed)) {
#ifdef WORKBENCH_WIDE_SCANS
      case 64:
        ScanSixtyFourAtOnce(scanned, queries + first, batch, results + first);
        break;
      case 32:
        ScanThirtyTwoAtOnce(scanned, queries + first, batch, results + first);
        break;
#endif
      default:
        ScanBlocks<16>(scanned, queries + first, batch, results + first);
    }
  }
}

int WidestScanWidth() { return MachineScanWidth(); }

bool ForceScanWidth(int width) {
  if (width == 0) width = MachineScanWidth();
  if ((width != 16 && width != 32 && width != 64) || width > MachineScanWidth()) return false;
  scanWidth.store(width, std::memory_order_relaxed);
  return true;
}

std::vector<int> FindNearestOfEach(const NearestNeighbourIndex& index, const SurveyRecord* records,
                                   int recordCount, uint8_t wanted, ProgressBar* progress) {
  // Records of the table done: none while the exact matches are looked up,
  // then all but those still to be searched.
  int lookedUp = 0;
  std::atomic<int> done{0};
  std::atomic<bool> stop{false};
  using Clock = std::chrono::steady_clock;
  Clock::time_point lastReport = Clock::now();
  // On the calling thread only.
  const auto report = [&] {
    lastReport = Clock::now();
    progress->ShowSearchProgress(lookedUp + done.load(std::memory_order_relaxed), recordCount);
    if (progress->StopRequested()) stop.store(true, std::memory_order_relaxed);
  };
  const auto reportWhenDue = [&] {
    if (progress == nullptr || stop.load(std::memory_order_relaxed)) return;
    if (Clock::now() - lastReport >= SEARCH_REPORT_INTERVAL) report();
  };
  // The first report comes before any work, so a stop asked before the run
  // began ends it at once.
  if (progress != nullptr) report();
  if (stop) return std::vector<int>(static_cast<size_t>(std::max(recordCount, 0)), -1);
  const std::vector<DistinctRecord> distinct = DistinctEnabled(records, recordCount);
  std::vector<int> nearest =
      FindExactMatches(records, recordCount, wanted, distinct, reportWhenDue);
  if (stop) return nearest;
  const auto unanswered = [&] {
    std::vector<int> left;
    for (int i = 0; i < recordCount; ++i) {
      if (records[i].enabled == wanted && nearest[static_cast<size_t>(i)] < 0) left.push_back(i);
    }
    return left;
  };
  int64_t enabledCount = 0;
  for (int i = 0; i < recordCount; ++i) enabledCount += records[i].enabled != 0 ? 1 : 0;
  FindNearMatches(records, distinct, enabledCount, unanswered(), nearest, {}, reportWhenDue,
                  &stop);
  if (stop) return nearest;
  // What the lookups leave is searched, in small chunks handed out as
  // threads become free: the records a split holds out need not be spread
  // evenly over the table, so equal shares would leave threads idle.
  const std::vector<int> searched = unanswered();
  const int total = static_cast<int>(searched.size());
  lookedUp = recordCount - total;
  if (progress != nullptr) report();
  std::atomic<int> nextChunk{0};
  // A few searches are shared out in smaller chunks, so that every thread
  // takes some.
  const int chunk = std::clamp(total / (2 * MachineThreads()), FEWEST_IN_CHUNK, SEARCH_CHUNK);
  const auto searchChunks = [&](int share) {
    while (!stop.load(std::memory_order_relaxed)) {
      const int first = nextChunk.fetch_add(chunk);
      if (first >= total) return;
      const int last = std::min(first + chunk, total);
      const SurveyRecord* queries[SEARCH_CHUNK];
      int answers[SEARCH_CHUNK];
      for (int q = first; q < last; ++q) queries[q - first] = &records[searched[static_cast<size_t>(q)]];
      index.FindNearestOfBatch(queries, last - first, answers);
      for (int q = first; q < last; ++q) {
        nearest[static_cast<size_t>(searched[static_cast<size_t>(q)])] = answers[q - first];
      }
      done.fetch_add(last - first, std::memory_order_relaxed);
      if (share == 0) reportWhenDue();
    }
  };
  const int threads = static_cast<int>(
      std::clamp<int64_t>(int64_t{total} * enabledCount / RECORDS_PER_THREAD, 1, MachineThreads()));
  RunShares(threads, searchChunks);
  return nearest;
}

int FindNearest(const SurveyRecord* records, int recordCount, const SurveyRecord& query,
                ProgressBar* progress) {
  if (progress != nullptr) {
    // The bar steps once per record, as the literal scan steps it.
    StartPerRecordProgress(*progress, recordCount);
    for (int i = 0; i < recordCount; ++i) progress->Step();
  }
  return ScanForNearest(records, recordCount, query);
}
