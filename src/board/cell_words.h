// A word under a picture, as it is lettered on a cell: never smaller than
// 12 pixels on a 64-pixel cell, so that it reads across a room. Bold, on
// one line when it fits (13 pixels, then 12); else on two lines, split at
// a space near the middle, else hyphenated between Portuguese syllables;
// only a word that can't be written so is written in the regular face.
// Letters are never narrowed, which makes them look smaller.
//
//   const CellWords words = LetterCellWords("envergonhado", 62);
//   // {"enver-", "gonhado"}, 12 pixels, bold
//   DrawCellWords(painter, QRect(0, 37, 64, 27), words);
#pragma once

#include <QFont>
#include <QPainter>
#include <QRect>
#include <QStringList>
#include <vector>

namespace brindoma {

struct CellWords {
  static constexpr int kMinPixels = 12;
  QStringList lines;
  int pixels = kMinPixels;
  bool bold = true;
  QFont Font() const;
  // The band the words need under the symbol on a 64-pixel cell.
  int band() const { return lines.size() == 2 ? 27 : 16; }
};

// `word` lettered to fit `width` pixels.
CellWords LetterCellWords(const QString& word, double width);
// Where a Portuguese word may break (the index of the letter a new line
// starts with).
std::vector<int> WordBreaks(const QString& word);
// The lines, centred, one under the other in `band`.
void DrawCellWords(QPainter& painter, const QRectF& band, const CellWords& words);

}  // namespace brindoma
