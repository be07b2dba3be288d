// Drawing steps shared by the main window's paint and the dialogs: the
// highlight square, the etched frame, and the text-cursor cell.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

namespace brindoma::board {

// Pens and fills of the main window.
inline const QColor kBoardColour{150, 150, 255};
inline const QColor kMenuColour{104, 104, 255};
inline const QColor kComposeColour{200, 255, 200};
inline const QColor kReceiveColour{150, 255, 150};
inline const QColor kHighlightColour{255, 0, 0};
// The desktop's dialog face, the colour of whatever no paint step covers.
inline const QColor kWindowFace{212, 208, 200};

// A closed square path with a 5-pixel solid pen (round caps and joins):
// from `corner` right by `side`, down, left and up back to the corner.
void DrawSquare(QPainter& painter, QPoint corner, int side, const QColor& colour);

// A grooved border two pixels wide on the four sides of `frame` (left, top,
// right and bottom inclusive-exclusive as given): a shadow line, then a
// light line inside it.
void DrawEtchedFrame(QPainter& painter, const QRect& frame);

// Makes `image` a picture of `size` in one colour. A picture already of that
// size is filled where it is: the board and the message areas are cleared
// often, and a fresh screen-sized picture each time would churn the heap.
void Refill(QImage& image, QSize size, const QColor& colour);

// A cell of `background` with the blue text-cursor bar, made as the cursor
// always was: OR with the white-on-black mask, then AND with the
// blue-on-white one.
QImage MakeCursorCell(const QImage& background);

// A bitwise combination of two equal-sized pictures.
QImage CombineOr(const QImage& a, const QImage& b);
QImage CombineAnd(const QImage& a, const QImage& b);

}  // namespace brindoma::board
