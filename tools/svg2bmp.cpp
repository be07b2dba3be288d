// Renders an SVG file into a 64 x 64, 24-bit BMP on a white ground, the form
// of every picture in the symbol library. With a word, the symbol takes the
// upper 48 pixels and the word is written below it, as large as fits, so
// that the partner reads it too when the picture arrives; a longer phrase
// takes two lines. Used by
// make_library.sh only.
//
//   svg2bmp in.svg out.bmp [word]
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr double kWidth = 62;  // a pixel to spare on each side

QFont Font(int pixels) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setBold(true);
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setPixelSize(pixels);
  return font;
}

bool Fits(const QString& line, int pixels) { return QFontMetricsF(Font(pixels)).horizontalAdvance(line) <= kWidth; }

// How a word is written below its symbol: on one line as large as fits,
// 11 pixels down to 9; a phrase that fits only smaller goes on two lines
// (the symbol then gives up a little height); a single long word shrinks
// to 7 pixels.
struct Lettering {
  QStringList lines;
  int pixels = 11;
};

Lettering Letter(const QString& word) {
  for (int pixels = 11; pixels >= 9; --pixels) {
    if (Fits(word, pixels)) return {{word}, pixels};
  }
  const QStringList parts = word.split(u' ');
  if (parts.size() > 1) {
    // The split nearest the middle that fits.
    for (int pixels = 10; pixels >= 8; --pixels) {
      QStringList best;
      for (int i = 1; i < parts.size(); ++i) {
        const QString first = parts.mid(0, i).join(u' '), second = parts.mid(i).join(u' ');
        if (!Fits(first, pixels) || !Fits(second, pixels)) continue;
        if (best.isEmpty() || std::abs(first.size() - second.size()) < std::abs(best[0].size() - best[1].size())) {
          best = {first, second};
        }
      }
      if (!best.isEmpty()) return {best, pixels};
    }
  }
  for (int pixels = 8; pixels >= 7; --pixels) {
    if (Fits(word, pixels)) return {{word}, pixels};
  }
  std::fprintf(stderr, "svg2bmp: \"%s\" is too long for its cell\n", qPrintable(word));
  return {{word}, 7};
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
    // run a little into the words' band without touching the letters.
    const Lettering lettering = Letter(word);
    const bool two_lines = lettering.lines.size() == 2;
    const double band = two_lines ? 21 : 16;
    const double side = 66 - band;
    renderer.render(&painter, QRectF((64 - side) / 2, -2, side, side));
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(Font(lettering.pixels));
    painter.setPen(Qt::black);
    const double line_height = band / lettering.lines.size();
    for (int i = 0; i < lettering.lines.size(); ++i) {
      painter.drawText(QRectF(0, 64 - band + i * line_height, 64, line_height), Qt::AlignHCenter | Qt::AlignVCenter,
                       lettering.lines[i]);
    }
  }
  painter.end();
  return image.convertToFormat(QImage::Format_RGB888).save(QString::fromLocal8Bit(argv[2]), "BMP") ? 0 : 1;
}
