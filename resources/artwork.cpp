/*
 * Paints each of the program's built-in pictures at run time with QPainter: menu icons, fixed
 * board cells, list icons, word labels, titles, alert cards, cursor masks and the program icon.
 * Draw maps an id to one painter function, and those functions build on small helpers (Tile,
 * Arrow, Cross, CheckMark, Hand, Handset, DeskPhone) that draw into a given box. Bitmap and Icon
 * are the entry points: each looks the id up in one map shared under one mutex, paints and stores
 * a copy on the first request, and returns the stored image after that. Icon keys its entries by
 * the negated id.
 */
#include "resources/artwork.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <map>
#include <mutex>

namespace brindoma::resources {

namespace {

// The menu background, used by MenuIcon and Label; ProgramIcon repeats the same values as a
// literal.
const QColor kMenu{104, 104, 255};
const QColor kRed{220, 20, 20};
const QColor kBlue{20, 60, 220};
const QColor kCard{205, 205, 205};
const QColor kFace{212, 208, 200};
const QColor kTile{255, 255, 255};

// Each picture starts here, so every pixel is set before painting; a freshly constructed QImage
// holds uninitialised data.
QImage Canvas(int w, int h, QColor fill) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(fill);
  return image;
}

// Sizes are in pixels, not points, so text keeps its size against the fixed image sizes whatever
// the screen resolution; Qt substitutes another family if this one is not installed.
QFont Font(int pixels, bool bold) {
  QFont font("DejaVu Sans");
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

// A white rounded tile: the board's fixed cells stand out from the pictures.
void Tile(QPainter& p, int size) {
  // The rectangle is inset by 1 and the 2-pixel pen is centred on its edge, so for size 64 the
  // outline spans 1 to 63 and its stroke reaches exactly 0 to 64.
  p.setPen(QPen(QColor(60, 60, 60), 2));
  p.setBrush(kTile);
  p.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), 8, 8);
}

// A thick arrow pointing up inside `box`, rotated by `degrees`.
void Arrow(QPainter& p, QRectF box, qreal degrees, QColor color) {
  // save and restore keep the translate and rotate from leaking into what the caller draws next.
  // The path is centred on the origin with the tip at (0, -h/2), so 0 degrees points up and 180
  // points down. For a 36 by 44 box the head is 36 wide and the shaft 14.4 wide.
  p.save();
  p.translate(box.center());
  p.rotate(degrees);
  const qreal w = box.width(), h = box.height();
  QPainterPath path;
  path.moveTo(0, -h / 2);
  path.lineTo(w / 2, 0);
  path.lineTo(w / 5, 0);
  path.lineTo(w / 5, h / 2);
  path.lineTo(-w / 5, h / 2);
  path.lineTo(-w / 5, 0);
  path.lineTo(-w / 2, 0);
  path.closeSubpath();
  p.setPen(QPen(color.darker(140), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(color);
  p.drawPath(path);
  p.restore();
}

void Cross(QPainter& p, QRectF box, QColor color, qreal width) {
  // Round caps stick out past the box corners by half the pen width, so callers leave that margin
  // inside the image.
  p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(box.topLeft(), box.bottomRight());
  p.drawLine(box.topRight(), box.bottomLeft());
}

void CheckMark(QPainter& p, QRectF box, QColor color, qreal width) {
  // The stroke starts 55% down the left edge, dips to the bottom at 38% across, then rises to the
  // top-right corner; NoBrush keeps this open path from being filled.
  QPainterPath path;
  path.moveTo(box.left(), box.top() + box.height() * 0.55);
  path.lineTo(box.left() + box.width() * 0.38, box.bottom());
  path.lineTo(box.right(), box.top());
  p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
}

// An open hand, palm out: "stop", "no".
void Hand(QPainter& p, QRectF box, QColor color) {
  p.save();
  p.translate(box.topLeft());
  // The hand is drawn in a 100 by 100 unit space scaled to the box, so a non-square box stretches
  // it.
  p.scale(box.width() / 100.0, box.height() / 100.0);
  p.setPen(QPen(color.darker(160), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(color);
  QPainterPath hand;
  hand.addRoundedRect(QRectF(24, 42, 56, 52), 18, 18);
  // Each row is a finger's left x, top y and length; the drawn height is the length plus 12, so
  // every finger reaches down into the palm.
  const qreal fingers[4][3] = {{26, 12, 36}, {39, 4, 42}, {52, 6, 40}, {65, 14, 34}};
  for (const auto& f : fingers) hand.addRoundedRect(QRectF(f[0], f[1], 12, f[2] + 12), 6, 6);
  QPainterPath thumb;
  thumb.moveTo(26, 78);
  thumb.cubicTo(14, 70, 6, 56, 10, 48);
  thumb.cubicTo(14, 42, 22, 46, 28, 56);
  thumb.closeSubpath();
  hand.addPath(thumb);
  // simplified() merges the overlapping palm, fingers and thumb into one outline, so the pen does
  // not draw the seams between them.
  p.drawPath(hand.simplified());
  p.restore();
}

// A telephone handset in `box`, tilted by `degrees`.
void Handset(QPainter& p, QRectF box, qreal degrees, QColor color) {
  p.save();
  p.translate(box.center());
  p.rotate(degrees);
  // Scaling after rotating stretches the handset along its own axes before it is tilted. Its units
  // run from -50 to 50 about the box centre.
  p.scale(box.width() / 100.0, box.height() / 100.0);
  QPainterPath path;
  path.addRoundedRect(QRectF(-46, -34, 30, 40), 10, 10);
  path.addRoundedRect(QRectF(16, -34, 30, 40), 10, 10);
  QPainterPath grip;
  grip.moveTo(-40, -30);
  grip.cubicTo(-20, -52, 20, -52, 40, -30);
  grip.lineTo(30, -16);
  grip.cubicTo(14, -32, -14, -32, -30, -16);
  grip.closeSubpath();
  path.addPath(grip);
  p.setPen(QPen(color.darker(170), 3));
  p.setBrush(color);
  p.drawPath(path.simplified());
  p.restore();
}

// The classic desk telephone: body and handset.
void DeskPhone(QPainter& p, QRectF box, QColor color) {
  p.save();
  p.translate(box.topLeft());
  p.scale(box.width() / 100.0, box.height() / 100.0);
  p.setPen(QPen(color.darker(170), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(color);
  QPainterPath body;
  body.moveTo(22, 48);
  body.lineTo(78, 48);
  body.lineTo(92, 90);
  body.lineTo(8, 90);
  body.closeSubpath();
  p.drawPath(body);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(50, 70), 12, 12);
  // The restore comes before Handset, which sets its own transform from the box; the handset is
  // drawn last, over the top 70% of the box, so it lies on the body.
  p.restore();
  Handset(p, QRectF(box.left(), box.top(), box.width(), box.height() * 0.7), 0, color);
}

QImage MenuIcon(int id) {
  // Draw calls this only with the four menu ids; any other id would leave the plain menu square.
  QImage image = Canvas(64, 64, kMenu);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  switch (id) {
    case kRedX:
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::white);
      p.drawEllipse(QRectF(4, 4, 56, 56));
      Cross(p, QRectF(16, 16, 32, 32), kRed, 10);
      break;
    case kArrowDown:
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::white);
      p.drawEllipse(QRectF(4, 4, 56, 56));
      Arrow(p, QRectF(14, 10, 36, 44), 180, kRed);
      break;
    case kPhonesRing: {
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::white);
      p.drawEllipse(QRectF(2, 2, 60, 60));
      // A ring of two arrows chasing each other round the two phones.
      p.setPen(QPen(QColor(0, 150, 0), 4, Qt::SolidLine, Qt::RoundCap));
      p.setBrush(Qt::NoBrush);
      // Arc angles are in sixteenths of a degree: two 140-degree arcs starting at 20 and 200
      // degrees leave two 40-degree gaps, where the arrowheads sit.
      p.drawArc(QRectF(7, 7, 50, 50), 20 * 16, 140 * 16);
      p.drawArc(QRectF(7, 7, 50, 50), 200 * 16, 140 * 16);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0, 150, 0));
      p.drawPolygon(QPolygonF({QPointF(8, 20), QPointF(18, 22), QPointF(8, 30)}));
      p.drawPolygon(QPolygonF({QPointF(56, 44), QPointF(46, 42), QPointF(56, 34)}));
      Handset(p, QRectF(12, 14, 26, 22), -20, QColor(40, 40, 40));
      // Tilts of -20 and 160 differ by 180 degrees, so the second handset is the first turned
      // round.
      Handset(p, QRectF(27, 30, 26, 22), 160, QColor(40, 40, 40));
      break;
    }
    case kPhoneWall: {
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::white);
      p.drawEllipse(QRectF(2, 2, 60, 60));
      DeskPhone(p, QRectF(12, 6, 40, 34), QColor(40, 40, 40));
      // The wall stands in front of the phone: the call is cut.
      const QColor brick(190, 60, 30);
      p.setPen(QPen(QColor(235, 225, 210), 1.5));
      // Three rows of 8-pixel bricks fill y 34 to 58, and odd rows shift 6 pixels left to stagger
      // the joints.
      for (int row = 0; row < 3; ++row) {
        const qreal y = 34 + row * 8;
        const qreal shift = row % 2 ? 6 : 0;
        for (qreal x = 6 - shift; x < 58; x += 12) {
          p.setBrush(brick);
          // Bricks are clipped to x 6 to 58. In row 1 the brick at x 0 is drawn from 6 with width
          // 6, and the one at 48 gets width 10. In row 0 the brick at 54 gets width 4.
          p.drawRect(QRectF(std::max<qreal>(x, 6), y, std::min<qreal>(12, 58 - std::max<qreal>(x, 6)), 8));
        }
      }
      break;
    }
  }
  return image;
}

QImage BoardCell(int id) {
  // This colour shows only in the corners outside the rounded tile.
  QImage image = Canvas(64, 64, QColor(150, 150, 255));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  Tile(p, 64);
  switch (id) {
    case kArrowUp:
      Arrow(p, QRectF(12, 6, 40, 52), 0, kRed);
      break;
    case kNewLineCell: {
      // A return arrow: down, then back to the left.
      p.setPen(QPen(kBlue, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.setBrush(Qt::NoBrush);
      QPainterPath path;
      path.moveTo(48, 8);
      path.lineTo(48, 32);
      path.lineTo(20, 32);
      p.drawPath(path);
      p.setPen(Qt::NoPen);
      p.setBrush(kBlue);
      // The arrowhead's base at x 24 overlaps the line's end at x 20, hiding its round cap under
      // the head.
      p.drawPolygon(QPolygonF({QPointF(8, 32), QPointF(24, 20), QPointF(24, 44)}));
      p.setPen(Qt::black);
      p.setFont(Font(10, true));
      p.drawText(QRectF(2, 46, 60, 14), Qt::AlignCenter, QStringLiteral("Nova linha"));
      break;
    }
    case kDeleteCell: {
      // The key that rubs out: an arrow pointing left with an X inside.
      QPainterPath key;
      key.moveTo(6, 20);
      key.lineTo(20, 6);
      key.lineTo(58, 6);
      key.lineTo(58, 34);
      key.lineTo(20, 34);
      key.closeSubpath();
      p.setPen(QPen(kRed.darker(140), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.setBrush(kRed);
      p.drawPath(key);
      Cross(p, QRectF(31, 12, 16, 16), Qt::white, 4);
      p.setPen(Qt::black);
      p.setFont(Font(10, true));
      p.drawText(QRectF(1, 36, 62, 26), Qt::AlignCenter, QStringLiteral("Apagar\nimagem"));
      break;
    }
    case kMoreCell: {
      // Two arrowheads to the right: more pictures follow.
      p.setPen(Qt::NoPen);
      p.setBrush(kBlue);
      // The chevrons span x 10 to 32 and 30 to 52, so they overlap by 2 pixels.
      for (int x : {10, 30}) p.drawPolygon(QPolygonF({QPointF(x, 8), QPointF(x + 22, 24), QPointF(x, 40)}));
      p.setPen(Qt::black);
      p.setFont(Font(11, true));
      p.drawText(QRectF(2, 44, 60, 16), Qt::AlignCenter, QStringLiteral("Mais"));
      break;
    }
    case kSpeakCell: {
      // A face in profile with its mouth open and the sound going out of it.
      p.setPen(QPen(QColor(60, 40, 20), 2));
      p.setBrush(QColor(245, 200, 160));
      QPainterPath head;
      head.moveTo(10, 42);
      head.cubicTo(6, 24, 12, 6, 28, 6);
      head.cubicTo(36, 6, 40, 12, 38, 18);
      head.lineTo(42, 26);
      head.lineTo(36, 28);
      head.lineTo(38, 32);
      head.lineTo(34, 34);
      head.cubicTo(36, 40, 30, 40, 26, 40);
      head.lineTo(26, 44);
      head.closeSubpath();
      p.drawPath(head);
      p.setBrush(QColor(60, 40, 20));
      p.drawEllipse(QPointF(30, 16), 2, 2);
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(kBlue, 3, Qt::SolidLine, Qt::RoundCap));
      // The three arcs of radius 6, 12 and 18 share the centre (40, 30) and run from -40 to 40
      // degrees, opening to the right, away from the face.
      for (int r : {6, 12, 18}) p.drawArc(QRectF(40 - r, 30 - r, 2 * r, 2 * r), -40 * 16, 80 * 16);
      p.setPen(Qt::black);
      p.setFont(Font(11, true));
      p.drawText(QRectF(2, 44, 60, 16), Qt::AlignCenter, QStringLiteral("Falar"));
      break;
    }
  }
  return image;
}

// "Recentes" in the category list: a clock, for what was said before.
QImage RecentIcon() {
  QImage image = Canvas(64, 64, Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(kBlue, 4));
  p.setBrush(QColor(255, 250, 210));
  p.drawEllipse(QRectF(6, 6, 52, 52));
  p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
  // Both hands start at the centre (32, 32); the first runs straight up.
  p.drawLine(QPointF(32, 32), QPointF(32, 14));
  p.drawLine(QPointF(32, 32), QPointF(44, 38));
  // An arrow going back round the rim: what was said before.
  p.setPen(Qt::NoPen);
  p.setBrush(kRed);
  p.drawPolygon(QPolygonF({QPointF(2, 22), QPointF(14, 20), QPointF(6, 32)}));
  return image;
}

QImage ConversationIcon() {
  QImage image = Canvas(64, 64, Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // The partner's bubble above on the left, the user's below on the right.
  p.setPen(QPen(kBlue, 3));
  p.setBrush(QColor(150, 255, 150));
  p.drawRoundedRect(QRectF(3, 5, 38, 24), 8, 8);
  p.drawPolygon(QPolygonF({QPointF(10, 28), QPointF(8, 38), QPointF(20, 28)}));
  p.setBrush(QColor(200, 255, 200));
  p.drawRoundedRect(QRectF(23, 32, 38, 24), 8, 8);
  p.drawPolygon(QPolygonF({QPointF(54, 55), QPointF(56, 62), QPointF(44, 55)}));
  return image;
}

QImage QuestionMark(int size) {
  QImage image = Canvas(size, size, QColor(255, 230, 40));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QColor(20, 40, 200));
  p.setFont(Font(size * 3 / 4, true));
  p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("?"));
  return image;
}

// The text cursor's two masks: the bar covers x 6 to 8 and y 4 to 59.
QImage CursorMask(bool and_mask) {
  // Both masks mark the same bar rectangle: the AND mask draws it blue on white, the OR mask white
  // on black. No antialiasing is set, so its edges are hard.
  QImage image = Canvas(64, 64, and_mask ? Qt::white : Qt::black);
  QPainter p(&image);
  p.fillRect(QRect(6, 4, 3, 56), and_mask ? QColor(0, 0, 255) : QColor(255, 255, 255));
  return image;
}

QImage Label(const QString& text) {
  QImage image = Canvas(50, 14, kMenu);
  QPainter p(&image);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setPen(Qt::white);
  QFont font = Font(11, true);
  // Shrink until the word fits the label.
  while (QFontMetrics(font).horizontalAdvance(text) > 50 && font.pixelSize() > 7) font.setPixelSize(font.pixelSize() - 1);
  p.setFont(font);
  p.drawText(image.rect(), Qt::AlignCenter, text);
  return image;
}

QImage Title(int w, int h, const QString& text) {
  QImage image = Canvas(w, h, kFace);
  QPainter p(&image);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setPen(Qt::black);
  const int lines = text.count('\n') + 1;
  // The start size is min(14, h / lines - 2). For kTitleWait, 36 / 2 - 2 = 16 gives 14, and
  // kTitleAccept's 18 / 1 - 2 = 16 also gives 14. The loop checks only the width, so the height is
  // never shrunk further.
  QFont font = Font(std::min(14, h / lines - 2), true);
  while (font.pixelSize() > 7 && QFontMetrics(font).boundingRect(image.rect(), Qt::AlignCenter, text).width() > w) {
    font.setPixelSize(font.pixelSize() - 1);
  }
  p.setFont(font);
  p.drawText(image.rect(), Qt::AlignCenter, text);
  return image;
}

// The question before leaving: the picture the user chose, then the words.
QImage ExitTitle() {
  // The leading spaces push the centred words right, leaving room for the red X drawn over x 4 to
  // 40.
  QImage image = Title(261, 36, QStringLiteral("      Quer Sair do Programa?"));
  QPainter p(&image);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // The 64-pixel menu icon is scaled to 36; SmoothPixmapTransform filters it instead of dropping
  // pixels.
  p.drawImage(QRect(4, 0, 36, 36), MenuIcon(kRedX));
  return image;
}

QImage Choice(bool yes) {
  QImage image = Canvas(64, 64, Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  if (yes) CheckMark(p, QRectF(10, 14, 44, 36), kBlue, 9);
  else Hand(p, QRectF(6, 4, 52, 56), kRed);
  return image;
}

// The alert card: a sentence between two lines under a red hand in a thick
// red border, or for good news a blue check mark in a blue border.
QImage AlertCard(const QString& sentence, bool good_news) {
  QImage image = Canvas(308, 210, kCard);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor color = good_news ? kBlue : kRed;
  // The 10-pixel pen is centred on a rectangle from 5 to 303 by 5 to 205, so the border fills the
  // card's outer 10 pixels exactly.
  p.setPen(QPen(color, 10, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(5, 5, 298, 200));
  if (good_news) CheckMark(p, QRectF(114, 22, 80, 62), color, 14);
  else Hand(p, QRectF(112, 14, 84, 84), color);
  p.setPen(QPen(Qt::black, 2));
  p.drawLine(QPointF(24, 108), QPointF(284, 108));
  p.drawLine(QPointF(24, 188), QPointF(284, 188));
  QFont font = Font(20, true);
  const QRect box(20, 112, 268, 72);
  // The size drops from 20 until the word-wrapped sentence fits the 72-pixel height between the
  // two lines, stopping at 10 even if it still does not fit.
  while (font.pixelSize() > 10 &&
         QFontMetrics(font).boundingRect(box, Qt::AlignCenter | Qt::TextWordWrap, sentence).height() > box.height()) {
    font.setPixelSize(font.pixelSize() - 1);
  }
  p.setFont(font);
  p.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, sentence);
  return image;
}

QImage CancelCall() {
  QImage image = Canvas(80, 80, QColor(192, 192, 192));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // The 12-pixel round caps reach 6 pixels past the box, to 10 and 70, still inside the 80-pixel
  // image.
  Cross(p, QRectF(16, 16, 48, 48), kRed, 12);
  return image;
}

QImage ProgramIcon() {
  // Two speech bubbles, one with a picture in it: talking with pictures.
  QImage image = Canvas(32, 32, QColor(104, 104, 255));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(2, 3, 20, 15), 4, 4);
  p.drawPolygon(QPolygonF({QPointF(6, 17), QPointF(6, 23), QPointF(12, 17)}));
  p.setBrush(QColor(255, 230, 40));
  p.drawRoundedRect(QRectF(12, 15, 18, 13), 4, 4);
  p.setPen(Qt::NoPen);
  p.setBrush(kRed);
  p.drawEllipse(QRectF(8, 6, 8, 8));
  p.setBrush(kBlue);
  p.drawRect(QRectF(17, 19, 8, 5));
  return image;
}

// An unknown id gives a null QImage, which Bitmap caches and returns like any other entry.
QImage Draw(int id) {
  switch (id) {
    case kRedX:
    case kArrowDown:
    case kPhonesRing:
    case kPhoneWall: return MenuIcon(id);
    case kArrowUp:
    case kNewLineCell:
    case kDeleteCell:
    case kMoreCell:
    case kSpeakCell: return BoardCell(id);
    case kRecentIcon: return RecentIcon();
    case kConversationIcon: return ConversationIcon();
    case kQuestionMark: return QuestionMark(64);
    case kQuestionMarkLarge: return QuestionMark(80);
    case kCursorAndMask: return CursorMask(true);
    case kCursorOrMask: return CursorMask(false);
    case kLabelSair: return Label(QStringLiteral("Sair"));
    case kLabelLigar: return Label(QStringLiteral("Ligar"));
    case kLabelDesligar: return Label(QStringLiteral("Desligar"));
    case kLabelSimbolos: return Label(QStringLiteral("Simbolos"));
    case kYes: return Choice(true);
    case kNo: return Choice(false);
    case kTitleAccept: return Title(159, 18, QStringLiteral("Aceita Ligação Vinda de:"));
    case kTitleWait:
      return Title(261, 36, QStringLiteral("O Pedido de Ligação Já Chegou\nDeseja Continuar á Espera de Ligação?"));
    case kAlertNoConnection: return AlertCard(QStringLiteral("Não Foi Possivel Estabelecer Ligação"), false);
    case kAlertEnded: return AlertCard(QStringLiteral("A Ligação Foi Terminada"), false);
    case kAlertNoCommunication: return AlertCard(QStringLiteral("Não é Possivel Estabelecer Comunicação"), false);
    case kAlertNoCall: return AlertCard(QStringLiteral("Não Existe Nenhuma Ligação Estabelecida"), false);
    case kAlertRefused: return AlertCard(QStringLiteral("A Ligação Não Foi Aceite"), false);
    case kAlertAccepted: return AlertCard(QStringLiteral("A Ligação Foi Aceite"), true);
    case kAlertAlreadyInCall: return AlertCard(QStringLiteral("Já Existe Uma Ligação Estabelecida"), false);
    case kAlertBusy:
      return AlertCard(QStringLiteral("Ligação Não Aceite: Destinatário Já Tem Ligação Efectuada"), false);
    case kCancelCall: return CancelCall();
    case kTitleExit: return ExitTitle();
    default: return {};
  }
}

// One mutex serves Bitmap and Icon because they share the same map.
std::mutex cache_mutex;
std::map<int, QImage>& Cache() {
  // A function-local static is constructed on first use, so it exists before any call, whatever
  // the order of static initialisation.
  static std::map<int, QImage> cache;
  return cache;
}

}  // namespace

QImage Bitmap(int id) {
  // The lock is held while painting, so two threads asking for a new id at once paint it only
  // once; the second waits and then finds the entry.
  std::lock_guard lock(cache_mutex);
  auto& cache = Cache();
  auto it = cache.find(id);
  // A picture that was painted keeps its paint engine, with the engine's
  // buffers, for as long as it lives; the cache keeps a plain copy.
  if (it == cache.end()) it = cache.emplace(id, Draw(id).copy()).first;
  // QImage is implicitly shared, so a caller that changes the returned image detaches its own copy
  // and the cached entry stays as painted.
  return it->second;
}

QImage Icon(int id) {
  // Only the two icon ids are accepted, and both give the same painting. Each is stored under its
  // own negated key, so the icon is painted once per id.
  if (id != kIconAbout && id != kIconWindow) return {};
  std::lock_guard lock(cache_mutex);
  auto& cache = Cache();
  auto it = cache.find(-id);
  if (it == cache.end()) it = cache.emplace(-id, ProgramIcon().copy()).first;
  return it->second;
}

}  // namespace brindoma::resources
