// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/batch/png_filters.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "shared/thread_shares.h"
#include "vorlix/ui/core/plane_picture.h"

namespace {

constexpr int kRgb = 3;
enum Filter : uint8_t { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4, kFilters = 5 };
// Rows below this many bytes in all are not worth a thread.
constexpr size_t kBytesPerShare = size_t{1} << 20;

// A filtered byte's distance from zero, the byte read as signed: the smaller
// of it and its negation, so that the loops below run on whole vectors.
inline uint8_t Magnitude(uint8_t v) { return std::min(v, static_cast<uint8_t>(0u - v)); }

inline uint8_t PaethPredictor(int a, int b, int c) {
  const int pa = std::abs(b - c);
  const int pb = std::abs(a - c);
  const int pc = std::abs(a + b - 2 * c);
  return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// What filter F predicts a byte from: the byte to its left `a`, the one
// above `b` and the one above that one's left `c` (0 beyond the row's start,
// and above the first row).
template <Filter F>
inline uint8_t Predicted(int a, int b, int c) {
  if constexpr (F == kSub) return static_cast<uint8_t>(a);
  if constexpr (F == kUp) return static_cast<uint8_t>(b);
  if constexpr (F == kAverage) return static_cast<uint8_t>((a + b) / 2);
  if constexpr (F == kPaeth) return PaethPredictor(a, b, c);
  return 0;
}

// The row filtered by F: into `out` when it is given, and the sum of its
// bytes' magnitudes either way.
template <Filter F>
uint32_t Filtered(const uint8_t* row, const uint8_t* above, size_t bytes, uint8_t* out) {
  uint32_t sum = 0;
  const size_t lead = std::min<size_t>(kRgb, bytes);
  for (size_t i = 0; i < lead; ++i) {
    const auto v = static_cast<uint8_t>(row[i] - Predicted<F>(0, above[i], 0));
    if (out != nullptr) out[i] = v;
    sum += Magnitude(v);
  }
  for (size_t i = lead; i < bytes; ++i) {
    const auto v = static_cast<uint8_t>(row[i] - Predicted<F>(row[i - kRgb], above[i], above[i - kRgb]));
    if (out != nullptr) out[i] = v;
    sum += Magnitude(v);
  }
  return sum;
}

// The row's pixels without their fourth bytes.
void RgbRow(const uint8_t* in, int width, uint8_t* out) {
  for (int x = 0; x < width; ++x, in += PICTURE_BYTES_PER_PIXEL, out += kRgb) {
    out[0] = in[0];
    out[1] = in[1];
    out[2] = in[2];
  }
}

using FilterFunction = uint32_t (*)(const uint8_t*, const uint8_t*, size_t, uint8_t*);
constexpr FilterFunction kFilterFunctions[kFilters] = {
    Filtered<kNone>, Filtered<kSub>, Filtered<kUp>, Filtered<kAverage>, Filtered<kPaeth>};

}  // namespace

Scanlines FilteredScanlines(int width, int height, const std::vector<uint8_t>& pixels) {
  const size_t rowBytes = static_cast<size_t>(width) * kRgb;
  const size_t lineBytes = rowBytes + 1;
  Scanlines lines;
  lines.size = lineBytes * static_cast<size_t>(height);
  lines.bytes.reset(new uint8_t[lines.size]);
  // As libpng narrows them: a single row has no row above, a single column
  // no pixel to its left.
  bool allowed[kFilters] = {true, true, true, true, true};
  if (height == 1) allowed[kUp] = allowed[kAverage] = allowed[kPaeth] = false;
  if (width == 1) allowed[kSub] = allowed[kAverage] = allowed[kPaeth] = false;
  const bool onlyNone = std::count(std::begin(allowed), std::end(allowed), true) == 1;
  const size_t pixelRowBytes = static_cast<size_t>(width) * PICTURE_BYTES_PER_PIXEL;
  const int shares = static_cast<int>(std::clamp<size_t>(
      lines.size / kBytesPerShare, 1, static_cast<size_t>(std::min(MachineThreads(), height))));
  // Each share writes only its own rows' lines.
  RunShares(shares, [&](int share) {
    const int first = static_cast<int>(static_cast<int64_t>(height) * share / shares);
    const int last = static_cast<int>(static_cast<int64_t>(height) * (share + 1) / shares);
    std::vector<uint8_t> above(rowBytes, 0);
    std::vector<uint8_t> row(rowBytes);
    if (first > 0) RgbRow(pixels.data() + pixelRowBytes * (first - 1), width, above.data());
    for (int y = first; y < last; ++y) {
      RgbRow(pixels.data() + pixelRowBytes * y, width, row.data());
      int best = kNone;
      if (!onlyNone) {
        uint32_t least = kFilterFunctions[kNone](row.data(), above.data(), rowBytes, nullptr);
        // No filter after one of sum 0 can have a smaller one: the rows of
        // a plane's flat regions need no more than Up.
        for (int f = kSub; f < kFilters && least > 0; ++f) {
          if (!allowed[f]) continue;
          const uint32_t sum = kFilterFunctions[f](row.data(), above.data(), rowBytes, nullptr);
          if (sum < least) {
            least = sum;
            best = f;
          }
        }
      }
      uint8_t* line = lines.bytes.get() + lineBytes * static_cast<size_t>(y);
      line[0] = static_cast<uint8_t>(best);
      kFilterFunctions[best](row.data(), above.data(), rowBytes, line + 1);
      above.swap(row);
    }
  });
  return lines;
}
