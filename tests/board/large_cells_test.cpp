// Larger cells ([view] cell=128) on a full-HD screen, talking to a peer
// with the classic 64-pixel cells: each shows the other's pictures at its
// own size, and what travels is the 64-pixel picture itself.
#include <QDir>
#include <QFile>
#include <QPainter>
#include <gtest/gtest.h>

#include "app/preferences_dialog.h"
#include "board/board_painter.h"
#include "board/cell_layout.h"
#include "net/picture_record.h"
#include "support/two_copies.h"

namespace brindoma {
namespace {

constexpr QSize kFullHd(1920, 1080);

// A picture with one-pixel detail, which any scaling up and down again
// would blur: only the picture itself can arrive exactly.
QImage Checkered() {
  QImage image(64, 64, QImage::Format_RGB32);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) image.setPixelColor(x, y, (x + y) % 2 ? QColor(200, 30, 30) : QColor(250, 250, 250));
  }
  return image;
}

// A picture as it arrives: the wire carries 5 bits a colour.
QImage Sent(const QImage& picture) { return PictureRecord::ImageFromPixels(PictureRecord::PixelsFromImage(picture)); }

const QColor kGreen(20, 160, 60);

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

class LargeCellsTest : public testing::TwoCopiesTest {
 protected:
  LargeCellsTest() : TwoCopiesTest(kFullHd, kFullHd) {}
  void WriteStores() override {
    TwoCopiesTest::WriteStores();
    WriteFile(a.dir() + "brindoma.ini", "[view]\ncell=128\n");
    for (testing::SimProgram* p : {&a, &b}) {
      const QString category = p->dir() + "Directorio Simbolos/c/";
      QDir().mkpath(category);
      Checkered().save(category + "p0.bmp", "BMP");
      QImage flat(64, 64, QImage::Format_RGB32);
      flat.fill(kGreen);
      flat.save(category + "p1.bmp", "BMP");
    }
  }
  // Chooses board cell `cell` of program p, as a press on it would.
  void Choose(testing::SimProgram& p, int cell) {
    p.platform().Do([&] {
      p.dlg().scanner().FrameBoardCell(cell);
      p.dlg().ApplyBoardCell();
    });
    world.RunFor(500);
  }
  static QImage CellOf(const QImage& image, QPoint at, int side) { return image.copy(QRect(at, QSize(side, side))); }
};

TEST_F(LargeCellsTest, TheBoardTheAreasAndTheMenuGrowAndEverythingLiesOnScreen) {
  const CellLayout& layout = a.dlg().layout();
  ASSERT_EQ(layout.cell(), 128);
  EXPECT_EQ(b.dlg().layout().cell(), 64);
  a.OpenCategory();
  world.RunFor(100);
  const QImage& surface = a.main_window().Surface();
  // The board: each picture fills its 128-pixel cell, the menu's icons
  // are as large, and the areas begin right of the wider left column.
  const QImage flat = CellOf(surface, layout.BoardCellOnWindow(4), 128);
  EXPECT_EQ(flat.pixelColor(0, 0), kGreen);
  EXPECT_EQ(flat.pixelColor(127, 127), kGreen);
  EXPECT_EQ(surface.pixelColor(layout.BoardCellOnWindow(4) + QPoint(130, 60)), board::kBoardColour);
  EXPECT_EQ(a.dlg().BoardCapacity(), 24);  // six rows of four on 1080 pixels
  EXPECT_EQ(a.dlg().screen().send_region().left(), layout.left_column_width() + 3);
  // The last cell of each area's third row is whole on the screen.
  const QPoint last = layout.AreaCell(17) + QPoint(127, 127);
  EXPECT_TRUE(a.dlg().screen().send_region().contains(last + a.dlg().screen().send_region().topLeft()));
  EXPECT_TRUE(a.dlg().screen().receive_region().contains(last + a.dlg().screen().receive_region().topLeft()));
  // The frame goes round the large squares.
  const QPoint square = layout.BoardSquare(a.dlg().scanner().board_cell());
  EXPECT_EQ(surface.pixelColor(square + QPoint(70, 0)), board::kHighlightColour);
  EXPECT_EQ(surface.pixelColor(square + QPoint(layout.square(), 70)), board::kHighlightColour);
}

TEST_F(LargeCellsTest, A128PixelPeerAndA64PixelPeerExchangePictures) {
  Connect();
  a.OpenCategory();
  b.OpenCategory();
  world.RunFor(100);
  // A's board shows p0 at 128: what its compose area shows is that cell,
  // but what B receives is the 64-pixel picture, every pixel as it is.
  Choose(a, 3);
  const CellLayout& large = a.dlg().layout();
  EXPECT_EQ(CellOf(a.dlg().compose_area().picture(), large.AreaCell(0), 128),
            CellOf(a.main_window().Surface(), large.BoardCellOnWindow(3), 128));
  EXPECT_EQ(CellOf(b.dlg().receive_area().picture(), CellLayout().AreaCell(0), 64), Sent(Checkered()));
  // B's 64-pixel choice fills a whole 128-pixel cell of A's receive area,
  // and the next cell begins one large pitch on.
  Choose(b, 4);
  const QImage& received = a.dlg().receive_area().picture();
  const QColor arrived = Sent(CellOf(b.main_window().Surface(), CellLayout().BoardCellOnWindow(4), 64)).pixelColor(0, 0);
  for (QPoint at : {QPoint(0, 0), QPoint(127, 0), QPoint(0, 127), QPoint(127, 127), QPoint(64, 64)}) {
    EXPECT_EQ(received.pixelColor(large.AreaCell(0) + at), arrived);
  }
  EXPECT_EQ(received.pixelColor(large.AreaCell(0) + QPoint(131, 64)), board::kReceiveColour);
  EXPECT_EQ(a.dlg().receive_area().cursor(), 1);
  // A's detailed picture arrives at B unchanged a second time, after a
  // scroll-free run of cells, whatever A's layout.
  Choose(a, 3);
  EXPECT_EQ(CellOf(b.dlg().receive_area().picture(), CellLayout().AreaCell(1), 64), Sent(Checkered()));
}

TEST_F(LargeCellsTest, TheCarerGrowsTheCellsDuringACallAndNothingShownIsLost) {
  Connect();
  a.OpenCategory();
  world.RunFor(100);
  Choose(a, 4);  // B receives the green picture at 64
  b.platform().Do([&] { b.dlg().OnSystemCommand(kCommandPreferences); });
  b.platform().Do([&] {
    auto* dialog = b.Top<PreferencesDialog>();
    dialog->cell_button()->Click();  // 96
    dialog->cell_button()->Click();  // 128
    EXPECT_EQ(dialog->cell_button()->Text(), QStringLiteral("Tamanho das imagens: 128 píxeis"));
    dialog->ok_button()->Click();
  });
  world.RunFor(1000);
  const CellLayout& layout = b.dlg().layout();
  ASSERT_EQ(layout.cell(), 128);
  const QColor green = b.dlg().receive_area().picture().pixelColor(layout.AreaCell(0) + QPoint(64, 64));
  EXPECT_EQ(green, Sent(CellOf(a.main_window().Surface(), a.dlg().layout().BoardCellOnWindow(4), 64)).pixelColor(0, 0));
  EXPECT_EQ(b.dlg().receive_area().picture().pixelColor(layout.AreaCell(0) + QPoint(120, 120)), green);
  // The menu's frame goes round the large cells, on the screen.
  const QImage& surface = b.main_window().Surface();
  const int framed = b.dlg().scanner().menu_index() - 1;
  EXPECT_EQ(surface.pixelColor(layout.MenuSquare(framed) + QPoint(70, 0)), board::kHighlightColour);
  // And what B sends next is still the 64-pixel picture.
  b.OpenCategory();
  world.RunFor(100);
  Choose(b, 4);
  EXPECT_EQ(a.dlg().receive_area().picture().pixelColor(a.dlg().layout().AreaCell(0) + QPoint(100, 100)), green);
}

TEST(CellLayoutTest, TheLargestSizeThatFitsTheScreen) {
  EXPECT_EQ(CellLayout::Fitting(128, kFullHd).cell(), 128);
  EXPECT_EQ(CellLayout::Fitting(96, kFullHd).cell(), 96);
  EXPECT_EQ(CellLayout::Fitting(128, QSize(1280, 1024)).cell(), 96);
  EXPECT_EQ(CellLayout::Fitting(128, QSize(1024, 768)).cell(), 64);
  // The classic layout is the one every older screen was drawn with.
  const CellLayout classic;
  EXPECT_EQ(classic.left_column_width(), 300);
  EXPECT_EQ(classic.board_top(), 105);
  EXPECT_EQ(classic.menu_size(), QSize(296, 100));
  EXPECT_EQ(classic.MenuLabel(3), QPoint(17 + 72 * 3, 85));
}

}  // namespace
}  // namespace brindoma
