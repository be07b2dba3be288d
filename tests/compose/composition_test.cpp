/*
 * Drives a running copy's compose area through the board's own cells and checks the cursor, the
 * line breaks, the painted cells and the trace lines each step leaves. SetUp opens a category of
 * twenty pictures, so board cells 3 to 22 are pictures, while cell 0 goes back, cell 1 starts a
 * new line and cell 2 deletes. Apply frames a cell and then applies it, in that order, as a press
 * would. The area holds three rows of six cells; a step that would pass the last row scrolls the
 * rows up.
 */
#include <gtest/gtest.h>

#include "board/board_painter.h"
#include "board/cell_layout.h"
#include "support/sim_program.h"

namespace brindoma {
namespace {

using platform::sim::SimWorld;
using testing::SimProgram;

// Samples the middle of area cell p, 32 pixels into each side of a 64-pixel cell, so borders and
// the cursor don't affect the colour.
QColor Cell(const QImage& area, int p) { return area.pixelColor(CellLayout().AreaCell(p) + QPoint(32, 32)); }

class CompositionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    a.AddCategory("c", 20);
    a.Start();
    a.platform().Do([&] { a.dlg().scanner().ShowCategoryList(); });
    a.OpenCategory();
  }
  // Applies board cell `cell` as a press on it would.
  void Apply(int cell) {
    a.platform().Do([&] {
      a.dlg().scanner().FrameBoardCell(cell);
      a.dlg().ApplyBoardCell();
    });
  }
  // Steps through cells 3 to 22 and wraps, so any count of pictures can be added from the twenty.
  void Pictures(int n) {
    for (int i = 0; i < n; ++i) Apply(3 + i % 20);
  }
  int Cursor() { return a.dlg().compose_area().cursor(); }
  const std::vector<LineBreak>& Breaks() { return a.dlg().compose_area().breaks(); }
  const QImage& Area() { return a.dlg().compose_area().picture(); }

  SimWorld world;
  SimProgram a{world, "10.0.0.1"};
};

TEST_F(CompositionTest, APictureCellPutsWhatTheBoardShowsIntoTheComposeArea) {
  // Cell 3 is the first picture, so the cursor moves from cell 0 to cell 1.
  Apply(3);
  EXPECT_EQ(Cursor(), 1);
  EXPECT_EQ(Area().copy(QRect(CellLayout().AreaCell(0), QSize(64, 64))),
            a.main_window().Surface().copy(QRect(CellLayout().BoardCellOnWindow(3), QSize(64, 64))));
  EXPECT_EQ(a.dlg().scanner().board_cell(), 3);  // the highlight stays on the selected cell
  EXPECT_TRUE(a.Traced("sender_scroll_index=1"));
}

TEST_F(CompositionTest, SixPicturesFillTheFirstRowWithoutABreak) {
  Pictures(6);
  EXPECT_EQ(Cursor(), 6);
  EXPECT_TRUE(Breaks().empty());
}

TEST_F(CompositionTest, NewLineThenDeleteAndTheirTraces) {
  // Three pictures put the cursor at 3; the new line moves it to 6, the start of row 1, and
  // records the break as {row 0, column 3}.
  Pictures(3);
  Apply(1);
  EXPECT_EQ(Cursor(), 6);
  EXPECT_EQ(Breaks(), (std::vector<LineBreak>{{0, 3}}));
  EXPECT_TRUE(a.Traced("(scan_index==1) sender_scroll_index=6"));
  EXPECT_TRUE(a.Traced("O Tamanho do new_line_reference=1"));
  EXPECT_TRUE(a.Traced("temp_cr_reference.row_number=3"));
  // A delete right after a break goes back to where the break was made, cell 3, and removes the
  // break.
  Apply(2);
  EXPECT_EQ(Cursor(), 3);
  EXPECT_TRUE(Breaks().empty());
  EXPECT_EQ(Cell(Area(), 3), board::kComposeColour);
  EXPECT_TRUE(a.Traced("3º O Tamanho do new_line_reference=0"));
}

TEST_F(CompositionTest, NewLineAtTheFirstCellAndFromTheLastRow) {
  // A new line at cell 0 still records a break, {0, 0}, and moves to cell 6.
  Apply(1);
  EXPECT_EQ(Cursor(), 6);
  EXPECT_EQ(Breaks(), (std::vector<LineBreak>{{0, 0}}));
  Pictures(8);  // 6..13
  EXPECT_EQ(Cursor(), 14);
  // The cursor at 14 is in row 2, the last row, so a new line would need a fourth row. The rows
  // scroll up by one: cursor 14 becomes 8, the new line puts it at 12, row 0's break scrolls out,
  // and this break lands at {1, 2}.
  Apply(1);
  EXPECT_TRUE(a.Traced("Mais de 3 linhas\n"));
  EXPECT_EQ(Cursor(), 12);
  EXPECT_EQ(Breaks(), (std::vector<LineBreak>{{1, 2}}));  // the row-0 break left with its row
}

TEST_F(CompositionTest, TheEighteenthPictureScrollsIntoCellEleven) {
  // Seventeen pictures fill cells 0 to 16; the eighteenth needs cell 17, the last cell, and
  // scrolling one row up puts it in cell 11 and the cursor at 12.
  Pictures(17);
  EXPECT_EQ(Cursor(), 17);
  Apply(5);
  EXPECT_EQ(Cursor(), 12);
  EXPECT_TRUE(a.Traced("(sender_scroll_index==17)\n"));
  EXPECT_TRUE(a.Traced("2º O Tamanho do new_line_reference=0"));
  const QImage board_cell = a.main_window().Surface().copy(QRect(CellLayout().BoardCellOnWindow(5), QSize(64, 64)));
  EXPECT_EQ(Area().copy(QRect(CellLayout().AreaCell(11), QSize(64, 64))), board_cell);
}

TEST_F(CompositionTest, DeleteAtTheStartOfARowWithoutABreakAndAtCellZero) {
  // A delete at cell 0 leaves the cursor there and the cell empty.
  Apply(2);
  EXPECT_EQ(Cursor(), 0);
  EXPECT_EQ(Cell(Area(), 0), board::kComposeColour);
  Pictures(6);
  // With no break at the start of row 1, a delete from cell 6 moves back into row 0 and clears
  // cell 5.
  Apply(2);
  EXPECT_EQ(Cursor(), 5);
  EXPECT_EQ(Cell(Area(), 5), board::kComposeColour);
}

TEST_F(CompositionTest, TheBackCellLeavesTheMessageOnScreen) {
  Pictures(4);
  // Leaving the board keeps the cursor and the pictures, since cell 3 still isn't the empty
  // colour, and puts the scanner back at board cell 0 and list position 0.
  Apply(0);
  EXPECT_NE(a.dlg().scanner().mode(), ScanMode::kBoard);
  EXPECT_EQ(Cursor(), 4);
  EXPECT_NE(Cell(Area(), 3), board::kComposeColour);
  EXPECT_EQ(a.dlg().scanner().board_cell(), 0);
  EXPECT_EQ(a.dlg().scanner().list_scan_index(), 0);
}

TEST_F(CompositionTest, WithoutACallNothingGoesToTheLastPartner) {
  // The call is idle but still knows a last partner, so this checks that composing, a new line and
  // a delete send nothing to it and show no box.
  a.platform().Do([&] { a.dlg().call().EnterStateForTest(CallState::kIdle, "10.0.0.2"); });
  Pictures(2);
  Apply(1);
  Apply(2);
  EXPECT_TRUE(world.lan().stream_writes().empty());
  EXPECT_TRUE(world.lan().SentIds().empty());
  EXPECT_TRUE(a.platform().message_boxes().empty());
}

}  // namespace
}  // namespace brindoma
