// What a call leaves behind: the user's lines written before it are kept
// under "Recentes", and the call's own lines, both sides in order with the
// partner's name, come back under "Conversa", across a restart, a full disk
// and until the carer clears them.
#include <gtest/gtest.h>

#include <cerrno>

#include "net/picture_record.h"
#include "support/talk_fixture.h"

namespace brindoma {
namespace {

using testing::kComida;
using testing::TalkTest;
using namespace testing::talk_cells;
using Side = ConversationLog::Side;

class ConversationTest : public TalkTest {
 protected:
  ConversationTest() { a_ini = "[message]\nspeak_cell=true\nrecent=5\nconversation=true\n"; }

  // B calls and A takes the call within its question's first second.
  void BCalls() {
    // The card that told B of the last call's end closes by itself.
    for (int i = 0; i < 100 && Alert(b); ++i) world.RunFor(100);
    ASSERT_EQ(Alert(b), 0);
    Call(b);
    world.RunFor(10);
    ASSERT_TRUE(a.Top<AcceptDialog>());
    world.RunFor(300);
    a.platform().RightClick(*a.top(), QPoint(10, 10));
    world.RunFor(100);
    ASSERT_EQ(a.dlg().call().state(), CallState::kConnectedAsCallee);
  }
  // What B's copy sends, as A's stream hands it over.
  void Received(int kind, int colour = 0) {
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Colour(colour));
    const QByteArray pixels = kind == kItemPicture ? PictureRecord::PixelsFromImage(picture) : QByteArray();
    a.platform().Do([&] { a.dlg().ShowReceivedItem(kind, pixels); });
  }
  void HangUp() {
    a.platform().Do([&] { a.dlg().call().HangUp(); });
    world.RunFor(100);
  }
  std::vector<std::pair<Side, QString>> Lines() const {
    std::vector<std::pair<Side, QString>> lines;
    for (const auto& line : const_cast<ConversationTest*>(this)->a.dlg().conversation().lines()) {
      lines.emplace_back(line.side, line.Text());
    }
    return lines;
  }
  // A call in which A writes "água" and B two lines, the last unfinished.
  void TalkWithB() {
    BCalls();
    Board(kAgua);
    Received(kItemPicture, 2);
    Received(kItemPicture, 3);
    Received(kItemNewLine);
    Board(kNewLine);
    Received(kItemPicture, 0);
    world.RunFor(100);
    HangUp();
  }
};

TEST_F(ConversationTest, LinesWrittenBeforeACallAreInRecentesOnceItStarts) {
  OpenRow(1);
  for (int cell : {kEu, kQuero, kNewLine, kPao}) Board(cell);
  BCalls();
  EXPECT_TRUE(a.dlg().composed().current().empty());
  ASSERT_EQ(a.dlg().recent().messages().size(), 2u);
  EXPECT_EQ(a.dlg().recent().messages()[0], std::vector<QString>{kComida + "3 pão.bmp"});
  EXPECT_EQ(a.dlg().recent().messages()[1], (std::vector<QString>{kComida + "1 eu.bmp", kComida + "2 quero.bmp"}));
}

TEST_F(ConversationTest, AfterAHangUpConversaSaysThePartnersLinesInOrderAlsoAfterARestart) {
  OpenRow(1);
  TalkWithB();
  EXPECT_EQ(a.dlg().conversation().partner(), "B");
  EXPECT_EQ(Lines(), (std::vector<std::pair<Side, QString>>{
                         {Side::kPartner, "pão água"}, {Side::kMine, "água"}, {Side::kPartner, "eu"}}));
  a.platform().Do([&] { a.dlg().window()->EndModal(0); });
  world.RunFor(10);
  ASSERT_TRUE(a.finished());
  a.Start();
  EXPECT_EQ(a.dlg().conversation().partner(), "B");
  ASSERT_EQ(a.dlg().conversation().lines().size(), 3u);
  // "Recentes" first, then "Conversa": a cell for each of B's lines.
  ASSERT_EQ(a.dlg().category_list()->RowAt(2).text, "Conversa");
  OpenRow(2);
  ASSERT_TRUE(a.dlg().category().showing_conversation());
  EXPECT_EQ(a.dlg().board_pages().cells(), 4 + 2);
  Board(kEu);
  EXPECT_EQ(Said().back(), "pão água");
  EXPECT_TRUE(a.dlg().composed().current().empty());  // said, not written
}

TEST_F(ConversationTest, AFullDiskTellsTheCarerKeepsTheConversationAndTheCarerClearsIt) {
  OpenRow(1);
  a.platform().Files().SetWriteErrorForTest(ENOSPC);
  TalkWithB();
  EXPECT_NE(a.main_window().caption().indexOf("a conversa não foi guardada"), -1);
  EXPECT_EQ(a.dlg().conversation().lines().size(), 3u);
  a.platform().Files().SetWriteErrorForTest(std::nullopt);
  // The next call's first line writes everything.
  BCalls();
  Received(kItemPicture, 1);
  Received(kItemNewLine);
  EXPECT_EQ(Lines(), (std::vector<std::pair<Side, QString>>{{Side::kPartner, "quero"}}));
  EXPECT_FALSE(Read(a.dir() + "conversa.txt").isEmpty());
  HangUp();
  a.platform().Do([&] { ASSERT_TRUE(a.dlg().ClearHistory().ok()); });
  EXPECT_TRUE(a.dlg().conversation().lines().empty());
  EXPECT_TRUE(Read(a.dir() + "conversa.txt").isEmpty());
}

// The file is read as it may be found: damaged lines are left out, the
// rest stands.
TEST(ConversationFileTest, DamagedLinesAreLeftOut) {
  QImage picture(64, 64, QImage::Format_RGB32);
  picture.fill(Qt::red);
  const QByteArray good = ConversationLog::LineText({Side::kPartner, {picture}, {"água"}});
  std::string why;
  ASSERT_TRUE(ConversationLog::ParseLine(good, &why));
  const struct {
    QByteArray line;
    const char* why;
  } kDamaged[] = {
      {"ninguém\tágua\t" + good.split('\t')[2], "não diz de quem é"},
      {"eu\tágua", "campos a menos ou a mais"},
      {"eu\tágua\tnão-base64!", "imagem ilegível"},
      {"eu\t\x01\t" + good.split('\t')[2], "palavra ilegível"},
      {"eu\tx\t" + ConversationLog::LineText({Side::kMine, {picture.scaled(32, 32)}, {"x"}}).split('\t')[2],
       "imagem ilegível"},
  };
  for (const auto& damaged : kDamaged) {
    EXPECT_FALSE(ConversationLog::ParseLine(damaged.line, &why)) << damaged.why;
    EXPECT_EQ(why, damaged.why);
  }
}

}  // namespace
}  // namespace brindoma
