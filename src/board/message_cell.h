// A message as one board cell ("Recentes", "Conversa"): its first picture
// large, on a white ground that tells a message from a single picture, with
// the message's words below it on up to two lines, never smaller than 12
// pixels on a 64-pixel cell (what doesn't fit ends in "…"). Four quarter
// size pictures with no words can't be read across a room.
//
//   QImage cell = DrawMessageCell(first_picture, "eu quero beber água", 96);
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace brindoma {

// The words as they stand under the picture: at most two lines of `width`
// pixels in a bold face of `pixels`, the last one cut with "…".
QStringList MessageCellLines(const QString& words, int pixels, int width);

QImage DrawMessageCell(const QImage& first_picture, const QString& words, int side);

}  // namespace brindoma
