// Row-column scanning of the board ([scan] method=rows): rows are framed
// whole; a press enters the row and its cells are framed one by one; a
// press chooses; a row passed through with no press goes back to rows.
#include <QFile>
#include <gtest/gtest.h>

#include "board/cell_layout.h"
#include "support/sim_program.h"

namespace brindoma {
namespace {

bool Red(const QImage& surface, QPoint at) { return surface.pixelColor(at) == QColor(255, 0, 0); }

class RowColumnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    a.AddCategory("c", 10);  // 13 cells: rows of 4, 4, 4 and 1
    QFile ini(a.dir() + "brindoma.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[scan]\nmethod=rows\n");
    ini.close();
    a.Start();
    a.OpenCategory();
  }
  const Scanner& scanner() { return a.dlg().scanner(); }
  // Whether the surface frames row `row` whole: the top side red over the
  // gaps between its cells, where a single cell's square never reaches.
  bool RowFramed(int row) {
    const QPoint first = CellLayout().BoardSquare(row * 4);
    return Red(a.main_window().Surface(), first + QPoint(CellLayout().square() + 1, 0)) &&
           Red(a.main_window().Surface(), first + QPoint(2 * CellLayout().pitch() + 30, 0));
  }

  platform::sim::SimWorld world;
  testing::SimProgram a{world, "10.0.0.1"};
};

TEST_F(RowColumnTest, EnterARowThenChooseItsCell) {
  ASSERT_TRUE(scanner().framing_rows());
  EXPECT_TRUE(RowFramed(0));
  world.RunFor(1000);
  EXPECT_EQ(scanner().board_row(), 1);
  EXPECT_TRUE(RowFramed(1));
  EXPECT_FALSE(RowFramed(0));
  a.RightClick();  // enter row 1: cells 4 to 7
  EXPECT_FALSE(scanner().framing_rows());
  EXPECT_EQ(scanner().board_cell(), 4);
  world.RunFor(1000 + 1000);  // cell 5, then 6
  EXPECT_EQ(scanner().board_cell(), 6);
  EXPECT_FALSE(RowFramed(1));
  a.RightClick();  // choose picture 3 (cell 6)
  EXPECT_EQ(a.dlg().compose_area().cursor(), 1);
  EXPECT_EQ(a.dlg().compose_area().picture().pixel(CellLayout().AreaCell(0) + QPoint(30, 30)),
            QColor::fromHsv((3 * 37) % 360, 200, 200).rgb());
  // Back to the rows, from the first.
  EXPECT_TRUE(scanner().framing_rows());
  EXPECT_EQ(scanner().board_row(), 0);
}

TEST_F(RowColumnTest, AMissedRowGoesBackToTheRowsAndTheLastShortRowWraps) {
  world.RunFor(3000);  // rows 1, 2, then 3: one cell
  ASSERT_EQ(scanner().board_row(), 3);
  a.RightClick();
  EXPECT_EQ(scanner().board_cell(), 12);
  world.RunFor(1000);  // its only cell passed with no press
  EXPECT_TRUE(scanner().framing_rows());
  EXPECT_EQ(scanner().board_row(), 3);
  world.RunFor(1000);
  EXPECT_EQ(scanner().board_row(), 0);  // and on round the rows
  // The fixed cells keep their meaning: row 0, then "Voltar".
  a.RightClick();
  a.RightClick();
  EXPECT_NE(a.dlg().scanner().mode(), ScanMode::kBoard);
}

TEST_F(RowColumnTest, TheMenuAndTheListStayLinear) {
  a.platform().Do([&] { a.dlg().CloseCategory(); });
  world.RunFor(3000);
  EXPECT_EQ(a.dlg().category_list()->Selection(), 1);  // a row at a time, as always
}

}  // namespace
}  // namespace brindoma
