// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// An import writes the data file, the codebook and this marker into a new
// folder and puts that folder in place of "data" in one rename, so the
// marker names the pair it came with: an id of that import and the sizes of
// both files. A data folder of the user's own has no marker and is read as
// it stands.
inline constexpr const char* SURVEY_PAIR_MARKER = "survey-pair";

// The marker's text for an import `id` of files of these sizes.
std::string SurveyPairMarkerText(const std::string& id, size_t dataSize, size_t codebookSize);

// The import's id that a marker's text names; nothing for a text that is no
// marker of an import.
std::optional<std::string> SurveyPairIdOf(const std::string& markerText);

// The marker in `dataFolder` as it is now: nothing when there is none.
std::optional<std::string> ReadSurveyPairMarker(const std::string& dataFolder);

enum class SurveyPairTrust {
  // The pair is one import's, or has no marker to hold it against.
  Trusted,
  // The marker changed between the data file's reading and the codebook's:
  // another import replaced the pair meanwhile.
  ReplacedWhileRead,
  // The files are not the sizes the marker names.
  NotTheMarkersPair,
};

// Whether the pair in `dataFolder` can be trusted, once both files were
// read: `before` is the marker as it was when the data file was read,
// `beforeKnown` whether it was looked at then at all.
SurveyPairTrust CheckSurveyPair(const std::string& dataFolder,
                                const std::optional<std::string>& before, bool beforeKnown);

// The program's own load of "data/data.txt" notes the marker here before it
// reads, and the codebook's reading that follows in the same folder holds
// the pair against it (once: each load is checked by one reading).
void NoteSurveyPairAtLoad();
SurveyPairTrust CheckSurveyPairAfterLoad();
