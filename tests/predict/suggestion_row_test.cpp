// The row of suggestions on the real main window: it heads the board, the
// category's own pictures keep their places, it changes only after a
// choice, and a suggestion chosen is the picture itself: shown, sent,
// spoken, kept and learnt. The home grid scans the categories as a board.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "board/cell_layout.h"
#include "support/test_files.h"
#include "support/two_copies.h"

namespace brindoma {
namespace {

const QString kLibrary = QStringLiteral("Directorio Simbolos/");
const QString kEu = kLibrary + "Coisas/1 eu.bmp";
const QString kAgua = kLibrary + QStringLiteral("Coisas/2 água.bmp");

class SuggestionRowTest : public testing::TwoCopiesTest {
 protected:
  void WriteStores() override {
    TwoCopiesTest::WriteStores();
    const QString root = a.dir() + kLibrary;
    QDir().mkpath(root + "Coisas");
    QDir().mkpath(root + "Gente");
    const char* names[] = {"Coisas/1 eu.bmp", "Coisas/2 água.bmp", "Coisas/3 pão.bmp", "Gente/mãe.bmp"};
    for (int i = 0; i < 4; ++i) testing::WritePicture(root + QString::fromUtf8(names[i]), QColor::fromHsv(i * 90, 255, 255));
    testing::WriteFile(a.dir() + "brindoma.ini", ini);
    // The starting lines: "eu água" twice, and "mãe".
    const QString eu_agua = kEu + "\t" + kAgua + "\n";
    testing::WriteFile(a.dir() + "sugestoes.txt", (eu_agua + eu_agua + kLibrary + QStringLiteral("Gente/mãe.bmp\n")).toUtf8());
    b.AddCategory("b", 2);
  }
  // Frames `cell` and chooses it, as a press on it would.
  void Choose(int cell) {
    a.platform().Do([&] {
      a.dlg().scanner().FrameBoardCell(cell);
      a.dlg().SelectHighlighted();
    });
    world.RunFor(100);
  }
  std::vector<QString> CategoryCells() {
    std::vector<QString> names;
    const BoardPages& pages = a.dlg().board_pages();
    for (int cell = pages.first_picture_cell(); cell < pages.cells(); ++cell) {
      names.push_back(a.dlg().category().PictureName(pages.PictureAt(cell)));
    }
    return names;
  }
  QImage ReceivedCell(int p) { return b.dlg().receive_area().picture().copy(QRect(CellLayout().AreaCell(p), QSize(64, 64))); }

  QByteArray ini = "[message]\nspeak_cell=true\nrecent=5\n[speech]\nchosen=true\n[predict]\ncells=2\n";
};

TEST_F(SuggestionRowTest, ASuggestionIsItsPictureAndTheCategoryKeepsItsPlaces) {
  Connect();
  a.OpenCategory(1);  // "Coisas"
  world.RunFor(100);
  const BoardPages& pages = a.dlg().board_pages();
  ASSERT_EQ(pages.suggestions(), 2);
  EXPECT_EQ(pages.KindAt(2), BoardCell::kNone);  // the rest of the row stays empty
  EXPECT_EQ(pages.KindAt(pages.back_cell()), BoardCell::kBack);
  const std::vector<QString> places = CategoryCells();
  EXPECT_EQ(places, (std::vector<QString>{"eu", QStringLiteral("água"), QStringLiteral("pão")}));
  // At a line's start: how the starting lines begin.
  EXPECT_EQ(a.dlg().suggestions().current().front(), kEu);
  // Steps go by, nothing changes: only a choice does.
  const auto before = a.dlg().suggestions().current();
  world.RunFor(5000);
  EXPECT_EQ(a.dlg().suggestions().current(), before);
  // "eu" from the suggestions, then "eu" from the category: the same cell
  // in the compose area and at the partner, the same name said.
  Choose(0);
  ASSERT_EQ(a.dlg().composed().current().size(), 1u);
  EXPECT_EQ(a.dlg().composed().current()[0].path, kEu);
  EXPECT_EQ(a.platform().speech().said().back().text, "eu");
  EXPECT_EQ(a.dlg().suggestions().current().front(), kAgua);  // after "eu": "água"
  EXPECT_EQ(CategoryCells(), places);
  Choose(pages.first_picture_cell());
  ASSERT_EQ(a.dlg().composed().current().size(), 2u);
  EXPECT_EQ(a.dlg().composed().current()[1], a.dlg().composed().current()[0]);
  EXPECT_EQ(a.platform().speech().said().back().text, "eu");
  EXPECT_EQ(b.dlg().receive_area().cursor(), 2);
  EXPECT_EQ(ReceivedCell(0), ReceivedCell(1));
  // "Falar": kept under "Recentes" and in the history, and learnt.
  Choose(pages.back_cell() + 3);
  EXPECT_EQ(a.dlg().recent().messages().front(), (RecentMessages::Message{kEu, kEu}));
  ASSERT_EQ(a.dlg().history().lines().size(), 1u);
  EXPECT_EQ(a.dlg().history().lines().back(), (LineHistory::Line{kEu, kEu}));
  // The carer's clear: the file emptied, and only the starting lines left.
  EXPECT_TRUE(a.dlg().ClearHistory().ok());
  EXPECT_TRUE(a.dlg().history().lines().empty());
  QFile file(a.dir() + "historico.txt");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().isEmpty());
}

class HomeGridTest : public ::testing::TestWithParam<const char*> {};

TEST_P(HomeGridTest, TheCategoriesScanAsABoardWithNoEmptyStep) {
  platform::sim::SimWorld world;
  testing::SimProgram a(world, "10.0.0.1");
  a.AddCategory("Animais", 3);
  a.AddCategory("Bebidas", 2);
  a.AddCategory("Casa", 2);
  QFile ini(a.dir() + "brindoma.ini");
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write(QByteArray("[predict]\ncells=2\n[scan]\nhome=grid\nafter_choice=first\n") + GetParam());
  ini.close();
  std::vector<std::string> frames;
  a.platform().set_trace_watch([&](const std::string& line) {
    if (line.rfind("passo", 0) == 0) frames.push_back(line.substr(line.find(": ") + 2));
  });
  a.Start();
  for (int i = 0; i < 60 && a.dlg().scanner().menu_index() - 1 != 3; ++i) world.RunFor(100);
  frames.clear();
  a.RightClick();  // "Símbolos"
  const BoardPages& pages = a.dlg().board_pages();
  ASSERT_TRUE(a.dlg().category().showing_home());
  EXPECT_EQ(pages.KindAt(pages.back_cell()), BoardCell::kBack);  // "Voltar ao Menu" first
  EXPECT_EQ(pages.cells(), 4 + 4);  // after the row of suggestions
  EXPECT_FALSE(a.dlg().category_list()->IsVisible());
  world.RunFor(8000);
  for (const std::string& frame : frames) EXPECT_NE(frame, "nada");
  const bool rows = a.dlg().scanner().method() == ScanMethod::kRows;
  EXPECT_EQ(frames.front(), rows ? "Sugestões" : frames.front());
  if (!rows) EXPECT_EQ(std::vector<std::string>(frames.begin() + 2, frames.begin() + 7),
                       (std::vector<std::string>{"Voltar ao Menu", "Animais", "Bebidas", "Casa", frames[0]}));
  // A press on a cell of the row framed now, as the user's would be.
  auto choose = [&](int cell) {
    a.platform().Do([&] {
      a.dlg().scanner().BackToRows(cell / Scanner::kBoardColumns);
      a.dlg().scanner().EnterRow();
      a.dlg().scanner().FrameBoardCell(cell);
      a.dlg().SelectHighlighted();
    });
  };
  // "Bebidas" opens its board, scanned from its pictures: the suggestions
  // were just passed on the grid, and a picture is what the user came for.
  choose(pages.first_picture_cell() + 1);
  EXPECT_FALSE(a.dlg().category().showing_home());
  EXPECT_EQ(a.dlg().category().pictures().count(), 2);
  const int pictures_row = pages.first_picture_cell() / Scanner::kBoardColumns;
  if (rows) EXPECT_EQ(a.dlg().scanner().board_row(), pictures_row);
  else EXPECT_EQ(a.dlg().scanner().board_cell(), pages.first_picture_cell());
  // Its "Voltar" comes back to the grid, past the suggestions; the grid's
  // "Voltar ao Menu" goes to the menu.
  choose(pages.back_cell());
  EXPECT_TRUE(a.dlg().category().showing_home());
  if (rows) EXPECT_EQ(a.dlg().scanner().board_row(), 1);
  else EXPECT_EQ(a.dlg().scanner().board_cell(), pages.back_cell());
  choose(pages.back_cell());
  EXPECT_EQ(a.dlg().scanner().mode(), ScanMode::kMenu);
  EXPECT_TRUE(a.dlg().category_list()->IsVisible());
}

INSTANTIATE_TEST_SUITE_P(LinearAndRows, HomeGridTest, ::testing::Values("method=linear\n", "method=rows\n"));

}  // namespace
}  // namespace brindoma
