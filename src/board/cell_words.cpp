#include "board/cell_words.h"

#include <QFontMetricsF>
#include <cstdlib>

namespace brindoma {

namespace {

QFont LetterFont(int pixels, bool bold) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setBold(bold);
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setPixelSize(pixels);
  return font;
}

bool Fits(const QString& line, bool bold, double width, int pixels = CellWords::kMinPixels) {
  return QFontMetricsF(LetterFont(pixels, bold)).horizontalAdvance(line) <= width;
}

bool IsVowel(QChar c) { return QStringLiteral("aeiouáéíóúâêôãõàüAEIOUÁÉÍÓÚÂÊÔÃÕÀÜ").contains(c); }

// Two letters that start a syllable together.
bool Onset(const QString& pair) {
  static const QStringList kOnsets = {"nh", "lh", "ch", "qu", "gu", "pr", "br", "tr", "dr", "cr", "gr", "fr",
                                      "vr", "pl", "bl", "cl", "gl", "fl"};
  return kOnsets.contains(pair.toLower());
}

// The two lines nearest in length that both fit, or none.
QStringList TwoLines(const QString& word, bool bold, double width) {
  QStringList best;
  auto consider = [&](const QString& first, const QString& second) {
    if (!Fits(first, bold, width) || !Fits(second, bold, width)) return;
    if (best.isEmpty() || std::abs(first.size() - second.size()) < std::abs(best[0].size() - best[1].size())) {
      best = {first, second};
    }
  };
  const QStringList parts = word.split(u' ');
  for (int i = 1; i < parts.size(); ++i) consider(parts.mid(0, i).join(u' '), parts.mid(i).join(u' '));
  if (!best.isEmpty()) return best;
  for (int i = 0; i < parts.size(); ++i) {
    for (int at : WordBreaks(parts[i])) {
      const QString before = QStringList(parts.mid(0, i)).join(u' ');
      const QString after = QStringList(parts.mid(i + 1)).join(u' ');
      // A word broken at its own hyphen gets no second one.
      const QString first = parts[i].left(at);
      consider((before.isEmpty() ? QString() : before + u' ') + first + (first.endsWith(u'-') ? "" : "-"),
               parts[i].mid(at) + (after.isEmpty() ? QString() : u' ' + after));
    }
  }
  return best;
}

}  // namespace

QFont CellWords::Font() const { return LetterFont(pixels, bold); }

std::vector<int> WordBreaks(const QString& word) {
  // After a hyphen; before a syllable's first consonant (or two that start
  // it together) when a vowel comes before; and between two consonants
  // that don't start one together ("rr", "ss", "nd", "rp").
  std::vector<int> breaks;
  for (int i = 1; i + 1 < word.size(); ++i) {
    if (word[i - 1] == u'-') {
      breaks.push_back(i);
      continue;
    }
    if (!word[i].isLetter() || !word[i - 1].isLetter()) continue;
    const QString pair = word.mid(i, 2);
    const bool single = !IsVowel(word[i]) && IsVowel(word[i + 1]);
    const bool together = i + 2 < word.size() && Onset(pair) && IsVowel(word[i + 2]);
    if (IsVowel(word[i - 1]) && (single || together)) breaks.push_back(i);
    if (i >= 2 && IsVowel(word[i - 2]) && !IsVowel(word[i - 1]) && single && !Onset(word.mid(i - 1, 2))) {
      breaks.push_back(i);
    }
  }
  return breaks;
}

CellWords LetterCellWords(const QString& word, double width) {
  if (Fits(word, true, width, 13)) return {{word}, 13, true};
  for (const bool bold : {true, false}) {
    if (Fits(word, bold, width)) return {{word}, CellWords::kMinPixels, bold};
    const QStringList lines = TwoLines(word, bold, width);
    if (!lines.isEmpty()) return {lines, CellWords::kMinPixels, bold};
  }
  // Too long even so: it runs past the cell's edges rather than shrink.
  return {{word}, CellWords::kMinPixels, false};
}

void DrawCellWords(QPainter& painter, const QRectF& band, const CellWords& words) {
  painter.setFont(words.Font());
  const double line_height = band.height() / words.lines.size();
  for (int i = 0; i < words.lines.size(); ++i) {
    painter.drawText(QRectF(band.left(), band.top() + i * line_height, band.width(), line_height),
                     Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip, words.lines[i]);
  }
}

}  // namespace brindoma
