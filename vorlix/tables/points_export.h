// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>

#include "vorlix/points/point_store.h"

// The plane's points as CSV: "x,y,class,set", then the training points and
// the test points in slot order, each as its pixel column and row, its type
// and "train" or "test". Text-mode bytes.
std::string PointsCsv(const PointStore& points);

// PointsCsv into `path`, whole or not at all; false, with errno saying why,
// when it could not be written.
bool WritePointsCsv(const std::string& path, const PointStore& points);
