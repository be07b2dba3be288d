#include <gtest/gtest.h>

#include "dialogs/alert_dialog.h"
#include "dialogs/choice_dialog.h"
#include "resources/artwork.h"
#include "support/sim_program.h"

namespace brindoma {
namespace {

using platform::sim::SimWindow;
using platform::sim::SimWorld;
using testing::SimProgram;

const QColor kRed(255, 0, 0);
const QColor kGrey(190, 190, 190);

class PictureDialogsTest : public ::testing::Test {
 protected:
  // Opens an accept dialog now; `result` is set when it closes.
  void OpenAccept() {
    opened_at = world.Now();
    a.platform().Do([&] {
      AcceptDialog dialog(a.dlg(), &accept_handle, {});
      result = dialog.DoModal();
      closed_at = world.Now();
    });
  }
  SimWindow* Dialog() { return a.top() == &a.main_window() ? nullptr : a.top(); }
  QColor YesFrame() { return Dialog()->Surface().pixelColor(42 + 35, 147); }
  QColor NoFrame() { return Dialog()->Surface().pixelColor(183 + 35, 147); }

  SimWorld world;
  SimProgram a{world, "10.0.0.1"};
  int result = -1;
  platform::Window::Handle accept_handle = 0;
  int64_t opened_at = 0, closed_at = -1;
};

TEST_F(PictureDialogsTest, APressTakesTheFramedChoiceAndYesDuringTheFirstSecond) {
  a.Start();
  for (const auto& [delay, expected] : {std::pair{500, 1}, std::pair{1500, 2}, std::pair{2500, 1}}) {
    OpenAccept();
    world.RunFor(delay);
    a.platform().RightClick(*Dialog(), QPoint(20, 20));
    EXPECT_EQ(result, expected) << "press at " << delay;
    result = -1;
  }
}

TEST_F(PictureDialogsTest, TheRedFrameAlternatesNaoSimAndARepaintWipesItTillTheNextTick) {
  a.Start();
  OpenAccept();
  world.RunFor(999);
  EXPECT_NE(YesFrame(), kRed);
  EXPECT_NE(NoFrame(), kRed);
  world.RunFor(1);
  EXPECT_EQ(NoFrame(), kRed);
  EXPECT_EQ(YesFrame(), kGrey);
  world.RunFor(1000);
  EXPECT_EQ(YesFrame(), kRed);
  EXPECT_EQ(NoFrame(), kGrey);
  // Covered and uncovered: the paint shows no frame, the choice stays.
  a.platform().Do([&] { Dialog()->InvalidateAll(); });
  EXPECT_NE(YesFrame(), kRed);
  EXPECT_NE(YesFrame(), kGrey);
  auto* dialog = dynamic_cast<ChoiceDialog*>(Dialog()->delegate());
  EXPECT_EQ(dialog->choice_is_yes, 1);
  world.RunFor(1000);
  EXPECT_EQ(NoFrame(), kRed);
  // The pictures stand where the layout puts them.
  EXPECT_EQ(Dialog()->Surface().copy(51, 156, 40, 40), resources::Bitmap(resources::kYes).copy(10, 10, 40, 40));
  EXPECT_EQ(Dialog()->Surface().copy(192, 156, 40, 40), resources::Bitmap(resources::kNo).copy(10, 10, 40, 40));
}

TEST_F(PictureDialogsTest, TheClosingMessageEndsTheAcceptDialogWithZero) {
  a.Start();
  OpenAccept();
  world.RunFor(1200);
  a.platform().PostMessage(accept_handle, CLOSE_DIALOG_MESSAGE);
  world.RunPending();
  EXPECT_EQ(result, 0);
}

TEST_F(PictureDialogsTest, ARightClickOverTheMainWindowGoesToTheOpenDialog) {
  a.Start();
  OpenAccept();
  world.RunFor(1300);  // "Não" framed
  a.RightClick();      // on the main window, which is disabled under the dialog
  EXPECT_EQ(result, 2);
  // The wait dialog takes it the same way.
  a.platform().Do([&] {
    WaitDialog dialog(a.dlg(), nullptr);
    result = dialog.DoModal();
  });
  world.RunFor(400);
  a.RightClick();
  EXPECT_EQ(result, 1);
}

TEST_F(PictureDialogsTest, APortPressGoesToTheDialogOnTopWhateverPollsFirst) {
  a.Start();
  world.RunFor(50);  // the dialog polls at x50, the main window at x00
  OpenAccept();
  world.RunUntil(1410);  // "Não" framed since 1050
  a.PressSwitch();
  world.RunUntil(1460);  // the dialog's poll at 1450 reads it
  EXPECT_EQ(result, 2);
  result = -1;
  OpenAccept();  // now the dialog polls at x60
  world.RunUntil(1570);
  a.PressSwitch();
  // The main window's poll at 1600 leaves it for the dialog, which reads it
  // at 1660, before its first frame: "Sim".
  world.RunUntil(1670);
  EXPECT_EQ(result, 1);
}

TEST_F(PictureDialogsTest, AlertsCloseByThemselvesAndIgnoreEveryPress) {
  a.Start();
  for (int n = 1; n <= 8; ++n) {
    const int64_t start = world.Now();
    int64_t end = -1;
    a.platform().Do([&] {
      AlertDialog alert(a.dlg(), n);
      EXPECT_EQ(alert.DoModal(), 1);
      end = world.Now();
    });
    ASSERT_TRUE(Dialog());
    EXPECT_EQ(Dialog()->ClientSize(), QSize(308, 210));
    EXPECT_EQ(Dialog()->Surface(), resources::Bitmap(AlertDialog::BitmapOf(n)));
    world.RunFor(1000);
    a.RightClick();
    a.platform().RightClick(*Dialog(), QPoint(100, 100));
    a.PressSwitch();
    world.RunFor(200);
    EXPECT_EQ(end, -1) << n;
    world.RunFor(AlertDialog::PeriodOf(n) - 1200 - 1);
    EXPECT_EQ(end, -1) << n;
    world.RunFor(1);
    EXPECT_EQ(end - start, n == 7 || n == 8 ? 4000 : 5000) << n;
    world.RunFor(1000);
  }
  EXPECT_FALSE(a.finished());  // the presses did not reach the menu either
}

}  // namespace
}  // namespace brindoma
