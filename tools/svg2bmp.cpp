// Renders an SVG file into a 64 x 64, 24-bit BMP on a white ground, the form
// of every picture in the symbol library. Used by make_library.sh only.
//
//   svg2bmp in.svg out.bmp
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: svg2bmp in.svg out.bmp\n");
    return 2;
  }
  QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
  if (!renderer.isValid()) {
    std::fprintf(stderr, "svg2bmp: can't read %s\n", argv[1]);
    return 1;
  }
  QImage image(64, 64, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter, QRectF(0, 0, 64, 64));
  painter.end();
  return image.convertToFormat(QImage::Format_RGB888).save(QString::fromLocal8Bit(argv[2]), "BMP") ? 0 : 1;
}
