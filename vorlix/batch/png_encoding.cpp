// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/batch/png_encoding.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "shared/thread_shares.h"
#include "vorlix/batch/png_filters.h"
#include "vorlix/ui/core/plane_picture.h"

namespace {

// libpng's buffer for compressed data, and so the size of every IDAT chunk
// but the last.
constexpr size_t kIdatBytes = 8192;
// A stream of at most this many bytes is written with a window no larger
// than it needs, and its header says so.
constexpr size_t kSmallStream = 16384;
// The bytes zlib keeps beyond the window while it compresses.
constexpr size_t kLookahead = 262;
constexpr int kMemLevel = 8;
// The pieces the Fast compression cuts the scanlines into, and the window
// each is primed with.
constexpr size_t kPieceBytes = size_t{1} << 20;
constexpr size_t kWindowBytes = size_t{1} << 15;

void PutUint32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t length) {
  PutUint32(out, static_cast<uint32_t>(length));
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + length);
  const uLong crc = crc32(0, out.data() + typeAt, static_cast<uInt>(length + 4));
  PutUint32(out, static_cast<uint32_t>(crc));
}

// The zlib header's window field made as small as the stream allows, with
// its check bits put right, as libpng does for a small image.
void NarrowHeaderWindow(uint8_t* header, size_t streamBytes) {
  if (streamBytes > kSmallStream) return;
  unsigned method = header[0];
  if ((method & 0x0f) != Z_DEFLATED || (method & 0xf0) > 0x70) return;
  unsigned info = method >> 4;
  unsigned half = 1u << (info + 7);
  if (streamBytes > half) return;
  do {
    half >>= 1;
    --info;
  } while (info > 0 && streamBytes <= half);
  method = (method & 0x0f) | (info << 4);
  header[0] = static_cast<uint8_t>(method);
  unsigned flags = header[1] & 0xe0;
  flags += 0x1f - ((method << 8) + flags) % 0x1f;
  header[1] = static_cast<uint8_t>(flags);
}

// Runs deflate on the input the stream is given, with `flush` at its end,
// appending what it writes to `out`, which grows as it fills (a bound
// reserved at once would cost as much memory as the pixels). Returns
// deflate's last result.
int DeflateAll(z_stream& stream, const uint8_t* input, size_t length, int flush,
               std::vector<uint8_t>* out) {
  // Fed in slices that zlib's counts hold; the stream does not depend on them.
  constexpr size_t kSlice = size_t{1} << 30;
  constexpr size_t kLeastRoom = size_t{1} << 12;
  size_t fed = 0;
  for (;;) {
    if (out->capacity() - out->size() < kLeastRoom) {
      out->reserve(std::max(out->capacity() * 2, size_t{1} << 16));
    }
    const size_t before = out->size();
    const size_t room = std::min(kSlice, out->capacity() - before);
    out->resize(before + room);
    const size_t slice = std::min(kSlice, length - fed);
    const bool lastSlice = fed + slice == length;
    stream.next_in = const_cast<Bytef*>(input + fed);
    stream.avail_in = static_cast<uInt>(slice);
    stream.next_out = out->data() + before;
    stream.avail_out = static_cast<uInt>(room);
    const int result = deflate(&stream, lastSlice ? flush : Z_NO_FLUSH);
    fed += slice - stream.avail_in;
    out->resize(before + room - stream.avail_out);
    if (result != Z_OK) return result;
    // A flush short of the end is done when it left room unused.
    if (lastSlice && flush != Z_FINISH && stream.avail_in == 0 && stream.avail_out > 0) {
      return result;
    }
  }
}

// One zlib stream of all the scanlines, as libpng's writer makes it. False
// when zlib refused.
bool CompressWhole(const Scanlines& lines, bool filtered, std::vector<uint8_t>* out) {
  int windowBits = 15;
  if (lines.size <= kSmallStream) {
    for (size_t half = size_t{1} << (windowBits - 1); lines.size + kLookahead <= half; half >>= 1) {
      --windowBits;
    }
  }
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, kMemLevel,
                   filtered ? Z_FILTERED : Z_DEFAULT_STRATEGY) != Z_OK) {
    return false;
  }
  out->clear();
  const int result = DeflateAll(stream, lines.bytes.get(), lines.size, Z_FINISH, out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) return false;
  NarrowHeaderWindow(out->data(), lines.size);
  return true;
}

// Piece `k` of the scanlines as raw deflate data, its window primed with the
// bytes before it, ending on a byte boundary (the last with the final block).
bool CompressPiece(const Scanlines& lines, size_t k, std::vector<uint8_t>* out) {
  const size_t begin = k * kPieceBytes;
  const size_t end = std::min(lines.size, begin + kPieceBytes);
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, kMemLevel, Z_FILTERED) != Z_OK) {
    return false;
  }
  bool done = true;
  if (begin > 0) {
    const size_t primed = std::min(begin, kWindowBytes);
    done = deflateSetDictionary(&stream, lines.bytes.get() + begin - primed,
                                static_cast<uInt>(primed)) == Z_OK;
  }
  const bool last = end == lines.size;
  const int result = done ? DeflateAll(stream, lines.bytes.get() + begin, end - begin,
                                       last ? Z_FINISH : Z_SYNC_FLUSH, out)
                          : Z_STREAM_ERROR;
  done = done && result == (last ? Z_STREAM_END : Z_OK);
  deflateEnd(&stream);
  return done;
}

// One zlib stream of the scanlines, its pieces compressed on several threads.
bool CompressInPieces(const Scanlines& lines, std::vector<uint8_t>* out) {
  const size_t pieceCount = std::max<size_t>(1, (lines.size + kPieceBytes - 1) / kPieceBytes);
  std::vector<std::vector<uint8_t>> pieces(pieceCount);
  std::vector<char> compressed(pieceCount, 0);
  std::vector<uLong> checksums(pieceCount, 0);
  const int shares = static_cast<int>(std::min<size_t>(pieceCount, MachineThreads()));
  // Each share compresses only its own pieces.
  RunShares(shares, [&](int share) {
    for (size_t k = static_cast<size_t>(share); k < pieceCount; k += static_cast<size_t>(shares)) {
      compressed[k] = CompressPiece(lines, k, &pieces[k]);
      const size_t begin = k * kPieceBytes;
      checksums[k] = adler32_z(adler32(0, nullptr, 0), lines.bytes.get() + begin,
                               std::min(kPieceBytes, lines.size - begin));
    }
  });
  if (std::count(compressed.begin(), compressed.end(), 0) > 0) return false;
  // The header of level 6's streams, a 32 KiB window.
  out->assign({0x78, 0x9c});
  for (const std::vector<uint8_t>& piece : pieces) out->insert(out->end(), piece.begin(), piece.end());
  uLong checksum = checksums[0];
  for (size_t k = 1; k < pieceCount; ++k) {
    const size_t begin = k * kPieceBytes;
    checksum = adler32_combine(checksum, checksums[k],
                               static_cast<z_off_t>(std::min(kPieceBytes, lines.size - begin)));
  }
  PutUint32(*out, static_cast<uint32_t>(checksum));
  return true;
}

}  // namespace

std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& pixels,
                               PngCompression compression) {
  if (width <= 0 || height <= 0 ||
      pixels.size() < static_cast<size_t>(width) * height * PICTURE_BYTES_PER_PIXEL) {
    return {};
  }
  const Scanlines lines = FilteredScanlines(width, height, pixels);
  std::vector<uint8_t> stream;
  // A lone pixel has no filter to choose, and libpng then compresses it
  // with zlib's default strategy.
  const bool filtered = width > 1 || height > 1;
  const bool compressed = compression == PngCompression::Fast
                              ? CompressInPieces(lines, &stream)
                              : CompressWhole(lines, filtered, &stream);
  if (!compressed) return {};

  static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> file(std::begin(kSignature), std::end(kSignature));
  file.reserve(stream.size() + stream.size() / kIdatBytes * 12 + 64);
  std::vector<uint8_t> header;
  PutUint32(header, static_cast<uint32_t>(width));
  PutUint32(header, static_cast<uint32_t>(height));
  // 8 bits a sample, RGB, deflate, adaptive filters, no interlace.
  header.insert(header.end(), {8, 2, 0, 0, 0});
  PutChunk(file, "IHDR", header.data(), header.size());
  // The sRGB colour space, perceptual rendering intent.
  const uint8_t intent = 0;
  PutChunk(file, "sRGB", &intent, 1);
  for (size_t at = 0; at < stream.size(); at += kIdatBytes) {
    PutChunk(file, "IDAT", stream.data() + at, std::min(kIdatBytes, stream.size() - at));
  }
  PutChunk(file, "IEND", nullptr, 0);
  return file;
}

std::vector<uint8_t> EncodePngWithLibpng(int width, int height, const std::vector<uint8_t>& pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // The picture's opaque fourth bytes stay out of the file.
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  const uint8_t* in = pixels.data();
  for (size_t i = 0; i < rgb.size(); i += 3, in += PICTURE_BYTES_PER_PIXEL) {
    rgb[i] = in[0];
    rgb[i + 1] = in[1];
    rgb[i + 2] = in[2];
  }
  // One encoding, into a memory stream that grows as libpng writes.
  char* buffer = nullptr;
  size_t size = 0;
  FILE* stream = open_memstream(&buffer, &size);
  if (stream == nullptr) return {};
  const bool written = png_image_write_to_stdio(&image, stream, 0, rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  const bool closed = std::fclose(stream) == 0;
  std::vector<uint8_t> bytes;
  if (written && closed) bytes.assign(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}
