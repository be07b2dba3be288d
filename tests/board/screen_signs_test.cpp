// What the screen says to the people in the room: a resting scan's sign
// with nothing framed, who a call is with, and menu words large enough and
// dark-grounded enough to read across a room.
#include <gtest/gtest.h>

#include <cmath>

#include "board/cell_layout.h"
#include "board/menu_strip.h"
#include "board/screen_signs.h"
#include "support/test_files.h"
#include "support/two_copies.h"

namespace brindoma {
namespace {

// Contrast between two colours as WCAG 2 measures it (1 to 21).
double Luminance(QColor c) {
  auto channel = [](double v) {
    v /= 255;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}
double Contrast(QColor a, QColor b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class ScreenSignsTest : public testing::TwoCopiesTest {
 protected:
  void WriteStores() override {
    TwoCopiesTest::WriteStores();
    testing::WriteFile(a.dir() + "brindoma.ini", "[scan]\nrest_after=1\n[view]\npartner=true\nlabels=large\n");
  }
  QColor At(QPoint p) { return a.main_window().Surface().pixelColor(p); }
  bool MenuFramed() {
    for (int i = 0; i < 4; ++i) {
      if (At(CellLayout().MenuSquare(i) + QPoint(1, 1)) == QColor(Qt::red)) return true;
    }
    return false;
  }
};

TEST_F(ScreenSignsTest, ARestingScanShowsItsSignAndNothingFramedUntilAPress) {
  world.RunFor(5000);  // four menu steps: one pass, then rest
  ASSERT_TRUE(a.dlg().rest().resting());
  world.RunFor(10);
  EXPECT_FALSE(a.dlg().category_list()->IsVisible());
  EXPECT_FALSE(MenuFramed());
  const QRect sign = a.dlg().screen().category_list();
  EXPECT_EQ(At(sign.topLeft() + QPoint(5, 5)), QColor(232, 238, 248));
  a.RightClick();
  world.RunFor(10);
  EXPECT_FALSE(a.dlg().rest().resting());
  EXPECT_TRUE(a.dlg().category_list()->IsVisible());
  EXPECT_TRUE(MenuFramed());
}

TEST_F(ScreenSignsTest, DuringACallThePartnersNameStandsBesideTheMessagesAndGoesAfter) {
  Connect();
  EXPECT_EQ(a.dlg().call().partner_shown().text, "B");
  const QRect area(QPoint(a.dlg().layout().areas_left() + 2, 768 / 2 + 2), a.dlg().screen().area_shown());
  const QRect tag = PartnerTagRect(area, a.dlg().layout());
  EXPECT_GE(tag.left(), area.left() + CellLayout::kAreaColumns * CellLayout().pitch());  // beside the cells
  a.RightClick();  // the rested scan wakes: a paint
  world.RunFor(10);
  EXPECT_EQ(At(tag.topLeft() + QPoint(tag.width() - 20, tag.height() / 2)), QColor(Qt::white));
  a.platform().Do([&] { a.dlg().call().HangUp(); });
  world.RunFor(10);
  EXPECT_EQ(At(tag.topLeft() + QPoint(tag.width() - 20, tag.height() / 2)), QColor(150, 255, 150));
}

TEST_F(ScreenSignsTest, LargeMenuWordsReadAtSevenToOneOrMore) {
  world.RunFor(10);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(a.dlg().menu().label(i)->IsVisible());
  // The band's ground against its lightest pixel, the letters.
  const QRect band = MenuStrip::LargeLabelBand(CellLayout()).translated(2, 2);
  const QColor ground = At(band.topLeft() + QPoint(1, 1));
  QColor lightest = ground;
  int rows_with_letters = 0;
  for (int y = band.top(); y <= band.bottom(); ++y) {
    bool letters = false;
    for (int x = band.left(); x <= band.right(); ++x) {
      const QColor c = At(QPoint(x, y));
      if (Luminance(c) > Luminance(lightest)) lightest = c;
      letters = letters || Contrast(c, ground) > 3;
    }
    rows_with_letters += letters ? 1 : 0;
  }
  EXPECT_GE(Contrast(lightest, ground), 7.0);
  EXPECT_GE(rows_with_letters, 14);  // "Ligar": from the L's top to the g's tail at 16 pixels
}

}  // namespace
}  // namespace brindoma
