// Two copies on a simulated LAN where A has a small "Comida" category (eu,
// quero, pão, água in four plain colours) and "Falar", driven as a user
// would: a press when the wanted row or cell is framed.
#pragma once

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "support/test_files.h"
#include "support/two_copies.h"

namespace brindoma::testing {

using platform::sim::SimSpeech;

const QString kComida = QStringLiteral("Directorio Simbolos/Comida/");

class TalkTest : public TwoCopiesTest {
 protected:
  void WriteStores() override {
    TwoCopiesTest::WriteStores();
    const QString root = a.dir() + "Directorio Simbolos/";
    QDir().mkpath(root + "Comida");
    Picture(root + "Comida.bmp", Qt::green);
    const char* names[] = {"1 eu.bmp", "2 quero.bmp", "3 pão.bmp", "4 água.bmp"};
    for (int i = 0; i < 4; ++i) Picture(root + "Comida/" + names[i], Colour(i));
    Write(a.dir() + "brindoma.ini", a_ini);
    if (!a_recent.isEmpty()) Write(a.dir() + "recentes.txt", a_recent);
    b.AddCategory("b", 2);
  }
  // Colours the wire's five bits a channel carry exactly.
  static QColor Colour(int i) {
    static const QColor kColours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    return kColours[i];
  }
  static void Picture(const QString& path, QColor colour) { WritePicture(path, colour); }
  static void Write(const QString& path, const QByteArray& bytes) { WriteFile(path, bytes); }
  static QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  SimSpeech& speech() { return a.platform().speech(); }

  // To the list (from the menu if need be), then the list's row `row` opened.
  void OpenRow(int row) {
    if (a.dlg().scanner().mode() == ScanMode::kMenu) Menu(a, 3);
    for (int i = 0; i < 100 && a.dlg().category_list()->Selection() != row; ++i) world.RunFor(100);
    ASSERT_EQ(a.dlg().category_list()->Selection(), row);
    a.RightClick();
    ASSERT_EQ(a.dlg().scanner().mode(), ScanMode::kBoard);
  }
  // Waits for the board to frame `cell`, then presses.
  void Board(int cell) {
    for (int i = 0; i < 300 && a.dlg().scanner().board_cell() != cell; ++i) world.RunFor(100);
    ASSERT_EQ(a.dlg().scanner().board_cell(), cell);
    a.RightClick();
  }
  std::vector<QString> Said() const {
    std::vector<QString> texts;
    for (const auto& u : const_cast<TalkTest*>(this)->speech().said()) texts.push_back(u.text);
    return texts;
  }

  QByteArray a_ini = "[message]\nspeak_cell=true\nrecent=3\n";
  QByteArray a_recent;
};

// Cells of the board with "Falar": Voltar, Nova linha, Apagar, Falar, then eu,
// quero, pão, água.
namespace talk_cells {
constexpr int kNewLine = 1, kDelete = 2, kSpeak = 3, kEu = 4, kQuero = 5, kPao = 6, kAgua = 7;
}  // namespace talk_cells

}  // namespace brindoma::testing
