// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "zentrel/data/number_bins.h"

// Puts a new survey in place of "data" below `folder` (made when missing),
// the data file, the codebook and their marker (SURVEY_PAIR_MARKER) as one:
// they are written into a new folder beside "data", flushed to the disk,
// and that folder takes the place of "data" in one rename, so that a reader,
// a kill at any moment and any number of imports at once only ever leave
// the old pair or a new one whole. A "data" folder of the user's own is
// replaced the same way; what else it holds is moved into the new one, and
// it keeps its permissions. A symbolic link "data" is followed: the folder
// it names is replaced, the link stays. Folders that a killed import left
// beside "data" are put away at the next import. `folderMode` is the mode a
// missing `folder` is made with. False, with *error naming the file and the
// reason, when the old pair is still in place, or when the new one is but
// the disk may not yet hold the switch.
bool WriteSurveyPair(const std::string& folder, const std::string& dataBytes,
                     const std::string& codebookBytes, mode_t folderMode, std::string* error);
// The same with the import's note of its questions of number bins
// (NUMBER_BINS_FILE) beside the pair, switched in with it.
bool WriteSurveyPair(const std::string& folder, const std::string& dataBytes,
                     const std::string& codebookBytes, const NumberBinCounts& numberBins,
                     mode_t folderMode, std::string* error);
