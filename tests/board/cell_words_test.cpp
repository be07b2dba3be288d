// Words under pictures: never below 12 pixels; a word too long for its cell
// wraps to two lines, at a space or between syllables, instead of
// shrinking.
#include <QFontMetricsF>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include "board/cell_words.h"

namespace brindoma {
namespace {

TEST(CellWordsTest, LongWordsWrapBetweenSyllablesAtTwelvePixelsOrMore) {
  const struct {
    const char* word;
    QStringList lines;
  } kCases[] = {
      {"sim", {"sim"}},
      {"casa de banho", {"casa de", "banho"}},
      {"medicamento", {"medi-", "camento"}},
      {"envergonhado", {"enver-", "gonhado"}},  // "nh" stays together
      {"aborrecido", {"abor-", "recido"}},      // "rr" splits
      {"bem-disposto", {"bem-dis-", "posto"}},
      {"estetoscópio", {"este-", "toscópio"}},
  };
  for (const auto& c : kCases) {
    const CellWords words = LetterCellWords(QString::fromUtf8(c.word), 62);
    EXPECT_EQ(words.lines, c.lines) << c.word;
    EXPECT_GE(words.pixels, CellWords::kMinPixels) << c.word;
    for (const QString& line : words.lines) {
      EXPECT_LE(QFontMetricsF(words.Font()).horizontalAdvance(line), 62) << c.word << ": " << line.toStdString();
    }
  }
}

TEST(CellWordsTest, AWordThatCantBeBrokenStaysAtTwelvePixels) {
  const CellWords words = LetterCellWords("xxxxxxxxxxxxxxxxxxxx", 62);
  EXPECT_EQ(words.lines.size(), 1);
  EXPECT_EQ(words.pixels, CellWords::kMinPixels);
}

}  // namespace
}  // namespace brindoma
