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
    int connection_state, windows, receiver_scroll_index, boxes;
    bool operator==(const Seen&) const = default;
  };
  // Datagrams the two copies sent.
  size_t Sent() { return world.lan().SentIds("10.0.0.1").size() + world.lan().SentIds("10.0.0.2").size(); }
  Seen Look(SimProgram& p) {
    return {p.dlg().connection_state, static_cast<int>(p.platform().Windows().size()), p.dlg().receiver_scroll_index,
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
    EXPECT_EQ(p->dlg().connection_state, CONNECTION_NONE);
  }
  EXPECT_EQ(Sent(), sent);
}

TEST_F(StrangerTest, AStrangerChangesNothingInACallAndThePartnerStillActs) {
  Connect();
  // B received a picture's worth of editing from A: one new line.
  Send("10.0.0.1", "10.0.0.2", MSG_NEW_LINE);
  world.RunFor(10);
  ASSERT_EQ(b.dlg().receiver_scroll_index, 6);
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
  EXPECT_EQ(b.dlg().receiver_scroll_index, 0);
  Send("10.0.0.1", "10.0.0.2", MSG_HANG_UP);
  world.RunFor(10);
  auto* alert = b.Top<AlertDialog>();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->number(), 2);
  world.RunFor(5100);
  EXPECT_EQ(b.dlg().connection_state, CONNECTION_NONE);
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
  a.platform().Do([&] { a.dlg().DeleteCallEndpoints(); });  // as if killed
  world.RunFor(10);
  auto* alert = b.Top<AlertDialog>();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->number(), 2);
  EXPECT_EQ(b.dlg().connection_state, CONNECTION_NONE);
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
  EXPECT_EQ(b.dlg().connection_state, CONNECTION_CALLEE);
  world.RunFor(200);
  EXPECT_EQ(b.dlg().connection_state, CONNECTION_NONE);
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
  EXPECT_EQ(a.dlg().connection_state, CONNECTION_NONE);
}

}  // namespace
}  // namespace brindoma
