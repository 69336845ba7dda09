// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/data/survey_pair_marker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <mutex>
#include <string_view>

#include "shared/c_format.h"

namespace {

// A marker is one short line; anything longer is no marker of an import.
constexpr size_t kMostMarkerBytes = 256;

std::optional<long long> SizeOf(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return static_cast<long long>(status.st_size);
}

// The folder the program's load read in, and the marker it found there.
struct LoadNote {
  bool noted = false;
  std::string folder;
  std::optional<std::string> marker;
};

std::mutex loadLock;
LoadNote loadNote;

std::string WorkingFolder() {
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string();
}

}  // namespace

std::string SurveyPairMarkerText(const std::string& id, size_t dataSize, size_t codebookSize) {
  return CFormat("survey pair %s: data.txt %zu bytes, info.txt %zu bytes\n", id.c_str(),
                 dataSize, codebookSize);
}

std::optional<std::string> SurveyPairIdOf(const std::string& markerText) {
  constexpr std::string_view kStart = "survey pair ";
  if (markerText.size() > kMostMarkerBytes || !markerText.starts_with(kStart)) return std::nullopt;
  const size_t colon = markerText.find(':', kStart.size());
  if (colon == std::string::npos || colon == kStart.size()) return std::nullopt;
  const std::string id = markerText.substr(kStart.size(), colon - kStart.size());
  if (id.find_first_not_of("0123456789abcdef") != std::string::npos) return std::nullopt;
  return id;
}

std::optional<std::string> ReadSurveyPairMarker(const std::string& dataFolder) {
  const std::string path = dataFolder + "/" + SURVEY_PAIR_MARKER;
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat status {};
  std::string text;
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    char buffer[kMostMarkerBytes + 1];
    size_t got = 0;
    while (got < sizeof buffer) {
      const ssize_t n = read(fd, buffer + got, sizeof buffer - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    text.assign(buffer, got);
  } else {
    // Something in the marker's place that is no file is no import's marker,
    // yet a folder that has one is no plain folder of the user's either.
    text.assign(1, '?');
  }
  close(fd);
  return text;
}

SurveyPairTrust CheckSurveyPair(const std::string& dataFolder,
                                const std::optional<std::string>& before, bool beforeKnown) {
  // The sizes are taken between the two readings of the marker: when those
  // agree, no import came between, and the sizes are of the pair read.
  const std::optional<std::string> first = beforeKnown ? before : ReadSurveyPairMarker(dataFolder);
  const std::optional<long long> dataSize = SizeOf(dataFolder + "/data.txt");
  const std::optional<long long> codebookSize = SizeOf(dataFolder + "/info.txt");
  const std::optional<std::string> now = ReadSurveyPairMarker(dataFolder);
  if (now != first) return SurveyPairTrust::ReplacedWhileRead;
  if (!now) return SurveyPairTrust::Trusted;
  long long markedData = -1;
  long long markedCodebook = -1;
  int end = 0;
  if (now->size() > kMostMarkerBytes ||
      std::sscanf(now->c_str(), "survey pair %*[0-9a-f]: data.txt %lld bytes, info.txt %lld bytes%n",
                  &markedData, &markedCodebook, &end) != 2 ||
      now->compare(static_cast<size_t>(end), std::string::npos, "\n") != 0 ||
      dataSize != markedData || codebookSize != markedCodebook) {
    return SurveyPairTrust::NotTheMarkersPair;
  }
  return SurveyPairTrust::Trusted;
}

void NoteSurveyPairAtLoad() {
  LoadNote note{true, WorkingFolder(), ReadSurveyPairMarker("data")};
  const std::lock_guard<std::mutex> hold(loadLock);
  loadNote = std::move(note);
}

SurveyPairTrust CheckSurveyPairAfterLoad() {
  LoadNote note;
  {
    const std::lock_guard<std::mutex> hold(loadLock);
    std::swap(note, loadNote);
  }
  // A load in another folder says nothing of this one's pair.
  const bool known = note.noted && note.folder == WorkingFolder();
  return CheckSurveyPair("data", note.marker, known);
}
