// Contacts stored by host name: the name is looked up once per call, on the
// side, while the scan goes on; a name nobody answers for is given up within
// the bound; a call from a named contact is known by its person.
#include <gtest/gtest.h>

#include <set>

#include "net/contact_addresses.h"
#include "net/control_datagram.h"
#include "support/two_copies.h"

namespace brindoma {
namespace {

class HostNameTest : public testing::TwoCopiesTest {
 protected:
  void WriteStores() override {
    TwoCopiesTest::WriteStores();
    world.lan().AddName("casa-b.local", "10.0.0.2");
    world.lan().AddName("casa-a", "10.0.0.1");
    a.WriteStore(ProfileStore::Serialize({ProfileStore::JoinProfileRecord("B", "casa-b.local", "Null Image")}));
    b.WriteStore(ProfileStore::Serialize({ProfileStore::JoinProfileRecord("Avó", "casa-a", "Null Image")}));
  }
  int LookupsOf(const QString& name) {
    const auto& names = world.lan().looked_up();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }
};

TEST_F(HostNameTest, TheNameIsLookedUpOnceForTheWholeCall) {
  const int at_start = LookupsOf("casa-b.local");
  Connect();
  EXPECT_EQ(LookupsOf("casa-b.local"), at_start + 1);
  // Every datagram of the call goes to the address found.
  for (const auto& sent : world.lan().sent()) {
    if (sent.from == "10.0.0.1") {
      EXPECT_EQ(sent.to, "10.0.0.2");
    }
  }
  // Later datagrams ("Desligar" here, "Nova linha" alike) go to that
  // address without asking again.
  world.lan().ClearSent();
  Menu(a, 2);
  world.RunFor(10);
  EXPECT_EQ(world.lan().SentIds("10.0.0.1"), std::vector<int>{MSG_HANG_UP});
  EXPECT_EQ(LookupsOf("casa-b.local"), at_start + 1);
}

TEST_F(HostNameTest, ANameNobodyAnswersForIsGivenUpWithinTheBoundWhileTheScanGoesOn) {
  world.lan().SetNameAnswerMs("casa-b.local", -1);
  Call(a);
  const int64_t chosen = world.Now();
  std::set<int> framed;
  while (world.Now() + 100 < chosen + ContactAddresses::kLookupMs) {
    world.RunFor(100);
    framed.insert(a.dlg().scanner().menu_index());
    ASSERT_EQ(Alert(a), 0);
  }
  EXPECT_GE(framed.size(), 4u);  // the menu kept stepping
  EXPECT_TRUE(a.dlg().call().calling_panel().shown());
  world.RunFor(110);
  EXPECT_EQ(Alert(a), 1);  // as a computer that never answers
  EXPECT_FALSE(a.dlg().call().calling_panel().shown());
  EXPECT_TRUE(world.lan().SentIds("10.0.0.1").empty());
}

TEST_F(HostNameTest, ASlowAnswerWithinTheBoundPlacesTheCall) {
  world.lan().SetNameAnswerMs("casa-b.local", 3000);
  Call(a);
  world.RunFor(2990);
  EXPECT_TRUE(world.lan().SentIds("10.0.0.1").empty());
  world.RunFor(20);
  EXPECT_EQ(world.lan().SentIds("10.0.0.1"), std::vector<int>{MSG_CALL_REQUEST});
  world.RunFor(10);
  EXPECT_TRUE(b.Top<AcceptDialog>());
}

TEST_F(HostNameTest, ACallFromANamedContactShowsThePerson) {
  Call(a);
  world.RunFor(10);
  auto* dialog = b.Top<AcceptDialog>();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->caller_name()->Text(), QStringLiteral("Avó"));
}

TEST_F(HostNameTest, ACallerWhoseAddressChangedIsKnownOnceTheNameIsAskedAgain) {
  // B last looked "casa-a" up when the router had given A another address.
  world.RunFor(100);
  world.lan().AddName("casa-a", "10.0.0.7");
  b.platform().Do([&] { b.dlg().call().RefreshContactAddresses(); });
  world.RunFor(100);
  world.lan().AddName("casa-a", "10.0.0.1");
  world.lan().SetNameAnswerMs("casa-a", 400);
  Call(a);
  world.RunFor(10);
  auto* dialog = b.Top<AcceptDialog>();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->caller_name()->Text(), "10.0.0.1");
  world.RunFor(400);
  ASSERT_EQ(b.Top<AcceptDialog>(), dialog);
  EXPECT_EQ(dialog->caller_name()->Text(), QStringLiteral("Avó"));
}

}  // namespace
}  // namespace brindoma

namespace brindoma {
namespace {

// A thousand contacts whose names never answer. The list's background
// refresh stays bounded, and the user's own call is never held behind it.
class LookupStormTest : public ::testing::Test {
 protected:
  static constexpr int kSilent = 999;  // with B, the most a list holds
  void SetUp() override {
    std::vector<QByteArray> records;
    for (int i = 0; i < kSilent; ++i) {
      const QString name = QStringLiteral("silencio-%1").arg(i);
      world.lan().SetNameAnswerMs(name, -1);
      records.push_back(ProfileStore::JoinProfileRecord(name, name, "Null Image"));
    }
    world.lan().AddName("casa-b", "10.0.0.2");
    records.push_back(ProfileStore::JoinProfileRecord("B", "casa-b", "Null Image"));
    a.WriteStore(ProfileStore::Serialize(records));
    a.Start();
    b.Start();
  }
  platform::sim::SimWorld world;
  testing::SimProgram a{world, "10.0.0.1"};
  testing::SimProgram b{world, "10.0.0.2"};
};

TEST_F(LookupStormTest, BackgroundLookupsAreBoundedPacedAndAskedOncePerName) {
  ContactAddresses addresses(a.platform());
  QStringList names;
  for (int i = 0; i < kSilent; ++i) {
    names << QStringLiteral("mudo-%1").arg(i);
    world.lan().SetNameAnswerMs(names.back(), -1);
  }
  const size_t before = world.lan().looked_up().size();
  int most_in_flight = 0;
  for (int ms = 0; ms < 2000; ms += 10) {
    a.platform().Do([&] { addresses.Refresh(names, nullptr); });  // asked again and again
    world.RunFor(10);
    most_in_flight = std::max(most_in_flight, addresses.background_in_flight());
  }
  EXPECT_EQ(most_in_flight, ContactAddresses::kMaxBackground);
  // Three at a time, each given up after five seconds: no more than that in
  // two seconds, each name once, and the rest waiting their turn.
  std::vector<QString> asked;
  for (size_t i = before; i < world.lan().looked_up().size(); ++i) {
    if (world.lan().looked_up()[i].startsWith("mudo-")) asked.push_back(world.lan().looked_up()[i]);
  }
  EXPECT_EQ(asked.size(), size_t(ContactAddresses::kMaxBackground));
  EXPECT_EQ(std::set<QString>(asked.begin(), asked.end()).size(), asked.size());
  EXPECT_EQ(addresses.background_waiting(), kSilent - int(asked.size()));
  // With answering names they go at the pace: 20 a second.
  ContactAddresses quick(a.platform());
  QStringList answering;
  for (int i = 0; i < 100; ++i) {
    answering << QStringLiteral("rapido-%1").arg(i);
    world.lan().AddName(answering.back(), "10.0.1.1");
    world.lan().SetNameAnswerMs(answering.back(), 1);
  }
  const size_t start = world.lan().looked_up().size();
  a.platform().Do([&] { quick.Refresh(answering, nullptr); });
  world.RunFor(1000);
  const auto& all = world.lan().looked_up();
  const auto asked_quick = std::count_if(all.begin() + start, all.end(), [](const QString& n) { return n.startsWith("rapido-"); });
  EXPECT_GE(asked_quick, 19);
  EXPECT_LE(asked_quick, 22);
}

TEST_F(LookupStormTest, AStormOfUnknownCallersCantDelayACallToANameThatAnswers) {
  // Every unknown caller asks the whole list again.
  for (int caller = 0; caller < 20; ++caller) {
    a.platform().Do([&] { a.dlg().call().RefreshContactAddresses(); });
    world.RunFor(1500);
  }
  EXPECT_LE(a.platform().resolver().busy(), platform::sim::SimResolver::kBackgroundSlots);
  const int64_t pressed = world.Now();
  a.platform().Do([&] { a.dlg().call().Place("casa-b"); });
  int64_t requested = -1;
  for (int ms = 0; ms < 30000 && requested < 0; ms += 10) {
    world.RunFor(10);
    for (const auto& sent : world.lan().sent()) {
      if (sent.from == "10.0.0.1" && sent.to == "10.0.0.2" && sent.time >= pressed) requested = sent.time;
    }
  }
  ASSERT_GE(requested, 0);
  EXPECT_LT(requested - pressed, 1000);
}

}  // namespace
}  // namespace brindoma
