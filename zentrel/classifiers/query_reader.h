// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>
#include <string_view>

// The code of an answer chosen in the query grid. Answer texts begin with
// their code and a full stop; a text without one ("NA") is a missing
// answer, and so is one whose part before the first full stop is no number.
uint8_t QueryCode(std::string_view answerText);
