// Compares a compose area on one screenshot with the receive area on
// another, pixel by pixel, as the two-computer test needs: the compose
// background counts as the receive background, colours are compared at the
// five bits a colour that travel, and the cursor cell (which blinks) can be
// left out.
//
//   compare_areas sender.png X Y receiver.png X Y WIDTH HEIGHT [cursor-cell]
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc < 9) {
    std::fprintf(stderr, "usage: compare_areas a.png x y b.png x y width height [cursor-cell]\n");
    return 2;
  }
  const QImage a = QImage(argv[1]).convertToFormat(QImage::Format_RGB32);
  const QImage b = QImage(argv[4]).convertToFormat(QImage::Format_RGB32);
  const int ax = atoi(argv[2]), ay = atoi(argv[3]), bx = atoi(argv[5]), by = atoi(argv[6]);
  const int width = atoi(argv[7]), height = atoi(argv[8]);
  const int cursor = argc > 9 ? atoi(argv[9]) : -1;
  const QRect masked = cursor >= 0 ? QRect(71 * (cursor % 6) + 10, 71 * (cursor / 6) + 7, 64, 64) : QRect();
  auto five = [](QRgb c) { return qRgb(qRed(c) >> 3, qGreen(c) >> 3, qBlue(c) >> 3); };
  long differing = 0, compared = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (masked.contains(x, y)) continue;
      QRgb pa = a.pixel(ax + x, ay + y);
      if (pa == qRgb(200, 255, 200)) pa = qRgb(150, 255, 150);
      differing += five(pa) != five(b.pixel(bx + x, by + y));
      ++compared;
    }
  }
  std::printf("differing pixels: %ld of %ld\n", differing, compared);
  return differing == 0 ? 0 : 1;
}
