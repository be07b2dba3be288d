// Categories and pictures in the order a Portuguese reader expects, and the
// carers' own photos (PNG, JPEG) on the board and on the wire.
#include <QDir>
#include <gtest/gtest.h>

#include "library/portuguese_order.h"
#include "support/two_copies.h"

namespace brindoma {
namespace {

TEST(PortugueseOrderTest, AccentsAndCaseDontDecideAndNumbersCountAsNumbers) {
  QStringList names = {"menino", "Mãe", "água", "Bolo", "arroz", "10 Carro", "2 Casa", "Água com gás", "ébano",
                       "Elefante", "1 Necessidades", "ovo", "Óculos", "zebra", "açúcar"};
  std::sort(names.begin(), names.end(), PortugueseOrder());
  EXPECT_EQ(names, (QStringList{"1 Necessidades", "2 Casa", "10 Carro", "açúcar", "água", "Água com gás", "arroz",
                                "Bolo", "ébano", "Elefante", "Mãe", "menino", "Óculos", "ovo", "zebra"}));
}

class PhotosTest : public testing::TwoCopiesTest {
 protected:
  void WriteStores() override {
    TwoCopiesTest::WriteStores();
    a.AddCategory("Família", 0);
    const QString folder = a.dir() + "Directorio Simbolos/Família/";
    // A wide photo (JPEG) and a drawing with a transparent background (PNG).
    QImage photo(400, 200, QImage::Format_RGB32);
    photo.fill(QColor(0, 0, 200));
    ASSERT_TRUE(photo.save(folder + "2 mãe.jpg", "JPEG", 95));
    QImage drawing(64, 64, QImage::Format_ARGB32);
    drawing.fill(Qt::transparent);
    for (int y = 20; y < 44; ++y) {
      for (int x = 20; x < 44; ++x) drawing.setPixelColor(x, y, QColor(200, 0, 0));
    }
    ASSERT_TRUE(drawing.save(folder + "10 casa.PNG", "PNG"));
  }
  static bool Near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 && std::abs(a.blue() - b.blue()) < 24;
  }
};

TEST_F(PhotosTest, APngAndAJpegAreShownInTheirShapeAndReachThePeer) {
  Connect();
  a.OpenCategory(1);
  BrindomaDlg& d = a.dlg();
  ASSERT_EQ(d.pictures().count(), 2);  // "2 mãe" before "10 casa"
  world.RunFor(20);
  const QImage photo = d.pictures().picture(0);
  EXPECT_TRUE(Near(photo.pixelColor(32, 32), QColor(0, 0, 200)));
  EXPECT_EQ(photo.pixelColor(32, 4), QColor(Qt::white));  // kept wide: white above and below
  const QImage drawing = d.pictures().picture(1);
  EXPECT_EQ(drawing.pixelColor(30, 30), QColor(200, 0, 0));
  EXPECT_EQ(drawing.pixelColor(5, 5), QColor(Qt::white));  // transparent shows as paper
  // Chosen on A's board during the call, each arrives at B as shown.
  for (int cell : {3, 4}) {
    a.platform().Do([&] {
      a.dlg().scanner().FrameBoardCell(cell);
      a.dlg().SelectHighlighted();
    });
    world.RunFor(200);
  }
  const QImage& received = b.dlg().receive_area().picture();
  const QPoint first = QPoint(10 + 32, 7 + 32), second = first + QPoint(71, 0);
  EXPECT_TRUE(Near(received.pixelColor(first), QColor(0, 0, 200)));
  EXPECT_EQ(received.pixelColor(first.x(), 7 + 4), QColor(Qt::white));
  EXPECT_TRUE(Near(received.pixelColor(second + QPoint(-2, -2)), QColor(200, 0, 0)));
}

}  // namespace
}  // namespace brindoma
