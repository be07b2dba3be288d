// The frame for low vision ([view] frame=high): a band that stands out at
// 3:1 or more against every background it is drawn on, and only one frame
// on the screen at a time.
#include <QFile>
#include <cmath>
#include <gtest/gtest.h>

#include "board/board_painter.h"
#include "board/cell_layout.h"
#include "dialogs/choice_dialog.h"
#include "support/sim_program.h"

namespace brindoma {
namespace {

double Luminance(QColor c) {
  auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double Contrast(QColor a, QColor b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

int CountColour(const QImage& image, const QRect& area, QColor colour) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) n += image.pixelColor(x, y) == colour;
  }
  return n;
}

class HighFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    a.AddCategory("c", 5);
    QFile ini(a.dir() + "brindoma.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[view]\nframe=high\n");
    ini.close();
    a.Start();
  }
  // Across the band of the square at `corner`, from outside in: what lies
  // outside, the outline, the band, the outline, what lies inside.
  void ExpectBand(const QImage& surface, QPoint corner, QColor outside) {
    const int x = corner.x() + 30;  // down through the top side
    const QColor out = surface.pixelColor(x, corner.y() - 5), outer = surface.pixelColor(x, corner.y() - 4),
                 band = surface.pixelColor(x, corner.y() - 1), inner = surface.pixelColor(x, corner.y() + 2);
    EXPECT_EQ(out, outside);
    EXPECT_EQ(outer, ScanFrame::kOutlineColour);
    EXPECT_EQ(band, ScanFrame::kBandColour);
    EXPECT_EQ(inner, ScanFrame::kOutlineColour);
    EXPECT_GE(Contrast(outer, out), 3.0) << "against " << out.name().toStdString();
    EXPECT_GE(Contrast(band, outer), 3.0);
  }
  int YellowIn(const QRect& area) { return CountColour(a.main_window().Surface(), area, ScanFrame::kBandColour); }

  platform::sim::SimWorld world;
  testing::SimProgram a{world, "10.0.0.1"};
};

TEST_F(HighFrameTest, TheBandStandsOutOnTheMenuTheBoardAndTheQuestions) {
  world.RunFor(1000);
  const int framed = a.dlg().scanner().menu_index() - 1;
  ExpectBand(a.main_window().Surface(), CellLayout().MenuSquare(framed), board::kMenuColour);
  // Against the pictures' white inside a cell too.
  EXPECT_GE(Contrast(ScanFrame::kOutlineColour, Qt::white), 3.0);
  a.OpenCategory();
  world.RunFor(2000);
  const int cell = a.dlg().scanner().board_cell();
  ExpectBand(a.main_window().Surface(), CellLayout().BoardSquare(cell), board::kBoardColour);
  // A question's choices, on the dialog's grey.
  int result = -1;
  a.platform().Do([&] {
    AcceptDialog dialog(a.dlg(), nullptr, {});
    result = dialog.DoModal();
  });
  world.RunFor(1100);  // "Sim" framed
  const QImage& question = a.top()->Surface();
  EXPECT_GT(CountColour(question, question.rect(), ScanFrame::kBandColour), 200);
  EXPECT_EQ(CountColour(question, question.rect(), QColor(255, 0, 0)), 0);  // no classic red anywhere
}

TEST_F(HighFrameTest, OnlyOneFrameAtATime) {
  const QRect strip(0, 0, 300, 100), below(0, 100, 300, 660);
  while (a.dlg().scanner().menu_index() - 1 != 3) world.RunFor(100);
  EXPECT_GT(YellowIn(strip), 0);
  a.RightClick();  // "Simbolos": the list scans, the menu's frame goes
  world.RunFor(10);
  EXPECT_EQ(YellowIn(strip), 0);
  a.OpenCategory();
  world.RunFor(1000);
  EXPECT_EQ(YellowIn(strip), 0);
  EXPECT_GT(YellowIn(below), 0);
  // Back on the menu, the list's highlight goes.
  a.platform().Do([&] { a.dlg().CloseCategory(); });
  world.RunFor(10);
  a.RightClick();  // "Voltar ao Menu" (nothing framed yet)
  world.RunFor(1000);
  EXPECT_EQ(a.dlg().scanner().mode(), ScanMode::kMenu);
  EXPECT_LT(a.dlg().category_list()->Selection(), 0);
}

}  // namespace
}  // namespace brindoma
