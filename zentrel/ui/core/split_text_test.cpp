// SPDX-License-Identifier: BSD-3-Clause
// A grown tree's splits in the table's own terms, and its drawing's empty
// subtrees folded into stubs.
#include "zentrel/ui/core/split_text.h"

#include <gtest/gtest.h>

#include <memory>

#include "shared/test_support/test_files.h"
#include "zentrel/classifiers/tree_node_counts.h"
#include "zentrel/data/data_file_reader.h"
#include "zentrel/data/text_charset.h"
#include "zentrel/data/record_table.h"
#include "zentrel/tables/survey_import.h"
#include "zentrel/tests/iris_table.h"
#include "zentrel/tests/recording_surface.h"
#include "zentrel/ui/core/data_dialog.h"
#include "zentrel/ui/core/dialog_tree_drawing.h"
#include "zentrel/ui/core/tree_svg.h"

namespace {

// A table imported as the window program imports it, its tree grown.
class ImportedTreeTest : public ::testing::Test {
 protected:
  ImportedTreeTest() : dir(MakeTempDir("split_text")), inFolder(dir) {}

  const TreeTable& GrowTree(const std::string& csv) {
    WriteFileBytes(dir + "/table.csv", csv);
    const SurveyImportOutcome outcome = ImportSurvey(dir + "/table.csv", dir, {});
    EXPECT_TRUE(outcome.imported) << outcome.error;
    table = std::make_unique<RecordTable>();
    const DataFileResult read = ReadDataFile(*table);
    dialog = std::make_unique<CDataDlg>(surface, clock);
    dialog->LendRecords(table->slots, read.recordCount);
    EXPECT_TRUE(dialog->OnInitDialog());
    dialog->OnChooseClassifier(1);
    dialog->OnClassify();
    return *dialog->Classifier(1).Model().trees.at(0);
  }

  std::string dir;
  WorkingFolder inFolder;
  FrozenClock clock{LocalTime{2024, 1, 2, 3, 4, 5, 678}};
  RecordingSurface surface;
  std::unique_ptr<RecordTable> table;
  std::unique_ptr<CDataDlg> dialog;
};

TEST_F(ImportedTreeTest, IrisSplitsAtTheBinsEdgesWithTheMissingSideSaid) {
  const TreeTable& tree = GrowTree(IrisTable());
  ASSERT_TRUE(TreeGrown(tree));
  // "< EDGE", the edge a number.
  const auto edgeOf = [](const std::string& left) {
    if (left.rfind("< ", 0) != 0 || left.size() == 2) return std::string();
    const std::string edge = left.substr(2);
    return edge.find_first_not_of("0123456789.") == std::string::npos ? edge : std::string();
  };
  int splits = 0;
  for (int t = 0; t < MAX_DATA_TREE; ++t) {
    if (!NodeHasChildren(tree, t) || tree[t].splitVar < 1) continue;
    const SplitSides sides = SplitText(tree, t, dialog->Answers());
    const std::string edge = edgeOf(sides.left);
    ASSERT_FALSE(edge.empty()) << t << ": " << sides.left;
    EXPECT_EQ(sides.right, ">= " + edge + " or missing") << t;
    // The edge is where a bin of that measure begins.
    bool begins = false;
    for (const std::string& line : dialog->Answers()[tree[t].splitVar]) {
      begins = begins || AnswerLabel(line).rfind(edge, 0) == 0;
    }
    EXPECT_TRUE(begins) << t << ": " << edge;
    ++splits;
  }
  EXPECT_GT(splits, 0);
  // The root splits the setosas off by petal length, as the table's
  // columns name it, and its leaves name the kinds whole.
  const TreeDrawing drawing = DrawDialogModel(*dialog);
  const std::string svg = TreeSvg(drawing);
  EXPECT_NE(svg.find(">Q4 petal length</text>"), std::string::npos) << svg;
  EXPECT_NE(svg.find(">left: &lt; 4</text>"), std::string::npos) << svg;
  EXPECT_NE(svg.find(">right: &gt;= 4 or missing</text>"), std::string::npos) << svg;
  EXPECT_NE(svg.find(">1. Iris-setosa</text>"), std::string::npos);
  EXPECT_NE(svg.find(">3. Iris-virginica</text>"), std::string::npos);
}

TEST_F(ImportedTreeTest, NominalAnswersAreNamedAndEmptySubtreesAreOneStubEach) {
  std::string csv = "outlook,windy,play\n";
  for (int r = 0; r < 12; ++r) {
    const char* outlook[] = {"overcast", "rainy", "sunny"};
    csv += std::string(outlook[r % 3]) + (r % 4 ? ",yes" : ",no") + (r % 3 ? ",no\n" : ",yes\n");
  }
  const TreeTable& tree = GrowTree(csv);
  const SplitSides root = SplitText(tree, 0, dialog->Answers());
  EXPECT_EQ(root.left, "in {overcast}");
  EXPECT_EQ(root.right, "in {rainy, sunny} or missing");

  // Every node a record reaches has its box; each subtree none reaches is
  // one stub, and nothing below it is drawn.
  const TreeNodeCounts counts = CountRecordsAtNodes(tree, table->slots, dialog->RecordCount());
  const TreeDrawing drawing = DrawDialogModel(*dialog);
  std::vector<int> drawn;
  for (const DrawnRect& rect : drawing.rects) {
    if (rect.node >= 0) drawn.push_back(rect.node);
  }
  std::vector<int> expected;
  for (int t = 0; t < MAX_DATA_TREE; ++t) {
    if (!NodeInUse(tree, t)) continue;
    bool underEmpty = false;
    for (int a = t; a > 0 && !underEmpty;) {
      a = (a - 1) / 2;
      underEmpty = counts[a].records == 0;
    }
    if (!underEmpty) expected.push_back(t);
  }
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(drawn, expected);
  for (const DrawnText& text : drawing.texts) EXPECT_NE(text.text, "majority: none");
}

TEST_F(ImportedTreeTest, ALabelTooLongForItsBoxIsCutWholeCharactersAndKeptWhole) {
  // Two bytes a character nearly throughout, so a cut by bytes would split one.
  std::string longCity;
  for (int i = 0; i < 8; ++i) longCity += "\xC5\x81\xC3\xB3\xC5\xBA\xC5\x84 ";
  longCity.pop_back();
  std::string csv = "city,size\n";
  for (int r = 0; r < 8; ++r) csv += (r % 2 ? longCity : std::string("Malm\xC3\xB6")) + (r % 2 ? ",big\n" : ",small\n");
  const TreeTable& tree = GrowTree(csv);
  ASSERT_TRUE(TreeGrown(tree));
  ASSERT_TRUE(dialog->LabelsInUtf8());
  const TreeDrawing drawing = DrawDialogModel(*dialog);
  int cut = 0;
  for (const DrawnText& text : drawing.texts) {
    if (text.full.empty()) continue;
    ++cut;
    EXPECT_TRUE(text.text.ends_with("...")) << text.text;
    EXPECT_EQ(text.full.rfind(text.text.substr(0, text.text.size() - 3), 0), 0u);
    // No UTF-8 sequence is cut in two.
    EXPECT_EQ(TextAsUtf8(text.text, true), text.text);
  }
  EXPECT_GT(cut, 0);
  // The SVG keeps the whole text as the cut one's tool tip.
  EXPECT_NE(TreeSvg(drawing).find("<title>right: in {" + longCity + "} or missing</title>"),
            std::string::npos);
}

TEST(AnswerLabelTest, TheCodeAndItsFullStopAreDropped) {
  EXPECT_EQ(AnswerLabel("2. sunny"), "sunny");
  EXPECT_EQ(AnswerLabel("10. 4.9 to 5.1"), "4.9 to 5.1");
  EXPECT_EQ(AnswerLabel("zeroNotUsed"), "zeroNotUsed");
  EXPECT_EQ(AnswerLabel("3.5 kg"), "3.5 kg");
}

}  // namespace
