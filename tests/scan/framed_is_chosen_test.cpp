// Whatever the moment of a press, it acts on the item the window shows framed
// at that moment: a press every 10 ms over several steps, in the menu strip,
// the category list and the board, by the right button and by the port.
#include <gtest/gtest.h>

#include "dialogs/alert_dialog.h"
#include "profiles/profile_select.h"
#include "support/screen_probe.h"
#include "support/sim_program.h"

namespace brindoma {
namespace {

using platform::sim::SimWorld;
using testing::FramedBoardCell;
using testing::FramedMenuCell;
using testing::SimProgram;

enum class Source { kRightButton, kPort };

// Presses once and lets the press be read: at once for the button; for the
// port, at the next poll, or at the next step while a choice just made
// holds the port locked out (the frame stands still meanwhile).
void Press(SimWorld& world, SimProgram& p, Source source) {
  if (source == Source::kRightButton) {
    p.RightClick();
    return;
  }
  p.PressSwitch();
  for (int waited = 0; waited < 1100 && p.platform().switch_port().latched(); waited += 10) world.RunFor(10);
  ASSERT_FALSE(p.platform().switch_port().latched());
}

// The menu cell a press acted on, -1 for none.
int MenuAction(SimProgram& p) {
  if (p.finished()) return 0;
  if (p.Top<ProfileSelect>()) return 1;
  if (auto* alert = p.Top<AlertDialog>(); alert && alert->number() == 4) return 2;
  if (p.dlg().scanner().mode() != ScanMode::kMenu) return 3;
  return -1;
}

class FramedIsChosenTest : public ::testing::TestWithParam<Source> {};

TEST_P(FramedIsChosenTest, InTheMenuStrip) {
  for (int t = 0; t < 4000; t += 10) {
    SimWorld world;
    SimProgram a(world, "10.0.0.1");
    a.Start();
    world.RunFor(t);
    const int framed = FramedMenuCell(a.main_window().Surface());
    Press(world, a, GetParam());
    ASSERT_EQ(MenuAction(a), framed) << "press at " << t << " ms";
  }
}

TEST_P(FramedIsChosenTest, InTheCategoryList) {
  for (int t = 0; t < 4000; t += 10) {
    SimWorld world;
    SimProgram a(world, "10.0.0.1");
    for (const char* name : {"a", "b", "c"}) a.AddCategory(name, 1);
    a.Start();
    world.RunFor(3000);  // "Simbolos" framed
    a.RightClick();
    ASSERT_NE(a.dlg().scanner().mode(), ScanMode::kMenu);
    world.RunFor(t);
    const int framed = a.dlg().category_list()->Selection();
    Press(world, a, GetParam());
    if (framed <= 0) {
      EXPECT_EQ(a.dlg().scanner().mode(), ScanMode::kMenu) << "press at " << t << " ms";
    } else {
      ASSERT_EQ(a.dlg().scanner().mode(), ScanMode::kBoard) << "press at " << t << " ms";
      EXPECT_TRUE(a.dlg().category().folder().endsWith(QString(QChar(u'a' + framed - 1)) + "/")) << "press at " << t << " ms";
    }
  }
}

TEST_P(FramedIsChosenTest, OnTheBoard) {
  const int pictures = 5;
  for (int t = 0; t < 8000; t += 10) {
    SimWorld world;
    SimProgram a(world, "10.0.0.1");
    a.AddCategory("c", pictures);
    a.Start();
    a.platform().Do([&] { a.dlg().scanner().ShowCategoryList(); });
    a.OpenCategory();
    world.RunFor(t);
    const int framed = FramedBoardCell(a.main_window().Surface(), a.dlg().scanner().board_cell_count());
    ASSERT_GE(framed, 0);
    Press(world, a, GetParam());
    const std::string at = "press at " + std::to_string(t) + " ms";
    if (framed == 0) {
      EXPECT_NE(a.dlg().scanner().mode(), ScanMode::kBoard) << at;
    } else if (framed == 1) {
      EXPECT_EQ(a.dlg().compose_area().cursor(), 6) << at;
    } else if (framed == 2) {
      EXPECT_EQ(a.dlg().compose_area().cursor(), 0) << at;
      EXPECT_EQ(a.dlg().scanner().mode(), ScanMode::kBoard) << at;
    } else {
      // The picture in the message is the framed one, told by its colour.
      ASSERT_EQ(a.dlg().compose_area().cursor(), 1) << at;
      const QRgb sent = a.dlg().compose_area().picture().pixel(30, 30);
      EXPECT_EQ(sent, QColor::fromHsv(((framed - 3) * 37) % 360, 200, 200).rgb()) << at;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BySource, FramedIsChosenTest, ::testing::Values(Source::kRightButton, Source::kPort),
                         [](const auto& info) { return info.param == Source::kPort ? "Port" : "RightButton"; });

}  // namespace
}  // namespace brindoma
