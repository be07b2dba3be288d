#include <gtest/gtest.h>

#include "board/board_painter.h"
#include "board/cell_layout.h"
#include "profiles/profile_select.h"
#include "support/screen_probe.h"
#include "support/sim_program.h"

namespace brindoma {
namespace {

using platform::sim::SimWorld;
using testing::FramedBoardCell;
using testing::FramedMenuCell;
using testing::SimProgram;

class ScanningTest : public ::testing::Test {
 protected:
  int Menu() { return FramedMenuCell(a.main_window().Surface()); }
  int Board() { return FramedBoardCell(a.main_window().Surface(), a.dlg().scanner().board_cell_count()); }
  int ListSelection() { return a.dlg().category_list()->Selection(); }
  // Into the category list with a right click when "Simbolos" is framed.
  void EnterList() {
    while (Menu() != 3) world.RunFor(1000);
    a.RightClick();
    ASSERT_NE(a.dlg().scanner().mode(), ScanMode::kMenu);
  }
  void OpenFirstCategory() {
    EnterList();
    while (ListSelection() != 1) world.RunFor(1000);
    a.RightClick();
    ASSERT_EQ(a.dlg().scanner().mode(), ScanMode::kBoard);
  }
  SimWorld world;
  SimProgram a{world, "10.0.0.1"};
};

TEST_F(ScanningTest, TheMenuStripStepsOnceASecondFromSair) {
  a.Start();
  EXPECT_EQ(Menu(), 0);
  std::vector<int> seen;
  for (int i = 0; i < 8; ++i) {
    world.RunFor(999);
    const int before = Menu();
    world.RunFor(1);
    EXPECT_NE(Menu(), before) << "moved at 1000 ms, not before";
    seen.push_back(Menu());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0, 1, 2, 3, 0}));
}

TEST_F(ScanningTest, ActivatingTheWindowNeverMovesTheMenuFrame) {
  a.Start();
  world.RunFor(300);
  EXPECT_EQ(Menu(), 0);
  a.platform().Deactivate(a.main_window());
  a.platform().Activate(a.main_window());
  EXPECT_EQ(Menu(), 0);
  world.RunFor(699);
  EXPECT_EQ(Menu(), 0);  // "Sair" framed a whole step
  world.RunFor(1);
  EXPECT_EQ(Menu(), 1);
}

TEST_F(ScanningTest, TheCategoryListRunsNoneThenEachItemAndScrollsFromTheThird) {
  a.AddCategory("a", 1);
  a.AddCategory("b", 1);
  a.Start();
  EnterList();
  std::vector<int> seen;
  for (int i = 0; i < 7; ++i) {
    world.RunFor(1000);
    seen.push_back(ListSelection());
  }
  EXPECT_EQ(seen, (std::vector<int>{-1, 0, 1, 2, 0, 1, 2}));

  SimWorld w2;
  SimProgram b(w2, "10.0.0.2");
  for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m"}) b.AddCategory(name, 0);
  b.Start();
  b.platform().Do([&] {
    b.dlg().scanner().ShowCategoryList();
  });
  auto* list = b.dlg().category_list();
  for (int step = 1; step <= 16; ++step) {
    w2.RunFor(1000);
    const int selected = list->Selection();
    EXPECT_EQ(list->TopIndex(), selected >= 2 ? selected - 1 : 0) << "step " << step;
  }
}

TEST_F(ScanningTest, TheBoardWrapsAfterItsLastCell) {
  a.AddCategory("dez", 10);
  a.Start();
  OpenFirstCategory();
  EXPECT_EQ(a.dlg().scanner().board_cell_count(), 13);
  EXPECT_EQ(Board(), 0);  // the back cell first
  std::vector<int> seen;
  for (int i = 0; i < 14; ++i) {
    world.RunFor(1000);
    seen.push_back(a.dlg().scanner().board_cell());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 1}));
  EXPECT_EQ(Board(), 1);
}

TEST_F(ScanningTest, AnEmptyCategoryScansItsThreeFixedCells) {
  a.AddCategory("vazia", 0);
  a.Start();
  OpenFirstCategory();
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    world.RunFor(1000);
    seen.push_back(Board());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(ScanningTest, APortPressIsLockedOutUntilTheNextStepWhichComesAFullSecondLater) {
  a.AddCategory("c", 10);
  a.Start();
  OpenFirstCategory();
  // Let a step land, then press 300 ms after it.
  world.RunFor(1000);
  ASSERT_EQ(a.dlg().scanner().board_cell(), 1);
  const int64_t step = world.Now();
  world.RunFor(250);
  a.PressSwitch();
  world.RunFor(100);  // the poll at +300 takes it: "Nova linha"
  EXPECT_EQ(a.dlg().compose_area().cursor(), 6);
  EXPECT_FALSE(a.dlg().switch_rules().armed());
  // Pressed again while disarmed: it waits in the port.
  a.PressSwitch();
  world.RunUntil(step + 1000);
  EXPECT_EQ(a.dlg().scanner().board_cell(), 1);  // not 700 ms after the selection
  world.RunUntil(step + 300 + 999);
  EXPECT_EQ(a.dlg().scanner().board_cell(), 1);
  EXPECT_EQ(a.dlg().compose_area().cursor(), 6);
  // At the step the waiting press is read before the frame moves: it was
  // made while "Nova linha" was framed, so it is a second new line, and the
  // frame stays a full second more.
  world.RunUntil(step + 300 + 1000);
  EXPECT_EQ(a.dlg().compose_area().cursor(), 12);
  EXPECT_EQ(a.dlg().scanner().board_cell(), 1);
  world.RunUntil(step + 300 + 2000);
  EXPECT_EQ(a.dlg().scanner().board_cell(), 2);
  EXPECT_EQ(a.dlg().compose_area().cursor(), 12);
}

TEST_F(ScanningTest, ADisabledMainWindowNeitherScansNorTakesThePress) {
  a.Start();
  world.RunFor(1500);
  ASSERT_EQ(Menu(), 1);
  a.platform().Do([&] { a.main_window().SetEnabled(false); });
  const int queries = a.platform().switch_port().queries();
  a.PressSwitch();
  world.RunFor(3000);
  EXPECT_EQ(a.dlg().scanner().menu_index() - 1, 1);  // the frame stood still
  EXPECT_EQ(Menu(), -1);  // and isn't shown: the window on top shows the only one
  EXPECT_EQ(a.platform().switch_port().queries(), queries);  // and left the latch alone
  EXPECT_EQ(a.dlg().scanner().mode(), ScanMode::kMenu);
  // On top again, the press made while it was covered was the other
  // window's: it chooses nothing here, and "Ligar" stays framed a whole step.
  a.platform().Do([&] { a.main_window().SetEnabled(true); });
  world.RunFor(999);
  EXPECT_FALSE(a.Top<ProfileSelect>());
  EXPECT_EQ(Menu(), 1);
  world.RunFor(1);
  EXPECT_EQ(Menu(), 2);
}

TEST_F(ScanningTest, ARightClickSelectsOnceAndGivesTheNewFrameAFullStep) {
  a.Start();
  world.RunFor(3000);
  ASSERT_EQ(Menu(), 3);
  world.RunFor(400);
  a.RightClick();  // "Simbolos"
  EXPECT_NE(a.dlg().scanner().mode(), ScanMode::kMenu);
  EXPECT_EQ(a.dlg().scanner().list_scan_index(), 0);
  world.RunFor(999);
  EXPECT_EQ(a.dlg().scanner().list_scan_index(), 0);
  world.RunFor(1);  // a full step after the choice, as for the port
  EXPECT_EQ(a.dlg().scanner().list_scan_index(), 1);
}

TEST_F(ScanningTest, AClickThatActivatesTheWindowIsOnePress) {
  a.AddCategory("c", 6);
  a.Start();
  OpenFirstCategory();
  while (Board() != 4) world.RunFor(1000);
  // As after a carer's OK on a message box: the window is not active.
  a.platform().Deactivate(a.main_window());
  a.RightClick();
  EXPECT_EQ(a.dlg().compose_area().cursor(), 1);  // one picture, not two
  EXPECT_TRUE(a.main_window().IsActive());
  a.RightClick();
  EXPECT_EQ(a.dlg().compose_area().cursor(), 2);
}

TEST_F(ScanningTest, WithoutAPortOnlyTheRightButtonSelects) {
  a.platform().switch_port().set_present(false);
  a.Start();
  world.RunFor(3000);
  a.PressSwitch();
  world.RunFor(500);
  EXPECT_EQ(a.dlg().scanner().mode(), ScanMode::kMenu);
  a.RightClick();
  EXPECT_NE(a.dlg().scanner().mode(), ScanMode::kMenu);
}

TEST_F(ScanningTest, CursorsBlinkOffTheMenuAndTheReceiveCursorOnlyInACall) {
  a.AddCategory("c", 1);
  a.Start();
  BrindomaDlg& d = a.dlg();
  const QPoint bar(CellLayout().AreaCell(0) + QPoint(7, 30));
  world.RunFor(5000);
  EXPECT_EQ(d.compose_area().picture().pixelColor(bar), board::kComposeColour);  // menu strip: no blink
  EnterList();
  bool seen_cursor = false;
  for (int i = 0; i < 4; ++i) {
    world.RunFor(500);
    seen_cursor |= d.compose_area().picture().pixelColor(bar) == QColor(0, 0, 255);
    EXPECT_EQ(d.receive_area().picture().pixelColor(bar), board::kReceiveColour);  // no call
  }
  EXPECT_TRUE(seen_cursor);
  a.platform().Do([&] { d.call().EnterStateForTest(CallState::kConnectedAsCaller, "10.0.0.2"); });
  bool seen_receive_cursor = false;
  for (int i = 0; i < 4; ++i) {
    world.RunFor(500);
    seen_receive_cursor |= d.receive_area().picture().pixelColor(bar) == QColor(0, 0, 255);
  }
  EXPECT_TRUE(seen_receive_cursor);
  // Back to the menu: both cursors are wiped and stay so.
  while (ListSelection() != 0) world.RunFor(1000);
  a.RightClick();
  ASSERT_EQ(d.scanner().mode(), ScanMode::kMenu);
  for (int i = 0; i < 4; ++i) {
    world.RunFor(500);
    EXPECT_EQ(d.compose_area().picture().pixelColor(bar), board::kComposeColour);
    EXPECT_EQ(d.receive_area().picture().pixelColor(bar), board::kReceiveColour);
  }
  a.platform().Do([&] { d.call().EnterStateForTest(CallState::kIdle, ""); });
}

}  // namespace
}  // namespace brindoma
