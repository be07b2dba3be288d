#include <gtest/gtest.h>

#include "dialogs/alert_dialog.h"
#include "dialogs/choice_dialog.h"
#include "net/call_request_limit.h"
#include "net/client_socket.h"
#include "net/control_datagram.h"
#include "net/listening_socket.h"
#include "net/remote_socket.h"
#include "support/sim_program.h"

namespace brindoma {
namespace {

using platform::MessageBoxResult;
using platform::sim::SimWorld;
using testing::SimProgram;

class DispatchTest : public ::testing::Test {
 protected:
  void SetUp() override { b.Start(); }
  void Send(const QString& from, int id, quint16 port = 31222, int size = 20) {
    QByteArray bytes = ControlDatagram{id}.Encode();
    bytes.resize(size, '\0');
    world.lan().InjectDatagram(from, port, "10.0.0.2", 31222, bytes);
  }
  std::vector<int> Replies() { return world.lan().SentIds("10.0.0.2"); }
  AcceptDialog* Accept() { return b.Top<AcceptDialog>(); }
  int Alert() {
    auto* alert = b.Top<AlertDialog>();
    return alert ? alert->number() : 0;
  }

  SimWorld world;
  SimProgram b{world, "10.0.0.2"};
};

TEST_F(DispatchTest, ADatagramFromAnotherPortIsTracedAndOtherwiseIgnored) {
  Send("10.0.0.1", MSG_CALL_REQUEST, 40000);
  world.RunFor(5);
  EXPECT_TRUE(b.platform().message_boxes().empty());  // nothing in front of the switch user
  EXPECT_TRUE(b.Traced("port_number errado"));
  EXPECT_FALSE(Accept());
  EXPECT_TRUE(Replies().empty());
  EXPECT_TRUE(b.Traced("10.0.0.1"));
  EXPECT_TRUE(b.Traced("msg_ID=1"));
}

TEST_F(DispatchTest, AnAcceptanceBeforeAnyCallIsIgnored) {
  Send("10.0.0.1", MSG_CALL_ACCEPTED);
  world.RunFor(4000);
  EXPECT_TRUE(b.platform().message_boxes().empty());
  EXPECT_FALSE(Alert());
  EXPECT_EQ(b.dlg().call().state(), CallState::kIdle);
  EXPECT_TRUE(world.lan().stream_writes().empty());
}

TEST_F(DispatchTest, TheFirstOfTwoRequestsRingsAndTheSecondIsBusyEvenInTheSameInstant) {
  Send("10.0.0.1", MSG_CALL_REQUEST);
  Send("10.0.0.3", MSG_CALL_REQUEST);  // same millisecond, before any paint
  world.RunFor(5);
  ASSERT_TRUE(Accept());
  const auto& sent = world.lan().sent();
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(Replies(), (std::vector<int>{MSG_CALL_RINGING, MSG_CALLEE_BUSY}));
  EXPECT_EQ(sent[2].to, "10.0.0.1");
  EXPECT_EQ(sent[3].to, "10.0.0.3");
  EXPECT_EQ(b.platform().Windows().size(), 2u);  // one dialog only
}

TEST_F(DispatchTest, AcceptingRepliesToTheCallerAndListensForIt) {
  Send("10.0.0.1", MSG_CALL_REQUEST);
  world.RunFor(5);
  Send("10.0.0.3", MSG_CALL_REQUEST);  // another caller meanwhile
  world.RunFor(300);
  b.platform().RightClick(*b.top(), QPoint(10, 10));  // "Sim" in the first second
  EXPECT_EQ(Replies(), (std::vector<int>{MSG_CALL_RINGING, MSG_CALLEE_BUSY, MSG_CALL_ACCEPTED}));
  // The acceptance goes to the request's sender, not to the last one heard.
  EXPECT_EQ(world.lan().sent().back().to, "10.0.0.1");
  EXPECT_EQ(b.dlg().call().partner(), "10.0.0.1");
  EXPECT_TRUE(world.lan().Listening("10.0.0.2", 31222));
  EXPECT_EQ(b.dlg().call().state(), CallState::kAwaitingCaller);
  EXPECT_FALSE(b.Top<AcceptDialog>());
  EXPECT_TRUE(b.Traced("CleanBitmapWindows()"));
}

TEST_F(DispatchTest, RefusingRepliesThree) {
  Send("10.0.0.1", MSG_CALL_REQUEST);
  world.RunFor(1500);
  b.platform().RightClick(*b.top(), QPoint(10, 10));
  EXPECT_EQ(Replies(), (std::vector<int>{MSG_CALL_RINGING, MSG_CALL_REFUSED}));
  EXPECT_FALSE(world.lan().Listening("10.0.0.2", 31222));
}

TEST_F(DispatchTest, ACancelClosesTheDialogInsideItsLoopAndTheRequestsDispatchResumes) {
  Send("10.0.0.1", MSG_CALL_REQUEST);
  world.RunFor(700);
  b.platform().ClearTraces();
  Send("10.0.0.1", MSG_CALL_CANCELLED);
  world.RunFor(5);
  EXPECT_FALSE(Accept());
  EXPECT_EQ(Replies(), (std::vector<int>{MSG_CALL_RINGING}));
  // The suspended dispatch went on with the result 0: back to idle, no
  // reply, and nothing cleared, as no call began.
  EXPECT_EQ(b.traces(), (std::vector<std::string>{"10.0.0.1", "msg_ID=6", "passo (de volta): Sair",
                                                  "o pedido de chamada foi retirado antes da resposta",
                                                  "chamada: a perguntar se aceita -> livre"}));
  // A cancel with no dialog open does nothing.
  Send("10.0.0.1", MSG_CALL_CANCELLED);
  world.RunFor(5);
  EXPECT_EQ(b.platform().Windows().size(), 1u);
}

class DispatchWithALineTest : public DispatchTest {
 protected:
  void SetUp() override {
    b.AddCategory("c", 5);
    DispatchTest::SetUp();
  }
};

TEST_F(DispatchWithALineTest, RequestsAndTheirCancelsFromAnyoneLeaveTheUsersLineWhole) {
  b.OpenCategory(1);
  b.platform().Do([&] {
    for (int cell : {3, 4}) {
      b.dlg().scanner().FrameBoardCell(cell);
      b.dlg().ApplyBoardCell();
    }
  });
  const QImage written = b.dlg().compose_area().picture();
  ASSERT_EQ(b.dlg().compose_area().cursor(), 2);
  // A hundred requests, each cancelled half a second later, from one
  // address of the home network: in these 50 s the question opens three
  // times in each half minute, not a hundred.
  int questions = 0;
  for (int i = 0; i < 100; ++i) {
    Send("10.0.0.1", MSG_CALL_REQUEST);
    world.RunFor(5);
    questions += Accept() != nullptr;
    world.RunFor(495);
    Send("10.0.0.1", MSG_CALL_CANCELLED);
    world.RunFor(5);
  }
  EXPECT_EQ(questions, 2 * CallRequestLimit::kRequests);
  EXPECT_EQ(b.dlg().compose_area().cursor(), 2);
  EXPECT_EQ(b.dlg().compose_area().picture(), written);
  EXPECT_FALSE(b.Traced("CleanBitmapWindows()"));
  // From outside the home network (and not in the list of people to
  // call): nothing opens and nothing is answered.
  const size_t replies = Replies().size();
  Send("203.0.113.5", MSG_CALL_REQUEST);
  world.RunFor(5);
  EXPECT_FALSE(Accept());
  EXPECT_EQ(Replies().size(), replies);
  EXPECT_TRUE(b.Traced("pedido de chamada de fora da rede de casa ignorado: 203.0.113.5"));
  // Half a minute later the first address may call again.
  world.RunFor(CallRequestLimit::kWindowMs);
  Send("10.0.0.1", MSG_CALL_REQUEST);
  world.RunFor(5);
  EXPECT_TRUE(Accept());
}

TEST(CallRequestLimitTest, ATableOfManyAddressesStaysBounded) {
  CallRequestLimit limit;
  for (int i = 0; i < 100000; ++i) limit.Allow(QStringLiteral("10.1.%1.%2").arg(i / 256).arg(i % 256), i / 100);
  EXPECT_LE(limit.tracked(), CallRequestLimit::kAddresses);
  // Once their requests are old, new addresses get room again.
  EXPECT_TRUE(limit.Allow(QStringLiteral("10.9.9.9"), 100000 / 100 + CallRequestLimit::kWindowMs));
}

TEST_F(DispatchTest, ARequestDuringACallIsBusy) {
  b.platform().Do([&] { b.dlg().call().EnterStateForTest(CallState::kConnectedAsCaller, "10.0.0.1"); });
  Send("10.0.0.1", MSG_CALL_REQUEST);
  world.RunFor(5);
  EXPECT_EQ(Replies(), (std::vector<int>{MSG_CALLEE_BUSY}));
  EXPECT_FALSE(Accept());
  b.platform().Do([&] { b.dlg().call().EnterStateForTest(CallState::kIdle, ""); });
}

TEST_F(DispatchTest, UnknownIdsAreIgnoredAfterTheTraceAndMalformedDatagramsWithout) {
  for (int id : {5, 0, -3, 11, 1000}) Send("10.0.0.1", id);
  world.RunFor(5);
  EXPECT_TRUE(b.Traced("msg_ID=5"));
  EXPECT_TRUE(b.Traced("msg_ID=-3"));
  EXPECT_EQ(b.platform().Windows().size(), 1u);
  EXPECT_TRUE(Replies().empty());
  b.platform().ClearTraces();
  Send("10.0.0.1", MSG_CALL_REQUEST, 31222, 3);
  Send("10.0.0.1", MSG_CALL_REQUEST, 31222, 21);
  Send("10.0.0.1", MSG_CALL_REQUEST, 31222, 0);
  world.RunFor(5);
  EXPECT_TRUE(b.traces().empty());
  EXPECT_TRUE(Replies().empty());
  Send("10.0.0.1", MSG_CALL_REQUEST, 31222, 4);  // four bytes are enough
  world.RunFor(5);
  EXPECT_EQ(Replies(), (std::vector<int>{MSG_CALL_RINGING}));
}

TEST_F(DispatchTest, LineCommandsEditTheReceiveAreaOnlyFromThePartnerOfACall) {
  Send("10.0.0.1", MSG_NEW_LINE);
  world.RunFor(5);
  EXPECT_EQ(b.dlg().receive_area().cursor(), 0);  // no call: nobody's to edit
  b.platform().Do([&] { b.dlg().call().EnterStateForTest(CallState::kConnectedAsCallee, "10.0.0.1"); });
  Send("10.0.0.3", MSG_NEW_LINE);
  world.RunFor(5);
  EXPECT_EQ(b.dlg().receive_area().cursor(), 0);  // a stranger
  Send("10.0.0.1", MSG_NEW_LINE);
  world.RunFor(5);
  EXPECT_EQ(b.dlg().receive_area().cursor(), 6);
  // A delete erases only while the partner's stream is open: here there is
  // none, so it could come from anyone.
  Send("10.0.0.1", MSG_DELETE);
  world.RunFor(5);
  EXPECT_EQ(b.dlg().receive_area().cursor(), 6);
  b.platform().Do([&] { b.dlg().call().EnterStateForTest(CallState::kIdle, ""); });
}

TEST_F(DispatchTest, TheRepliesDriveTheCallersTimersAndAlerts) {
  b.platform().Do([&] { b.dlg().call().Place("10.0.0.1"); });
  EXPECT_EQ(b.dlg().call().state(), CallState::kRingingOut);
  Send("10.0.0.1", MSG_CALL_RINGING);
  world.RunFor(5);
  // Ringing: no "no connection" card at 22 s, the question at 60 s instead.
  world.RunFor(30000);
  EXPECT_EQ(Alert(), 0);
  Send("10.0.0.1", MSG_CALL_REFUSED);
  world.RunFor(5);
  EXPECT_EQ(Alert(), 5);
  EXPECT_EQ(b.dlg().call().state(), CallState::kIdle);
  world.RunFor(5000);
  // Refused, the call is over: a late reply from the callee acts no more.
  Send("10.0.0.1", MSG_CALL_RINGING);
  world.RunFor(61000);
  EXPECT_FALSE(b.Top<WaitDialog>());
}

TEST_F(DispatchTest, AFloodNeverPilesUpWindowsNorCrashes) {
  b.platform().set_message_box_delay(2000);  // nobody answers the boxes for a while
  b.platform().switch_port().set_present(false);
  for (int round = 0; round < 20; ++round) {
    for (int id = -1; id <= 11; ++id) {
      for (quint16 port : {31222, 40000}) {
        for (int size : {0, 4, 20, 100}) Send(QString("10.0.1.%1").arg(round), id, port, size);
      }
    }
    world.RunFor(10);
    EXPECT_LE(b.platform().Windows().size(), 10u) << "round " << round;
    EXPECT_LE(b.platform().open_message_boxes(), 3);
  }
  world.RunFor(120000);
  EXPECT_EQ(b.platform().open_message_boxes(), 0);
  EXPECT_FALSE(b.finished());
}

TEST_F(DispatchTest, RingingRepliesWithNobodyAnsweringNeverStackQuestions) {
  b.platform().Do([&] { b.dlg().call().EnterStateForTest(CallState::kRingingOut, "10.0.0.1"); });
  for (int minute = 0; minute < 10; ++minute) {
    Send("10.0.0.1", MSG_CALL_RINGING);  // restarts the 60 s wait each time
    world.RunFor(61000);
  }
  int questions = 0;
  for (auto* window : b.platform().Windows()) questions += dynamic_cast<WaitDialog*>(window->delegate()) != nullptr;
  EXPECT_EQ(questions, 1);
}

// The caller's side of an accepted call, with the callee played by hand.
class ConnectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    a.Start();
    b.Start();
    a.platform().Do([&] { a.dlg().call().EnterStateForTest(CallState::kRingingOut, "10.0.0.2"); });
  }
  void Accepted() {
    world.lan().InjectDatagram("10.0.0.2", 31222, "10.0.0.1", 31222, ControlDatagram{MSG_CALL_ACCEPTED}.Encode());
  }
  SimWorld world;
  SimProgram a{world, "10.0.0.1"};
  SimProgram b{world, "10.0.0.2"};
};

// No question a user alone couldn't answer: a connect refused is tried
// once more half a second later by itself, and a callee that still can't be
// reached is told with the program's own card.
TEST_F(ConnectTest, AConnectBeforeTheCalleeListensIsTriedAgainByItself) {
  // An older callee starts listening a moment after it said "accepted".
  world.Schedule(&b.platform().thread(), 150,
                 [&] { b.dlg().call().EnterStateForTest(CallState::kAwaitingCaller, "10.0.0.1"); });
  Accepted();
  world.RunFor(600);
  EXPECT_TRUE(a.platform().message_boxes().empty());
  EXPECT_EQ(a.dlg().call().state(), CallState::kConnectedAsCaller);
  EXPECT_EQ(b.dlg().call().state(), CallState::kConnectedAsCallee);
  ASSERT_TRUE(a.Top<AlertDialog>());
  EXPECT_EQ(a.Top<AlertDialog>()->number(), 6);
}

TEST_F(ConnectTest, ACalleeThatNeverListensIsToldWithACardAndLeavesNoCall) {
  Accepted();
  world.RunFor(600);
  EXPECT_TRUE(a.platform().message_boxes().empty());
  EXPECT_EQ(a.dlg().call().state(), CallState::kIdle);
  ASSERT_TRUE(a.Top<AlertDialog>());
  EXPECT_EQ(a.Top<AlertDialog>()->number(), 1);
}

TEST_F(ConnectTest, AnUnreachableCalleeIsGivenUpOnWithinSecondsWhileTheScanGoesOn) {
  world.lan().SetPresent("10.0.0.2", false);
  Accepted();
  const int menu_index = a.dlg().scanner().menu_index();
  world.RunFor(2999);
  EXPECT_FALSE(a.Top<AlertDialog>());  // still waiting, scan going on
  EXPECT_NE(a.dlg().scanner().menu_index(), menu_index);
  world.RunFor(500 + 3000 + 20);  // the second attempt, as long
  EXPECT_TRUE(a.platform().message_boxes().empty());
  ASSERT_TRUE(a.Top<AlertDialog>());
  EXPECT_EQ(a.Top<AlertDialog>()->number(), 1);
  EXPECT_EQ(a.dlg().call().state(), CallState::kIdle);
}

TEST_F(ConnectTest, OnlyTheAcceptedCallerMayConnect) {
  b.platform().Do([&] { b.dlg().call().EnterStateForTest(CallState::kAwaitingCaller, "10.0.0.1"); });
  SimProgram c(world, "10.0.0.3");
  std::unique_ptr<platform::StreamEndpoint> stranger;
  bool connected = false;
  c.platform().Do([&] {
    stranger = c.platform().CreateStreamEndpoint(nullptr);
    connected = stranger->Connect("10.0.0.2", 31222, 3000);
  });
  world.RunFor(10);
  EXPECT_TRUE(connected);  // the network takes it...
  EXPECT_EQ(b.dlg().call().state(), CallState::kAwaitingCaller);  // ...the program closes it
  EXPECT_TRUE(world.lan().Listening("10.0.0.2", 31222));
  Accepted();
  world.RunFor(10);
  EXPECT_EQ(a.dlg().call().state(), CallState::kConnectedAsCaller);
  EXPECT_EQ(b.dlg().call().state(), CallState::kConnectedAsCallee);
  c.platform().Do([&] { stranger.reset(); });
}

TEST_F(ConnectTest, AStreamThatEndsInsideARecordEndsTheCallOnce) {
  // The caller is played by hand on 10.0.0.3, so that its stream can end
  // inside a record.
  SimProgram c(world, "10.0.0.3");
  b.platform().Do([&] { b.dlg().call().EnterStateForTest(CallState::kAwaitingCaller, "10.0.0.3"); });
  std::unique_ptr<platform::StreamEndpoint> caller;
  c.platform().Do([&] {
    caller = c.platform().CreateStreamEndpoint(nullptr);
    caller->Connect("10.0.0.2", 31222, 3000);
  });
  world.RunFor(10);
  ASSERT_EQ(b.dlg().call().state(), CallState::kConnectedAsCallee);
  c.platform().Do([&] {
    caller->Write(QByteArray("\x00\x20", 2) + QByteArray(3000, 'x'));
    caller.reset();  // the peer's program ends
  });
  world.RunFor(10);
  EXPECT_EQ(b.dlg().call().state(), CallState::kIdle);
  // Told with the program's own card, which closes by itself.
  EXPECT_TRUE(b.platform().message_boxes().empty());
  ASSERT_TRUE(b.Top<AlertDialog>());
  EXPECT_EQ(b.Top<AlertDialog>()->number(), 2);
  EXPECT_TRUE(b.Traced("erro ao ler a imagem: a ligação termina"));
}

}  // namespace
}  // namespace brindoma
