// A third computer on the network sends every call message to two copies,
// idle and in a call: none of it changes anything on screen or on the wire,
// while the partner's own messages still act.
#include <gtest/gtest.h>

#include <algorithm>

#include "net/control_datagram.h"
#include "support/two_copies.h"

namespace brindoma {
namespace {

using testing::SimProgram;

const int kCallMessages[] = {MSG_CALL_ACCEPTED, MSG_CALL_REFUSED, MSG_CALL_RINGING, MSG_CALL_CANCELLED,
                             MSG_HANG_UP,       MSG_NEW_LINE,     MSG_DELETE,       MSG_CALLEE_BUSY};

class StrangerTest : public testing::TwoCopiesTest {
 protected:
  void Send(const QString& from, const QString& to, int id, quint16 port = 31222) {
    world.lan().InjectDatagram(from, port, to, 31222, ControlDatagram{id}.Encode());
  }
  // Everything a stranger could have changed, on one copy.
  struct Seen {
    CallState call_state;
    int windows, receiver_scroll_index, boxes;
    bool operator==(const Seen&) const = default;
  };
  // Datagrams the two copies sent.
  size_t Sent() { return world.lan().SentIds("10.0.0.1").size() + world.lan().SentIds("10.0.0.2").size(); }
  Seen Look(SimProgram& p) {
    return {p.dlg().call().state(), static_cast<int>(p.platform().Windows().size()), p.dlg().receive_area().cursor(),
            static_cast<int>(p.platform().message_boxes().size())};
  }
  void StrangerSendsEverything() {
    for (const char* to : {"10.0.0.1", "10.0.0.2"}) {
      for (int id : kCallMessages) {
        Send("10.0.0.9", to, id);
        Send("10.0.0.9", to, id, 40000);
        world.RunFor(10);
      }
    }
  }
};

TEST_F(StrangerTest, AStrangerChangesNothingOnAnIdleComputer) {
  const size_t sent = Sent();
  StrangerSendsEverything();
  world.RunFor(70000);  // long enough for a wait question to come
  for (SimProgram* p : {&a, &b}) {
    EXPECT_EQ(p->platform().Windows().size(), 1u);
    EXPECT_TRUE(p->platform().message_boxes().empty());
    EXPECT_EQ(p->dlg().call().state(), CallState::kIdle);
  }
  EXPECT_EQ(Sent(), sent);
}

TEST_F(StrangerTest, AStrangerChangesNothingInACallAndThePartnerStillActs) {
  Connect();
  // B received a picture's worth of editing from A: one new line.
  Send("10.0.0.1", "10.0.0.2", MSG_NEW_LINE);
  world.RunFor(10);
  ASSERT_EQ(b.dlg().receive_area().cursor(), 6);
  const Seen seen_a = Look(a), seen_b = Look(b);
  const size_t sent = Sent();
  const size_t streamed = world.lan().stream_writes().size();
  StrangerSendsEverything();
  world.RunFor(70000);
  EXPECT_EQ(Look(a), seen_a);
  EXPECT_EQ(Look(b), seen_b);
  EXPECT_EQ(Sent(), sent);
  EXPECT_EQ(world.lan().stream_writes().size(), streamed);
  // The partner's own delete and hang-up act as ever.
  Send("10.0.0.1", "10.0.0.2", MSG_DELETE);
  world.RunFor(10);
  EXPECT_EQ(b.dlg().receive_area().cursor(), 0);
  Menu(a, 2);  // "Desligar" on A
  world.RunFor(10);
  auto* alert = b.Top<AlertDialog>();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->number(), 2);
  world.RunFor(5100);
  EXPECT_EQ(b.dlg().call().state(), CallState::kIdle);
}

// A third computer forges the partner's own address and port. The stream of
// the call is what it can't forge: while it stays open, a hang-up changes
// nothing, and the partner's real hang-up, which closes it, still ends the
// call at once.
TEST_F(StrangerTest, AForgedHangUpWhileThePartnersStreamIsOpenChangesNothing) {
  Connect();
  Send("10.0.0.1", "10.0.0.2", MSG_NEW_LINE);
  world.RunFor(10);
  const Seen seen_b = Look(b);
  Send("10.0.0.1", "10.0.0.2", MSG_HANG_UP);
  Send("10.0.0.2", "10.0.0.1", MSG_HANG_UP);
  world.RunFor(20000);  // long past any keepalive
  EXPECT_EQ(Look(b), seen_b);
  EXPECT_EQ(a.dlg().call().state(), CallState::kConnectedAsCaller);
  EXPECT_TRUE(b.Traced("desligar ignorado: a ligação com 10.0.0.1 continua aberta"));
  // Pictures still flow both ways.
  const size_t streamed = world.lan().stream_writes().size();
  b.platform().Do([&] { b.dlg().call().SendPicture(QImage(64, 64, QImage::Format_RGB32)); });
  a.platform().Do([&] { a.dlg().call().SendPicture(QImage(64, 64, QImage::Format_RGB32)); });
  EXPECT_EQ(world.lan().stream_writes().size(), streamed + 2);
  Menu(a, 2);
  world.RunFor(10);
  EXPECT_EQ(Alert(b), 2);
  EXPECT_EQ(b.dlg().call().state(), CallState::kIdle);
}

// Accepted, but the caller never connects (a forged request, or a caller
// gone): after ten seconds the callee stops listening and is free again.
TEST_F(StrangerTest, AnAcceptedCallWithNoConnectionReturnsToIdleAfterTenSeconds) {
  world.lan().SetLatency(1);
  Send("10.0.0.1", "10.0.0.2", MSG_CALL_REQUEST);  // forged: A never called
  world.RunFor(10);
  ASSERT_TRUE(b.Top<AcceptDialog>());
  world.RunFor(300);
  b.platform().RightClick(*b.top(), QPoint(10, 10));  // "Sim"
  world.RunFor(10);
  ASSERT_FALSE(b.Top<AcceptDialog>());
  // A, which placed no call, ignores the "accepted" and never connects.
  world.RunFor(LISTEN_TIMEOUT_MS - 100);
  EXPECT_TRUE(world.lan().Listening("10.0.0.2", 31222));
  world.RunFor(200);
  EXPECT_FALSE(world.lan().Listening("10.0.0.2", 31222));
  EXPECT_EQ(Alert(b), 1);
  world.RunFor(5100);
  // Free for a real call, and a delete from the would-be partner erases nothing.
  Send("10.0.0.1", "10.0.0.2", MSG_DELETE);
  Call(a);
  world.RunFor(10);
  EXPECT_TRUE(b.Top<AcceptDialog>());
}

// The callee listens before it says "accepted", so a caller that connects
// the moment it hears it finds the port open.
TEST_F(StrangerTest, TheCalleeListensBeforeItSaysAccepted) {
  Connect();
  const auto& log = world.lan().wire_log();
  const auto listen = std::find(log.begin(), log.end(), "listen 10.0.0.2:31222");
  ASSERT_NE(listen, log.end());
  const auto& sent = world.lan().sent();
  size_t accepted = 0;
  while (accepted < sent.size() &&
         !(sent[accepted].from == "10.0.0.2" && ControlDatagram::Decode(sent[accepted].bytes)->msg_ID == MSG_CALL_ACCEPTED)) {
    ++accepted;
  }
  ASSERT_LT(accepted, sent.size());
  const auto reply = std::find(log.begin(), log.end(), "datagram " + std::to_string(accepted));
  ASSERT_NE(reply, log.end());
  EXPECT_LT(listen, reply);
}

// A contact that names this very computer: the call is refused here, with a
// word to the carer, and nothing is sent; a request forged with this
// computer's own address is ignored.
TEST_F(StrangerTest, ACallToThisComputerItselfIsNeverSent) {
  for (const char* self : {"10.0.0.1", "127.0.0.1", "casa-a"}) {
    world.lan().AddName("casa-a", "10.0.0.1");
    a.WriteStore(ProfileStore::Serialize({ProfileStore::JoinProfileRecord("Eu", self, "Null Image")}));
    const size_t sent = world.lan().sent().size();
    Call(a);
    world.RunFor(100);
    EXPECT_EQ(world.lan().sent().size(), sent) << self;
    EXPECT_EQ(Alert(a), 1) << self;
    EXPECT_TRUE(a.main_window().caption().contains(QStringLiteral("é este computador"))) << self;
    world.RunFor(5100);
  }
  Send("10.0.0.1", "10.0.0.1", MSG_CALL_REQUEST);
  world.RunFor(10);
  EXPECT_FALSE(a.Top<AcceptDialog>());
  EXPECT_EQ(a.dlg().call().state(), CallState::kIdle);
}

TEST_F(StrangerTest, OnlyTheComputerBeingCalledAnswersTheCall) {
  b.platform().switch_port().set_present(false);
  Call(a);
  world.RunFor(10);
  ASSERT_TRUE(b.Top<AcceptDialog>());
  // A stranger's "busy", "refused" and "accepted" don't end A's call; a
  // stranger's cancel doesn't close B's question.
  for (int id : {MSG_CALLEE_BUSY, MSG_CALL_REFUSED, MSG_CALL_ACCEPTED}) Send("10.0.0.9", "10.0.0.1", id);
  Send("10.0.0.9", "10.0.0.2", MSG_CALL_CANCELLED);
  world.RunFor(10);
  EXPECT_FALSE(a.Top<AlertDialog>());
  EXPECT_TRUE(b.Top<AcceptDialog>());
  // B's own refusal does.
  world.RunFor(1500);  // "Não" framed on B
  b.platform().RightClick(*b.top(), QPoint(10, 10));
  world.RunFor(10);
  ASSERT_TRUE(a.Top<AlertDialog>());
  EXPECT_EQ(a.Top<AlertDialog>()->number(), 5);
}

}  // namespace
}  // namespace brindoma

namespace brindoma {
namespace {

// The partner's program dies between two pictures: its stream closes with no
// hang-up. The call ends here as a hang-up would end it, and the partner,
// started again, can call at once.
TEST_F(StrangerTest, APartnerWhoseStreamClosesEndsTheCall) {
  Connect();
  a.platform().Do([&] { a.dlg().call().EnterStateForTest(CallState::kIdle, ""); });  // as if killed
  world.RunFor(10);
  auto* alert = b.Top<AlertDialog>();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->number(), 2);
  EXPECT_EQ(b.dlg().call().state(), CallState::kIdle);
  world.RunFor(5100);
  const auto before = world.lan().SentIds("10.0.0.2");
  const auto busy_before = std::count(before.begin(), before.end(), MSG_CALLEE_BUSY);
  Call(a);
  world.RunFor(10);
  EXPECT_TRUE(b.Top<AcceptDialog>());  // rung, not answered "busy"
  const auto ids = world.lan().SentIds("10.0.0.2");
  EXPECT_EQ(std::count(ids.begin(), ids.end(), MSG_CALLEE_BUSY), busy_before);
}

}  // namespace
}  // namespace brindoma

namespace brindoma {
namespace {

// The partner's computer loses power mid-call: nothing more comes from it,
// not even a close. Keepalive finds it, and the call ends as a hang-up ends it.
TEST_F(StrangerTest, APartnerThatVanishesIsFoundByKeepalive) {
  Connect();
  world.lan().SetPresent("10.0.0.1", false);
  world.RunFor(platform::kVanishedPeerMs - 100);
  EXPECT_EQ(b.dlg().call().state(), CallState::kConnectedAsCallee);
  world.RunFor(200);
  EXPECT_EQ(b.dlg().call().state(), CallState::kIdle);
  EXPECT_EQ(Alert(b), 2);
}

}  // namespace
}  // namespace brindoma

namespace brindoma {
namespace {

// A contact stored by host name: its answers come from its address, and the
// call is made and ended as with any other contact.
class HostNameContactTest : public testing::TwoCopiesTest {
 protected:
  void WriteStores() override {
    TwoCopiesTest::WriteStores();
    world.lan().AddName("casa-b.local", "10.0.0.2");
    a.WriteStore(ProfileStore::Serialize({ProfileStore::JoinProfileRecord("B", "casa-b.local", "Null Image")}));
  }
};

TEST_F(HostNameContactTest, ACallToAContactStoredByNameIsMadeAndEnded) {
  Connect();
  Menu(b, 2);  // B hangs up
  world.RunFor(10);
  EXPECT_EQ(Alert(a), 2);
  world.RunFor(5100);
  EXPECT_EQ(a.dlg().call().state(), CallState::kIdle);
}

}  // namespace
}  // namespace brindoma
