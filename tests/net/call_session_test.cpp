// The call's windows follow its state, and two copies that call each other
// at once end in one call or none, never half-open.
#include <gtest/gtest.h>

#include "net/call_session.h"
#include "net/control_datagram.h"
#include "support/two_copies.h"

namespace brindoma {
namespace {

using testing::SimProgram;

class CallSessionTest : public testing::TwoCopiesTest {
 protected:
  // Opens "Ligar" on p; its first contact is framed 2 s later.
  void OpenSelection(SimProgram& p) {
    Menu(p, 1);
    ASSERT_TRUE(p.Top<ProfileSelect>());
  }
  // Both sides' state is one of a sound pair: one call with each other
  // (one caller, one callee), or both free with nothing listening.
  // Says "Sim" on p's question as a user would: when it is framed.
  void SayYes(SimProgram& p) {
    for (int i = 0; i < 30 && p.Top<AcceptDialog>() && p.Top<AcceptDialog>()->choice_is_yes != 1; ++i) world.RunFor(100);
    ASSERT_TRUE(p.Top<AcceptDialog>());
    p.platform().RightClick(*p.top(), QPoint(10, 10));
  }
  void ExpectOneCallOrNone(const std::string& context) {
    const CallState sa = a.dlg().call().state(), sb = b.dlg().call().state();
    const bool one_call = (sa == CallState::kConnectedAsCaller && sb == CallState::kConnectedAsCallee) ||
                          (sa == CallState::kConnectedAsCallee && sb == CallState::kConnectedAsCaller);
    const bool none = sa == CallState::kIdle && sb == CallState::kIdle && !world.lan().Listening("10.0.0.1", 31222) &&
                      !world.lan().Listening("10.0.0.2", 31222);
    EXPECT_TRUE(one_call || none) << context << ": A " << CallStateName(sa) << ", B " << CallStateName(sb);
  }
};

TEST_F(CallSessionTest, TheKeepWaitingQuestionClosesWhenTheCalleeAnswers) {
  Call(a);
  world.RunFor(61000);  // nobody takes it on B: A is asked whether to wait on
  ASSERT_TRUE(a.Top<WaitDialog>());
  ASSERT_TRUE(b.Top<AcceptDialog>());
  SayYes(b);  // B takes it now
  world.RunFor(10);
  EXPECT_EQ(a.dlg().call().state(), CallState::kConnectedAsCaller);
  EXPECT_FALSE(a.Top<WaitDialog>());
  world.RunFor(5000);  // the "accepted" card closes by itself
  EXPECT_EQ(a.top(), &a.main_window());
  EXPECT_TRUE(a.main_window().IsEnabled());
  // The question's answer never comes late: the call stays up.
  world.RunFor(60000);
  EXPECT_EQ(a.dlg().call().state(), CallState::kConnectedAsCaller);
}

TEST_F(CallSessionTest, DesligarWithdrawsACallStillRingingAndTheCalleesQuestionCloses) {
  Call(a);
  world.RunFor(10);
  ASSERT_TRUE(b.Top<AcceptDialog>());
  Menu(a, 2);
  world.RunFor(10);
  EXPECT_EQ(a.dlg().call().state(), CallState::kIdle);
  EXPECT_FALSE(a.dlg().call().calling_panel().shown());
  EXPECT_FALSE(b.Top<AcceptDialog>());
  EXPECT_EQ(b.dlg().call().state(), CallState::kIdle);
}

TEST_F(CallSessionTest, BothChoosingEachOtherEndInOneCallAtEveryOffset) {
  struct Order {
    bool a_first;
    int offset_ms;
  };
  std::vector<Order> orders;
  for (int offset : {0, 1, 2, 3, 5, 10, 50, 100, 200, 300}) {
    orders.push_back({true, offset});
    orders.push_back({false, offset});
  }
  for (const Order& order : orders) {
    const std::string context = std::string(order.a_first ? "A" : "B") + " first by " +
                                std::to_string(order.offset_ms) + " ms";
    SimProgram& first = order.a_first ? a : b;
    SimProgram& second = order.a_first ? b : a;
    OpenSelection(a);
    OpenSelection(b);
    world.RunFor(2050);  // the contact framed on both
    first.RightClick();
    world.RunFor(order.offset_ms);
    if (second.Top<ProfileSelect>()) second.RightClick();
    else second.platform().RightClick(*second.top(), QPoint(10, 10));  // the question over it
    world.RunFor(50);
    // In the same millisecond the two requests cross on the wire.
    if (order.offset_ms == 0) EXPECT_TRUE(b.Traced("chamadas cruzadas com 10.0.0.1: fica a de 10.0.0.1")) << context;
    // Whoever is asked now says yes, as a user who wanted this call would.
    for (SimProgram* p : {&a, &b}) {
      if (p->Top<AcceptDialog>()) p->platform().RightClick(*p->top(), QPoint(10, 10));
    }
    world.RunFor(6000);  // every card closes
    ExpectOneCallOrNone(context);
    EXPECT_TRUE(a.dlg().call().connected()) << context;
    EXPECT_EQ(a.top(), &a.main_window()) << context;
    EXPECT_EQ(b.top(), &b.main_window()) << context;
    // Pictures flow both ways on it.
    a.platform().Do([&] { a.dlg().call().SendPicture(QImage(64, 64, QImage::Format_RGB32)); });
    b.platform().Do([&] { b.dlg().call().SendPicture(QImage(64, 64, QImage::Format_RGB32)); });
    world.RunFor(10);
    EXPECT_EQ(a.dlg().receive_area().cursor(), 1) << context;
    EXPECT_EQ(b.dlg().receive_area().cursor(), 1) << context;
    // Hung up, both are free for the next round.
    Menu(a, 2);
    world.RunFor(6000);
    ExpectOneCallOrNone(context + ", hung up");
    EXPECT_FALSE(b.dlg().call().connected()) << context;
    world.lan().ClearSent();
    a.platform().ClearTraces();
    b.platform().ClearTraces();
  }
}

// A copy of the program without the rule answers a crossed request as any
// other: it asks its user. The call still comes about once.
TEST_F(CallSessionTest, AnOlderPeerThatAsksAboutACrossedRequestStillEndsInOneCall) {
  // The older peer is played by B withdrawing nothing: it stays placing
  // while A's request arrives, as if it had not seen A's yet.
  OpenSelection(a);
  world.RunFor(2050);
  a.RightClick();  // A calls B, B is asked
  world.RunFor(5);
  ASSERT_TRUE(b.Top<AcceptDialog>());
  // B's own request crosses A's (B, higher, would have withdrawn it).
  world.lan().InjectDatagram("10.0.0.2", 31222, "10.0.0.1", 31222, ControlDatagram{MSG_CALL_REQUEST}.Encode());
  world.RunFor(5);
  EXPECT_EQ(a.dlg().call().state(), CallState::kRingingOut);  // A keeps its own, says nothing
  EXPECT_TRUE(a.Traced("chamadas cruzadas com 10.0.0.2: fica a deste computador"));
  SayYes(b);
  world.RunFor(6000);
  ExpectOneCallOrNone("older peer");
  EXPECT_EQ(a.dlg().call().state(), CallState::kConnectedAsCaller);
  // Its late "busy" for a request long settled is about nothing.
  world.lan().InjectDatagram("10.0.0.2", 31222, "10.0.0.1", 31222, ControlDatagram{MSG_CALLEE_BUSY}.Encode());
  world.RunFor(10);
  EXPECT_EQ(a.dlg().call().state(), CallState::kConnectedAsCaller);
  EXPECT_EQ(Alert(a), 0);
}

}  // namespace
}  // namespace brindoma
