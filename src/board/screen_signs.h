// Signs the main window draws over its panels, for the people in the room:
// who a call is with, beside the message areas, and a resting scan's calm
// sign where the board or the list stood. Each draws what it is given and
// keeps nothing.
//
//   DrawPartnerTag(painter, receive_area, cells, "Avó", picture);
//   DrawRestSign(painter, left_column);
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include "board/cell_layout.h"

namespace brindoma {

// The text a resting scan shows.
inline const QString kRestSignText = QStringLiteral("A descansar — carregue para continuar");

// Where the partner's tag stands in a message area `area` (on the window):
// to the right of the area's columns when there is room, else in its
// bottom right corner, where the last row rarely reaches.
QRect PartnerTagRect(const QRect& area, const CellLayout& cells);
// The partner's picture (when there is one) and name on a white plate.
void DrawPartnerTag(QPainter& painter, const QRect& area, const CellLayout& cells, const QString& name,
                    const QImage& picture);

// "A descansar — carregue para continuar", large and dark on a pale ground,
// filling `rect`.
void DrawRestSign(QPainter& painter, const QRect& rect);

}  // namespace brindoma
