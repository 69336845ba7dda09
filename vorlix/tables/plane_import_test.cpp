// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/tables/plane_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "shared/test_support/test_files.h"
#include "vorlix/points/training_set_file.h"
#include "vorlix/tables/import_choices.h"
#include "vorlix/tables/points_export.h"
#include "vorlix/tests/recording_surface.h"
#include "vorlix/ui/core/log_view.h"

namespace {

using Lines = std::vector<std::string>;

// The points as "x,y:type".
Lines PointTexts(const std::vector<PlanePoint>& points) {
  Lines texts;
  for (const PlanePoint& p : points) {
    texts.push_back(std::to_string(p.x) + "," + std::to_string(p.y) + ":" +
                    std::to_string(p.type));
  }
  return texts;
}

// Runs one import on a table written to a temporary folder and hands back the outcome with the
// folder cut from its error, so that tests can compare whole messages.
PlaneImportOutcome Import(const std::string& name, const std::string& bytes, int width,
                          int height, const PlaneImportOptions& options = {}) {
  const std::string path = MakeTempDir("plane_import") + "/" + name;
  WriteFileBytes(path, bytes);
  PlaneImportOutcome outcome = ImportPlanePoints(path, width, height, options);
  // The search runs backwards from the first colon, so only the path in front of the message is
  // cut: "/tmp/d/t.csv:2: too few fields" becomes "t.csv:2: too few fields", and a slash later in
  // the message stays. Without a colon the whole text is searched.
  const size_t slash = outcome.error.rfind('/', outcome.error.find(':'));
  if (slash != std::string::npos) outcome.error.erase(0, slash + 1);
  return outcome;
}

// The lowest and highest value of each column land on the margins and the rest in proportion. Here
// x runs from 0 to 10 over pixels 10 to 180, 17 pixels a unit, and y over pixels 380 up to 20, 36
// pixels a unit.
TEST(PlaneImportTest, PointsFillThePlaneInsideItsMarginsWithYUpwards) {
  // 200 x 400: 10 pixels left, 20 right (the window's room), 20 top and bottom.
  const PlaneImportOutcome outcome =
      Import("t.csv", "x,y,kind\n0,0,a\n10,5,b\n5,10,a\n2.5,7.5,b\n", 200, 400);
  ASSERT_TRUE(outcome.imported) << outcome.error;
  EXPECT_TRUE(outcome.messages.empty());
  // The last row shows the rounding: x = 2.5 gives 10 + 42.5 = 52.5, which becomes 53, and y = 7.5
  // gives 380 - 270 = 110. Classes a and b are equally frequent, and a, met first, is type 1.
  EXPECT_EQ(PointTexts(outcome.points), (Lines{"10,380:1", "180,200:2", "95,20:1", "53,110:2"}));
}

TEST(PlaneImportTest, ColumnsAndClassesAsNamedOrByDefault) {
  // Row D is the only bird and row E lacks its h. E still counts towards its class: with it dog
  // leads cat by 3 rows to 2, without it the two would tie.
  const std::string table =
      "name,h,w,kind\nA,1,10,cat\nB,2,20,dog\nC,3,30,dog\nD,4,40,bird\nE,,50,dog\nF,5,60,cat\n";
  // Each case is one choice of columns and classes with the points and messages it must give from
  // the same table.
  struct Case {
    PlaneImportOptions options;
    Lines points;
    Lines messages;
  };
  const Case cases[] = {
      // x and y the first two numeric columns; the classes the two most
      // frequent, the first type 1. 200 x 232: 10 pixels left, 20 right,
      // 12 top and 20 bottom.
      {{}, {"10,212:2", "53,172:1", "95,132:1", "180,12:2"},
       {"1 rows of other classes than \"dog\" and \"cat\" were left out",
        "1 rows with a missing value were left out"}},
      {{.xName = "w", .yName = "h", .className = "kind", .classes = {"bird", "cat"}},
       {"10,212:2", "112,62:1", "180,12:2"},
       {"2 rows of other classes than \"bird\" and \"cat\" were left out",
        "1 rows with a missing value were left out"}},
  };
  for (const Case& c : cases) {
    // In the first case w runs from 10 to 60 over pixels 212 up to 12, 4 pixels a unit, so w = 20
    // lies at 172. In the second, w is on the x axis at 3.4 pixels a unit, so w = 40 lies at 10 +
    // 102 = 112.
    const PlaneImportOutcome outcome = Import("t.csv", table, 200, 232, c.options);
    ASSERT_TRUE(outcome.imported) << outcome.error;
    // Each row left out is counted once, and a missing value goes before the class: with bird and
    // cat chosen, row E is a dog without h and counts as missing, leaving 2 dogs as rows of other
    // classes.
    EXPECT_EQ(outcome.messages, c.messages);
    EXPECT_EQ(PointTexts(outcome.points), c.points);
  }
  // One value on an axis lies in the middle of it.
  const PlaneImportOutcome flat = Import("f.csv", "x,y,c\n1,7,a\n2,7,b\n", 100, 100);
  // The y axis runs from pixel 80 up to 5, and its middle, 42.5, is taken as 42. The x axis has
  // two values and still fills its whole range.
  EXPECT_EQ(PointTexts(flat.points), (Lines{"5,42:1", "80,42:2"}));
}

// Each table here is refused with one exact line that names the file. The cases cover too few
// classes or numeric columns, names that are unknown or given twice, text in a column named for an
// axis, and a row that is too short.
TEST(PlaneImportTest, TablesThatGiveNoPointsSayWhy) {
  struct Case {
    std::string bytes;
    PlaneImportOptions options;
    std::string error;
    // Last and with a default, so that only the ARFF cases have to give a name.
    std::string name = "t.csv";
  };
  // The header declares both a and b, while the rows of the cases below hold a alone. The error
  // then depends on the choice: without named classes the column has too few values, with a and b
  // named it is b that has no row.
  const std::string arffHeader = "@attribute x numeric\n@attribute y numeric\n@attribute c {a,b}\n";
  // Well beyond the length at which a name is cut: the message keeps 77 characters and adds three
  // dots, 80 in all.
  const std::string longName(200, 'n');
  const Case cases[] = {
      {"x,y,c\n1,2,a\n", {}, "t.csv: the class column \"c\" holds fewer than two values"},
      // A class the header declares and no row has is no class, as in a CSV file.
      {arffHeader + "@data\n1,2,a\n", {},
       "t.arff: the class column \"c\" holds fewer than two values", "t.arff"},
      {arffHeader + "@data\n1,2,a\n", {.xName = "", .yName = "", .className = "", .classes = {"a", "b"}},
       "t.arff: no row has the class \"b\"", "t.arff"},
      // Names from the file are quoted short.
      {"x,y," + longName + "\n1,2,a\n", {},
       "t.csv: the class column \"" + std::string(77, 'n') + "...\" holds fewer than two values"},
      {"x,c\n1,a\n2,b\n", {},
       "t.csv: the table has fewer than two numeric columns besides the class"},
      {"x,y,c\n1,q,a\n2,3,b\n", {.xName = "", .yName = "y", .className = "", .classes = {}},
       "t.csv: column \"y\" does not hold numbers only"},
      {"x,y,c\n1,2,a\n2,3,b\n", {.xName = "", .yName = "", .className = "", .classes = {"a", "z"}},
       "t.csv: no row has the class \"z\""},
      {"x,y,c\n1,2,a\n2,3,b\n", {.xName = "", .yName = "", .className = "k", .classes = {}},
       "t.csv: no column is named \"k\"; the columns are \"x\", \"y\", \"c\""},
      {"x,y,c\n1,2,a\n2,3,b\n", {.xName = "w", .yName = "", .className = "", .classes = {}},
       "t.csv: no column is named \"w\"; the columns are \"x\", \"y\", \"c\""},
      {"x,y,c\n1,2,a\n2,3,b\n", {.xName = "y", .yName = "y", .className = "", .classes = {}},
       "t.csv: the column \"y\" is named twice; x, y and the class take three different columns"},
      {"x,y,c\n1,2,1\n2,3,2\n", {.xName = "x", .yName = "c", .className = "c", .classes = {}},
       "t.csv: the column \"c\" is named twice; x, y and the class take three different columns"},
      {"x,y,c\n1,2,a\n2,3,b\n", {.xName = "", .yName = "", .className = "", .classes = {"a", "a"}},
       "t.csv: the class \"a\" is named twice; the plane takes two different classes"},
      {"x,y,c\n1,2\n", {}, "t.csv:2: too few fields: 2 where the header names 3"},
  };
  // The table's bytes, not its name, mark a failed case, since nearly all cases share the name
  // t.csv.
  for (const Case& c : cases) {
    const PlaneImportOutcome outcome = Import(c.name, c.bytes, 100, 100, c.options);
    EXPECT_FALSE(outcome.imported) << c.bytes;
    EXPECT_EQ(outcome.error, c.error);
  }
}

// The table has 2.5 times as many rows as the plane has slots. Every y is 1, so the points share
// one pixel row and differ only in their column.
TEST(PlaneImportTest, MoreRowsThanThePlaneHoldsAreSampledEvenly) {
  std::string table = "@relation many\n@attribute x numeric\n@attribute y numeric\n"
                      "@attribute c {p,q}\n@data\n";
  // x is the row number, which lets a point's column tell which part of the table it was sampled
  // from. The classes alternate, 12500 rows each.
  for (int i = 0; i < 25000; ++i) table += std::to_string(i) + ",1," + (i % 2 ? "q\n" : "p\n");
  const PlaneImportOutcome outcome = Import("m.arff", table, 584, 243);
  ASSERT_TRUE(outcome.imported) << outcome.error;
  // The margin of 5% of 584 is 29 pixels, which leaves columns 29 to 555, that is 527. With each
  // column taken at least once, 10000 - 527 = 9473 points share a place with another.
  EXPECT_EQ(outcome.messages,
            (Lines{"10000 points sampled evenly from 25000 rows, as many as the plane holds",
                   // 10000 points on one row of 527 pixels.
                   "9473 points lie on another point"}));
  ASSERT_EQ(outcome.points.size(), 10000u);
  // The first and last points sit on the margins, so the sample reaches both ends of the table.
  // One column stands for about 47 rows, so the last sampled row need not be the very last one.
  EXPECT_EQ(outcome.points.front().x, 29);
  EXPECT_EQ(outcome.points.back().x, 555);
}

TEST(PlaneImportTest, TrainingSetWrittenLoadsBackAndExportsAsCsv) {
  TempFolder folder;
  WriteFileBytes(folder.File("t.csv"), "x,y,c\n0,0,a\n1,1,b\n");
  const PlaneImportOutcome outcome =
      ImportTrainingSet(folder.File("t.csv"), folder.File("set.txt"), 100, 100, {});
  ASSERT_TRUE(outcome.imported) << outcome.error;
  // Records are parted by CR LF and none follows the last one. The plane of 100 x 100 keeps 5
  // pixels left and top and 20 right and bottom, so (0,0) becomes 5,80 and (1,1) becomes 80,5.
  EXPECT_EQ(ReadFileBytes(folder.File("set.txt")),
            std::string(TRAINING_SET_HEADER) + "\r\n5,80:1\r\n80,5:2");
  EXPECT_FALSE(IsTableFile(folder.File("set.txt")));
  EXPECT_TRUE(IsTableFile(folder.File("t.csv")));
  // A training set named like a table is still a training set.
  WriteFileBytes(folder.File("set.csv"), ReadFileBytes(folder.File("set.txt")));
  EXPECT_FALSE(IsTableFile(folder.File("set.csv")));

  // The table itself is good, so this refusal comes from the write alone, and the outcome must
  // still say that nothing was imported.
  const PlaneImportOutcome refused =
      ImportTrainingSet(folder.File("t.csv"), folder.File("no/such/set.txt"), 100, 100, {});
  EXPECT_FALSE(refused.imported);
  EXPECT_TRUE(refused.error.starts_with("cannot write ") &&
              refused.error.ends_with("/no/such/set.txt: No such file or directory"))
      << refused.error;

  const auto store = std::make_unique<PointStore>();
  store->AddPoint(1, 5, 80);
  store->AddPoint(2, -3, 7);
  store->AddTestPoint(2, 80, 5);
  // A training point left of the plane keeps its negative column, the test point comes after the
  // training points, and unlike in a training set the last line ends with CR LF too.
  EXPECT_EQ(PointsCsv(*store), "x,y,class,set\r\n5,80,1,train\r\n-3,7,2,train\r\n80,5,2,test\r\n");
}

TEST(PlaneImportTest, TheWindowsLoadTakesATableAtThePlanesSize) {
  TempFolder folder;
  RecordingSurface surface;
  const FrozenClock clock{LocalTime{2005, 3, 14, 9, 5, 7, 42}};
  CLogView logView{surface};
  const auto view = std::make_unique<PlaneWorkbench>(surface, clock);
  surface.view = view.get();
  view->OnSize(100, 100);
  // The extension in capitals must be taken as a table's as well. Each class has one row, so the
  // tie goes to a and b in row order and c is left out.
  WriteFileBytes(folder.File("t.CSV"), "x,y,c\n0,0,a\n1,1,b\n2,2,c\n");
  // Drops the calls recorded while the window got its size, so that the next Take holds those of
  // the load alone.
  surface.Take();
  // Answers the open dialog. No answer is queued for the import dialog, and the load then goes
  // ahead with the default choices.
  surface.fileAnswers.push_back(folder.File("t.CSV"));
  view->OnLoadTrainingSet();
  // The order counts as well as the calls: both dialogs come before any change to the title, log
  // or plane.
  EXPECT_EQ(surface.Take(),
            (Lines{"open dialog", "import dialog", "title: t.CSV", "log shown",
                   "box: 1 rows of other classes than \"a\" and \"b\" were left out",
                   "repaint plane"}));
  EXPECT_EQ(view->Points().trainingCount, 2);
  EXPECT_EQ(logView.LogText(), "table imported successfully...\r\n");
  ASSERT_NE(view->Labels(), nullptr);
  EXPECT_EQ(*view->Labels(), (PlaneLabels{"x", "y", {"a", "b"}}));

  // Cancelled, the dialog changes nothing; another choice, other points.
  surface.fileAnswers.push_back(folder.File("t.CSV"));
  // An empty answer stands for a cancelled dialog.
  surface.importAnswers.push_back(std::nullopt);
  view->OnLoadTrainingSet();
  EXPECT_EQ(surface.Take(), (Lines{"open dialog", "import dialog"}));
  // The two pointers in braces make a vector from the range of the first two training slots. They
  // still hold the points of the first load.
  EXPECT_EQ(PointTexts({view->Points().trainingPoints, view->Points().trainingPoints + 2}),
            (Lines{"5,80:1", "80,5:2"}));
  surface.fileAnswers.push_back(folder.File("t.CSV"));
  // Swapping x and y does not move the points, as both columns hold the same values. Choosing c
  // and a leaves out row b, scales 0 to 2 over the plane and makes a type 2, while the points stay
  // in row order.
  surface.importAnswers.push_back(
      PlaneImportOptions{.xName = "y", .yName = "x", .className = "c", .classes = {"c", "a"}});
  view->OnLoadTrainingSet();
  EXPECT_EQ(PointTexts({view->Points().trainingPoints, view->Points().trainingPoints + 2}),
            (Lines{"5,80:2", "80,5:1"}));
  EXPECT_EQ(*view->Labels(), (PlaneLabels{"y", "x", {"c", "a"}}));
  // A training set's points stand for no table.
  WriteFileBytes(folder.File("set.txt"), std::string(TRAINING_SET_HEADER) + "\r\n1,2:1");
  surface.fileAnswers.push_back(folder.File("set.txt"));
  view->OnLoadTrainingSet();
  // The labels of the last table must go with its points, or the axes would keep names that the
  // new points do not have.
  EXPECT_EQ(view->Labels(), nullptr);
  surface.Take();

  // One numeric column and no other, so the load fails after the file has been read.
  WriteFileBytes(folder.File("bad.arff"), "@attribute x numeric\n@data\n1\n");
  surface.fileAnswers.push_back(folder.File("bad.arff"));
  view->OnLoadTrainingSet();
  const Lines calls = surface.Take();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_NE(calls[2].find("bad.arff: the table has fewer than two numeric columns"),
            std::string::npos)
      << calls[2];
  // The one point is that of set.txt: a refused table leaves the plane as it was.
  EXPECT_EQ(view->Points().trainingCount, 1);

  // A header of empty fields beyond the record's bound: one box, and the
  // points stay (the web page loads tables through this same call).
  WriteFileBytes(folder.File("commas.csv"), std::string(1 << 20, ',') + "\n1,2,a\n");
  surface.fileAnswers.push_back(folder.File("commas.csv"));
  view->OnLoadTrainingSet();
  const Lines refused = surface.Take();
  // The window's message carries the full path and the number of the record's line.
  const std::string box =
      "error box: " + folder.File("commas.csv") + ":1: the record is longer than 65536 bytes";
  EXPECT_EQ(std::count(refused.begin(), refused.end(), box), 1) << refused.size();
  EXPECT_EQ(view->Points().trainingCount, 1);
}

TEST(PlaneImportTest, TheChoicesShowTheColumnsClassesAndFirstRowsAndTheirDefaultsImportAsNone) {
  TempFolder folder;
  const std::string table = "name,w,h,kind\nrex,1.5,7,dog\ntom,2,,cat\nkit,3,9,cat\n"
                            "tweety,0.25,1,bird\n";
  WriteFileBytes(folder.File("t.csv"), table);
  ImportChoices choices;
  std::string error;
  ASSERT_TRUE(ReadImportChoices(folder.File("t.csv"), &choices, &error)) << error;
  EXPECT_EQ(choices.columns, (Lines{"name", "w", "h", "kind"}));
  EXPECT_EQ(choices.numeric, (std::vector<bool>{false, true, true, false}));
  // Classes go by falling frequency, and equal ones in row order: cat has 2 rows, one of them with
  // a missing h, then dog comes before bird with 1 each.
  EXPECT_EQ(choices.classes[3], (Lines{"cat", "dog", "bird"}));
  ASSERT_EQ(choices.firstRows.size(), 4u);
  // The empty field of tom's h is shown as a question mark, and it does not stop h from counting
  // as numeric.
  EXPECT_EQ(choices.firstRows[1], (Lines{"tom", "2", "?", "cat"}));
  EXPECT_EQ(choices.defaults,
            (PlaneImportOptions{.xName = "w", .yName = "h", .className = "kind",
                                .classes = {"cat", "dog"}}));
  // Taking the defaults imports what no choice imports, on tables that
  // import and on tables that do not.
  for (const std::string& bytes : {table, std::string("x,c\n1,a\n2,b\n"),
                                   std::string("x,y,c\n1,2,a\n"), std::string("a\n")}) {
    WriteFileBytes(folder.File("u.csv"), bytes);
    // Choices must be readable even for tables that cannot be imported, such as one with a single
    // column and no rows. The same object is filled again each time, so values left from the table
    // before would show up in the comparisons below.
    ASSERT_TRUE(ReadImportChoices(folder.File("u.csv"), &choices, &error)) << error;
    const PlaneImportOutcome chosen = ImportPlanePoints(folder.File("u.csv"), 100, 100, choices.defaults);
    const PlaneImportOutcome none = ImportPlanePoints(folder.File("u.csv"), 100, 100, {});
    EXPECT_EQ(chosen.imported, none.imported) << bytes;
    EXPECT_EQ(chosen.error, none.error) << bytes;
    EXPECT_EQ(chosen.messages, none.messages) << bytes;
    EXPECT_EQ(PointTexts(chosen.points), PointTexts(none.points)) << bytes;
  }
  // A file that cannot be opened gives false and an error that names it.
  EXPECT_FALSE(ReadImportChoices(folder.File("none.csv"), &choices, &error));
  EXPECT_NE(error.find("none.csv"), std::string::npos) << error;
}

}  // namespace
