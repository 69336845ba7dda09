// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>
#include <string_view>

// Reads the percent field as the dialog's validation takes it: a whole
// number from 0 to 100, digits only, with spaces or tabs around it allowed.
// Returns false, leaving *percent untouched, for any other text.
bool ParsePercentField(std::string_view text, uint8_t* percent);
