// Two program copies on one simulated LAN, A at 10.0.0.1 and B at 10.0.0.2,
// each with the other as its only person to call, driven as a user would:
// right clicks when the wanted item is framed.
#pragma once

#include <gtest/gtest.h>

#include "dialogs/alert_dialog.h"
#include "dialogs/choice_dialog.h"
#include "profiles/profile_select.h"
#include "profiles/profile_store.h"
#include "support/sim_program.h"

namespace brindoma::testing {

class TwoCopiesTest : public ::testing::Test {
 protected:
  TwoCopiesTest() = default;
  TwoCopiesTest(QSize screen_a, QSize screen_b) : a(world, "10.0.0.1", screen_a), b(world, "10.0.0.2", screen_b) {}
  void SetUp() override {
    WriteStores();
    a.Start();
    b.Start();
  }
  virtual void WriteStores() {
    a.WriteStore(ProfileStore::Serialize({ProfileStore::JoinProfileRecord("B", "10.0.0.2", "Null Image")}));
    b.WriteStore(ProfileStore::Serialize({ProfileStore::JoinProfileRecord("A", "10.0.0.1", "Null Image")}));
  }
  // Waits for menu cell `cell` to be framed, then presses.
  void Menu(SimProgram& p, int cell) {
    for (int i = 0; i < 60 && p.dlg().scanner().menu_index() - 1 != cell; ++i) world.RunFor(100);
    ASSERT_EQ(p.dlg().scanner().menu_index() - 1, cell);
    p.RightClick();
  }
  // "Ligar", then the first profile: the call request goes out.
  void Call(SimProgram& p) {
    Menu(p, 1);
    ASSERT_TRUE(p.Top<ProfileSelect>());
    world.RunFor(2000);
    p.RightClick();
  }
  // A calls, B accepts within its question's first second, A's card closes.
  void Connect() {
    Call(a);
    world.RunFor(10);
    ASSERT_TRUE(b.Top<AcceptDialog>());
    world.RunFor(300);
    b.platform().RightClick(*b.top(), QPoint(10, 10));
    world.RunFor(10);
    ASSERT_EQ(a.dlg().call().state(), CallState::kConnectedAsCaller);
    ASSERT_EQ(b.dlg().call().state(), CallState::kConnectedAsCallee);
    world.RunFor(5000);
  }
  // The number of the alert card on top of p, 0 for none.
  int Alert(SimProgram& p) {
    auto* alert = p.Top<AlertDialog>();
    return alert ? alert->number() : 0;
  }

  platform::sim::SimWorld world;
  SimProgram a{world, "10.0.0.1"};
  SimProgram b{world, "10.0.0.2"};
};

}  // namespace brindoma::testing
