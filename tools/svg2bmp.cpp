// Renders an SVG file into a 64 x 64, 24-bit BMP on a white ground, the form
// of every picture in the symbol library. With a word, the symbol takes the
// upper part and the word is written below it, never smaller than 12
// pixels, so that the partner reads it too when the picture arrives; a
// longer word or phrase takes two lines. Used by make_library.sh only.
//
//   svg2bmp in.svg out.bmp [word]
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

#include "board/cell_words.h"

namespace {

constexpr double kWidth = 62;  // a pixel to spare on each side

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: svg2bmp in.svg out.bmp [word]\n");
    return 2;
  }
  QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
  if (!renderer.isValid()) {
    std::fprintf(stderr, "svg2bmp: can't read %s\n", argv[1]);
    return 1;
  }
  const QString word = argc == 4 ? QString::fromUtf8(argv[3]) : QString();
  QImage image(64, 64, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  if (word.isEmpty()) {
    renderer.render(&painter, QRectF(0, 0, 64, 64));
  } else {
    // OpenMoji leaves a margin inside its 72-unit square: the symbol may
    // run a little into the words' band without touching the letters.
    const brindoma::CellWords lettering = brindoma::LetterCellWords(word, kWidth);
    if (lettering.lines.size() == 1 && QFontMetricsF(lettering.Font()).horizontalAdvance(word) > kWidth) {
      std::fprintf(stderr, "svg2bmp: \"%s\" is too long for its cell\n", qPrintable(word));
    }
    const double band = lettering.band();
    const double side = 66 - band;
    renderer.render(&painter, QRectF((64 - side) / 2, -2, side, side));
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::black);
    brindoma::DrawCellWords(painter, QRectF(0, 64 - band, 64, band), lettering);
  }
  painter.end();
  return image.convertToFormat(QImage::Format_RGB888).save(QString::fromLocal8Bit(argv[2]), "BMP") ? 0 : 1;
}
