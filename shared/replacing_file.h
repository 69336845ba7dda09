#pragma once

#include <string>
#include <string_view>

// Writes `bytes` unchanged to a new file beside `path` and renames it over
// `path` once all of it is written, keeping the mode of a file it replaces;
// on any failure the new file is removed and the old one stays as it was.
// False when the file could not be created, written or put in place.
bool WriteBytesReplacing(const std::string& path, std::string_view bytes);
