// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "shared/text_file.h"
#include "vorlix/points/point_store.h"

// The first line of every training-set file, byte for byte.
inline constexpr std::string_view TRAINING_SET_HEADER =
    "[zoret.quillandex.ek.dor.si.eilute.BUTINAI.turi.buti.training.set.faile]";

enum class PointLineResult {
  Point,    // the line gave a point
  End,      // an empty line or the end of the file: no more points
  NoCoord,  // a line without ","
  NoType,   // a line without ":"
};

// Reads one point line "x,y:type". Each number is read as "%d" reads it,
// text that does not begin a number giving 0; the type keeps its low 8 bits.
PointLineResult ParsePointLine(std::string_view line, PlanePoint* point);

// Reads a training-set file: the header, then point lines up to the first
// empty line or the end of the file. The file is read in large blocks and
// parsed in place (TextBlockReader); a point line of any length is read
// whole, holding only what its three numbers need.
class TrainingSetReader {
 public:
  // False, with errno saying why, when the path names no readable regular
  // file (a folder, a pipe or a device is none).
  bool Open(const std::string& path);
  // Reads the first line; true when it is the header.
  bool ReadHeader();
  // Reads the next line as a point.
  PointLineResult ReadPoint(PlanePoint* point);
  void Close() { lines.Close(); }

 private:
  TextBlockReader lines;
};

// The file's text for the training points: the header and one line per
// point, the last one without a line end. Text mode adds the "\r".
std::string TrainingSetText(const PointStore& points);

// Saves `text` in text mode in place of the file at `path`, whole or not at
// all (ReplaceFileContents): a failed save leaves the old file as it was.
// False when the file could not be created, written or put in place, or
// when the user may not write the file.
bool WriteFileReplacing(const std::string& path, std::string_view text);
