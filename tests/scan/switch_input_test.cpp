// The switch input on its own: which presses count, and to which window
// each goes. Built on a simulated platform beside a running program, whose
// main window stands for the one the input serves.
#include <gtest/gtest.h>

#include "dialogs/choice_dialog.h"
#include "scan/switch_input.h"
#include "support/sim_program.h"

namespace brindoma {
namespace {

class SwitchInputTest : public ::testing::Test {
 public:
  void SetUp() override { a.Start(); }
  // A fresh input with `values`, serving the program's main window.
  void Make(const PreferenceValues& values) {
    a.platform().Do([&] {
      input.reset();  // the platform tells one input of releases
      input = std::make_unique<SwitchInput>(a.platform(), [this] { ++main_presses; });
      input->Configure(values);
      input->SetMainWindow(&a.main_window());
    });
  }
  void Do(const std::function<void()>& action) { a.platform().Do(action); }

  platform::sim::SimWorld world;
  testing::SimProgram a{world, "10.0.0.1"};
  std::unique_ptr<SwitchInput> input;
  int main_presses = 0;
};

TEST_F(SwitchInputTest, WhichPressesCountByTheCarersRules) {
  struct Case {
    const char* what;
    PreferenceValues values;
    std::function<void(SwitchInputTest&)> act;
    int presses;
  };
  PreferenceValues space;
  space.keys = {"Space"};
  PreferenceValues held = space;
  held.hold_ms = 200;
  PreferenceValues tremor = space;
  tremor.ignore_repeat_ms = 300;
  PreferenceValues left;
  left.mouse = MouseSwitch::kLeft;
  const Case cases[] = {
      {"its key", space, [](SwitchInputTest& t) { t.Do([&] { t.input->Key("space"); }); }, 1},
      {"another key", space, [](SwitchInputTest& t) { t.Do([&] { t.input->Key("a"); }); }, 0},
      {"the right button by default", {}, [](SwitchInputTest& t) {
         t.Do([&] { if (t.input->ButtonDown(platform::MouseButton::kRight)) t.input->Route(); });
       }, 1},
      {"the right button when the left is chosen", left, [](SwitchInputTest& t) {
         t.Do([&] { if (t.input->ButtonDown(platform::MouseButton::kRight)) t.input->Route(); });
       }, 0},
      {"let go before the hold time", held, [](SwitchInputTest& t) {
         t.Do([&] { t.input->Key("Space"); });
         t.world.RunFor(150);
         t.a.platform().Release("key:space");
         t.world.RunFor(300);
       }, 0},
      {"held long enough, once however long", held, [](SwitchInputTest& t) {
         t.Do([&] { t.input->Key("Space"); });
         t.world.RunFor(2000);
         t.a.platform().Release("key:space");
       }, 1},
      {"a tremor's second press", tremor, [](SwitchInputTest& t) {
         t.Do([&] { t.input->Key("Space"); });
         t.world.RunFor(100);
         t.Do([&] { t.input->Key("Space"); });
         t.world.RunFor(300);
         t.Do([&] { t.input->Key("Space"); });
       }, 2},
      {"a pad's button, down then up", {}, [](SwitchInputTest& t) {
         t.Do([&] {
           t.input->GamepadButton("pad:1:BTN_SOUTH", true);
           t.input->GamepadButton("pad:1:BTN_SOUTH", false);
         });
       }, 1},
  };
  for (const Case& c : cases) {
    Make(c.values);
    main_presses = 0;
    c.act(*this);
    EXPECT_EQ(main_presses, c.presses) << c.what;
  }
}

TEST_F(SwitchInputTest, APressGoesOnlyToTheWindowOnTop) {
  PreferenceValues space;
  space.keys = {"Space"};
  Make(space);
  int result = -1;
  Do([&] {
    AcceptDialog question(a.dlg(), nullptr, {});
    result = question.DoModal();
  });
  ASSERT_TRUE(a.Top<AcceptDialog>());
  world.RunFor(1500);  // "Não" framed
  Do([&] { input->Key("Space"); });
  world.RunFor(10);
  EXPECT_EQ(result, kResultNo);  // the question took it
  EXPECT_EQ(main_presses, 0);    // the window beneath did not
  Do([&] { input->Key("Space"); });
  EXPECT_EQ(main_presses, 1);  // on top again, it does
}

}  // namespace
}  // namespace brindoma
