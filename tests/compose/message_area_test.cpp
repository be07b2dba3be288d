// A message area through its own interface: where pictures go, the cursor's
// cell, and what a new cell size or a clearing keeps.
#include <gtest/gtest.h>

#include "board/board_painter.h"
#include "compose/message_area.h"

namespace brindoma {
namespace {

// A one-colour square picture; 64 pixels by default, the default layout's cell size.
QImage Solid(QColor colour, int side = 64) {
  QImage picture(side, side, QImage::Format_RGB32);
  picture.fill(colour);
  return picture;
}

TEST(MessageAreaTest, PicturesGoCellByCellAndTheCursorBlinksInItsCell) {
  // The colour passed in is the empty background, which the checks below compare against.
  MessageArea area(board::kComposeColour);
  area.Reset(CellLayout(), QSize(717, 393));
  for (int i = 0; i < 7; ++i) area.AddPicture(Solid(Qt::magenta));
  EXPECT_EQ(area.cursor(), 7);
  // Cell 6 starts the second row, 10 pixels in and 78 down.
  EXPECT_EQ(area.picture().pixelColor(10, 78), QColor(Qt::magenta));
  // The pixel just left of and just above (10, 78) are still background, so the cell starts
  // exactly there.
  EXPECT_EQ(area.picture().pixelColor(9, 78), board::kComposeColour);
  EXPECT_EQ(area.picture().pixelColor(10, 77), board::kComposeColour);
  const QPoint cursor = CellLayout().AreaCell(7);
  area.ShowCursor(true);
  // With the cursor shown, x 7 at mid-height in cell 7 is blue, while x 20 and the top rows stay
  // background.
  for (const auto& [at, colour] : {std::pair{QPoint(7, 30), QColor(0, 0, 255)}, std::pair{QPoint(20, 30), board::kComposeColour},
                                   std::pair{QPoint(7, 2), board::kComposeColour}}) {
    EXPECT_EQ(area.picture().pixelColor(cursor + at), colour) << at.x() << "," << at.y();
  }
  area.ShowCursor(false);
  EXPECT_EQ(area.picture().pixelColor(cursor + QPoint(7, 30)), board::kComposeColour);
}

TEST(MessageAreaTest, LargerCellsKeepTheMessageAndClearingKeepsTheBreaks) {
  MessageArea area(board::kReceiveColour);
  area.Reset(CellLayout(), QSize(717, 393));
  area.AddPicture(Solid(Qt::red));
  area.NewLine();
  area.AddPicture(Solid(Qt::green));
  // Fitting 96-pixel cells on a 1920 by 1080 screen; the assertion makes sure the layout actually
  // grew.
  const CellLayout large = CellLayout::Fitting(96, QSize(1920, 1080));
  ASSERT_EQ(large.cell(), 96);
  // The break after cell 0 survives the relayout, so green still starts row 1 at cell 6 and the
  // cursor stays at 7.
  area.Relayout(large, QSize(1400, 560));
  EXPECT_EQ(area.picture().pixelColor(large.AreaCell(0) + QPoint(48, 48)), QColor(Qt::red));
  EXPECT_EQ(area.picture().pixelColor(large.AreaCell(6) + QPoint(48, 48)), QColor(Qt::green));
  EXPECT_EQ(area.cursor(), 7);
  area.AddPicture(Solid(Qt::blue));  // a 64-pixel picture grows into the cell
  EXPECT_EQ(area.picture().pixelColor(large.AreaCell(7) + QPoint(90, 90)), QColor(Qt::blue));
  // Clearing empties the cells and puts the cursor back at 0, but keeps the break {0, 1} made
  // earlier.
  area.Clear();
  EXPECT_EQ(area.cursor(), 0);
  EXPECT_EQ(area.picture().pixelColor(large.AreaCell(0) + QPoint(48, 48)), board::kReceiveColour);
  EXPECT_EQ(area.breaks(), (std::vector<LineBreak>{{0, 1}}));
}

}  // namespace
}  // namespace brindoma
