// Dialog layouts are given in dialog units of the 8-point dialog font, whose
// base units are 6 by 13 pixels: a unit is a quarter of 6 pixels across and
// an eighth of 13 pixels down, rounded to the nearest pixel.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace brindoma::dlu {

inline int X(int units) { return (units * 6 + 2) / 4; }
inline int Y(int units) { return (units * 13 + 4) / 8; }
inline QPoint Point(int x, int y) { return {X(x), Y(y)}; }
inline QSize Size(int w, int h) { return {X(w), Y(h)}; }
inline QRect Rect(int x, int y, int w, int h) { return {Point(x, y), Size(w, h)}; }

}  // namespace brindoma::dlu
