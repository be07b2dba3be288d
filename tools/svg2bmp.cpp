// Renders an SVG file into a 64 x 64, 24-bit BMP on a white ground, the form
// of every picture in the symbol library. With a word, the symbol takes the
// upper 48 pixels and the word is written below it, as large as fits, so
// that the partner reads it too when the picture arrives. Used by
// make_library.sh only.
//
//   svg2bmp in.svg out.bmp [word]
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

namespace {

// The largest bold DejaVu Sans, 11 pixels down to 7, in which `word` fits
// the cell's width with a pixel to spare on each side.
QFont WordFont(const QString& word) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setBold(true);
  font.setHintingPreference(QFont::PreferFullHinting);
  for (int pixels = 11; pixels >= 7; --pixels) {
    font.setPixelSize(pixels);
    font.setLetterSpacing(QFont::AbsoluteSpacing, pixels <= 8 ? -0.4 : 0);
    if (QFontMetricsF(font).horizontalAdvance(word) <= 62) return font;
  }
  std::fprintf(stderr, "svg2bmp: \"%s\" is too long for its cell\n", qPrintable(word));
  return font;
}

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
    // run a little into the word's band without touching the letters.
    renderer.render(&painter, QRectF(7, -2, 50, 50));
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(WordFont(word));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, 48, 64, 16), Qt::AlignHCenter | Qt::AlignVCenter, word);
  }
  painter.end();
  return image.convertToFormat(QImage::Format_RGB888).save(QString::fromLocal8Bit(argv[2]), "BMP") ? 0 : 1;
}
