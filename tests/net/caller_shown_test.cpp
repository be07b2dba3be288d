// The person asked to take a call sees who is calling: a contact by picture
// and name, anyone else by address.
#include <gtest/gtest.h>

#include "board/board_painter.h"
#include "net/control_datagram.h"
#include "support/two_copies.h"

namespace brindoma {
namespace {

class CallerShownTest : public testing::TwoCopiesTest {
 protected:
  void WriteStores() override {
    TwoCopiesTest::WriteStores();
    // B knows A by a picture kept beside its list, named relative to it.
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(kColour);
    picture.save(b.dir() + "avo.bmp", "BMP");
    b.WriteStore(ProfileStore::Serialize({ProfileStore::JoinProfileRecord("Avó", "10.0.0.1", "avo.bmp")}));
  }
  QColor PictureShown() {
    return b.top()->Surface().pixelColor(AcceptDialog::kCallerPicture.center());
  }
  const QColor kColour{200, 40, 120};
};

TEST_F(CallerShownTest, AKnownCallerByPictureAndName) {
  Call(a);
  world.RunFor(10);
  auto* dialog = b.Top<AcceptDialog>();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->caller_name()->Text(), QStringLiteral("Avó"));
  EXPECT_EQ(PictureShown(), kColour);
}

TEST_F(CallerShownTest, AnUnknownCallerByAddress) {
  world.lan().InjectDatagram("10.0.0.9", 31222, "10.0.0.2", 31222, ControlDatagram{MSG_CALL_REQUEST}.Encode());
  world.RunFor(10);
  auto* dialog = b.Top<AcceptDialog>();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->caller_name()->Text(), "10.0.0.9");
  EXPECT_NE(PictureShown(), kColour);
}

}  // namespace
}  // namespace brindoma

namespace brindoma {
namespace {

// From the choice of a contact until the call is answered or given up, the
// caller's receive area shows whom it is calling; the scan goes on.
class CallingPanelTest : public testing::TwoCopiesTest {
 protected:
  bool PanelShown() {
    const QRect frame = CallingPanel::Frame(a.dlg().screen().receive_region());
    return a.main_window().Surface().pixelColor(frame.topLeft() + QPoint(6, 6)) == board::kWindowFace;
  }
};

TEST_F(CallingPanelTest, FromTheChoiceUntilTheAnswer) {
  EXPECT_FALSE(PanelShown());
  Call(a);
  world.RunFor(10);
  EXPECT_TRUE(PanelShown());
  ASSERT_TRUE(b.Top<AcceptDialog>());
  const int menu_index = a.dlg().scanner().menu_index();
  world.RunFor(1000);
  EXPECT_NE(a.dlg().scanner().menu_index(), menu_index);  // the scan goes on beneath it
  ASSERT_EQ(b.Top<AcceptDialog>()->choice_is_yes, 0);
  b.platform().RightClick(*b.top(), QPoint(10, 10));  // "Não": refused
  world.RunFor(10);
  EXPECT_FALSE(PanelShown());
  world.RunFor(6000);
  Call(a);
  world.RunFor(300);
  EXPECT_TRUE(PanelShown());
  b.platform().Do([&] { b.top()->EndModal(kResultYes); });  // accepted
  world.RunFor(10);
  EXPECT_FALSE(PanelShown());
}

TEST_F(CallingPanelTest, UntilTheCallIsCancelled) {
  Call(a);
  world.RunFor(10);
  ASSERT_TRUE(b.Top<AcceptDialog>());  // ringing, and nobody answers
  world.RunFor(kAnswerWaitMs);
  ASSERT_TRUE(a.Top<WaitDialog>());
  EXPECT_TRUE(PanelShown());
  a.platform().Do([&] { a.top()->EndModal(kResultNo); });  // stop waiting
  world.RunFor(10);
  EXPECT_FALSE(PanelShown());
  EXPECT_FALSE(b.Top<AcceptDialog>());  // told, its question closes
}

TEST_F(CallingPanelTest, UntilTheCallIsGivenUp) {
  world.lan().SetPresent("10.0.0.2", false);
  Call(a);
  world.RunFor(10);
  EXPECT_TRUE(PanelShown());
  world.RunFor(22000);  // nobody answered at all
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(Alert(a), 1);
}

}  // namespace
}  // namespace brindoma
