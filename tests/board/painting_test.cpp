/*
 * Checks how the main window paints in the simulated world. The menu frame moves only on scan
 * steps, never on a paint. Each paint redraws both message areas whole from their buffers. Board
 * highlights stand at fixed corners, and the layout is fixed by the first paint whatever later
 * resizes happen. It also checks where the menu icons, labels and category rows go, that scanning
 * neither loads nor scales pictures, that steps sharing one paint leave one frame, and that the
 * icon drawn while minimized is gone once the window is restored. PaintingTest holds one world and
 * one program; Repaint invalidates a rectangle from the platform's side.
 */
#include <gtest/gtest.h>

#include "board/board_painter.h"
#include "board/cell_layout.h"
#include "net/picture_record.h"
#include "net/protocol.h"
#include "platform/system_colors.h"
#include "resources/artwork.h"
#include "support/sim_program.h"

namespace brindoma {
namespace {

using platform::sim::SimWorld;
using testing::SimProgram;

// The classic frame colour; the checks below rely on no other pixel being exactly this red.
const QColor kRed(255, 0, 0);

// Every pixel of the 69-pixel square's outline at `corner` is `colour`.
// Neighbouring squares overlap by a few pixels, so `reach` can stop short.
bool SquareIs(const QImage& image, QPoint corner, QColor colour, int reach = 69) {
  // With reach 69, checks all four sides of the 70-pixel outline. With a smaller reach the right
  // and bottom points collapse onto the left and top sides, so only those two sides, up to
  // `reach`, are checked. For example, reach 60 tests (d, 0) and (0, d) for d from 0 to 60.
  for (int d = 0; d <= reach; ++d) {
    for (QPoint p : {corner + QPoint(d, 0), corner + QPoint(0, d), corner + QPoint(reach == 69 ? 69 : 0, d),
                     corner + QPoint(d, reach == 69 ? 69 : 0)}) {
      if (image.pixelColor(p) != colour) return false;
    }
  }
  return true;
}

class PaintingTest : public ::testing::Test {
 protected:
  // Invalidating inside Do makes the paint happen as the platform delivers it, not synchronously
  // here.
  void Repaint(QRect rect) {
    a.platform().Do([&] { a.main_window().Invalidate(rect); });
  }
  const QImage& Screen() { return a.main_window().Surface(); }
  SimWorld world;
  SimProgram a{world, "10.0.0.1"};
};

// A paint draws where the scan stands and never moves it; only the scan's
// step does, once, coming round after four cells.
TEST_F(PaintingTest, APaintNeverMovesTheMenuFrameAndEachStepMovesItOnce) {
  a.Start();
  // menu_index is one past the framed cell: after Start it is 1 and cell 0 carries the frame.
  EXPECT_TRUE(SquareIs(Screen(), CellLayout().MenuSquare(0), kRed));
  // Three repaints of the whole menu strip leave both the frame and the index where they were.
  for (int i = 0; i < 3; ++i) Repaint(QRect(2, 2, 296, 85));
  EXPECT_TRUE(SquareIs(Screen(), CellLayout().MenuSquare(0), kRed));
  EXPECT_EQ(a.dlg().scanner().menu_index(), 1);
  // Each 1000 ms step moves the frame one cell, going 1, 2, 3 and then round to 0. The cell before
  // it, (cell + 3) % 4, is back to menu colour; that side is checked with reach 60 because
  // neighbouring squares overlap.
  for (int cell : {1, 2, 3, 0}) {
    world.RunFor(1000);
    Repaint(QRect(2, 2, 296, 85));
    EXPECT_TRUE(SquareIs(Screen(), CellLayout().MenuSquare(cell), kRed)) << cell;
    EXPECT_TRUE(SquareIs(Screen(), CellLayout().MenuSquare((cell + 3) % 4), board::kMenuColour, 60)) << cell;
  }
}

TEST_F(PaintingTest, EveryPaintRedrawsBothMessageAreasWhole) {
  a.Start();
  QImage marker(64, 64, QImage::Format_RGB32);
  marker.fill(Qt::cyan);
  a.platform().Do([&] {
    // Fills the receive area with cyan pictures so that any stale part of it on screen would
    // differ from the buffer.
    for (int i = 0; i < 17; ++i) a.dlg().ShowReceivedItem(kItemPicture, PictureRecord::PixelsFromImage(marker));
  });
  // Only the menu strip is invalidated, yet both areas must come out whole.
  Repaint(QRect(2, 2, 296, 85));  // the menu strip only
  const QSize shown(1024 - 307, 768 / 2 - 5);
  EXPECT_EQ(Screen().copy(QRect(QPoint(303, 2), shown)), a.dlg().compose_area().picture().copy(QRect(QPoint(0, 0), shown)));
  // The receive area's last row lies under its frame's inner edge.
  const QSize receive_shown = shown - QSize(0, 1);
  EXPECT_EQ(Screen().copy(QRect(QPoint(303, 768 / 2 + 2), receive_shown)),
            a.dlg().receive_area().picture().copy(QRect(QPoint(0, 0), receive_shown)));
  EXPECT_EQ(Screen().pixelColor(1015, 760), a.dlg().receive_area().picture().pixelColor(1015 - 303, 760 - 386));
  // The frames stand just outside them.
  EXPECT_EQ(Screen().pixelColor(301, 100), platform::system_colors::kShadow);
  EXPECT_EQ(Screen().pixelColor(302, 100), platform::system_colors::kLight);
}

TEST_F(PaintingTest, BoardHighlightsStandAtTheirPlaces) {
  a.AddCategory("c", 10);
  a.Start();
  a.OpenCategory();
  // Cell 0's square is at (7, 111) and cell 5's at (78, 182), 71 pixels on in each direction: the
  // second row and second column.
  EXPECT_TRUE(SquareIs(Screen(), QPoint(7, 111), kRed));  // cell 0
  a.platform().Do([&] {
    a.dlg().scanner().FrameBoardCell(5);
    a.main_window().InvalidateAll();
  });
  EXPECT_TRUE(SquareIs(Screen(), QPoint(78, 182), kRed));  // cell 5
  // The old square is back to board colour; reach 60 avoids the overlap with cell 1 and cell 4.
  EXPECT_TRUE(SquareIs(Screen(), QPoint(7, 111), board::kBoardColour, 60));
  // A picture cell on the window is the board's copy, 105 lower.
  EXPECT_EQ(Screen().copy(QRect(CellLayout().BoardCellOnWindow(3), QSize(64, 64))),
            a.dlg().category().board().copy(QRect(CellLayout().BoardCellInBuffer(3), QSize(64, 64))));
}

TEST_F(PaintingTest, TheLayoutIsFixedAtTheFirstPaintWhateverTheScreen) {
  // On 1920 x 1080 the send frame runs from (301, 0) to (1918, 539) and the receive frame from
  // (301, 540) to (1918, 1078), while the menu, board and list stay 300 wide. Halving the window
  // afterwards changes none of this, and client() still reports the full screen.
  for (QSize screen : {QSize(1024, 768), QSize(1920, 1080)}) {
    SimWorld w;
    SimProgram p(w, "10.0.0.9", screen);
    p.Start();
    BrindomaDlg& d = p.dlg();
    EXPECT_EQ(d.screen().menu_frame(), QRect(QPoint(0, 0), QPoint(300, 104)));
    EXPECT_EQ(d.screen().send_frame(), QRect(QPoint(301, 0), QPoint(screen.width() - 2, screen.height() / 2 - 1)));
    EXPECT_EQ(d.screen().receive_frame(), QRect(QPoint(301, screen.height() / 2), QPoint(screen.width() - 2, screen.height() - 2)));
    EXPECT_EQ(d.category().board().width(), 300);
    EXPECT_EQ(d.category_list()->Geometry().width(), 300);
    const QRect send_frame = d.screen().send_frame();
    const QSize send_size = d.compose_area().picture().size();
    p.main_window().ResizeForTest(screen / 2);
    w.RunFor(10);
    EXPECT_EQ(d.screen().send_frame(), send_frame);
    EXPECT_EQ(d.compose_area().picture().size(), send_size);
    EXPECT_EQ(d.screen().client(), screen);
  }
}

TEST_F(PaintingTest, MenuIconsAndLabelsStandWhereTheyShould) {
  a.Start();
  BrindomaDlg& d = a.dlg();
  // Icon slot 2 of the menu buffer holds the phone-wall bitmap.
  EXPECT_EQ(d.menu().picture().copy(QRect(CellLayout().MenuIconInBuffer(2), QSize(64, 64))),
            resources::Bitmap(resources::kPhoneWall));
  // Labels sit at x = 17, 89, 161 and 233, at y 85, each 50 x 14.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(d.menu().label(i)->Geometry(), QRect(17 + 72 * i, 85, 50, 14));
  EXPECT_EQ(d.menu().label(3)->Picture(), resources::Bitmap(resources::kLabelSimbolos));
  // The screenshot shows the label as composited on the window, not just as held by the label
  // control.
  const QImage shot = a.main_window().Screenshot();
  EXPECT_EQ(shot.copy(QRect(17 + 72 * 3, 85, 50, 14)), resources::Bitmap(resources::kLabelSimbolos));
}

TEST_F(PaintingTest, CategoryRowsShowPictureNameAndTheScanBand) {
  a.AddCategory("Animais", 1);
  a.AddCategory("Bebidas", 1);
  a.Start();
  auto* list = a.dlg().category_list();
  // Rows are 66 tall, so row 1 starts at y 66 and its icon at (1, 67); row 2 starts at y 132.
  EXPECT_EQ(list->RowHeight(), 66);
  // The list draws itself when looked at: look again after each change.
  auto rows = [&] { return list->Surface(); };
  // Row 1: its icon at (1, 67), its name from x = 70.
  EXPECT_EQ(rows().copy(1, 67, 64, 64), list->RowAt(1).picture);
  a.platform().Do([&] { list->SetSelection(2); });
  // The band from x = 66 to the right edge, in highlight colours.
  EXPECT_EQ(rows().pixelColor(66, 132 + 2), platform::system_colors::kHighlight);
  EXPECT_EQ(rows().pixelColor(299, 132 + 60), platform::system_colors::kHighlight);
  EXPECT_EQ(rows().pixelColor(100, 66 + 2), platform::system_colors::kWindow);  // row 1 not selected
  a.platform().Do([&] { list->SetSelection(1); });
  EXPECT_EQ(rows().pixelColor(66, 132 + 2), platform::system_colors::kWindow);
  EXPECT_EQ(rows().pixelColor(66, 66 + 2), platform::system_colors::kHighlight);
  // Selected and focused together draws as not selected.
  platform::RowState both{true, true};
  QImage row(300, 66, QImage::Format_RGB32);
  row.fill(Qt::black);
  QPainter painter(&row);
  a.dlg().DrawRow(painter, 1, QRect(0, 0, 300, 66), both, platform::RowAction::kSelectionChanged);
  painter.end();
  EXPECT_EQ(row.pixelColor(200, 60), platform::system_colors::kWindow);
}

TEST_F(PaintingTest, ScanStepsNeitherLoadNorScalePictures) {
  a.AddCategory("c", 12);
  a.Start();
  a.OpenCategory();
  // Counts loads and paints before the scan runs, so the check afterwards compares only what
  // scanning did.
  const int loads = a.platform().Files().picture_loads();
  const int paints = a.main_window().paint_count();
  world.RunFor(30000);  // thirty board steps and sixty blinks
  // At least one paint for each of the thirty steps.
  EXPECT_GE(a.main_window().paint_count(), paints + 30);
  // Every scaling happens inside a load; no load, no scaling.
  EXPECT_EQ(a.platform().Files().picture_loads(), loads);
}

}  // namespace
}  // namespace brindoma

namespace brindoma {
namespace {

// The red squares on the board, by cell.
std::vector<int> RedSquares(const QImage& screen, int cells) {
  // Tests the midpoints of each square's top and left sides. It stops at the first square whose
  // bottom edge would run off the screen, so cells past it are never reported.
  std::vector<int> framed;
  for (int i = 0; i < cells; ++i) {
    const QPoint corner = CellLayout().BoardSquare(i);
    if (corner.y() + 69 >= screen.height()) break;
    if (screen.pixelColor(corner + QPoint(35, 0)) == kRed && screen.pixelColor(corner + QPoint(0, 35)) == kRed) {
      framed.push_back(i);
    }
  }
  return framed;
}

TEST_F(PaintingTest, StepsThatShareOnePaintLeaveOneFrameOnTheBoard) {
  a.AddCategory("c", 9);
  a.Start();
  a.platform().Do([&] { a.dlg().scanner().ShowCategoryList(); });
  a.OpenCategory();
  // After 2000 ms the frame stands on cell 2.
  world.RunFor(2000);
  ASSERT_EQ(RedSquares(Screen(), a.dlg().scanner().board_cell_count()), std::vector<int>{2});
  // While minimized no paint runs, so the three steps to cell 5 are all left for one paint, which
  // must show only cell 5 framed.
  a.main_window().SetMinimizedForTest(true);
  world.RunFor(3000);  // three steps, no paint
  a.main_window().SetMinimizedForTest(false);
  world.RunPending();
  EXPECT_EQ(RedSquares(Screen(), a.dlg().scanner().board_cell_count()), std::vector<int>{5});
}

TEST_F(PaintingTest, APaintWhileMinimizedLeavesNoIconOnceRestored) {
  a.Start();
  world.RunFor(500);
  const QImage before = Screen().copy();
  a.main_window().SetMinimizedForTest(true);
  a.platform().Do([&] {
    a.main_window().InvalidateAll();
    a.main_window().UpdateNow();
  });
  const QImage icon = resources::Icon(resources::kIconWindow);
  // The icon is centred with rounding up: (1024 - 32 + 1) / 2 = 496 and (768 - 32 + 1) / 2 = 368.
  const QPoint at((Screen().width() - icon.width() + 1) / 2, (Screen().height() - icon.height() + 1) / 2);
  // Proves the minimized paint drew something there before checking that the restore paint removes
  // it.
  ASSERT_NE(Screen().copy(QRect(at, icon.size())), before.copy(QRect(at, icon.size())));  // the icon was drawn
  a.main_window().SetMinimizedForTest(false);
  world.RunPending();
  EXPECT_EQ(Screen().copy(QRect(at, icon.size())), before.copy(QRect(at, icon.size())));
}

TEST_F(PaintingTest, TheMainWindowCarriesTheProgramIcon) {
  a.Start();
  EXPECT_EQ(a.main_window().icon(), resources::Icon(resources::kIconWindow));
  EXPECT_FALSE(a.main_window().icon().isNull());
}

}  // namespace
}  // namespace brindoma
