// The person asked to take a call sees who is calling: a contact by picture
// and name, anyone else by address.
#include <gtest/gtest.h>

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
  EXPECT_EQ(dialog->text_box()->Text(), QStringLiteral("Avó"));
  EXPECT_EQ(PictureShown(), kColour);
}

TEST_F(CallerShownTest, AnUnknownCallerByAddress) {
  world.lan().InjectDatagram("10.0.0.9", 31222, "10.0.0.2", 31222, ControlDatagram{MSG_CALL_REQUEST}.Encode());
  world.RunFor(10);
  auto* dialog = b.Top<AcceptDialog>();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->text_box()->Text(), "10.0.0.9");
  EXPECT_NE(PictureShown(), kColour);
}

}  // namespace
}  // namespace brindoma
