// Which window a press reaches, and what is enabled, when windows open over
// each other: a picture dialog over the call selection, an alert over a
// question, an incoming call over the carer's editor.
#include <gtest/gtest.h>

#include "profiles/profile_configure.h"
#include "support/two_copies.h"

namespace brindoma {
namespace {

using testing::SimProgram;

class PressRoutingTest : public testing::TwoCopiesTest {
 protected:
  template <typename T>
  int Count(SimProgram& p) {
    int n = 0;
    for (auto* window : p.platform().Windows()) n += dynamic_cast<T*>(window->delegate()) != nullptr;
    return n;
  }
};

TEST_F(PressRoutingTest, AnAlertOverTheCallSelectionLeavesEverythingBeneathDisabled) {
  Menu(a, 1);
  auto* select = a.Top<ProfileSelect>();
  ASSERT_TRUE(select);
  a.platform().Do([&] { a.dlg().ShowAlert(3); });
  EXPECT_FALSE(select->window()->IsEnabled());
  EXPECT_FALSE(a.main_window().IsEnabled());
  world.RunFor(5100);  // the card closes by itself
  EXPECT_EQ(Alert(a), 0);
  EXPECT_EQ(a.Top<ProfileSelect>(), select);
  EXPECT_TRUE(select->window()->IsEnabled());
  EXPECT_FALSE(a.main_window().IsEnabled());
  // A press now answers the selection; it never opens a second one.
  a.RightClick();
  world.RunFor(10);
  EXPECT_EQ(Count<ProfileSelect>(a), 0);
  EXPECT_TRUE(a.main_window().IsEnabled());
}

TEST_F(PressRoutingTest, AnIncomingCallOverTheCallSelectionTakesThePress) {
  Menu(a, 1);
  auto* select = a.Top<ProfileSelect>();
  ASSERT_TRUE(select);
  world.RunFor(1500);  // the selection frames its first profile
  Call(b);
  world.RunFor(10);
  ASSERT_TRUE(a.Top<AcceptDialog>());
  EXPECT_FALSE(select->window()->IsEnabled());
  const int selected = select->list()->Selection();
  world.RunFor(3000);  // nothing beneath the question scans
  EXPECT_EQ(select->list()->Selection(), selected);
  // Right click on the main window and on the selection: the question takes
  // the first ("Não" is framed), the selection takes neither.
  ASSERT_EQ(a.Top<AcceptDialog>()->choice_is_yes, 0);
  a.RightClick();
  world.RunFor(10);
  EXPECT_FALSE(a.Top<AcceptDialog>());
  EXPECT_EQ(a.Top<ProfileSelect>(), select);
  EXPECT_TRUE(world.lan().sent().size() >= 1);
  EXPECT_EQ(a.dlg().call().state(), CallState::kIdle);  // the selection called nobody
  // The port's press too goes to the window on top, whatever polls first.
  Call(b);
  world.RunFor(10);
  ASSERT_TRUE(a.Top<AcceptDialog>());
  world.RunFor(300);
  a.PressSwitch();
  world.RunFor(200);
  EXPECT_FALSE(a.Top<AcceptDialog>());
  EXPECT_EQ(a.dlg().call().state(), CallState::kConnectedAsCallee);
  // The call taken, the selection beneath has nothing left to choose.
  EXPECT_FALSE(a.Top<ProfileSelect>());
}

TEST_F(PressRoutingTest, AfterAnAlertOverTheWaitQuestionPressesAnswerTheQuestion) {
  Call(a);
  world.RunFor(61000);  // B rings and nobody answers: "continue waiting?"
  auto* question = a.Top<WaitDialog>();
  ASSERT_TRUE(question);
  a.platform().Do([&] { a.dlg().ShowAlert(4); });
  world.RunFor(5100);
  ASSERT_EQ(a.Top<WaitDialog>(), question);
  EXPECT_FALSE(a.main_window().IsEnabled());
  const int menu_index = a.dlg().scanner().menu_index();
  world.RunFor(2000);
  EXPECT_EQ(a.dlg().scanner().menu_index(), menu_index);  // the menu behind stands still
  a.RightClick();
  world.RunFor(10);
  EXPECT_FALSE(a.Top<WaitDialog>());
  EXPECT_FALSE(a.finished());
  EXPECT_TRUE(a.main_window().IsEnabled());
}

TEST_F(PressRoutingTest, AnIncomingCallOverTheCarersEditorLeavesTheMainWindowDisabled) {
  a.main_window().ChooseSystemCommand(kCommandConfigure);
  auto* editor = a.Top<ProfileConfigure>();
  ASSERT_TRUE(editor);
  Call(b);
  world.RunFor(10);
  ASSERT_TRUE(a.Top<AcceptDialog>());
  EXPECT_FALSE(editor->window()->IsEnabled());
  world.RunFor(1500);  // "Não" framed
  a.platform().RightClick(*a.top(), QPoint(10, 10));
  world.RunFor(10);
  EXPECT_EQ(a.Top<ProfileConfigure>(), editor);
  EXPECT_TRUE(editor->window()->IsEnabled());
  EXPECT_FALSE(a.main_window().IsEnabled());
  a.platform().Do([&] { editor->window()->EndModal(2); });
  EXPECT_TRUE(a.main_window().IsEnabled());
}

TEST_F(PressRoutingTest, NoQuestionAboutACallThatIsOver) {
  Call(a);
  world.RunFor(10);
  ASSERT_TRUE(b.Top<AcceptDialog>());
  world.RunFor(300);
  b.platform().RightClick(*b.top(), QPoint(10, 10));  // "Sim"
  world.RunFor(10);
  ASSERT_EQ(a.dlg().call().state(), CallState::kConnectedAsCaller);
  world.RunFor(10000);
  Menu(a, 2);  // A hangs up
  world.RunFor(10);
  ASSERT_EQ(a.dlg().call().state(), CallState::kIdle);
  world.RunFor(120000);
  EXPECT_EQ(Count<WaitDialog>(a), 0);
  EXPECT_EQ(Count<WaitDialog>(b), 0);
  EXPECT_NE(Alert(a), 1);
}

}  // namespace
}  // namespace brindoma
