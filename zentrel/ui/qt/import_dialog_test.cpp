// SPDX-License-Identifier: BSD-3-Clause
// The import step of "zentrel TABLE" on real widgets, from the keyboard.
#include "zentrel/ui/qt/import_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>

#include "shared/test_support/test_files.h"
#include "zentrel/ui/qt/window_test_support.h"

namespace {

// Fifteen columns: the class, "noise" that tells nothing of it, and
// thirteen that tell a little each.
std::string SemicolonTable() {
  std::string csv = "kind;noise";
  for (int c = 1; c <= 13; ++c) csv += ";m" + std::to_string(c);
  csv += "\n";
  for (int r = 0; r < 24; ++r) {
    csv += (r % 2 ? "big" : "small") + std::string(";7");
    for (int c = 1; c <= 13; ++c) csv += ";" + std::to_string((r + c) % 4 == 0 ? r % 2 : 3) + ",5";
    csv += "\n";
  }
  return csv;
}

TEST(DialogImportStepTest, ASemicolonTableIsReadAndChosenFromTheKeyboard) {
  SKIP_WITHOUT_DISPLAY();
  const std::string path = MakeTempDir("import_step") + "/semicolon.csv";
  WriteFileBytes(path, SemicolonTable());
  CImportDialog step(path);
  ShowActive(&step);
  ASSERT_TRUE(step.Readable()) << step.Note()->text().toStdString();
  // The separator found, a decimal comma with it, the first rows shown.
  EXPECT_EQ(step.SeparatorBox()->currentText(), QStringLiteral("semicolon ;"));
  EXPECT_TRUE(step.Note()->text().contains(QStringLiteral("decimal comma")));
  EXPECT_EQ(step.RowsTable()->columnCount(), 15);
  EXPECT_EQ(step.RowsTable()->rowCount(), 5);
  EXPECT_EQ(step.RowsTable()->item(0, 2)->text(), QStringLiteral("3.5"));
  // The class is the last column at first: the first one is chosen with the keys.
  EXPECT_EQ(step.ClassBox()->currentText(), QStringLiteral("m13"));
  step.ClassBox()->setFocus(Qt::TabFocusReason);
  QTest::keyClick(step.ClassBox(), Qt::Key_Home);
  EXPECT_EQ(step.ClassBox()->currentText(), QStringLiteral("kind"));
  // Of the fourteen others the 13 that tell most are ticked: not "noise".
  QListWidget* list = step.ColumnList();
  ASSERT_EQ(list->count(), 14);
  EXPECT_EQ(list->item(0)->data(Qt::UserRole).toString(), QStringLiteral("noise"));
  EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
  for (int i = 1; i < 14; ++i) EXPECT_EQ(list->item(i)->checkState(), Qt::Checked) << i;
  EXPECT_TRUE(step.Note()->text().contains(QStringLiteral("Left out (1): noise")));
  // Space in the list unticks the current column; Enter imports.
  list->setFocus(Qt::TabFocusReason);
  list->setCurrentRow(1);
  QTest::keyClick(list, Qt::Key_Space);
  EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(step.result(), QDialog::Accepted);
  const SurveyImportOptions options = step.Options();
  EXPECT_EQ(options.className, "kind");
  EXPECT_EQ(options.separator, ';');
  std::vector<std::string> kept;
  for (int c = 2; c <= 13; ++c) kept.push_back("m" + std::to_string(c));
  EXPECT_EQ(options.columns, kept);
}

}  // namespace
