// SPDX-License-Identifier: BSD-3-Clause
// The answers of a whole error run, exact matches and the chunked search,
// against one literal scan per record.
#include "zentrel/classifiers/nearest_neighbour_exact_match.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <vector>

#include "zentrel/classifiers/nearest_neighbour.h"
#include "zentrel/classifiers/nearest_neighbour_keys.h"
#include "zentrel/classifiers/nearest_neighbour_reference.h"
#include "zentrel/tests/random_survey.h"

namespace {

constexpr int N = NA_CODE;

// A record with the given codes for questions 1.., the rest NA.
SurveyRecord Record(std::initializer_list<int> answers, bool enabled = true) {
  SurveyRecord record{};
  for (uint8_t& code : record.code) code = NA_CODE;
  record.code[0] = 1;
  int j = 1;
  for (int answer : answers) record.code[j++] = static_cast<uint8_t>(answer);
  record.enabled = enabled ? 1 : 0;
  return record;
}

// Every record's answer in a run over the records whose enabled byte is
// `wanted`, as the literal scan gives it: -1 for the others.
std::vector<int> LiteralAnswers(const std::vector<SurveyRecord>& records, uint8_t wanted) {
  const int count = static_cast<int>(records.size());
  std::vector<int> answers(records.size(), -1);
  for (int i = 0; i < count; ++i) {
    if (records[i].enabled == wanted) {
      answers[i] = reference::FindNearest(records.data(), count, records[i], nullptr);
    }
  }
  return answers;
}

std::vector<int> RunAnswers(const std::vector<SurveyRecord>& records, uint8_t wanted,
                            ProgressBar* progress = nullptr) {
  const int count = static_cast<int>(records.size());
  const NearestNeighbourIndex index(records.data(), count);
  return FindNearestOfEach(index, records.data(), count, wanted, progress);
}

// Exact matches are never wrong, whatever they leave to the search.
void ExpectExactMatchesAgree(const std::vector<SurveyRecord>& records, uint8_t wanted,
                             const std::vector<int>& literal) {
  const std::vector<int> exact =
      FindExactMatches(records.data(), static_cast<int>(records.size()), wanted);
  for (size_t i = 0; i < records.size(); ++i) {
    if (exact[i] >= 0) {
      EXPECT_EQ(exact[i], literal[i]) << "record " << i;
    }
  }
}

struct TableCase {
  const char* name;
  std::vector<SurveyRecord> records;
};

TEST(NearestNeighbourRunTest, TablesOfEdgeCasesGiveTheLiteralAnswers) {
  const TableCase cases[] = {
      {"one record", {Record({1, 2})}},
      {"one record held out", {Record({1, 2}, false)}},
      {"nothing enabled", {Record({1}, false), Record({1}, false)}},
      // The query leaves questions out; records answering more still match.
      {"missing answers",
       {Record({1, N, 3}), Record({1, 2, 3, 4}), Record({N, 2, 3}, false), Record({1, N, N}),
        Record({1, 2, N}, false)}},
      {"duplicates at both ends",
       {Record({5, 5, 5}), Record({1, 2, 3}), Record({5, 5, N}, false), Record({2, 2, 2}),
        Record({5, 5, 5}), Record({5, 5, 5}, false)}},
      // An exact match first, a record answering more with the same codes
      // later: the later one wins the tie.
      {"exact match then a later tie",
       {Record({1, 2}), Record({1, 2}, false), Record({1, 2, 7, 7}), Record({3, 3})}},
      {"a later record with a lower score",
       {Record({1, 2, 3}), Record({1, 2, 3}, false), Record({1, 2, 4})}},
      {"differing in every answer",
       {Record({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), Record({2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}),
        Record({3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, false),
        Record({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2}, false)}},
      {"no answers at all", {Record({}), Record({4}), Record({}, false), Record({4}, false)}},
  };
  for (const TableCase& table : cases) {
    for (uint8_t wanted : {0, 1}) {
      const std::vector<int> literal = LiteralAnswers(table.records, wanted);
      EXPECT_EQ(RunAnswers(table.records, wanted), literal) << table.name << ", wanted " << int{wanted};
      ExpectExactMatchesAgree(table.records, wanted, literal);
    }
  }
}

TEST(NearestNeighbourRunTest, RandomTablesGiveTheLiteralAnswers) {
  for (uint32_t seed = 1; seed <= 150; ++seed) {
    RandomSurvey random(seed);
    const AnswerLists lists = random.Codebook(seed % 3 == 0 ? 2 : 4);
    // Copies of a few records, as tables drawn from a survey hold, or all
    // records drawn afresh.
    const std::vector<SurveyRecord> distinct = random.Records(lists, random.Between(1, 30), 0.0);
    const int count = random.Between(1, seed % 10 == 0 ? 600 : 80);
    std::vector<SurveyRecord> records = random.Records(lists, count, 0.3);
    if (seed % 2 == 0) {
      for (SurveyRecord& record : records) {
        const uint8_t enabled = record.enabled;
        record = distinct[random.Between(0, static_cast<int>(distinct.size()) - 1)];
        record.enabled = enabled;
      }
    }
    for (uint8_t wanted : {0, 1}) {
      const std::vector<int> literal = LiteralAnswers(records, wanted);
      EXPECT_EQ(RunAnswers(records, wanted), literal) << "seed " << seed;
      ExpectExactMatchesAgree(records, wanted, literal);
    }
  }
}

TEST(NearestNeighbourRunTest, LookupsSharedAmongThreadsGiveTheLiteralAnswers) {
  // Enough records to look up for the patterns to be shared among threads:
  // copies of a few hundred records, many with answers missing.
  RandomSurvey random(21);
  const AnswerLists lists = random.Codebook(3);
  const std::vector<SurveyRecord> distinct = random.Records(lists, 300, 0.0);
  std::vector<SurveyRecord> records = random.Records(lists, 6000, 0.25);
  for (SurveyRecord& record : records) {
    const uint8_t enabled = record.enabled;
    record = distinct[random.Between(0, 299)];
    for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
      if (random.Chance(0.05)) record.code[j] = NA_CODE;
    }
    record.enabled = enabled;
  }
  const std::vector<int> literal = LiteralAnswers(records, 1);
  EXPECT_EQ(RunAnswers(records, 1), literal);
  ExpectExactMatchesAgree(records, 1, literal);
}

// The last enabled record that answers every question the query answered
// with the same codes, -1 for none: what an exact match must be.
int LastExactMatch(const std::vector<SurveyRecord>& records, const SurveyRecord& query) {
  for (int i = static_cast<int>(records.size()) - 1; i >= 0; --i) {
    if (records[i].enabled == 0) continue;
    bool same = true;
    for (int j = 1; j < ATTRIBUTE_COUNT && same; ++j) {
      same = query.code[j] == NA_CODE || records[i].code[j] == query.code[j];
    }
    if (same) return i;
  }
  return -1;
}

// The records with every question answered, code 1 where they had none.
std::vector<SurveyRecord> AllAnswered(std::vector<SurveyRecord> records) {
  for (SurveyRecord& record : records) {
    for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
      if (record.code[j] == NA_CODE) record.code[j] = 1;
    }
  }
  return records;
}

TEST(NearestNeighbourRunTest, PatternsOfManyQueriesOfFewRecordsAreLookedUp) {
  // So many copies of a few records that one pattern holds most of the
  // queries; a few answers missing give other patterns and later records
  // that answer more.
  RandomSurvey random(31);
  const AnswerLists lists = random.Codebook(4);
  const std::vector<SurveyRecord> originals = AllAnswered(random.Records(lists, 40, 0.0));
  std::vector<SurveyRecord> records;
  for (int i = 0; i < 240000; ++i) {
    SurveyRecord record = originals[random.Between(0, 39)];
    if (random.Chance(0.1)) record.code[random.Between(1, ATTRIBUTE_COUNT - 1)] = NA_CODE;
    record.enabled = random.Chance(0.5) ? 1 : 0;
    records.push_back(record);
  }
  // The answer for each distinct set of codes, found once.
  std::map<std::vector<uint8_t>, int> expected;
  for (uint8_t wanted : {0, 1}) {
    const std::vector<int> exact =
        FindExactMatches(records.data(), static_cast<int>(records.size()), wanted);
    int answered = 0;
    for (size_t i = 0; i < records.size(); ++i) {
      if (records[i].enabled != wanted) {
        ASSERT_EQ(exact[i], -1) << "record " << i;
        continue;
      }
      const std::vector<uint8_t> codes(records[i].code + 1, records[i].code + ATTRIBUTE_COUNT);
      const auto [at, added] = expected.try_emplace(codes, -1);
      if (added) at->second = LastExactMatch(records, records[i]);
      if (exact[i] >= 0) {
        ++answered;
        ASSERT_EQ(exact[i], at->second) << "record " << i << " wanted " << int{wanted};
      }
    }
    EXPECT_GT(answered, 100000) << int{wanted};
  }
}

TEST(NearestNeighbourRunTest, PatternsOfManyQueriesAndRecordsAreLookedUpInParts) {
  // Every question answered: a query's exact match is the last enabled
  // record with its very codes, and there are enough of both for the
  // lookups to be shared out in parts.
  RandomSurvey random(41);
  const AnswerLists lists = random.Codebook(9);
  const std::vector<SurveyRecord> originals = AllAnswered(random.Records(lists, 150000, 0.0));
  std::vector<SurveyRecord> records;
  for (int i = 0; i < 220000; ++i) {
    records.push_back(originals[random.Between(0, 149999)]);
    records.back().enabled = random.Chance(0.5) ? 1 : 0;
  }
  std::map<std::vector<uint8_t>, int> lastOf;
  for (int i = 0; i < static_cast<int>(records.size()); ++i) {
    if (records[i].enabled != 0) {
      lastOf[std::vector<uint8_t>(records[i].code + 1, records[i].code + ATTRIBUTE_COUNT)] = i;
    }
  }
  for (uint8_t wanted : {0, 1}) {
    const std::vector<int> exact =
        FindExactMatches(records.data(), static_cast<int>(records.size()), wanted);
    for (size_t i = 0; i < records.size(); ++i) {
      if (records[i].enabled != wanted) continue;
      const auto at =
          lastOf.find(std::vector<uint8_t>(records[i].code + 1, records[i].code + ATTRIBUTE_COUNT));
      ASSERT_EQ(exact[i], at == lastOf.end() ? -1 : at->second) << "record " << i;
    }
  }
}

// Tables of few and of many distinct records, sorted out on one thread and
// on many: each distinct set of codes once, with its pattern and its last
// enabled record, grouped by pattern.
TEST(NearestNeighbourRunTest, DistinctRecordsAreEachSetOfCodesWithItsLastRecord) {
  for (const int originalCount : {50, 100000}) {
    RandomSurvey random(static_cast<uint32_t>(originalCount));
    const AnswerLists lists = random.Codebook(9);
    const std::vector<SurveyRecord> originals = random.Records(lists, originalCount, 0.0);
    std::vector<SurveyRecord> records;
    for (int i = 0; i < 150000; ++i) {
      records.push_back(originals[random.Between(0, originalCount - 1)]);
      records.back().enabled = random.Chance(0.2) ? 0 : 1;
    }
    std::map<std::vector<uint8_t>, int> expected;
    for (int i = 0; i < static_cast<int>(records.size()); ++i) {
      if (records[i].enabled == 0) continue;
      expected[std::vector<uint8_t>(records[i].code + 1, records[i].code + ATTRIBUTE_COUNT)] = i;
    }
    const std::vector<DistinctRecord> distinct =
        DistinctEnabled(records.data(), static_cast<int>(records.size()));
    ASSERT_EQ(distinct.size(), expected.size()) << originalCount;
    for (size_t d = 0; d < distinct.size(); ++d) {
      const SurveyRecord& last = records[static_cast<size_t>(distinct[d].last)];
      EXPECT_EQ(expected.at(std::vector<uint8_t>(last.code + 1, last.code + ATTRIBUTE_COUNT)),
                distinct[d].last);
      EXPECT_TRUE(KeyOf(last) == distinct[d].key);
      EXPECT_EQ(PatternOf(last), distinct[d].pattern);
      if (d > 0) {
        EXPECT_LE(distinct[d - 1].pattern, distinct[d].pattern);
      }
    }
  }
}

// Enough searches for every thread to take many chunks: records drawn afresh
// from many codes rarely match another one exactly.
std::vector<SurveyRecord> ManySearches() {
  RandomSurvey random(11);
  const AnswerLists lists = random.Codebook(9);
  return random.Records(lists, 4000, 0.4);
}

TEST(NearestNeighbourRunTest, SearchesSharedInChunksGiveTheLiteralAnswers) {
  const std::vector<SurveyRecord> records = ManySearches();
  for (uint8_t wanted : {0, 1}) {
    EXPECT_EQ(RunAnswers(records, wanted), LiteralAnswers(records, wanted)) << int{wanted};
  }
}

// Keeps the search's reports, and asks it to stop at the first one when
// told to.
class SearchLog final : public ProgressBar {
 public:
  explicit SearchLog(bool stopAtOnce) : stopAtOnce(stopAtOnce) {}
  void SetStep(int) override {}
  void SetRange(int, int) override {}
  void SetPos(int) override {}
  void Step() override {}
  void ShowSearchProgress(int done, int total) override {
    reports.push_back(done);
    totals.push_back(total);
  }
  bool StopRequested() override { return stopAtOnce; }
  const bool stopAtOnce;
  std::vector<int> reports;
  std::vector<int> totals;
};

TEST(NearestNeighbourRunTest, ReportsProgressAndStopsWhenTold) {
  const std::vector<SurveyRecord> records = ManySearches();
  const int count = static_cast<int>(records.size());
  SearchLog log(false);
  EXPECT_EQ(RunAnswers(records, 0, &log), LiteralAnswers(records, 0));
  // Reports come before any work and once the exact matches are known,
  // before any search; the count goes up to the table's size.
  ASSERT_GE(log.reports.size(), 2u);
  EXPECT_EQ(log.reports.front(), 0);
  EXPECT_LT(log.reports[1], count);
  for (size_t r = 1; r < log.reports.size(); ++r) EXPECT_LE(log.reports[r - 1], log.reports[r]);
  EXPECT_LE(log.reports.back(), count);
  EXPECT_EQ(log.totals, std::vector<int>(log.totals.size(), count));

  // A stop asked at the first report ends the run before any work.
  SearchLog stopping(true);
  const std::vector<int> stopped = RunAnswers(records, 0, &stopping);
  EXPECT_EQ(stopping.reports, std::vector<int>{0});
  EXPECT_EQ(stopped, std::vector<int>(records.size(), -1));
}

}  // namespace
