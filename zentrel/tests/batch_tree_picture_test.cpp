// SPDX-License-Identifier: BSD-3-Clause
// zentrel-batch tree-picture for the rows on request that grow impurity
// trees: a table whose tree is known, drawn as SVG and PNG.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "shared/test_support/shell_run.h"
#include "shared/test_support/test_files.h"

namespace {

using Args = std::vector<std::string>;

// The class is Low where the temperature is below 4.9, else Mid where it is
// sunny, else High: four records of each temperature and outlook.
std::string KnownTable() {
  std::string data;
  for (int temperature = 1; temperature <= 3; ++temperature) {
    for (int outlook = 1; outlook <= 3; ++outlook) {
      // Temperature is tested first, so a sunny record at temperature 1 is still Low. The 36
      // records part into 12 Low, 8 Mid and 16 High, the counts the leaves must show.
      const int cls = temperature == 1 ? 1 : outlook == 1 ? 2 : 3;
      for (int copy = 0; copy < 4; ++copy) {
        data += std::to_string(cls) + " " + std::to_string(temperature) + " " +
                std::to_string(outlook);
        // Three fields are written already; eleven NA fill the line up to fourteen, so no further
        // question offers a split.
        for (int field = 3; field < 14; ++field) data += " NA";
        data += "\r\n";
      }
    }
  }
  return data;
}

// Q2 has number ranges for answers and Q3 has words, so one split is drawn as a threshold (4.9,
// where the second range starts) and the other as a set of answers.
const char kCodebook[] =
    "Q1 INCOME\r\n1. Low\r\n2. Mid\r\n3. High\r\n"
    "Q2 TEMPERATURE\r\n1. 1.5 to 4.8\r\n2. 4.9 to 6\r\n3. 6.1 to 9\r\n"
    "Q3 OUTLOOK\r\n1. sunny\r\n2. overcast\r\n3. rainy\r\n";

// The search resumes one character after each hit, so overlapping matches count too: "aa" is in
// "aaa" twice.
size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The width and height a PNG's header gives, and those of an SVG.
std::pair<int, int> PngSize(const std::string& png) {
  // The height ends at byte 23, so a shorter text has no full header and gives -1 for both sides.
  if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {-1, -1};
  const auto big = [&](size_t at) {
    int value = 0;
    // PNG stores its numbers high byte first: 0, 0, 1, 44 gives 300. Without the cast, a byte from
    // 128 up would be negative where char is signed.
    for (size_t i = 0; i < 4; ++i) value = value * 256 + static_cast<unsigned char>(png[at + i]);
    return value;
  };
  return {big(16), big(20)};
}

std::pair<int, int> SvgSize(const std::string& svg) {
  int width = -1;
  int height = -1;
  const size_t at = svg.find("<svg ");
  // The missing tag is tested first, since the next search starts at its position. Both numbers
  // must be whole and side by side: a width of 12.5 stops the scan at the point and gives -1.
  if (at == std::string::npos ||
      std::sscanf(svg.c_str() + svg.find("width=", at), "width=\"%d\" height=\"%d\"", &width,
                  &height) != 2) {
    return {-1, -1};
  }
  return {width, height};
}

class BatchTreePictureTest : public ::testing::Test {
 protected:
  BatchTreePictureTest() : dir(MakeTempDir("tree_picture")) {
    WriteFileBytes(dir + "/data/data.txt", KnownTable());
    WriteFileBytes(dir + "/data/info.txt", kCodebook);
  }
  ShellRun Run(const Args& args) { return RunTool(dir, ZENTREL_BATCH_PATH, args); }
  std::string dir;
};

TEST_F(BatchTreePictureTest, CartWritesItsKnownTreeAsSvgAndPng) {
  // The commands run in order within one session: training-error grows the tree, so the picture
  // before it has none and the two after it show the same one.
  const ShellRun run = Run({"--param", "cart.depth=2", "--param", "cart.leaf=1", "cart",
                            "tree-picture", "untrained.svg", "training-error", "tree-picture",
                            "cart.svg", "tree-picture", "cart.png"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_NE(ReadFileBytes(dir + "/untrained.svg")
                .find(">Impurity tree (depth=2,leaf=1): no tree grown yet</text>"),
            std::string::npos);

  const std::string svg = ReadFileBytes(dir + "/cart.svg");
  // Two splits make five nodes: the 36 records part into 12 and 24, and the 24 into 8 and 16.
  EXPECT_EQ(Count(svg, " records</text>"), 5u) << svg;
  for (const char* text :
       {">Impurity tree (depth=2,leaf=1)</text>", ">node 0   36 records</text>",
        ">node 1   12 records</text>", ">node 2   24 records</text>",
        ">node 3   8 records</text>", ">node 4   16 records</text>", ">Q2 TEMPERATURE</text>",
        ">left: &lt; 4.9</text>", ">right: &gt;= 4.9 or missing</text>", ">Q3 OUTLOOK</text>",
        ">left: in {sunny}</text>", "<title>right: in {overcast, rainy} or missing</title>",
        ">1. Low</text>", ">2. Mid</text>", ">3. High</text>"}) {
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  }
  // The PNG is the same drawing at zoom 1.
  const std::pair<int, int> size = SvgSize(svg);
  // Both size readers answer -1 on failure, so two unreadable pictures would compare equal; a
  // positive width rules that out.
  EXPECT_GT(size.first, 0);
  EXPECT_EQ(PngSize(ReadFileBytes(dir + "/cart.png")), size);
}

TEST_F(BatchTreePictureTest, AdaboostWritesEachVotingTreeBelowTheOtherWithItsVote) {
  const ShellRun run = Run({"--param", "adaboost.rounds=3", "--param", "adaboost.depth=1",
                            "adaboost", "training-error", "tree-picture", "boost.svg",
                            "tree-picture", "boost.png"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string svg = ReadFileBytes(dir + "/boost.svg");
  const std::string head = ">Multi-class boosting (rounds=3,depth=1): tree ";
  const size_t trees = Count(svg, head);
  // The number of trees is read from the drawing, not fixed at the three rounds; the titles and
  // the node count below are then held against it.
  ASSERT_GE(trees, 2u) << svg;
  for (size_t t = 1; t <= trees; ++t) {
    const std::string title = head + std::to_string(t) + " of " + std::to_string(trees) + ", vote ";
    EXPECT_EQ(Count(svg, title), 1u) << title;
  }
  // Stumps: a root and two leaves each.
  EXPECT_EQ(Count(svg, " records</text>"), 3 * trees);
  EXPECT_EQ(PngSize(ReadFileBytes(dir + "/boost.png")), SvgSize(svg));
}

// A session may write as many PNG pictures as it likes: each of the
// trees it grows, and the same one twice.
TEST_F(BatchTreePictureTest, EveryPngPictureOfASessionIsWritten) {
  const ShellRun run = Run({"cart", "training-error", "tree-picture", "cart.png", "tree-picture",
                            "again.png", "adaboost", "training-error", "tree-picture",
                            "boost.png"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadFileBytes(dir + "/again.png"), ReadFileBytes(dir + "/cart.png"));
  // The file again.png equals cart.png, so it needs no look of its own; the positive width shows
  // that the two were not merely both empty.
  for (const char* png : {"cart.png", "boost.png"}) {
    EXPECT_GT(PngSize(ReadFileBytes(dir + "/" + png)).first, 0) << png;
  }
}

}  // namespace
