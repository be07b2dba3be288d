// A voice for the person in the room, on virtual time: "Falar" says the line
// being written, "Recentes" brings back what was said, and the scan rests
// when nobody presses. Each scenario is driven as a user would: a press
// when the wanted cell is framed.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "board/message_cell.h"

#include "board/cell_layout.h"
#include "resources/artwork.h"
#include "support/talk_fixture.h"

namespace brindoma {
namespace {

using platform::sim::SimSpeech;
using testing::kComida;
using testing::TalkTest;
using namespace testing::talk_cells;


TEST_F(TalkTest, FalarSaysTheLineInOrderAgainOnRequestAndTheScanWaitsForIt) {
  OpenRow(1);
  EXPECT_EQ(a.dlg().board_pages().cells(), 8);
  EXPECT_EQ(a.main_window().Surface().copy(QRect(CellLayout().BoardCellOnWindow(kSpeak), QSize(64, 64))),
            resources::Bitmap(resources::kSpeakCell));
  // "água" then rubbed out; a finished line "pão", then deleted back over its
  // new line: the line being written is "eu quero pão".
  for (int cell : {kAgua, kDelete, kPao, kNewLine, kDelete, kEu, kQuero}) Board(cell);
  EXPECT_EQ(a.dlg().composed().CurrentText(), "pão eu quero");
  Board(kDelete);
  Board(kDelete);
  Board(kDelete);
  for (int cell : {kEu, kQuero, kPao}) Board(cell);
  speech().set_ms_per_character(400);  // a slow voice: 12 characters, 4.8 s
  Board(kSpeak);
  ASSERT_EQ(Said().size(), 1u);  // no names are said, only the line
  EXPECT_EQ(Said().back(), "eu quero pão");
  EXPECT_TRUE(a.Traced("fala: eu quero pão"));
  // The frame stays on "Falar" while the line is said, and a whole step
  // after it: while it was said a press would only have stopped the line.
  world.RunFor(4700);
  EXPECT_EQ(a.dlg().scanner().board_cell(), kSpeak);
  world.RunFor(200);
  EXPECT_FALSE(speech().speaking());
  EXPECT_EQ(a.dlg().scanner().board_cell(), kSpeak);
  world.RunFor(900);
  EXPECT_EQ(a.dlg().scanner().board_cell(), kSpeak + 1);
  speech().set_ms_per_character(70);
  Board(kSpeak);
  EXPECT_EQ(Said(), (std::vector<QString>{"eu quero pão", "eu quero pão"}));
}

TEST_F(TalkTest, APressWhileTheLineIsSaidCutsItOffAndChoosesNothing) {
  OpenRow(1);
  Board(kEu);
  speech().set_ms_per_character(400);
  Board(kSpeak);
  world.RunFor(600);
  a.RightClick();
  ASSERT_EQ(speech().said().size(), 1u);
  EXPECT_TRUE(speech().said().back().cut_off);
  EXPECT_EQ(speech().said().back().end_ms, world.Now());
  EXPECT_EQ(a.dlg().compose_area().cursor(), 1);
  EXPECT_EQ(a.dlg().scanner().board_cell(), kSpeak);
  world.RunFor(1000);
  EXPECT_EQ(a.dlg().scanner().board_cell(), kSpeak + 1);  // the scan goes on from there
}

TEST_F(TalkTest, RecentesKeepsTheLastLinesWithoutRepeatsAcrossARestartAndBringsOneBack) {
  OpenRow(1);
  // Said, then ended with "Nova linha" (kept once); two more lines; then
  // "pão" again: it moves to the top.
  for (int cell : {kEu, kQuero, kSpeak, kNewLine, kPao, kNewLine, kAgua, kNewLine, kPao, kNewLine}) Board(cell);
  EXPECT_EQ(Read(a.dir() + "recentes.txt"),
            (kComida + "3 pão.bmp\n" + kComida + "4 água.bmp\n" + kComida + "1 eu.bmp\t" + kComida + "2 quero.bmp\n")
                .toUtf8());
  // After a restart "Recentes" comes first in the list, its messages newest
  // first.
  a.platform().Do([&] { a.dlg().window()->EndModal(0); });
  world.RunFor(10);
  ASSERT_TRUE(a.finished());
  a.Start();
  ASSERT_EQ(a.dlg().category_list()->RowAt(1).text, "Recentes");
  OpenRow(1);
  EXPECT_TRUE(a.dlg().category().showing_recent());
  EXPECT_EQ(a.dlg().board_pages().cells(), 4 + 3);
  world.RunFor(20);  // the pictures decoded
  // The third message shows its first picture large, its words below it.
  const QImage cell = a.dlg().category().CellPicture(kEu + 2);
  EXPECT_EQ(cell.pixel(32, 18), Colour(0).rgb());
  EXPECT_EQ(cell.pixel(4, 18), QColor(Qt::white).rgb());
  EXPECT_EQ(MessageCellLines("eu quero", 12, 60), QStringList{"eu quero"});
  const size_t before = speech().said().size();
  Board(kEu + 2);
  EXPECT_EQ(a.dlg().composed().CurrentText(), "eu quero");
  EXPECT_EQ(Said().at(before), "eu quero");  // with "Falar" on, it is said
}

TEST_F(TalkTest, AMessageChosenFromRecentesReachesThePartnerPictureByPicture) {
  Write(a.dir() + "recentes.txt", (kComida + "1 eu.bmp\t" + kComida + "2 quero.bmp\t" + kComida + "4 água.bmp\n").toUtf8());
  a.platform().Do([&] { a.dlg().ReloadPreferences(); });
  Connect();
  OpenRow(1);
  ASSERT_TRUE(a.dlg().category().showing_recent());
  Board(kEu);
  world.RunFor(100);
  EXPECT_EQ(b.dlg().receive_area().cursor(), 3);
  for (int p = 0; p < 3; ++p) {
    const QRect cell(CellLayout().AreaCell(p), QSize(64, 64));
    EXPECT_EQ(b.dlg().receive_area().picture().copy(cell), a.dlg().compose_area().picture().copy(cell)) << p;
  }
  EXPECT_EQ(b.dlg().receive_area().picture().pixel(CellLayout().AreaCell(2) + QPoint(30, 30)),
            Colour(3).rgb());
  // "Falar" during a call says the line here and sends nothing.
  const int received = b.dlg().receive_area().cursor();
  Board(kSpeak);
  world.RunFor(100);
  EXPECT_EQ(Said().back(), "eu quero água");
  EXPECT_EQ(b.dlg().receive_area().cursor(), received);
}

TEST_F(TalkTest, ADamagedRecentesFileAndARemovedPictureLeaveTheRestStanding) {
  QByteArray file;
  file += (kComida + "3 pão.bmp\n").toUtf8();
  file += "Directorio Simbolos/Comida/\xff\xfe.bmp\n";               // not UTF-8
  file += "/etc/passwd\n";                                            // outside
  file += "Directorio Simbolos/../../segredo.bmp\n";                  // a way out
  file += (kComida + "1 eu.bmp\t" + kComida + "9 fugiu.bmp\n").toUtf8();  // one picture gone
  file += (kComida + "9 fugiu.bmp\n").toUtf8();                      // all gone
  Write(a.dir() + "recentes.txt", file);
  a.platform().Do([&] { a.dlg().ReloadPreferences(); });
  EXPECT_EQ(a.dlg().recent().messages().size(), 3u);
  EXPECT_TRUE(a.Traced("recentes: linha 2 ignorada: não é UTF-8"));
  EXPECT_TRUE(a.Traced("recentes: linha 3 ignorada: não é uma imagem da biblioteca"));
  EXPECT_TRUE(a.Traced("recentes: linha 4 ignorada: não é uma imagem da biblioteca"));
  OpenRow(1);
  EXPECT_EQ(a.dlg().category().recent_count(), 2);  // the one with nothing left is not shown
  // A picture removed while the board is open is left out when chosen.
  QFile::remove(a.dir() + kComida + "3 pão.bmp");
  Board(kEu);
  EXPECT_EQ(a.dlg().compose_area().cursor(), 0);
  Board(kEu + 1);
  EXPECT_EQ(a.dlg().composed().CurrentText(), "eu");
  // Saying it rewrites the file without the damaged lines.
  Board(kSpeak);
  EXPECT_EQ(Read(a.dir() + "recentes.txt"),
            (kComida + "1 eu.bmp\n" + kComida + "3 pão.bmp\n" + kComida + "1 eu.bmp\t" + kComida + "9 fugiu.bmp\n")
                .toUtf8());
}

class SaidBeforeTest : public TalkTest {
 protected:
  SaidBeforeTest() {
    a_recent = (kComida + "1 eu.bmp\t" + kComida + "2 quero.bmp\t" + kComida + "3 pão.bmp\n" + kComida + "4 água.bmp\n").toUtf8();
  }
};

TEST_F(SaidBeforeTest, RecentesOpenedAtTheEarliestShowsItsPicturesAtOnce) {
  // Decoded in the background while the menu scans: by the time the scan
  // can reach "Recentes", its page is ready.
  OpenRow(1);
  ASSERT_TRUE(a.dlg().category().showing_recent());
  EXPECT_TRUE(a.dlg().category().PageShown());
  EXPECT_EQ(a.dlg().category().CellPicture(kEu + 1).pixel(16, 16), Colour(3).rgb());
}

class RestTest : public TalkTest {
 protected:
  RestTest() { a_ini = "[scan]\nrest_after=2\n[speech]\nscan=true\n"; }
};

TEST_F(RestTest, TheScanRestsAfterTwoIdlePassesAndAPressWakesItChoosingNothing) {
  // The menu's four cells, twice: "Sair" at 0 s, the second pass ends at 8 s.
  world.RunFor(7900);
  EXPECT_FALSE(a.dlg().rest().resting());
  world.RunFor(200);
  ASSERT_TRUE(a.dlg().rest().resting());
  EXPECT_TRUE(a.main_window().caption().endsWith(QStringLiteral("a descansar")));
  const QImage& surface = a.main_window().Surface();
  for (int cell = 0; cell < 4; ++cell) {
    EXPECT_NE(QColor(surface.pixel(CellLayout().MenuSquare(cell) + QPoint(1, 1))), QColor(Qt::red)) << cell;
  }
  // Minutes of quiet: no step, no name.
  const size_t said = speech().said().size();
  world.RunFor(120 * 1000);
  EXPECT_EQ(speech().said().size(), said);
  EXPECT_EQ(a.dlg().scanner().menu_index(), 1);
  // The press wakes it on "Sair", and leaves the program running.
  a.RightClick();
  world.RunFor(10);
  EXPECT_FALSE(a.dlg().rest().resting());
  EXPECT_FALSE(a.finished());
  EXPECT_EQ(a.dlg().scanner().mode(), ScanMode::kMenu);
  EXPECT_EQ(a.dlg().scanner().menu_index(), 1);
  EXPECT_EQ(a.main_window().caption(), "Tamsorel");
  EXPECT_EQ(speech().said().back().text, "Sair");
  EXPECT_EQ(QColor(surface.pixel(CellLayout().MenuSquare(0) + QPoint(1, 1))), QColor(Qt::red));
  world.RunFor(1000);
  EXPECT_EQ(a.dlg().scanner().menu_index(), 2);
}

TEST_F(RestTest, ACallOrAPictureArrivingWakesTheRestingScan) {
  world.RunFor(9000);
  ASSERT_TRUE(a.dlg().rest().resting());
  Call(b);
  world.RunFor(10);
  ASSERT_TRUE(a.Top<AcceptDialog>());
  EXPECT_FALSE(a.dlg().rest().resting());
  world.RunFor(300);
  a.platform().RightClick(*a.top(), QPoint(10, 10));
  world.RunFor(20000);
  ASSERT_EQ(a.dlg().call().state(), CallState::kConnectedAsCallee);
  ASSERT_TRUE(a.dlg().rest().resting());
  // B sends a picture.
  b.OpenCategory(1);
  b.platform().Do([&] {
    b.dlg().scanner().FrameBoardCell(3);
    b.dlg().ApplyBoardCell();
  });
  int64_t woke = -1;
  for (int i = 0; i < 200 && woke < 0; ++i) {
    world.RunFor(1);
    if (!a.dlg().rest().resting()) woke = world.Now();
  }
  ASSERT_GE(woke, 0);
  EXPECT_EQ(a.dlg().receive_area().cursor(), 1);
  // The first item framed gets a whole step, whatever the timer's old
  // schedule was.
  const FramedItem first = a.dlg().CurrentFramedItem();
  world.RunFor(990);
  EXPECT_TRUE(a.dlg().CurrentFramedItem().SameAs(first));
  world.RunFor(20);
  EXPECT_FALSE(a.dlg().CurrentFramedItem().SameAs(first));
}

}  // namespace
}  // namespace brindoma
