// SPDX-License-Identifier: BSD-3-Clause
// vorlix-batch's picture command: the plane as the window shows it, as PNG.

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "shared/test_support/shell_run.h"
#include "shared/test_support/test_files.h"
#include "vorlix/ui/core/side_by_side.h"

namespace {

// Runs vorlix-batch in temporary folders and examines the PNG files it writes. RunBatch starts the
// program, ReadPng decodes a file into a DecodedPng, and At hands out single pixels as Rgb values
// to compare with the expected colours. Where the encoding matters, EncodedInMemory turns the
// decoded pixels back into PNG bytes to hold against the file. The compare test also lays out the
// panels in its own process, to learn which pixels to look at.
struct Rgb {
  int red, green, blue;
  bool operator==(const Rgb&) const = default;
};

// Check read before trusting the rest: when the header is good but the pixel data fails, width and
// height are filled in all the same.
struct DecodedPng {
  bool read = false;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  Rgb At(int x, int y) const {
    // Rows follow each other without padding, three bytes a pixel: in a picture 60 wide, (10, 10)
    // starts at byte (10 * 60 + 10) * 3 = 1830. There is no range check, so x and y must lie
    // inside the picture.
    const size_t at = (static_cast<size_t>(y) * width + x) * 3;
    return {pixels[at], pixels[at + 1], pixels[at + 2]};
  }
};

DecodedPng ReadPng(const std::string& path) {
  DecodedPng decoded;
  png_image image{};
  // libpng refuses an image structure whose version is not set.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return decoded;
  // The format has to be chosen before PNG_IMAGE_SIZE, which works out the buffer size from it;
  // libpng then converts whatever the file holds to 8-bit RGB.
  image.format = PNG_FORMAT_RGB;
  decoded.pixels.resize(PNG_IMAGE_SIZE(image));
  decoded.read = png_image_finish_read(&image, nullptr, decoded.pixels.data(), 0, nullptr) != 0;
  decoded.width = static_cast<int>(image.width);
  decoded.height = static_cast<int>(image.height);
  png_image_free(&image);
  return decoded;
}

// vorlix-batch run from `folder` with these shell words.
ShellRun RunBatch(const std::string& folder, const std::string& arguments) {
  // Changing folder first lets the arguments use bare file names. They reach the shell unquoted,
  // so a caller must quote any path or value with spaces itself.
  return RunShell(
      "cd " + ShellQuoted(folder) + " && " + ShellQuoted(VORLIX_BATCH_PATH) + " " + arguments,
      folder);
}

// Grey is the plane before a run, the pale colours are classified cells, and the full ones below
// are the markers of class 1 and class 2.
const Rgb GREY{76, 76, 76}, PALE_GREEN{178, 252, 178}, PALE_BLUE{178, 178, 252};
const Rgb GREEN{0, 230, 0}, BLUE{0, 0, 230};

TEST(VorlixBatchPictureTest, ThePictureShowsCellsAndMarkersPixelForPixel) {
  TempFolder folder;
  ASSERT_EQ(RunBatch(folder.Path(), "--size 60x40 add 1 10 10 add 2 50 30 picture before.png "
                                    "nn picture after.png")
                .status,
            0);
  const DecodedPng before = ReadPng(folder.File("before.png"));
  ASSERT_TRUE(before.read);
  EXPECT_EQ(before.width, 60);
  EXPECT_EQ(before.height, 40);
  EXPECT_EQ(before.At(0, 0), GREY);
  EXPECT_EQ(before.At(59, 39), GREY);
  EXPECT_EQ(before.At(10, 10), GREEN);
  EXPECT_EQ(before.At(13, 10), GREEN);  // the circle's right end
  // Two pixels from the centre the plane shows through, between the marker's middle and its circle
  // at three pixels.
  EXPECT_EQ(before.At(12, 10), GREY);
  EXPECT_EQ(before.At(50, 30), BLUE);

  const DecodedPng after = ReadPng(folder.File("after.png"));
  ASSERT_TRUE(after.read);
  // The corner (0, 0) has squared distance 200 to the class 1 point and 3400 to the class 2 point,
  // so it turns pale green; (59, 39) has 3242 against 162 and turns pale blue.
  EXPECT_EQ(after.At(0, 0), PALE_GREEN);
  EXPECT_EQ(after.At(59, 39), PALE_BLUE);
  EXPECT_EQ(after.At(10, 10), GREEN);
}

TEST(VorlixBatchPictureTest, AnEmptyPlaneOrAMissingFolderFailsAndKeepsTheOldFile) {
  TempFolder folder;
  WriteFileBytes(folder.File("old.png"), "old");
  const ShellRun empty = RunBatch(folder.Path(), "--size 0x10 picture old.png");
  EXPECT_EQ(empty.status, 1);
  EXPECT_EQ(ReadFileBytes(folder.File("old.png")), "old");
  EXPECT_EQ(empty.err, "vorlix-batch: cannot write old.png: the plane has no pixels\n");
  EXPECT_EQ(RunBatch(folder.Path(), "picture missing/p.png").status, 1);
  // The same name now succeeds, and the width of 5 proves that the old bytes were replaced.
  EXPECT_EQ(RunBatch(folder.Path(), "--size 5x5 picture old.png").status, 0);
  EXPECT_EQ(ReadPng(folder.File("old.png")).width, 5);
}

TEST(VorlixBatchPictureTest, CompareWritesThePanelsAndNoRunLogEntry) {
  TempFolder folder;
  WriteFileBytes(folder.File("old.png"), "old");
  // With the data folder in place, the missing log checked below cannot be put down to a missing
  // folder.
  std::filesystem::create_directory(folder.File("data"));
  const ShellRun compared =
      RunBatch(folder.Path(), "add 1 40 40 add 2 500 200 compare both.png");
  EXPECT_EQ(compared.status, 0);
  EXPECT_EQ(compared.out, "");
  EXPECT_FALSE(std::filesystem::exists(folder.File("data/log.txt")));
  const DecodedPng both = ReadPng(folder.File("both.png"));
  ASSERT_TRUE(both.read);
  EXPECT_EQ(both.width, 584);
  EXPECT_EQ(both.height, 243);
  EXPECT_EQ(both.At(0, 0), (Rgb{64, 64, 64}));
  // Every panel's lower-right corner: the class-2 point's side.
  const auto points = std::make_unique<PointStore>();
  // These must repeat the points and size of the command above, or the panel corners would be
  // looked up for another picture.
  points->AddPoint(1, 40, 40);
  points->AddPoint(2, 500, 200);
  SideBySide panels;
  panels.Render(*points, 584, 243);
  for (const SideBySide::Panel& panel : panels.Panels()) {
    ASSERT_GT(panel.rect.right, panel.rect.left);
    // right and bottom lie just outside the panel, hence the - 1. The assertion before it rules
    // out an empty panel, which has no such corner.
    EXPECT_EQ(both.At(panel.rect.right - 1, panel.rect.bottom - 1), PALE_BLUE) << panel.rect.left;
  }
  const ShellRun empty = RunBatch(folder.Path(), "--size 0x10 compare old.png");
  EXPECT_EQ(empty.status, 1);
  EXPECT_EQ(ReadFileBytes(folder.File("old.png")), "old");
}

// The pixels as libpng's in-memory writer encodes them, measuring first.
std::string EncodedInMemory(const DecodedPng& decoded) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(decoded.width);
  image.height = static_cast<png_uint_32>(decoded.height);
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // Given no buffer, libpng only reports the size needed; the second call does the writing. Row
  // stride 0 means rows packed without gaps, as ReadPng leaves them.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, decoded.pixels.data(), 0, nullptr)) {
    return {};
  }
  std::string bytes(size, '\0');
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, decoded.pixels.data(), 0,
                                 nullptr)) {
    return {};
  }
  // The second call sets size to the bytes really written, so the string is cut to that.
  bytes.resize(size);
  return bytes;
}

// The file holds the bytes of one in-memory encoding, on a picture large
// enough that libpng writes many data chunks.
TEST(VorlixBatchPictureTest, ThePicturesBytesAreThoseOfTheInMemoryEncoding) {
  TempFolder folder;
  std::filesystem::create_directory(folder.File("data"));
  ASSERT_EQ(RunBatch(folder.Path(), "--size 700x500 add 1 40 40 add 2 500 200 add 1 650 450 "
                                    "tree picture tree.png compare both.png")
                .status,
            0);
  for (const char* name : {"tree.png", "both.png"}) {
    const DecodedPng decoded = ReadPng(folder.File(name));
    ASSERT_TRUE(decoded.read) << name;
    // The expected bytes come from the file's own pixels, so this test judges the encoding alone
    // and not what the picture shows.
    const std::string expected = EncodedInMemory(decoded);
    ASSERT_FALSE(expected.empty()) << name;
    // Comparing inside EXPECT_TRUE keeps a failure from printing whole binary files.
    EXPECT_TRUE(ReadFileBytes(folder.File(name)) == expected) << name;
  }
}

}  // namespace

// Each sample set's planes, shaded and not: the standard files are libpng's
// bytes; --fast-png's hold the same pixels in at most twice the bytes.
TEST(VorlixBatchPictureTest, SampleSetsPicturesAreLibpngsBytesAndFastOnesTheirPixels) {
  for (const char* sample : {"half_moons", "rings", "checkerboard"}) {
    TempFolder folder;
    std::filesystem::create_directory(folder.File("data"));
    // Quoted here because RunBatch passes its arguments to the shell as they are.
    const std::string set = ShellQuoted(std::string(VORLIX_SAMPLES_DIR) + "/" + sample + ".vxt");
    const std::string steps = "load " + set + " test boost picture boost.png compare all.png";
    ASSERT_EQ(RunBatch(folder.Path(), "--clock \"2024-01-02 03:04:05.678\" " + steps).status, 0);
    ASSERT_EQ(RunBatch(folder.Path(), "--clock \"2024-01-02 03:04:05.678\" --shade " + steps +
                                          " picture shaded.png")
                  .status,
              0);
    ASSERT_EQ(RunBatch(folder.Path(), "--fast-png --clock \"2024-01-02 03:04:05.678\" " + steps +
                                          " picture fast-boost.png compare fast-all.png")
                  .status,
              0);
    for (const char* name : {"boost.png", "all.png", "shaded.png"}) {
      const DecodedPng decoded = ReadPng(folder.File(name));
      ASSERT_TRUE(decoded.read) << sample << " " << name;
      EXPECT_TRUE(ReadFileBytes(folder.File(name)) == EncodedInMemory(decoded))
          << sample << " " << name;
    }
    for (const std::string name : {"boost.png", "all.png"}) {
      const DecodedPng standard = ReadPng(folder.File(name));
      const DecodedPng fast = ReadPng(folder.File("fast-" + name));
      ASSERT_TRUE(fast.read) << sample << " " << name;
      // Equal pixel bytes do not prove equal shape: 2x3 and 3x2 pictures both take 18 bytes.
      EXPECT_EQ(fast.width, standard.width);
      EXPECT_EQ(fast.height, standard.height);
      EXPECT_TRUE(fast.pixels == standard.pixels) << sample << " " << name;
      EXPECT_LE(std::filesystem::file_size(folder.File("fast-" + name)),
                2 * std::filesystem::file_size(folder.File(name)))
          << sample << " " << name;
    }
  }
}
