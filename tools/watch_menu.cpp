// Watches the real screen's menu strip and prints, in milliseconds from its
// start, each moment the red frame moves to another cell, to check that the
// scan steps on time.
//
//   DISPLAY=:N watch_menu DURATION_MS
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) return 2;
  const int duration = atoi(argv[1]);
  QScreen* screen = QGuiApplication::primaryScreen();
  QElapsedTimer clock;
  clock.start();
  int last = -2;
  while (clock.elapsed() < duration) {
    const QImage strip = screen->grabWindow(0, 0, 0, 300, 12).toImage();
    int framed = -1;
    for (int cell = 0; cell < 4; ++cell) {
      if (strip.pixelColor(71 * cell + 44, 8) == QColor(255, 0, 0)) framed = cell;
    }
    if (framed != last && framed >= 0) {
      std::printf("%lld %d\n", static_cast<long long>(clock.elapsed()), framed);
      std::fflush(stdout);
      last = framed;
    }
    QThread::msleep(4);
  }
  return 0;
}
