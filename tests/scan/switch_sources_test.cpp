// The switch as people own it: keys, the left button, the pace and the
// repeat rule set in brindoma.ini. Every source gives the same press.
#include <QFile>
#include <gtest/gtest.h>

#include "dialogs/choice_dialog.h"
#include "support/screen_probe.h"
#include "support/sim_program.h"

namespace brindoma {
namespace {

using platform::MouseButton;
using platform::sim::SimWorld;
using testing::FramedBoardCell;
using testing::FramedMenuCell;
using testing::SimProgram;

class SwitchSourcesTest : public ::testing::Test {
 protected:
  void Start(const QByteArray& ini) {
    QFile file(a.dir() + "brindoma.ini");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ini);
    file.close();
    a.Start();
  }
  int Menu() { return FramedMenuCell(a.main_window().Surface()); }
  void Key(const QString& key) { a.platform().PressKey(a.main_window(), key); }
  void Click(MouseButton button) { a.platform().Click(a.main_window(), QPoint(600, 300), button); }
  void ToSimbolos() {
    for (int i = 0; i < 1000 && Menu() != 3; ++i) world.RunFor(10);
    ASSERT_EQ(Menu(), 3);
  }

  SimWorld world;
  SimProgram a{world, "10.0.0.1"};
};

TEST_F(SwitchSourcesTest, AChosenKeyIsTheSwitchAndOtherKeysAreNot) {
  Start("[switch]\nkeys=Space,F7\n");
  ToSimbolos();
  Key("Return");
  Key("a");
  EXPECT_EQ(a.dlg().scanner().mode(), ScanMode::kMenu);
  Key("space");  // any letter case
  EXPECT_NE(a.dlg().scanner().mode(), ScanMode::kMenu);
}

TEST_F(SwitchSourcesTest, WithoutPreferencesNoKeyIsTheSwitch) {
  a.Start();
  ToSimbolos();
  for (const char* key : {"Space", "Return", "Enter", "1", "F7"}) Key(key);
  EXPECT_EQ(a.dlg().scanner().mode(), ScanMode::kMenu);
  EXPECT_FALSE(a.finished());
  EXPECT_TRUE(a.main_window().menu_on_left_double_click());
}

TEST_F(SwitchSourcesTest, TheLeftButtonWhenChosen) {
  Start("[switch]\nmouse=left\n");
  EXPECT_FALSE(a.main_window().menu_on_left_double_click());  // the carer keeps the keyboard ways in
  ToSimbolos();
  Click(MouseButton::kRight);
  EXPECT_EQ(a.dlg().scanner().mode(), ScanMode::kMenu);
  Click(MouseButton::kLeft);
  EXPECT_NE(a.dlg().scanner().mode(), ScanMode::kMenu);
}

TEST_F(SwitchSourcesTest, AGamepadButtonWhicheverWindowHasTheFocus) {
  Start("[switch]\ngamepad=true\nhold_ms=100\n");
  ASSERT_TRUE(a.platform().watching_gamepads());
  a.platform().Deactivate(a.main_window());  // the carer's browser has the focus
  while (Menu() == 3) world.RunFor(10);
  ToSimbolos();
  a.platform().GamepadButton(305, true);
  world.RunFor(100);
  EXPECT_NE(a.dlg().scanner().mode(), ScanMode::kMenu);
  a.platform().GamepadButton(305, false);
  // A pad that can't be read is told to the carer in the caption, once; no
  // box stops the scan or the other switches.
  for (int i = 0; i < 3; ++i) a.platform().GamepadProblem(QStringLiteral("O comando \"Pad\" não pode ser lido: falta permissão."));
  world.RunFor(10);
  EXPECT_TRUE(a.platform().message_boxes().empty());
  EXPECT_TRUE(a.main_window().caption().contains("falta permissão"));
  const auto traces = a.traces();
  EXPECT_EQ(std::count_if(traces.begin(), traces.end(), [](const std::string& t) { return t.rfind("aviso:", 0) == 0; }), 1);
  const int framed = a.dlg().scanner().list_scan_index();
  world.RunFor(1000);
  EXPECT_NE(a.dlg().scanner().list_scan_index(), framed);
}

TEST_F(SwitchSourcesTest, PadsAreReadOnlyWhenTheCarerChoseSo) {
  a.Start();
  EXPECT_FALSE(a.platform().watching_gamepads());
}

TEST_F(SwitchSourcesTest, AKeyAnswersTheQuestionOnTop) {
  Start("[switch]\nkeys=Space\n");
  int result = -1;
  a.platform().Do([&] {
    AcceptDialog dialog(a.dlg(), nullptr, {});
    result = dialog.DoModal();
  });
  world.RunFor(1500);  // "Não" framed
  Key("Space");        // pressed over the main window, beneath the question
  world.RunFor(10);
  EXPECT_EQ(result, kResultNo);
  EXPECT_EQ(a.dlg().scanner().mode(), ScanMode::kMenu);
}

TEST_F(SwitchSourcesTest, AStepOfTwoAndAHalfSeconds) {
  Start("[scan]\nstep_ms=2500\n");
  EXPECT_EQ(Menu(), 0);
  world.RunFor(2499);
  EXPECT_EQ(Menu(), 0);
  world.RunFor(1);
  EXPECT_EQ(Menu(), 1);
  world.RunFor(2500);
  EXPECT_EQ(Menu(), 2);
}

TEST_F(SwitchSourcesTest, ALongerFirstStepAfterEachChoice) {
  a.AddCategory("c", 6);
  Start("[scan]\nstep_ms=1000\nfirst_step_ms=3000\n");
  a.platform().Do([&] { a.dlg().scanner().ShowCategoryList(); });
  a.OpenCategory();
  world.RunFor(1000);
  ASSERT_EQ(FramedBoardCell(a.main_window().Surface(), a.dlg().scanner().board_cell_count()), 1);
  a.RightClick();  // "Nova linha"
  world.RunFor(2999);
  EXPECT_EQ(a.dlg().scanner().board_cell(), 1);
  world.RunFor(1);
  EXPECT_EQ(a.dlg().scanner().board_cell(), 2);
  world.RunFor(1000);  // then the ordinary pace
  EXPECT_EQ(a.dlg().scanner().board_cell(), 3);
}

TEST_F(SwitchSourcesTest, APressTooSoonAfterTheLastIsIgnored) {
  a.AddCategory("c", 6);
  Start("[switch]\nignore_repeat_ms=300\n");
  a.platform().Do([&] { a.dlg().scanner().ShowCategoryList(); });
  a.OpenCategory();
  while (a.dlg().scanner().board_cell() != 4) world.RunFor(100);
  a.RightClick();
  world.RunFor(120);  // a tremor
  a.RightClick();
  EXPECT_EQ(a.dlg().compose_area().cursor(), 1);
  world.RunFor(300);
  a.RightClick();
  EXPECT_EQ(a.dlg().compose_area().cursor(), 2);
  // The port and the button share the rule: a port press taken, then a
  // click 100 ms after it.
  world.RunFor(1000);
  a.PressSwitch();
  world.RunFor(100);
  EXPECT_EQ(a.dlg().compose_area().cursor(), 3);
  a.RightClick();
  EXPECT_EQ(a.dlg().compose_area().cursor(), 3);
}

TEST_F(SwitchSourcesTest, APressCountsOnlyOnceHeldLongEnough) {
  Start("[switch]\nkeys=Space\nhold_ms=300\n");
  ToSimbolos();
  // Brushes against the switch: let go before 300 ms.
  while (Menu() == 3) world.RunFor(10);
  for (int i = 0; i < 100 && Menu() != 3; ++i) world.RunFor(10);
  Click(MouseButton::kRight);
  world.RunFor(250);
  a.platform().Release("mouse:right");
  Key("Space");
  world.RunFor(299);
  a.platform().Release("key:space");
  world.RunFor(400);
  EXPECT_EQ(a.dlg().scanner().mode(), ScanMode::kMenu);
  // Held: it counts at 300 ms, on what is framed then, and only once however
  // long it stays down.
  while (Menu() == 3) world.RunFor(10);
  ToSimbolos();  // just framed
  Key("Space");
  world.RunFor(299);
  EXPECT_EQ(a.dlg().scanner().mode(), ScanMode::kMenu);
  world.RunFor(1);
  EXPECT_NE(a.dlg().scanner().mode(), ScanMode::kMenu);
  const int row = a.dlg().category_list()->Selection();
  world.RunFor(3000);
  a.platform().Release("key:space");
  EXPECT_NE(a.dlg().scanner().mode(), ScanMode::kBoard);
  EXPECT_NE(a.dlg().category_list()->Selection(), row);  // still scanning, nothing opened
}

TEST_F(SwitchSourcesTest, WhileAPressIsHeldTheFrameWaits) {
  Start("[switch]\nhold_ms=400\n");
  ToSimbolos();
  // Pressed 100 ms before the step would move on: held, it still counts
  // on "Simbolos", where it began.
  while (Menu() == 3) world.RunFor(10);
  ToSimbolos();
  world.RunFor(890);
  Click(MouseButton::kRight);
  world.RunFor(400);
  EXPECT_EQ(a.dlg().scanner().mode(), ScanMode::kCategoryList);
  a.platform().Release("mouse:right");
}

TEST_F(SwitchSourcesTest, AHeldPressGoesToTheQuestionOnTop) {
  Start("[switch]\nhold_ms=200\n");
  int result = -1;
  a.platform().Do([&] {
    AcceptDialog dialog(a.dlg(), nullptr, {});
    result = dialog.DoModal();
  });
  world.RunFor(1500);  // "Não" framed
  const int beneath = a.dlg().scanner().menu_index();
  a.platform().Click(*a.top(), QPoint(10, 10));
  world.RunFor(150);
  a.platform().Release("mouse:right");
  world.RunFor(1000);  // "Sim" framed
  EXPECT_EQ(result, -1);  // too short to count: nothing anywhere
  EXPECT_EQ(a.dlg().scanner().menu_index(), beneath);
  a.platform().Click(*a.top(), QPoint(10, 10));
  world.RunFor(210);
  EXPECT_EQ(result, kResultYes);
}

TEST_F(SwitchSourcesTest, LeavingAsksFirstWhenTheCarerChoseSo) {
  Start("[safety]\nconfirm_exit=true\n");
  world.RunFor(10);
  ASSERT_EQ(Menu(), 0);
  a.RightClick();  // "Sair"
  ASSERT_TRUE(a.Top<ExitDialog>());
  EXPECT_FALSE(a.finished());
  a.RightClick();  // before any frame shows: nothing is taken
  EXPECT_TRUE(a.Top<ExitDialog>());
  world.RunFor(1100);  // "Não" is framed first, from 1000; "Sim" from 2000
  ASSERT_EQ(a.Top<ExitDialog>()->choice_is_yes, 0);
  a.RightClick();  // "Não": the program goes on
  world.RunFor(10);
  EXPECT_FALSE(a.Top<ExitDialog>());
  EXPECT_FALSE(a.finished());
  while (Menu() != 0) world.RunFor(100);
  a.RightClick();
  world.RunFor(2100);  // "Sim" framed
  ASSERT_EQ(a.Top<ExitDialog>()->choice_is_yes, 1);
  a.RightClick();
  world.RunFor(10);
  EXPECT_TRUE(a.finished());
}

TEST_F(SwitchSourcesTest, ABrokenFileNeverStopsTheProgram) {
  // Bytes that aren't UTF-8 are read as an older editor's Windows-1252:
  // here one long line of no use, told to the carer.
  QByteArray garbage(1024 * 1024, '\xff');
  Start(garbage);
  EXPECT_TRUE(a.Traced("brindoma.ini linha 1 lida como Windows-1252"));
  EXPECT_TRUE(a.main_window().caption().contains("brindoma.ini"));
  world.RunFor(1000);
  EXPECT_EQ(Menu(), 1);  // today's pace
}

}  // namespace
}  // namespace brindoma
