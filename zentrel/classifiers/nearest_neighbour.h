#pragma once

#include "zentrel/classifiers/progress_bar.h"
#include "zentrel/data/survey_record.h"

// Matches minus mismatches over questions 1..13 that both records answered.
int SimilarityScore(const SurveyRecord& query, const SurveyRecord& record);

// Index of the enabled record most similar to the query, the later one on
// an equal score; -1 when no record is enabled. With `progress`, the bar is
// set up and stepped once per record, enabled or not.
int FindNearest(const SurveyRecord* records, int recordCount, const SurveyRecord& query,
                ProgressBar* progress);
