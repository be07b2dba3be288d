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
  EXPECT_TRUE(a.dlg().calling_panel().shown());
  world.RunFor(110);
  EXPECT_EQ(Alert(a), 1);  // as a computer that never answers
  EXPECT_FALSE(a.dlg().calling_panel().shown());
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
  EXPECT_EQ(dialog->text_box()->Text(), QStringLiteral("Avó"));
}

TEST_F(HostNameTest, ACallerWhoseAddressChangedIsKnownOnceTheNameIsAskedAgain) {
  // B last looked "casa-a" up when the router had given A another address.
  world.RunFor(100);
  world.lan().AddName("casa-a", "10.0.0.7");
  b.platform().Do([&] { b.dlg().RefreshContactAddresses(); });
  world.RunFor(100);
  world.lan().AddName("casa-a", "10.0.0.1");
  world.lan().SetNameAnswerMs("casa-a", 400);
  Call(a);
  world.RunFor(10);
  auto* dialog = b.Top<AcceptDialog>();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->text_box()->Text(), "10.0.0.1");
  world.RunFor(400);
  ASSERT_EQ(b.Top<AcceptDialog>(), dialog);
  EXPECT_EQ(dialog->text_box()->Text(), QStringLiteral("Avó"));
}

}  // namespace
}  // namespace brindoma
