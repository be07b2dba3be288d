/*
 * Drives the receive area the way a partner's items would. Each picture, new line or delete goes
 * through ShowReceivedItem on the program's own thread, via platform().Do. The tests then read the
 * cursor, the list of LineBreak entries and the area's image. The area is three rows of six cells.
 * A new line moves the cursor to the start of the next row and records the row and column it left.
 * Filling the last row, or breaking from it, scrolls everything up one row. The breaks scroll with
 * it, and the break from the row that leaves is dropped.
 */
#include <gtest/gtest.h>

#include "board/board_painter.h"
#include "board/cell_layout.h"
#include "net/picture_record.h"
#include "support/sim_program.h"

namespace brindoma {
namespace {

using platform::sim::SimWorld;
using testing::SimProgram;

QByteArray Pixels(QColor colour) {
  QImage image(64, 64, QImage::Format_RGB32);
  image.fill(colour);
  return PictureRecord::PixelsFromImage(image);
}

// Samples the pixel 32 right and 32 down from the point AreaCell gives for cell p.
QColor Cell(const QImage& area, int p) { return area.pixelColor(CellLayout().AreaCell(p) + QPoint(32, 32)); }

class ReceiveAreaTest : public ::testing::Test {
 protected:
  void SetUp() override { a.Start(); }
  // 248 is 31 × 8, so this colour survives the five-bit record. It reads back from the area as
  // 255.
  void Picture(QColor colour = QColor(248, 0, 0)) { Item(kItemPicture, Pixels(colour)); }
  void NewLine() { Item(kItemNewLine); }
  void Delete() { Item(kItemDelete); }
  void Item(int kind, const QByteArray& pixels = {}) {
    // Items are shown on the platform's thread, as received items would be, so the area's state is
    // settled when Do returns.
    a.platform().Do([&] { a.dlg().ShowReceivedItem(kind, pixels); });
  }
  int Cursor() { return a.dlg().receive_area().cursor(); }
  const std::vector<LineBreak>& Breaks() { return a.dlg().receive_area().breaks(); }
  const QImage& Area() { return a.dlg().receive_area().picture(); }

  SimWorld world;
  SimProgram a{world, "10.0.0.1"};
};

// Seventeen pictures fill cells 0–16. The eighteenth would leave the cursor past cell 17, so the
// rows move up one. It ends in cell 11, with the cursor at 12 and cells 12–17 blank. The colour
// written as 248 reads back as 255.
TEST_F(ReceiveAreaTest, TheEighteenthPictureScrollsAndLandsInCellEleven) {
  for (int i = 0; i < 17; ++i) Picture(QColor::fromHsv(i * 20, 255, 248));
  EXPECT_EQ(Cursor(), 17);
  const QColor row1_first = Cell(Area(), 6);
  Picture(QColor(0, 0, 248));
  EXPECT_EQ(Cursor(), 12);
  EXPECT_EQ(Cell(Area(), 11), QColor(0, 0, 255));
  EXPECT_EQ(Cell(Area(), 0), row1_first);  // row 1 moved up to row 0
  for (int p = 12; p < 18; ++p) EXPECT_EQ(Cell(Area(), p), board::kReceiveColour);
  // The area on the window shows it once painted.
  world.RunFor(1);
  // Cell 11's sample point, shifted by the offset at which this test expects the area to sit on
  // the window.
  const QPoint on_window = QPoint(303, 768 / 2 + 2) + CellLayout().AreaCell(11) + QPoint(32, 32);
  EXPECT_EQ(a.main_window().Surface().pixelColor(on_window), QColor(0, 0, 255));
}

TEST_F(ReceiveAreaTest, NewLineThenDeleteGoesBackToTheEndOfTheRow) {
  Picture();
  Picture();
  Picture();
  NewLine();
  EXPECT_EQ(Cursor(), 6);
  // The break is {row 0, column 3}, the point the cursor left.
  EXPECT_EQ(Breaks(), (std::vector<LineBreak>{{0, 3}}));
  Delete();
  // Deleting at the start of a row that follows a break goes back to that break's column and
  // removes the break. The cell there is blanked.
  EXPECT_EQ(Cursor(), 3);
  EXPECT_TRUE(Breaks().empty());
  EXPECT_EQ(Cell(Area(), 3), board::kReceiveColour);
  EXPECT_NE(Cell(Area(), 2), board::kReceiveColour);  // the pictures before stay
}

TEST_F(ReceiveAreaTest, NewLineAtTheStartOfARowLeavesItEmpty) {
  NewLine();
  EXPECT_EQ(Cursor(), 6);
  EXPECT_EQ(Breaks(), (std::vector<LineBreak>{{0, 0}}));
  NewLine();
  EXPECT_EQ(Cursor(), 12);
  // Each new line from column 0 records column 0, so empty rows keep their own break.
  EXPECT_EQ(Breaks(), (std::vector<LineBreak>{{0, 0}, {1, 0}}));
}

TEST_F(ReceiveAreaTest, NewLineFromTheLastRowScrollsAndKeepsTheBreaksInStep) {
  for (int i = 0; i < 14; ++i) Picture();
  EXPECT_EQ(Cursor(), 14);
  NewLine();
  // From cell 14 (row 2, column 2), the break is recorded as {2,2} and the rows scroll. That
  // leaves {1,2}, with the cursor at the start of the new last row.
  EXPECT_EQ(Cursor(), 12);
  EXPECT_EQ(Breaks(), (std::vector<LineBreak>{{1, 2}}));
  // With breaks on rows 0 and 1, the row-0 break leaves with its row.
  SimWorld w;
  SimProgram b(w, "10.0.0.2");
  b.Start();
  auto item = [&](int kind) { b.platform().Do([&] { b.dlg().ShowReceivedItem(kind, Pixels(Qt::red)); }); };
  item(kItemPicture);
  item(kItemNewLine);  // {0, 1}
  item(kItemPicture);
  item(kItemPicture);
  item(kItemNewLine);  // {1, 2}
  item(kItemNewLine);  // from 12: scroll; {0,1} goes, {1,2} becomes {0,2}; then {1,0}
  EXPECT_EQ(b.dlg().receive_area().cursor(), 12);
  EXPECT_EQ(b.dlg().receive_area().breaks(), (std::vector<LineBreak>{{0, 2}, {1, 0}}));
  // A first break on row 1 stays, moved up (row 0 had none).
  SimWorld w2;
  SimProgram c(w2, "10.0.0.3");
  c.Start();
  c.platform().Do([&] {
    for (int i = 0; i < 8; ++i) c.dlg().ShowReceivedItem(kItemPicture, Pixels(Qt::red));
    c.dlg().ShowReceivedItem(kItemNewLine);  // {1, 2}, cursor 12
    // Six pictures fill cells 12–17, which makes the area scroll. The {1,2} break moves up to
    // {0,2}.
    for (int i = 0; i < 6; ++i) c.dlg().ShowReceivedItem(kItemPicture, Pixels(Qt::red));
  });
  EXPECT_EQ(c.dlg().receive_area().cursor(), 12);
  EXPECT_EQ(c.dlg().receive_area().breaks(), (std::vector<LineBreak>{{0, 2}}));
}

TEST_F(ReceiveAreaTest, DeleteRules) {
  // At cell 0 there is nowhere to go back to, so the cursor stays and only cell 0 is blanked.
  Delete();  // at 0: stays, cell 0 blanked
  EXPECT_EQ(Cursor(), 0);
  for (int i = 0; i < 6; ++i) Picture();
  EXPECT_EQ(Cursor(), 6);
  EXPECT_TRUE(Breaks().empty());
  // With no break on row 0, a delete at the start of row 1 steps back one cell, like a delete
  // mid-row.
  Delete();  // at 6 with no break: back one cell, which is blanked
  EXPECT_EQ(Cursor(), 5);
  EXPECT_EQ(Cell(Area(), 5), board::kReceiveColour);
  EXPECT_NE(Cell(Area(), 4), board::kReceiveColour);
  Delete();
  EXPECT_EQ(Cursor(), 4);
}

TEST_F(ReceiveAreaTest, ClearingEmptiesBothAreasButKeepsTheBreaks) {
  Picture();
  NewLine();
  world.RunFor(1);
  const QPoint cell0_on_window = QPoint(303, 768 / 2 + 2) + CellLayout().AreaCell(0) + QPoint(32, 32);
  ASSERT_EQ(a.main_window().Surface().pixelColor(cell0_on_window), QColor(255, 0, 0));
  a.platform().Do([&] { a.dlg().CleanBitmapWindows(); });
  EXPECT_EQ(Cursor(), 0);
  EXPECT_EQ(a.dlg().compose_area().cursor(), 0);
  EXPECT_EQ(Area().pixelColor(40, 40), board::kReceiveColour);
  EXPECT_EQ(a.dlg().compose_area().picture().pixelColor(40, 40), board::kComposeColour);
  // Clearing resets both cursors and images, but the break list is left as it was.
  EXPECT_EQ(Breaks(), (std::vector<LineBreak>{{0, 1}}));
  EXPECT_TRUE(a.Traced("CleanBitmapWindows()"));
  // The areas are cleared where they are: the window must still see the change.
  world.RunFor(1);
  EXPECT_EQ(a.main_window().Surface().pixelColor(cell0_on_window), board::kReceiveColour);
  // So a delete at cell 6 of the next message may jump to the old break.
  for (int i = 0; i < 6; ++i) Picture();
  Delete();
  // The break {0,1} survived the clearing, so deleting at cell 6 jumps to column 1 of row 0.
  EXPECT_EQ(Cursor(), 1);
}

}  // namespace
}  // namespace brindoma
