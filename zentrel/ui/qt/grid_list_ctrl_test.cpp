// SPDX-License-Identifier: BSD-3-Clause
// The grid list control and its cell editors, driven with the mouse and
// the keyboard on a real window.
#include "zentrel/ui/qt/grid_list_ctrl.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "zentrel/ui/qt/cell_combo.h"
#include "zentrel/ui/qt/cell_edit.h"
#include "zentrel/ui/qt/window_test_support.h"

namespace {

// The grid's owner: offers `choices` for every drop-down and keeps what
// it was told.
class RecordingOwner final : public CGridOwner {
 public:
  void OnGridGetChoices(int column, QStringList& list) override {
    // One entry for each question, so tests can tell both which column was asked about and how
    // often.
    askedColumns.push_back(column);
    list = choices;
  }
  void OnGridCellChanged(int gridId, const CellEditRecord& record) override {
    changedGridIds.push_back(gridId);
    changes.push_back(record);
  }

  QStringList choices;
  std::vector<int> askedColumns;
  std::vector<int> changedGridIds;
  std::vector<CellEditRecord> changes;
};

// Three columns: read-only, drop-down, free text; five rows.
class GridListCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_DISPLAY();
    window = std::make_unique<QWidget>();
    window->resize(420, 200);
    // The window owns the grid as its child; this pointer is valid until TearDown.
    grid = new CGridListCtrl(window.get());
    grid->setGeometry(10, 10, 400, 150);
    grid->setColumnCount(3);
    // The widths add up to 450 in a grid 400 wide, so column 2 is cut off on the right until the
    // grid scrolls. The scrolling test below relies on that.
    grid->setColumnWidth(0, 150);
    grid->setColumnWidth(1, 140);
    grid->setColumnWidth(2, 160);
    grid->setRowCount(5);
    for (int r = 0; r < 5; ++r) {
      grid->SetCellText(r, 0, QStringLiteral("question %1").arg(r));
      grid->SetCellText(r, 1, QStringLiteral("NA"));
      grid->SetCellText(r, 2, QStringLiteral("text %1").arg(r));
    }
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->SetOwner(&owner);
    grid->SetGridId(1004);
    // Without this, clicks would select rows but open no editor.
    grid->SetEditLabels(true);
    grid->SetReadOnlyColumn(0, true);
    grid->SetComboColumn(1, true);
    grid->EnableComboScrollBar(true);
    owner.choices = {QStringLiteral("NA"), QStringLiteral("1. Low"), QStringLiteral("2. High")};
    ShowActive(window.get());
  }

  void TearDown() override {
    // The editors go with the grid.
    window.reset();
  }

  QPoint CellCentre(int row, int column) const {
    // In viewport coordinates, as the clicks sent to the viewport need them.
    return grid->visualRect(grid->model()->index(row, column)).center();
  }

  std::unique_ptr<QWidget> window;
  CGridListCtrl* grid = nullptr;
  // Declared after the window and so destroyed before it, but TearDown has deleted the grid by
  // then. The grid thus never outlives its owner.
  RecordingOwner owner;
};

TEST_F(GridListCtrlTest, HitTestGivesBordersToTheLeftColumnAndNothingBelowTheRows) {
  int row = -1;
  int column = -1;
  const int top = grid->rowViewportPosition(1) + 2;
  // Column 0 is 150 wide, so x = 150 is the shared border and x = 151 the first point of column 1
  // alone.
  ASSERT_TRUE(grid->HitTestCell(QPoint(150, top), &row, &column));
  EXPECT_EQ(row, 1);
  EXPECT_EQ(column, 0);
  ASSERT_TRUE(grid->HitTestCell(QPoint(151, top), &row, &column));
  EXPECT_EQ(column, 1);
  const int belowRows = grid->rowViewportPosition(4) + grid->rowHeight(4) + 3;
  EXPECT_FALSE(grid->HitTestCell(QPoint(20, belowRows), &row, &column));
}

TEST_F(GridListCtrlTest, APressBelowTheRowsChangesNothing) {
  // The focus starts elsewhere, so finding the grid without it afterwards shows that the press did
  // not bring it.
  window->setFocus();
  const int belowRows = grid->rowViewportPosition(4) + grid->rowHeight(4) + 3;
  // x = 200 lies within the columns, so it is the missing row alone that makes this press miss.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(200, belowRows));
  EXPECT_FALSE(grid->hasFocus());
  EXPECT_TRUE(grid->selectionModel()->selectedIndexes().isEmpty());
  EXPECT_FALSE(GetCellCombo()->HasWindow());
  EXPECT_FALSE(GetCellEdit()->HasWindow());
}

TEST_F(GridListCtrlTest, ReadOnlyColumnSelectsTheRowAndOpensNothing) {
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(2, 0));
  EXPECT_TRUE(grid->hasFocus());
  EXPECT_EQ(grid->currentRow(), 2);
  EXPECT_FALSE(GetCellCombo()->HasWindow());
  EXPECT_FALSE(GetCellEdit()->HasWindow());
  // The list's own label editing is refused there too.
  QTest::keyClick(grid, Qt::Key_F2);
  // The viewport may hold hidden child widgets; a visible one would be an open editor.
  for (const QWidget* child : grid->viewport()->findChildren<QWidget*>()) {
    EXPECT_FALSE(child->isVisible()) << child->metaObject()->className();
  }
  EXPECT_TRUE(owner.askedColumns.empty());
  EXPECT_TRUE(owner.changes.empty());
}

TEST_F(GridListCtrlTest, ShiftOrCtrlClickSelectsAndOpensNoEditor) {
  for (const Qt::KeyboardModifier modifier : {Qt::ShiftModifier, Qt::ControlModifier}) {
    // Column 2 takes free text, so the same click without a modifier would open the edit box.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifier, CellCentre(3, 2));
    EXPECT_EQ(grid->currentRow(), 3);
    EXPECT_FALSE(GetCellEdit()->HasWindow());
  }
}

TEST_F(GridListCtrlTest, DropDownAsksTheOwnerSelectsByPrefixAndWritesTheChoice) {
  // The last choice, so that selecting by prefix cannot be mistaken for a default to the first
  // entry.
  grid->SetCellText(1, 1, QStringLiteral("2. High"));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(1, 1));
  CCellCombo* combo = GetCellCombo();
  ASSERT_TRUE(combo->HasWindow());
  EXPECT_EQ(owner.askedColumns, std::vector<int>{1});
  EXPECT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->currentText(), QStringLiteral("2. High"));
  EXPECT_TRUE(combo->hasFocus());
  // Taking the focus away ends this edit, so the next one starts with nothing open. It may leave a
  // record of its own, which is why the checks below read the last one.
  grid->setFocus();
  Settle();

  ChooseWithMouse(grid, 1, 1);
  Settle();
  EXPECT_EQ(grid->CellText(1, 1), QStringLiteral("1. Low"));
  EXPECT_FALSE(combo->HasWindow());
  ASSERT_FALSE(owner.changes.empty());
  EXPECT_EQ(owner.changes.back().row, 1);
  EXPECT_EQ(owner.changes.back().column, 1);
  EXPECT_EQ(owner.changes.back().text, QStringLiteral("1. Low"));
  EXPECT_EQ(owner.changedGridIds.back(), 1004);
}

TEST_F(GridListCtrlTest, EscRestoresTheTextAndStillNotifiesEnterKeepsIt) {
  // Drop-down: Down chooses the next entry in the closed box.
  ClickCell(grid, 2, 1);
  QTest::keyClick(GetCellCombo(), Qt::Key_Down);
  EXPECT_EQ(GetCellCombo()->currentText(), QStringLiteral("1. Low"));
  QTest::keyClick(GetCellCombo(), Qt::Key_Escape);
  Settle();
  EXPECT_EQ(grid->CellText(2, 1), QStringLiteral("NA"));
  // A cancelled edit is reported as well, carrying the old text.
  EXPECT_EQ(owner.changes.size(), 1u);
  EXPECT_TRUE(grid->hasFocus());

  ClickCell(grid, 2, 1);
  QTest::keyClick(GetCellCombo(), Qt::Key_Down);
  QTest::keyClick(GetCellCombo(), Qt::Key_Return);
  Settle();
  EXPECT_EQ(grid->CellText(2, 1), QStringLiteral("1. Low"));

  // Edit box.
  ClickCell(grid, 3, 2);
  CCellEdit* edit = GetCellEdit();
  ASSERT_TRUE(edit->HasWindow());
  // The whole text is selected on opening, so the keys typed next replace it instead of adding to
  // it.
  EXPECT_EQ(edit->selectedText(), QStringLiteral("text 3"));
  QTest::keyClicks(edit, QStringLiteral("changed"));
  QTest::keyClick(edit, Qt::Key_Escape);
  Settle();
  EXPECT_EQ(grid->CellText(3, 2), QStringLiteral("text 3"));
  EXPECT_EQ(owner.changes.back().text, QStringLiteral("text 3"));

  ClickCell(grid, 3, 2);
  QTest::keyClicks(GetCellEdit(), QStringLiteral("kept"));
  // The keypad's Enter, where the drop-down above was ended with Return; both keep the text.
  QTest::keyClick(GetCellEdit(), Qt::Key_Enter);
  Settle();
  EXPECT_EQ(grid->CellText(3, 2), QStringLiteral("kept"));
  // One record for each edit: the drop-down left with Esc and with Return, the edit box with Esc
  // and with Enter.
  EXPECT_EQ(owner.changes.size(), 4u);
}

TEST_F(GridListCtrlTest, AClickElsewhereEndsTheEditWithItsText) {
  ClickCell(grid, 0, 2);
  QTest::keyClicks(GetCellEdit(), QStringLiteral("new"));
  // This one click does two things: it ends the open edit by taking its focus, then opens the
  // drop-down of row 4.
  ClickCell(grid, 4, 1);
  EXPECT_EQ(grid->CellText(0, 2), QStringLiteral("new"));
  // The next editor opens at once.
  EXPECT_TRUE(GetCellCombo()->HasWindow());
  EXPECT_EQ(GetCellCombo()->EditState().row, 4);
}

TEST_F(GridListCtrlTest, NoChoiceWithTheCellsPrefixSelectsNothingAndWritesEmpty) {
  // None of the owner's choices starts like this, so there is nothing to select.
  grid->SetCellText(0, 1, QStringLiteral("7. Unknown"));
  ClickCell(grid, 0, 1);
  EXPECT_EQ(GetCellCombo()->currentIndex(), -1);
  // Losing the focus writes the selection, which is empty here, over the cell's old text.
  grid->setFocus();
  Settle();
  EXPECT_EQ(grid->CellText(0, 1), QString());
}

TEST_F(GridListCtrlTest, DroppedRectangleHasARowPerChoiceAndOneMoreForTenAtMost) {
  // Heights count the cell's own row: 3 choices give 1 + 3 + 1 = 5 and none gives 2. From ten
  // choices on the height stays at 12.
  const struct {
    int choices;
    int rowHeights;
  } cases[] = {{3, 5}, {9, 11}, {10, 12}, {12, 12}, {0, 2}};
  for (const auto& c : cases) {
    owner.choices.clear();
    for (int i = 0; i < c.choices; ++i) owner.choices.push_back(QStringLiteral("%1. x").arg(i));
    ClickCell(grid, 1, 1);
    CCellCombo* combo = GetCellCombo();
    ASSERT_TRUE(combo->HasWindow());
    EXPECT_EQ(combo->DroppedRect().height(), c.rowHeights * grid->rowHeight(1)) << c.choices;
    // The rectangle starts at the cell itself, not below it.
    EXPECT_EQ(combo->DroppedRect().top(), grid->rowViewportPosition(1));
    // Closes the drop-down so that the next case opens a new one with its own choices.
    grid->setFocus();
    Settle();
  }
}

TEST_F(GridListCtrlTest, DroppedListTakesTheRectangleBelowTheBox) {
  owner.choices.clear();
  // Twelve choices are more than the ten the list makes room for.
  for (int i = 0; i < 12; ++i) owner.choices.push_back(QStringLiteral("%1. x").arg(i));
  ClickCell(grid, 0, 1);
  CCellCombo* combo = GetCellCombo();
  QTest::keyClick(combo, Qt::Key_F4);
  QWidget* popup = combo->view()->window();
  ASSERT_TRUE(popup->isVisible());
  // The dropped rectangle includes the closed box, so the list gets what is left below it.
  EXPECT_EQ(popup->height(), combo->DroppedRect().height() - combo->height());
  // SetUp turned the scroll bar on, and the list shows it permanently.
  EXPECT_EQ(combo->view()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  // A single Esc closes both the list and the editor, and the focus returns to the grid.
  QTest::keyClick(combo->view(), Qt::Key_Escape);
  Settle();
  EXPECT_TRUE(grid->hasFocus());
  EXPECT_FALSE(combo->HasWindow());
}

TEST_F(GridListCtrlTest, NarrowDropDownColumnNeverOpensButANarrowEditColumnDoes) {
  // One pixel under the least width of 10 for a drop-down. Column 2 gets far less, to show that
  // the limit does not apply to edit boxes.
  grid->setColumnWidth(1, 9);
  grid->setColumnWidth(2, 3);
  ClickCell(grid, 1, 1);
  EXPECT_FALSE(GetCellCombo()->HasWindow());
  // Inside the three pixels, off the border it shares with column 1.
  const QPoint inside(grid->columnViewportPosition(2) + 2, CellCentre(1, 2).y());
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, inside);
  EXPECT_TRUE(GetCellEdit()->HasWindow());
}

TEST_F(GridListCtrlTest, PartlyHiddenColumnScrollsIntoViewAndTheEditorCoversIt) {
  ClickCell(grid, 1, 2);
  grid->setFocus();
  Settle();
  // Back to the left end, so that column 2 is cut off again whatever the first click scrolled.
  grid->horizontalScrollBar()->setValue(0);
  const QRect cell = grid->visualRect(grid->model()->index(1, 2));
  // Makes sure the column really sticks out; otherwise the checks below would prove nothing.
  ASSERT_GT(cell.right(), grid->viewport()->width());
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 5, cell.center().y()));
  CCellEdit* edit = GetCellEdit();
  ASSERT_TRUE(edit->HasWindow());
  EXPECT_GT(grid->horizontalScrollBar()->value(), 0);
  EXPECT_EQ(edit->geometry().width(), grid->columnWidth(2));
  // The grid scrolls just far enough, so the column ends flush with the view. QRect's right edge
  // is the last pixel inside, hence the 1.
  EXPECT_EQ(edit->geometry().right(), grid->viewport()->width() - 1);
}

TEST_F(GridListCtrlTest, ScrollingEndsAnOpenEditKeepingItsText) {
  // Five rows may fit without scrolling; forty give the bar somewhere to go.
  grid->setRowCount(40);
  ClickCell(grid, 0, 2);
  QTest::keyClicks(GetCellEdit(), QStringLiteral("x"));
  // Acts as a user's step on the bar does and sends actionTriggered, which the grid listens to;
  // setValue would not send it.
  grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  Settle();
  EXPECT_TRUE(grid->hasFocus());
  EXPECT_FALSE(GetCellEdit()->HasWindow());
  EXPECT_EQ(grid->CellText(0, 2), QStringLiteral("x"));
}

TEST_F(GridListCtrlTest, AllowedCharactersFilterTypingAndPasting) {
  // Set before the click, because the edit box receives the allowed characters as it opens.
  grid->SetAllowedChars(QStringLiteral("0123456789"));
  ClickCell(grid, 0, 2);
  CCellEdit* edit = GetCellEdit();
  // Typing replaces the selected old text, and the letter is dropped while both digits pass.
  QTest::keyClicks(edit, QStringLiteral("1a2"));
  EXPECT_EQ(edit->text(), QStringLiteral("12"));
  // Backspace is not among the allowed characters, yet it must still work.
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(edit->text(), QStringLiteral("1"));
  // Ctrl+C and Ctrl+X pass the filter and do their work.
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1"));
  QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(edit->text(), QString());

  // One character that is not allowed refuses the whole paste; the digits are not picked out of
  // it.
  QApplication::clipboard()->setText(QStringLiteral("12a"));
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit->text(), QString());
  QApplication::clipboard()->setText(QStringLiteral("42"));
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit->text(), QStringLiteral("42"));
  // Pasting from an empty clipboard leaves the text as it was.
  QApplication::clipboard()->clear();
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit->text(), QStringLiteral("42"));
}

TEST_F(GridListCtrlTest, EmptyAllowedCharactersTakeEverything) {
  ClickCell(grid, 0, 2);
  CCellEdit* edit = GetCellEdit();
  // Removes the cell's old text, so the final check sees just what was typed and pasted.
  edit->clear();
  QTest::keyClicks(edit, QStringLiteral("a1;%"));
  QApplication::clipboard()->setText(QStringLiteral("x y"));
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit->text(), QStringLiteral("a1;%x y"));
}

TEST_F(GridListCtrlTest, ColumnListsHoldEachColumnOnce) {
  grid->SetComboColumn(2, true);
  // Added twice but removed once below: a second entry in the list would leave the column a
  // member.
  grid->SetComboColumn(2, true);
  EXPECT_TRUE(grid->IsComboColumn(2));
  grid->SetComboColumn(2, false);
  EXPECT_FALSE(grid->IsComboColumn(2));
  EXPECT_EQ(grid->ComboStyle(), COMBO_STYLE_DEFAULT | STYLE_VSCROLL);
  grid->EnableComboScrollBar(false);
  // The default style lacks the scroll bar's bit, so clearing that bit gives back exactly the
  // default.
  EXPECT_EQ(grid->ComboStyle(), COMBO_STYLE_DEFAULT);
  EXPECT_EQ(grid->EditStyle(), EDIT_STYLE_DEFAULT);
}

}  // namespace
