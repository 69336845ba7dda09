// SPDX-License-Identifier: BSD-3-Clause
// The near-match lookups against the literal scan.
#include "zentrel/classifiers/nearest_neighbour_near_match.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "zentrel/classifiers/nearest_neighbour.h"
#include "zentrel/classifiers/nearest_neighbour_reference.h"
#include "zentrel/tests/random_survey.h"

namespace {

int AnsweredCount(const SurveyRecord& record) {
  return std::popcount(static_cast<unsigned>(PatternOf(record)));
}

// `source` with `changes` of its answered questions given another code or
// no answer.
SurveyRecord Changed(RandomSurvey& random, SurveyRecord source, int changes) {
  for (int c = 0; c < changes; ++c) {
    const int j = random.Between(1, ATTRIBUTE_COUNT - 1);
    if (random.Chance(0.3)) {
      source.code[j] = NA_CODE;
    } else {
      source.code[j] = static_cast<uint8_t>(source.code[j] == 1 ? 2 : 1);
    }
  }
  return source;
}

// Appends `query`, set aside, to the table, and its index to `queries`.
void AddQuery(std::vector<SurveyRecord>& records, std::vector<int>& queries, SurveyRecord query) {
  query.enabled = 0;
  queries.push_back(static_cast<int>(records.size()));
  records.push_back(query);
}

// The lookups' answers to `queries` for every block count and 0 to 3
// differences, each handed to `check` with the count and differences.
template <typename Check>
void ForEveryBlockCount(const std::vector<SurveyRecord>& records, const std::vector<int>& queries,
                        const Check& check) {
  const int count = static_cast<int>(records.size());
  const std::vector<DistinctRecord> distinct = DistinctEnabled(records.data(), count);
  int64_t enabledCount = 0;
  for (const SurveyRecord& record : records) enabledCount += record.enabled != 0 ? 1 : 0;
  for (int blocks = 1; blocks < ATTRIBUTE_COUNT; ++blocks) {
    for (int differences = 0; differences < blocks && differences <= 3; ++differences) {
      std::vector<int> nearest(static_cast<size_t>(count), -1);
      FindNearMatches(records.data(), distinct, enabledCount, queries, nearest,
                      {blocks, differences, true});
      check(blocks, differences, nearest);
    }
  }
}

// Questions the query answered where the record has another code or none.
int Differing(const SurveyRecord& query, const SurveyRecord& record) {
  int differing = 0;
  for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
    if (query.code[j] != NA_CODE && record.code[j] != query.code[j]) ++differing;
  }
  return differing;
}

// Queries 0 to 3 answers away from a record that the table holds at its
// start, at its end, at both or once inside; every block count, with 0 to 3
// differences. Each answer given is the literal one, and every query is
// answered whose answer differs from it within the differences and scores
// at most two more below the best there is (one answer with another code
// counts two: such queries are settled against the records with many
// unanswered questions).
TEST(NearMatchTest, NearMatchesAreTheLiteralAnswersForEveryBlockCount) {
  for (uint32_t seed = 1; seed <= 120; ++seed) {
    RandomSurvey random(seed);
    const AnswerLists lists = random.Codebook(seed % 3 == 0 ? 3 : 6);
    std::vector<SurveyRecord> records = random.Records(lists, random.Between(1, 60), 0.2);
    SurveyRecord source = records[random.Between(0, static_cast<int>(records.size()) - 1)];
    if (seed % 2 == 0) {
      for (int j = 1; j < ATTRIBUTE_COUNT; ++j) source.code[j] = static_cast<uint8_t>(1 + j % 2);
    }
    source.enabled = 1;
    const int ends = seed % 4;  // 1: at the start, 2: at the end, 3: both
    if ((ends & 1) != 0) records.insert(records.begin(), source);
    if ((ends & 2) != 0) records.push_back(source);
    if (ends == 0) records.insert(records.begin() + records.size() / 2, source);
    SurveyRecord disabled = source;
    disabled.enabled = 0;
    records.push_back(disabled);
    // Copies of the source that leave two to four questions unanswered,
    // which the lookups may miss and which can beat or tie what they find.
    for (int sparse = 0; sparse < 3; ++sparse) {
      SurveyRecord copy = source;
      for (int left = random.Between(2, 4); left > 0; --left) {
        copy.code[random.Between(1, ATTRIBUTE_COUNT - 1)] = NA_CODE;
      }
      records.insert(records.begin() + random.Between(0, static_cast<int>(records.size())), copy);
    }
    std::vector<int> queries;
    for (int distance = 0; distance <= 3; ++distance) {
      for (int k = 0; k < 4; ++k) {
        AddQuery(records, queries, Changed(random, source, distance));
      }
    }
    const int count = static_cast<int>(records.size());
    ForEveryBlockCount(
        records, queries, [&](int blocks, int differences, const std::vector<int>& nearest) {
          for (const int q : queries) {
            const SurveyRecord& query = records[static_cast<size_t>(q)];
            const int expected = reference::FindNearest(records.data(), count, query, nullptr);
            const int got = nearest[static_cast<size_t>(q)];
            const std::string where = "seed " + std::to_string(seed) + " blocks " +
                                      std::to_string(blocks) + " differences " +
                                      std::to_string(differences) + " query " + std::to_string(q);
            if (got >= 0) {
              EXPECT_EQ(got, expected) << where;
            }
            // With every question answered, every key has questions.
            const int answered = AnsweredCount(query);
            if (answered == ATTRIBUTE_COUNT - 1 && expected >= 0) {
              const SurveyRecord& answer = records[static_cast<size_t>(expected)];
              if (Differing(query, answer) <= differences &&
                  answered - SimilarityScore(query, answer) <= differences + 2) {
                EXPECT_EQ(got, expected) << where;
              }
            }
          }
        });
  }
}

// Queries of two patterns, all answered and all but one, which may share
// one table of the questions both answered: that table also holds records
// with another code on the question one of them left out. Whichever
// pattern is the commoner, every query is answered, the ties going to the
// last record at the best score.
TEST(NearMatchTest, PatternsSharingATableKeepTheLiteralAnswers) {
  for (const bool fullCommoner : {true, false}) {
    for (int left = 1; left < ATTRIBUTE_COUNT; left += 3) {
      RandomSurvey random(static_cast<uint32_t>(31 + left));
      const AnswerLists lists = random.Codebook(6);
      std::vector<SurveyRecord> records = random.Records(lists, 40, 0.2);
      SurveyRecord source = records[0];
      for (int j = 1; j < ATTRIBUTE_COUNT; ++j) source.code[j] = static_cast<uint8_t>(1 + j % 3);
      source.enabled = 1;
      records.insert(records.begin(), source);
      SurveyRecord other = source;  // another code where one pattern has none
      other.code[left] = 4;
      records.push_back(other);
      SurveyRecord none = source;
      none.code[left] = NA_CODE;
      records.push_back(none);
      std::vector<int> queries;
      for (int q = 0; q < 6; ++q) {
        AddQuery(records, queries, fullCommoner == (q % 3 != 0) ? source : none);
      }
      const int count = static_cast<int>(records.size());
      ForEveryBlockCount(
          records, queries, [&](int blocks, int differences, const std::vector<int>& nearest) {
            for (const int q : queries) {
              EXPECT_EQ(nearest[static_cast<size_t>(q)],
                        reference::FindNearest(records.data(), count, records[q], nullptr))
                  << "left " << left << " blocks " << blocks << " differences " << differences
                  << " query " << q << (fullCommoner ? " all answered commoner" : "");
            }
          });
    }
  }
}

// The table of records with the same answers but for one or two,
// 15 percent of them swapped for another record's, as in a survey with
// near-duplicates: the whole run, with the lookups chosen by their cost,
// answers every record as the literal scan does.
TEST(NearMatchTest, AWholeRunOnNearDuplicatesMatchesOneScanPerRecord) {
  RandomSurvey random(11);
  const AnswerLists lists = random.Codebook(6);
  const std::vector<SurveyRecord> originals = random.Records(lists, 300, 0.0);
  const int count = 4000;
  std::vector<SurveyRecord> records;
  for (int i = 0; i < count; ++i) {
    SurveyRecord record = originals[random.Between(0, 299)];
    for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
      if (random.Chance(0.15)) record.code[j] = originals[random.Between(0, 299)].code[j];
    }
    record.enabled = random.Chance(0.3) ? 0 : 1;
    records.push_back(record);
  }
  const NearestNeighbourIndex index(records.data(), count);
  for (uint8_t wanted : {0, 1}) {
    const std::vector<int> nearest = FindNearestOfEach(index, records.data(), count, wanted);
    for (int i = 0; i < count; ++i) {
      const int expected = records[i].enabled == wanted
                               ? reference::FindNearest(records.data(), count, records[i], nullptr)
                               : -1;
      ASSERT_EQ(nearest[i], expected) << "record " << i << " wanted " << int{wanted};
    }
  }
}

// Tables where most records are far from one another, all of them or but
// for a share of near-duplicates: the lookups stop paying and leave the
// queries to the search, which answers them as the literal scan does.
TEST(NearMatchTest, TablesOfFarRecordsAreSearchedAsTheLiteralScanDoes) {
  for (const double nearShare : {0.0, 0.2}) {
    RandomSurvey random(23);
    const AnswerLists lists = random.Codebook(6);
    const int count = 6000;
    std::vector<SurveyRecord> records = random.Records(lists, count, 0.3);
    for (int i = 1; i < count; ++i) {
      if (!random.Chance(nearShare)) continue;
      const uint8_t enabled = records[i].enabled;
      records[i] = Changed(random, records[random.Between(0, i - 1)], random.Between(0, 2));
      records[i].enabled = enabled;
    }
    const NearestNeighbourIndex index(records.data(), count);
    const std::vector<int> nearest = FindNearestOfEach(index, records.data(), count, 0);
    for (int i = 0; i < count; ++i) {
      const int expected = records[i].enabled == 0
                               ? reference::FindNearest(records.data(), count, records[i], nullptr)
                               : -1;
      ASSERT_EQ(nearest[i], expected) << "record " << i << " near share " << nearShare;
    }
  }
}

}  // namespace
