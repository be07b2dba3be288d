#include <gtest/gtest.h>

#include "board/cell_layout.h"
#include "dialogs/alert_dialog.h"
#include "dialogs/choice_dialog.h"
#include "profiles/profile_select.h"
#include "profiles/profile_store.h"
#include "support/two_copies.h"

namespace brindoma {
namespace {

using testing::SimProgram;

// Two copies, A at 10.0.0.1 and B at 10.0.0.2, each with the other in its
// list of people to call and a category of pictures, driven only through
// right clicks as a user would.
class CallTest : public testing::TwoCopiesTest {
 protected:
  void WriteStores() override {
    TwoCopiesTest::WriteStores();
    a.AddCategory("c", 12);
    b.AddCategory("c", 12);
  }
  // A calls, B accepts within the first second, A's "accepted" alert closes.
  void Connect() {
    TwoCopiesTest::Connect();
    ASSERT_EQ(Alert(a), 0);
  }
  // Opens the first category on p's board.
  void OpenBoard(SimProgram& p) {
    Menu(p, 3);
    while (p.dlg().category_list()->Selection() != 1) world.RunFor(100);
    p.RightClick();
    ASSERT_EQ(p.dlg().scanner().mode(), ScanMode::kBoard);
  }
  // Applies board cell `cell` on p, as a press when it is framed.
  void Apply(SimProgram& p, int cell) {
    p.platform().Do([&] {
      p.dlg().scanner().FrameBoardCell(cell);
      p.dlg().ApplyBoardCell();
    });
  }
  // What p's area shows on its six-by-three grid, cell by cell.
  static QImage Area(const QImage& buffer) { return buffer.copy(0, 0, 6 * 71 + 10, 3 * 71 + 7); }
  // Pixels travel at five bits a colour: compare at that depth, with the
  // compose area's background taken for the receive area's.
  static QImage depth5(QImage image) {
    for (int y = 0; y < image.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        if (line[x] == qRgb(200, 255, 200)) line[x] = qRgb(150, 255, 150);
        line[x] = qRgb(qRed(line[x]) >> 3, qGreen(line[x]) >> 3, qBlue(line[x]) >> 3);
      }
    }
    return image;
  }
};

TEST_F(CallTest, AnAcceptedCallFromBothSides) {
  Call(a);
  EXPECT_TRUE(a.Traced("OnConnect()"));
  EXPECT_TRUE(a.Traced("socket_address=10.0.0.2"));
  EXPECT_EQ(a.dlg().call().state(), CallState::kRingingOut);
  world.RunFor(10);
  EXPECT_EQ(b.dlg().call().state(), CallState::kAskedToAccept);
  world.RunFor(300);
  b.platform().RightClick(*b.top(), QPoint(10, 10));
  world.RunFor(10);
  EXPECT_EQ(world.lan().SentIds("10.0.0.2"), (std::vector<int>{MSG_CALL_RINGING, MSG_CALL_ACCEPTED}));
  EXPECT_EQ(world.lan().SentIds("10.0.0.1"), (std::vector<int>{MSG_CALL_REQUEST}));
  EXPECT_EQ(a.dlg().call().state(), CallState::kConnectedAsCaller);
  EXPECT_EQ(b.dlg().call().state(), CallState::kConnectedAsCallee);
  EXPECT_EQ(b.dlg().call().partner(), "10.0.0.1");
  EXPECT_EQ(Alert(a), 6);
  // 60 s after the 4 the caller's wait timer only stops itself.
  world.RunFor(61000);
  EXPECT_FALSE(a.Top<WaitDialog>());
  // "Desligar" on B: the hang-up reaches A, and both are idle and clear.
  Menu(b, 2);
  EXPECT_EQ(b.dlg().call().state(), CallState::kIdle);
  world.RunFor(10);
  EXPECT_EQ(Alert(a), 2);
  world.RunFor(5000);
  EXPECT_EQ(a.dlg().call().state(), CallState::kIdle);
  EXPECT_TRUE(a.Traced("CRemoteSocket::~CRemoteSocket()"));
}

TEST_F(CallTest, TheCalleeNeverAnswersAndTheCallerStopsWaiting) {
  Call(a);
  world.RunFor(10);
  const int64_t rang = world.Now();
  ASSERT_TRUE(b.Top<AcceptDialog>());
  world.RunUntil(rang + 59990);
  EXPECT_FALSE(a.Top<WaitDialog>());
  world.RunUntil(rang + 60010);
  ASSERT_TRUE(a.Top<WaitDialog>());
  world.RunFor(300);
  a.platform().RightClick(*a.top(), QPoint(10, 10));  // "Sim": 30 s more
  EXPECT_FALSE(a.Top<WaitDialog>());
  world.RunFor(29980);
  EXPECT_FALSE(a.Top<WaitDialog>());
  world.RunFor(30);
  ASSERT_TRUE(a.Top<WaitDialog>());
  world.RunFor(1300);  // "Não" framed
  a.platform().RightClick(*a.top(), QPoint(10, 10));
  EXPECT_EQ(world.lan().SentIds("10.0.0.1").back(), MSG_CALL_CANCELLED);
  world.RunFor(10);
  EXPECT_FALSE(b.Top<AcceptDialog>());  // closed by the cancel
  EXPECT_EQ(a.dlg().call().state(), CallState::kIdle);
  EXPECT_EQ(b.dlg().call().state(), CallState::kIdle);
}

TEST_F(CallTest, AnOfflineCalleeEndsInTheNoConnectionAlertAfter22Seconds) {
  world.lan().SetPresent("10.0.0.2", false);
  Call(a);
  const int64_t called = world.Now();
  world.RunUntil(called + 21999);
  EXPECT_EQ(Alert(a), 0);
  world.RunUntil(called + 22000);
  EXPECT_EQ(Alert(a), 1);
}

TEST_F(CallTest, ABusyCalleeGivesTheBusyAlertAndNothingMoreAboutThatCall) {
  b.platform().Do([&] { b.dlg().call().EnterStateForTest(CallState::kConnectedAsCallee, "10.0.0.1"); });
  Call(a);
  const int64_t called = world.Now();
  world.RunFor(10);
  EXPECT_EQ(Alert(a), 8);
  world.RunFor(4000);
  EXPECT_EQ(Alert(a), 0);
  // The call is over: no "no connection" card when its first wait runs out.
  world.RunUntil(called + 90000);
  EXPECT_EQ(Alert(a), 0);
  EXPECT_EQ(a.platform().Windows().size(), 1u);
  b.platform().Do([&] { b.dlg().call().EnterStateForTest(CallState::kIdle, ""); });
}

TEST_F(CallTest, HangingUpWithoutACallAndCallingDuringOneAreRefused) {
  Menu(a, 2);
  EXPECT_EQ(Alert(a), 4);
  EXPECT_TRUE(world.lan().sent().empty());
  world.RunFor(5000);
  EXPECT_EQ(Alert(a), 0);
  Connect();
  Menu(a, 1);
  EXPECT_EQ(Alert(a), 7);
  EXPECT_FALSE(a.Top<ProfileSelect>());
  world.RunFor(4000);
  EXPECT_EQ(Alert(a), 0);
}

TEST_F(CallTest, ClosingTheWindowDuringACallHangsUpAndThePeerClearsItsAreas) {
  Connect();
  OpenBoard(b);
  Apply(b, 3);
  world.RunFor(10);
  ASSERT_EQ(a.dlg().receive_area().cursor(), 1);
  a.platform().Do([&] { a.main_window().delegate()->OnCloseRequest(); });
  EXPECT_TRUE(a.finished());
  EXPECT_EQ(world.lan().SentIds("10.0.0.1").back(), MSG_HANG_UP);
  EXPECT_TRUE(a.Traced("delete remote_socket"));
  world.RunFor(10);
  EXPECT_EQ(Alert(b), 2);
  world.RunFor(5000);
  EXPECT_EQ(b.dlg().call().state(), CallState::kIdle);
  EXPECT_EQ(b.dlg().compose_area().cursor(), 0);
  EXPECT_EQ(b.dlg().compose_area().picture().pixelColor(CellLayout().AreaCell(0) + QPoint(30, 30)), QColor(200, 255, 200));
}

TEST_F(CallTest, EachSideReceivesExactlyWhatTheOtherComposes) {
  Connect();
  OpenBoard(a);
  OpenBoard(b);
  // A long mixed message from both sides: pictures, new lines, deletes, scrolls.
  const int script[] = {3, 4, 5, 1, 6, 7, 2, 2, 2, 8, 1, 1, 9, 10, 11, 12, 13, 14, 3, 1, 4, 5, 2, 6, 7, 8,
                        9, 10, 11, 12, 13, 14, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 2, 2, 1, 3};
  int k = 0;
  for (int cell : script) {
    Apply(k % 3 == 2 ? b : a, cell);
    Apply(k % 2 ? b : a, 3 + (k * 7) % 12);
    world.RunFor(k % 4 == 0 ? 1 : 20);  // sometimes two edits in one delivery
    ++k;
  }
  world.RunFor(100);
  EXPECT_EQ(a.dlg().compose_area().cursor(), b.dlg().receive_area().cursor());
  EXPECT_EQ(b.dlg().compose_area().cursor(), a.dlg().receive_area().cursor());
  EXPECT_EQ(a.dlg().compose_area().breaks(), b.dlg().receive_area().breaks());
  EXPECT_EQ(b.dlg().compose_area().breaks(), a.dlg().receive_area().breaks());
  // The cursor cells may be blinking; blank both before comparing.
  for (SimProgram* p : {&a, &b}) p->platform().Do([&] { p->dlg().HideCursors(); });
  EXPECT_EQ(depth5(Area(a.dlg().compose_area().picture())), depth5(Area(b.dlg().receive_area().picture()))) << "A to B";
  EXPECT_EQ(depth5(Area(b.dlg().compose_area().picture())), depth5(Area(a.dlg().receive_area().picture()))) << "B to A";
}

// The peer's link goes down in the middle of a call: nothing waits for it,
// the scan keeps its second, and the user can still hang up.
TEST_F(CallTest, APeerWhoseLinkGoesDownFreezesNothing) {
  Connect();
  OpenBoard(a);
  world.lan().SetPresent("10.0.0.2", false);
  const int64_t before = world.Now();
  const int index = a.dlg().scanner().board_cell();
  for (int i = 0; i < 5; ++i) Apply(a, 3 + i);  // pictures into the void
  EXPECT_EQ(world.Now(), before);                // none of them waited
  world.RunFor(1000);
  EXPECT_NE(a.dlg().scanner().board_cell(), index);          // the scan went on
  EXPECT_EQ(a.dlg().compose_area().cursor(), 5);
  // Back to the menu and "Desligar".
  while (a.dlg().scanner().board_cell() != 0) world.RunFor(100);
  a.RightClick();
  while (a.dlg().category_list()->Selection() != 0) world.RunFor(100);
  a.RightClick();
  Menu(a, 2);
  EXPECT_EQ(a.dlg().call().state(), CallState::kIdle);
  EXPECT_EQ(world.lan().SentIds("10.0.0.1").back(), MSG_HANG_UP);
}

// Two hours of conversation: ten thousand edits from both sides at random
// moments, with the scan, the blink and the polls running all along.
TEST_F(CallTest, ATwoHourCallKeepsBothSidesInStep) {
  Connect();
  OpenBoard(a);
  OpenBoard(b);
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  const int64_t start = world.Now();
  for (int k = 0; k < 10000; ++k) {
    world.RunFor(next(1440));
    SimProgram& side = next(2) ? a : b;
    const uint32_t roll = next(100);
    Apply(side, roll < 15 ? 1 : roll < 30 ? 2 : 3 + static_cast<int>(next(12)));
  }
  world.RunFor(100);
  EXPECT_GE(world.Now() - start, 2 * 3600 * 1000 - 300000);
  EXPECT_EQ(a.dlg().call().state(), CallState::kConnectedAsCaller);
  EXPECT_EQ(a.dlg().compose_area().cursor(), b.dlg().receive_area().cursor());
  EXPECT_EQ(b.dlg().compose_area().cursor(), a.dlg().receive_area().cursor());
  EXPECT_EQ(a.dlg().compose_area().breaks(), b.dlg().receive_area().breaks());
  EXPECT_EQ(b.dlg().compose_area().breaks(), a.dlg().receive_area().breaks());
  for (SimProgram* p : {&a, &b}) p->platform().Do([&] { p->dlg().HideCursors(); });
  EXPECT_EQ(depth5(Area(a.dlg().compose_area().picture())), depth5(Area(b.dlg().receive_area().picture())));
  EXPECT_EQ(depth5(Area(b.dlg().compose_area().picture())), depth5(Area(a.dlg().receive_area().picture())));
}

}  // namespace
}  // namespace brindoma
