// A category with more pictures than the board shows: pages, each ending in
// "Mais", so that every framed cell is one the user can see.
#include <gtest/gtest.h>

#include "board/cell_layout.h"
#include "resources/artwork.h"
#include "support/screen_probe.h"
#include "support/sim_program.h"

namespace brindoma {
namespace {

using testing::FramedBoardCell;

class BoardPagesTest : public ::testing::Test {
 protected:
  // 60 pictures, each its own colour (SimProgram's pattern), on 1024 x 768.
  void SetUp() override {
    a.AddCategory("muitas", 60);
    a.Start();
    a.OpenCategory();
  }
  void Choose(int cell) {
    a.platform().Do([&] {
      a.dlg().scanner().FrameBoardCell(cell);
      a.dlg().SelectHighlighted();
    });
    world.RunFor(10);
  }
  QColor PictureColour(int k) { return QColor::fromHsv((k * 37) % 360, 200, 200); }

  platform::sim::SimWorld world;
  testing::SimProgram a{world, "10.0.0.1"};
};

TEST_F(BoardPagesTest, EveryFramedCellLiesInsideTheWindow) {
  const BoardPages& pages = a.dlg().board_pages();
  ASSERT_TRUE(pages.paged());
  EXPECT_EQ(a.dlg().BoardCapacity(), 36);  // 9 rows of 4 on 768 pixels
  EXPECT_EQ(pages.cells(), 36);
  EXPECT_EQ(pages.count(), 32);
  const QSize window = a.main_window().ClientSize();
  // Two whole passes: the frame is always found, and always inside.
  for (int step = 0; step < 2 * pages.cells(); ++step) {
    world.RunFor(1000);
    const int cell = a.dlg().scanner().board_cell();
    ASSERT_LT(cell, pages.cells());
    const QRect square(CellLayout().BoardSquare(cell), QSize(CellLayout().square() + 3, CellLayout().square() + 3));
    EXPECT_TRUE(QRect(QPoint(0, 0), window).contains(square)) << "cell " << cell;
    EXPECT_EQ(FramedBoardCell(a.main_window().Surface(), pages.cells()), cell);
  }
}

TEST_F(BoardPagesTest, MaisShowsTheNextPageAndTheLastGoesBackToTheFirst) {
  const BoardPages& pages = a.dlg().board_pages();
  const int more = pages.more_cell();
  ASSERT_EQ(more, 35);
  // "Mais" is drawn like the fixed cells, in the last cell.
  const QImage& surface = a.main_window().Surface();
  EXPECT_EQ(surface.copy(QRect(CellLayout().BoardCellOnWindow(more), QSize(64, 64))),
            resources::Bitmap(resources::kMoreCell));
  Choose(more);
  EXPECT_EQ(pages.first(), 32);
  EXPECT_EQ(pages.count(), 28);
  EXPECT_EQ(a.dlg().scanner().board_cell(), 3);  // framed at the page's first picture
  EXPECT_EQ(a.dlg().scanner().board_cell_count(), 3 + 28 + 1);
  // A picture of the second page reaches the message as shown, once decoded.
  world.RunFor(100);
  Choose(4);
  EXPECT_EQ(a.dlg().compose_area().picture().pixel(CellLayout().AreaCell(0) + QPoint(30, 30)), PictureColour(33).rgb());
  Choose(pages.more_cell());
  EXPECT_EQ(pages.first(), 0);  // back to the first page
  EXPECT_EQ(a.dlg().scanner().board_cell_count(), 36);
  // Leaving and opening again starts on the first page.
  Choose(pages.more_cell());
  Choose(0);
  a.OpenCategory();
  EXPECT_EQ(pages.first(), 0);
}

TEST(BoardPagesFitTest, ACategoryThatFitsIsOnePageWithoutMais) {
  platform::sim::SimWorld world;
  testing::SimProgram a{world, "10.0.0.1"};
  a.AddCategory("cabe", 33);  // 36 cells: exactly the board
  a.Start();
  a.OpenCategory();
  EXPECT_FALSE(a.dlg().board_pages().paged());
  EXPECT_EQ(a.dlg().scanner().board_cell_count(), 36);
  EXPECT_EQ(a.dlg().board_pages().more_cell(), -1);
}

}  // namespace
}  // namespace brindoma
