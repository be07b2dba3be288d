// How the scan shows what is framed. "classic" is the 5-pixel red square
// the program always drew. "high" is for low vision: a 7-pixel band, yellow
// between two black lines, so that it stands out at more than 3:1 against
// every background the program draws (the black against the blues, greys
// and the pictures' white; the yellow against the black), and is told by
// its shape and weight, not by its hue alone. With "high", only one frame
// shows at a time.
//
//   frame.Draw(painter, corner, side);                // framed
//   frame.Erase(painter, corner, side, background);   // no longer
#pragma once

#include <QColor>
#include <QPainter>
#include <QPoint>

namespace brindoma {

enum class FrameStyle { kClassic, kHigh };

class ScanFrame {
 public:
  static inline const QColor kBandColour{255, 230, 0};
  static inline const QColor kOutlineColour{0, 0, 0};

  void set_style(FrameStyle style) { style_ = style; }
  FrameStyle style() const { return style_; }
  bool high() const { return style_ == FrameStyle::kHigh; }

  // `corner` and `side` are those of the classic square; the high band
  // lies one pixel further out and reaches no further into the cell.
  void Draw(QPainter& painter, QPoint corner, QSize side) const;
  void Erase(QPainter& painter, QPoint corner, QSize side, const QColor& background) const;

 private:
  static void Stroke(QPainter& painter, QPoint corner, QSize side, int width, const QColor& colour);

  FrameStyle style_ = FrameStyle::kClassic;
};

}  // namespace brindoma
