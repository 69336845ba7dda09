// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/nearest_neighbour_near_match.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "shared/thread_shares.h"
#include "zentrel/classifiers/nearest_neighbour.h"

// A set of blocks gives each query a key: its codes on the questions of
// those blocks that it answered. A table of one key's questions sorts the
// distinct records that answer all of them into buckets by the hash of
// their codes there, about two records a bucket; the query's bucket holds
// every record with its codes and a few others, which do no harm: any
// record scored is a real one. Tables are built one at a time, each
// answering all the queries that use it, and every query keeps its best
// record so far.

namespace {

// A table is built on one thread while the scans run on all: it is built
// when its queries would scan at least this many times the records it
// sorts, for each thread: a record sorted costs about this many scanned.
constexpr int64_t BUILD_COST = 24;
// A query is looked up while the records found for it cost less than a
// scan: a record found costs about this many scanned.
constexpr int64_t FOUND_COST = 8;
// Setting up costs about this many records searched, for each distinct
// record.
constexpr int64_t SET_UP_COST = 64;
// Queries handed to a thread at a time, and the fewest worth starting a
// thread for: a lookup takes about a microsecond, a thread's start some
// tens of them.
constexpr int QUERY_CHUNK = 64;
constexpr int QUERIES_PER_THREAD = 1024;
// Tables built at once, each on its thread, from this many distinct records.
constexpr int TABLES_AT_ONCE = 4;
constexpr size_t PARALLEL_TABLE_RECORDS = 65536;
// Each table holds a copy of its records' codes: from this many distinct
// records on, half as many are built at once.
constexpr size_t LARGE_TABLE_RECORDS = 1 << 19;
// Once this many queries have all their tables looked up, the lookups go on
// only while more than one in PILOT_SHARE of them was answered.
constexpr int64_t PILOT_QUERIES = 1024;
constexpr int64_t PILOT_SHARE = 8;
// The sparse records (see SETTLED_BEYOND) are scanned while they
// are at most one in this many of the enabled records: laying them out costs
// about as much as a few scans of them.
constexpr int64_t SPARSE_SHARE = 4;
// Each thread scans at least this many sparse records in all.
constexpr int64_t SPARSE_RECORDS_PER_THREAD = int64_t{1} << 22;

// How much the codes of each question tell records apart: the entropy of
// its answers among the distinct records, in bits.
void QuestionEntropies(const std::vector<DistinctRecord>& distinct,
                       double (&entropy)[ATTRIBUTE_COUNT]) {
  std::vector<int64_t> counts(static_cast<size_t>(ATTRIBUTE_COUNT) * 256, 0);
  for (const DistinctRecord& record : distinct) {
    uint8_t bytes[16];
    std::memcpy(bytes, &record.key.low, 8);
    std::memcpy(bytes + 8, &record.key.high, 8);
    for (int j = 1; j < ATTRIBUTE_COUNT; ++j) ++counts[static_cast<size_t>(j) * 256 + bytes[j - 1]];
  }
  for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
    entropy[j] = 0;
    for (int code = 0; code < 256; ++code) {
      const int64_t count = counts[static_cast<size_t>(j) * 256 + code];
      if (count == 0) continue;
      const double p = static_cast<double>(count) / static_cast<double>(distinct.size());
      entropy[j] -= p * std::log2(p);
    }
  }
}

// The questions split into `count` blocks of neighbouring questions, each
// about as selective as the others.
std::vector<Pattern> SplitIntoBlocks(const std::vector<DistinctRecord>& distinct, int count) {
  double entropy[ATTRIBUTE_COUNT];
  QuestionEntropies(distinct, entropy);
  double total = 0;
  for (int j = 1; j < ATTRIBUTE_COUNT; ++j) total += entropy[j];
  std::vector<Pattern> blocks(static_cast<size_t>(count), 0);
  double sum = 0;
  int block = 0;
  for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
    Pattern& questions = blocks[static_cast<size_t>(block)];
    questions = static_cast<Pattern>(questions | 1 << j);
    sum += entropy[j];
    const int questionsLeft = ATTRIBUTE_COUNT - 1 - j;
    const int blocksLeft = count - 1 - block;
    if (blocksLeft > 0 && (questionsLeft == blocksLeft || sum >= total * (block + 1) / count)) {
      ++block;
    }
  }
  return blocks;
}

// Every set of `size` of the blocks, each as its questions.
std::vector<Pattern> BlockSets(const std::vector<Pattern>& blocks, int size) {
  std::vector<Pattern> sets;
  const unsigned count = static_cast<unsigned>(blocks.size());
  for (unsigned chosen = 0; chosen < 1u << count; ++chosen) {
    if (std::popcount(chosen) != size) continue;
    Pattern questions = 0;
    for (unsigned b = 0; b < count; ++b) {
      if ((chosen >> b & 1) != 0) questions = static_cast<Pattern>(questions | blocks[b]);
    }
    sets.push_back(questions);
  }
  return sets;
}

// The similarity score from keys: 2 * matches - answered by the record, over
// the questions whose bytes hold 0x80 in `marks`.
int ScoreOf(const Key& record, const Key& query, const Key& marks) {
  const uint64_t unanswered = LOW_BITS * NA_CODE;
  const int matches = CountMarked(ZeroBytes(record.low ^ query.low) & marks.low) +
                      CountMarked(ZeroBytes(record.high ^ query.high) & marks.high);
  const int answered = CountMarked(~ZeroBytes(record.low ^ unanswered) & marks.low) +
                       CountMarked(~ZeroBytes(record.high ^ unanswered) & marks.high);
  return 2 * matches - answered;
}

// The distinct records that answer every question of a key, by the hash of
// their codes there. Each bucket holds its records' codes and last indices
// side by side, so that a lookup reads them in one run.
class KeyTable {
 public:
  KeyTable(const std::vector<DistinctRecord>& distinct, Pattern questions)
      : distinct(distinct), questions(questions), mask(MaskOf(questions)) {}

  void Build() {
    std::vector<uint32_t> bucketOf;
    for (const DistinctRecord& record : distinct) {
      if ((record.pattern & questions) == questions) bucketOf.push_back(0);
    }
    // About two records a bucket: the counts stay in the cache.
    wrap = std::bit_ceil(std::max<size_t>(bucketOf.size() / 2, 1)) - 1;
    start.assign(wrap + 2, 0);
    size_t at = 0;
    for (const DistinctRecord& record : distinct) {
      if ((record.pattern & questions) != questions) continue;
      const uint32_t bucket = static_cast<uint32_t>(HashOf(Masked(record.key, mask)) & wrap);
      bucketOf[at++] = bucket;
      ++start[bucket + 1];
    }
    for (size_t b = 0; b + 1 < start.size(); ++b) start[b + 1] += start[b];
    codes.resize(bucketOf.size());
    lasts.resize(bucketOf.size());
    std::vector<int> fill(start.begin(), start.end() - 1);
    at = 0;
    for (const DistinctRecord& record : distinct) {
      if ((record.pattern & questions) != questions) continue;
      const size_t to = static_cast<size_t>(fill[bucketOf[at++]]++);
      codes[to] = record.key;
      lasts[to] = record.last;
    }
  }

  // The positions of the records in the bucket of this key's codes, which
  // holds every record with them.
  int Begin(const Key& key) const { return start[BucketOf(key)]; }
  int End(const Key& key) const { return start[BucketOf(key) + 1]; }
  const Key& Codes(int position) const { return codes[static_cast<size_t>(position)]; }
  int Last(int position) const { return lasts[static_cast<size_t>(position)]; }

 private:
  size_t BucketOf(const Key& key) const { return HashOf(Masked(key, mask)) & wrap; }

  const std::vector<DistinctRecord>& distinct;
  const Pattern questions;
  const Key mask;
  size_t wrap = 0;
  std::vector<int> start;
  std::vector<Key> codes;
  std::vector<int> lasts;
};

// What a query has found so far.
struct Found {
  int8_t bestScore = -ATTRIBUTE_COUNT - 1;
  // Left to the scan: a table was not built, or its records were too many
  // to score, or a key had no question.
  bool givenUp = false;
  int last = -1;
  int records = 0;
};

// How far the best a query found scores below the best there is (the
// number of questions it answered); more than any score can be when it found
// nothing or gave up.
int BelowTheBest(const SurveyRecord& query, const Found& best) {
  if (best.givenUp || best.last < 0) return 2 * ATTRIBUTE_COUNT + 1;
  return std::popcount(static_cast<unsigned>(PatternOf(query))) - best.bestScore;
}

// A record that differs from a query in k of the questions the query
// answered, n of them unanswered by the record and the others answered with
// another code, scores n + 2 (k - n) = 2k - n below the best there is. The
// lookups find every record with k <= D (the differences), so a record they
// did not find scores at least 2 (D + 1) - n below the best: when the best
// found is e below, only records with at least 2 (D + 1) - e unanswered
// questions can reach or tie it. For e up to D + SETTLED_BEYOND those are
// records with at least D + 2 - SETTLED_BEYOND of them, few enough to be
// scanned for those queries.
constexpr int SETTLED_BEYOND = 2;

// The unanswered questions a record must have to reach or tie, unfound, a
// best found `below` under the best there is.
int SparseEnough(int differences, int below) { return 2 * (differences + 1) - below; }

// The distinct records with at least `unanswered` unanswered questions, as
// a table in the order of their last records: the index's tie rule, the
// later record, is then the literal one.
struct SparseRecords {
  std::vector<SurveyRecord> table;
  std::vector<int> last;
};

SparseRecords SparseRecordsOf(const std::vector<DistinctRecord>& distinct, int unanswered) {
  std::vector<const DistinctRecord*> sparse;
  for (const DistinctRecord& record : distinct) {
    if (ATTRIBUTE_COUNT - 1 - std::popcount(static_cast<unsigned>(record.pattern)) >= unanswered) {
      sparse.push_back(&record);
    }
  }
  std::sort(sparse.begin(), sparse.end(),
            [](const DistinctRecord* a, const DistinctRecord* b) { return a->last < b->last; });
  SparseRecords records{std::vector<SurveyRecord>(sparse.size()), std::vector<int>(sparse.size())};
  for (size_t r = 0; r < sparse.size(); ++r) {
    uint8_t bytes[16];
    std::memcpy(bytes, &sparse[r]->key.low, 8);
    std::memcpy(bytes + 8, &sparse[r]->key.high, 8);
    std::memcpy(records.table[r].code + 1, bytes, ATTRIBUTE_COUNT - 1);
    records.table[r].enabled = 1;
    records.last[r] = sparse[r]->last;
  }
  return records;
}

// Each query of `unsettled` (positions in `grouped`) gets in `found` the best
// of what it found and of the sparse records, by score and then by the later
// record.
void SettleAgainst(const SparseRecords& sparse, const SurveyRecord* records,
                   const std::vector<int>& grouped, std::vector<Found>& found,
                   const std::vector<size_t>& unsettled, const std::atomic<bool>* stop) {
  const NearestNeighbourIndex index(sparse.table.data(), static_cast<int>(sparse.table.size()));
  constexpr int BATCH = NearestNeighbourIndex::SCAN_BATCH;
  const int total = static_cast<int>(unsettled.size());
  std::atomic<int> nextBatch{0};
  const int threads = static_cast<int>(std::clamp<int64_t>(
      int64_t{total} * static_cast<int64_t>(sparse.table.size()) / SPARSE_RECORDS_PER_THREAD, 1,
      MachineThreads()));
  RunShares(threads, [&](int) {
    while (stop == nullptr || !stop->load(std::memory_order_relaxed)) {
      const int first = nextBatch.fetch_add(BATCH);
      if (first >= total) return;
      const int count = std::min(BATCH, total - first);
      const SurveyRecord* queries[BATCH];
      int answers[BATCH];
      for (int q = 0; q < count; ++q) {
        queries[q] = &records[grouped[unsettled[static_cast<size_t>(first + q)]]];
      }
      index.FindNearestOfBatch(queries, count, answers);
      for (int q = 0; q < count; ++q) {
        if (answers[q] < 0) continue;
        Found& best = found[unsettled[static_cast<size_t>(first + q)]];
        const size_t at = static_cast<size_t>(answers[q]);
        const int score = SimilarityScore(*queries[q], sparse.table[at]);
        if (score > best.bestScore || (score == best.bestScore && sparse.last[at] > best.last)) {
          best.bestScore = static_cast<int8_t>(score);
          best.last = sparse.last[at];
        }
      }
    }
  });
}

// The questions of one key, and the patterns of the queries that use it.
struct KeyUse {
  Pattern questions;
  std::vector<Pattern> patterns;
  // How many queries use it, before each of its patterns and in all.
  std::vector<int> before;
  // The most questions of a key it serves (see SharedQuestions).
  int widest = 0;
};

// A table of questions Q serves every query of a key with more questions:
// the records with the query's codes on all of them have them on Q too, and
// the others it finds are real records, scored like any. A key up to this
// many questions beyond a table built for a busier key is looked up there,
// and a table whose keys are all that near a key of fewer questions is built
// for those instead: a table costs passes over all the distinct records, a
// shared one a few more records a lookup.
constexpr int SHARED_QUESTIONS_BEYOND = 1;

int QuestionCount(Pattern questions) { return std::popcount(static_cast<unsigned>(questions)); }

// Whether the table of `table` (with keys of up to `widest` questions) can
// serve the key of `questions` as well, with the questions it would then
// have; 0 when it cannot.
Pattern SharedQuestions(Pattern table, int widest, Pattern questions) {
  const Pattern common = table & questions;
  if (common != table && common != questions) return 0;
  if (std::max(widest, QuestionCount(questions)) - QuestionCount(common) >
      SHARED_QUESTIONS_BEYOND) {
    return 0;
  }
  return common;
}

// Adds to `into` the patterns of `from` that it does not look up yet: one
// looked up there already finds every record it would find in `from`'s.
void ShareTable(KeyUse& into, const KeyUse& from, Pattern questions,
                const std::vector<int>& groupStart) {
  into.questions = questions;
  into.widest = std::max(into.widest, from.widest);
  for (const Pattern pattern : from.patterns) {
    if (std::find(into.patterns.begin(), into.patterns.end(), pattern) != into.patterns.end()) {
      continue;
    }
    into.patterns.push_back(pattern);
    into.before.push_back(into.before.back() + groupStart[pattern + 1] - groupStart[pattern]);
  }
}

}  // namespace

void FindNearMatches(const SurveyRecord* records, const std::vector<DistinctRecord>& distinct,
                     int64_t enabledCount, const std::vector<int>& queries,
                     std::vector<int>& nearest, const NearMatchOptions& options,
                     const std::function<void()>& betweenSteps, const std::atomic<bool>* stop) {
  const auto stopped = [stop] { return stop != nullptr && stop->load(std::memory_order_relaxed); };
  const auto step = [&betweenSteps] {
    if (betweenSteps) betweenSteps();
  };
  if (queries.empty() || distinct.empty()) return;
  // Setting up costs a few passes over the distinct records: a handful of
  // queries is searched sooner.
  if (!options.whateverItCosts && static_cast<int64_t>(queries.size()) * enabledCount <
                                      SET_UP_COST * static_cast<int64_t>(distinct.size())) {
    return;
  }
  const int blockCount = std::clamp(options.blocks, 1, ATTRIBUTE_COUNT - 1);
  const int differences = std::clamp(options.differences, 0, blockCount - 1);
  const std::vector<Pattern> blockSets =
      BlockSets(SplitIntoBlocks(distinct, blockCount), blockCount - differences);

  const int machineThreads = MachineThreads();
  // The queries grouped by their answered questions, each group in the
  // order given.
  std::vector<int> groupStart(PATTERN_COUNT + 1, 0);
  for (const int i : queries) ++groupStart[PatternOf(records[i]) + 1];
  for (int p = 0; p < PATTERN_COUNT; ++p) groupStart[p + 1] += groupStart[p];
  std::vector<int> grouped(queries.size());
  {
    std::vector<int> fill(groupStart.begin(), groupStart.end() - 1);
    for (const int i : queries) grouped[static_cast<size_t>(fill[PatternOf(records[i])]++)] = i;
  }
  std::vector<Found> found(queries.size());  // in the grouped order
  const auto giveUp = [&](Pattern pattern) {
    for (int g = groupStart[pattern]; g < groupStart[pattern + 1]; ++g) {
      found[static_cast<size_t>(g)].givenUp = true;
    }
  };

  // Each pattern's keys, one table each, in the order first met.
  std::vector<KeyUse> keys;
  std::vector<int> keyOf(PATTERN_COUNT, -1);
  for (int p = 0; p < PATTERN_COUNT; ++p) {
    const Pattern pattern = static_cast<Pattern>(p);
    if (groupStart[p + 1] == groupStart[p]) continue;
    for (const Pattern blockSet : blockSets) {
      const Pattern questions = pattern & blockSet;
      if (questions == 0) {
        giveUp(pattern);
        break;
      }
      int& id = keyOf[questions];
      if (id < 0) {
        id = static_cast<int>(keys.size());
        keys.push_back({questions, {}, {0}, QuestionCount(questions)});
      }
      KeyUse& key = keys[static_cast<size_t>(id)];
      if (key.patterns.empty() || key.patterns.back() != pattern) {
        key.patterns.push_back(pattern);
        key.before.push_back(key.before.back() + groupStart[p + 1] - groupStart[p]);
      }
    }
  }
  step();

  // Every query of a key looked up in its table, on threads when many ask.
  const auto lookUpAll = [&](const KeyUse& key, const KeyTable& table) {
    const int asking = key.before.back();
    std::atomic<int> nextChunk{0};
    const auto lookUp = [&](int share) {
      while (!stopped()) {
        const int first = nextChunk.fetch_add(QUERY_CHUNK);
        if (first >= asking) return;
        const int end = std::min(first + QUERY_CHUNK, asking);
        // The pattern of query `first` of the key's, and the rest in turn.
        size_t at = static_cast<size_t>(
            std::upper_bound(key.before.begin(), key.before.end(), first) - key.before.begin() - 1);
        for (int k = first; k < end; ++k) {
          while (k >= key.before[at + 1]) ++at;
          const int g = groupStart[key.patterns[at]] + k - key.before[at];
          Found& best = found[static_cast<size_t>(g)];
          if (best.givenUp) continue;
          const SurveyRecord& query = records[grouped[static_cast<size_t>(g)]];
          const Key codes = KeyOf(query);
          const int begin = table.Begin(codes);
          const int stop = table.End(codes);
          if (!options.whateverItCosts) {
            best.records += static_cast<int>(stop - begin);
            if (FOUND_COST * best.records > enabledCount) {
              best.givenUp = true;
              continue;
            }
          }
          const Key answeredMask = MaskOf(key.patterns[at]);
          const Key marks{answeredMask.low & HIGH_BITS, answeredMask.high & HIGH_BITS};
          for (int at = begin; at != stop; ++at) {
            const int score = ScoreOf(table.Codes(at), codes, marks);
            if (score > best.bestScore ||
                (score == best.bestScore && table.Last(at) > best.last)) {
              best.bestScore = static_cast<int8_t>(score);
              best.last = table.Last(at);
            }
          }
        }
        if (share == 0) step();
      }
    };
    RunShares(std::clamp(asking / QUERIES_PER_THREAD, 1, machineThreads), lookUp);
  };

  // The keys worth a table, whose tables are built a few at a time, each on
  // a thread of its own when the tables are large; the keys most asked
  // first: those of the commonest patterns, whose queries are then done
  // first and tell whether the lookups pay. A key that a busier key's table
  // serves is looked up there, even when it is not worth a table itself.
  std::vector<KeyUse*> byUse;
  for (KeyUse& key : keys) byUse.push_back(&key);
  std::stable_sort(byUse.begin(), byUse.end(), [](const KeyUse* a, const KeyUse* b) {
    return a->before.back() > b->before.back();
  });
  std::vector<KeyUse*> worthIt;
  for (KeyUse* key : byUse) {
    Pattern shared = 0;
    const auto serving = std::find_if(worthIt.begin(), worthIt.end(), [&](const KeyUse* built) {
      shared = SharedQuestions(built->questions, built->widest, key->questions);
      return shared != 0;
    });
    if (serving != worthIt.end()) {
      ShareTable(**serving, *key, shared, groupStart);
    } else if (options.whateverItCosts ||
               int64_t{key->before.back()} * enabledCount >=
                   BUILD_COST * machineThreads * static_cast<int64_t>(distinct.size())) {
      worthIt.push_back(key);
    } else {
      for (const Pattern pattern : key->patterns) giveUp(pattern);
    }
  }
  const auto below = [&](size_t g) { return BelowTheBest(records[grouped[g]], found[g]); };
  // How many distinct records leave at least n questions unanswered, and
  // whether a query that far below the best can be answered: found near
  // enough, or settled against few enough such records.
  std::vector<int64_t> sparseCount(ATTRIBUTE_COUNT + 1, 0);
  for (const DistinctRecord& record : distinct) {
    ++sparseCount[static_cast<size_t>(ATTRIBUTE_COUNT - 1 -
                                      std::popcount(static_cast<unsigned>(record.pattern)))];
  }
  for (int n = ATTRIBUTE_COUNT - 1; n > 0; --n) sparseCount[n - 1] += sparseCount[n];
  const auto answerable = [&](int distance) {
    if (distance <= differences) return true;
    if (distance > differences + SETTLED_BEYOND) return false;
    return options.whateverItCosts ||
           SPARSE_SHARE * sparseCount[static_cast<size_t>(SparseEnough(differences, distance))] <=
               enabledCount;
  };
  // Tables left to look up for each pattern's queries.
  std::vector<int> keysLeft(PATTERN_COUNT, 0);
  for (const KeyUse* key : worthIt) {
    for (const Pattern pattern : key->patterns) ++keysLeft[pattern];
  }
  int64_t queriesDone = 0;
  int64_t queriesAnswered = 0;
  const int builders =
      distinct.size() < PARALLEL_TABLE_RECORDS ? 1 : std::min(TABLES_AT_ONCE, machineThreads);
  const size_t atOnce = distinct.size() < LARGE_TABLE_RECORDS ? TABLES_AT_ONCE : TABLES_AT_ONCE / 2;
  for (size_t first = 0; first < worthIt.size(); first += atOnce) {
    if (stopped()) return;
    // Where few of the queries done were answered (records far from one
    // another, such as random answers), the rest are left to the search.
    if (!options.whateverItCosts && queriesDone >= PILOT_QUERIES &&
        queriesAnswered * PILOT_SHARE < queriesDone) {
      for (int p = 0; p < PATTERN_COUNT; ++p) {
        if (keysLeft[p] > 0) giveUp(static_cast<Pattern>(p));
      }
      break;
    }
    const int count = static_cast<int>(std::min(atOnce, worthIt.size() - first));
    std::vector<KeyTable> tables;
    tables.reserve(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) tables.emplace_back(distinct, worthIt[first + k]->questions);
    RunShares(std::min(builders, count), [&](int share) {
      for (int k = share; k < count; k += std::min(builders, count)) tables[k].Build();
    });
    step();
    for (int k = 0; k < count; ++k) {
      const KeyUse& key = *worthIt[first + k];
      lookUpAll(key, tables[static_cast<size_t>(k)]);
      for (const Pattern pattern : key.patterns) {
        if (--keysLeft[pattern] > 0) continue;
        for (int g = groupStart[pattern]; g < groupStart[pattern + 1]; ++g) {
          ++queriesDone;
          if (answerable(below(static_cast<size_t>(g)))) ++queriesAnswered;
        }
      }
    }
  }
  if (stopped()) return;

  // Every record within `differences` of a query has been found: a best
  // found that near is the answer, with all its ties. One a little further
  // is settled against the records with many unanswered questions: the
  // queries to settle by how many those records must have.
  std::vector<std::vector<size_t>> unsettled(ATTRIBUTE_COUNT);
  for (size_t g = 0; g < grouped.size(); ++g) {
    const int distance = below(g);
    if (distance <= differences) {
      nearest[static_cast<size_t>(grouped[g])] = found[g].last;
    } else if (answerable(distance)) {
      unsettled[static_cast<size_t>(SparseEnough(differences, distance))].push_back(g);
    }
  }
  for (int unanswered = 0; unanswered < ATTRIBUTE_COUNT; ++unanswered) {
    const std::vector<size_t>& queriesOf = unsettled[static_cast<size_t>(unanswered)];
    if (queriesOf.empty()) continue;
    const SparseRecords sparse = SparseRecordsOf(distinct, unanswered);
    step();
    SettleAgainst(sparse, records, grouped, found, queriesOf, stop);
    if (stopped()) return;
    for (const size_t g : queriesOf) nearest[static_cast<size_t>(grouped[g])] = found[g].last;
  }
}
