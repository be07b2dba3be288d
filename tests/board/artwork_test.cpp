/*
 * Checks the bundled resources: the size of each picture by id, the common 308 x 210 size of the
 * alert cards, the 32 x 32 window icon, the frame colours of two alert cards, the cursor masks
 * pixel by pixel, and the fixed texts. An id without a resource gives a null image or an empty
 * string rather than failing.
 */
#include <gtest/gtest.h>

#include "resources/artwork.h"
#include "resources/strings.h"

namespace brindoma::resources {
namespace {

TEST(ArtworkTest, EveryPictureHasItsSize) {
  // Pairs each id with its expected size: most cells are 64 x 64, labels 50 x 14, and the large
  // question mark and cancel picture 80 x 80.
  const std::pair<int, QSize> sizes[] = {
      {kDeleteCell, {64, 64}},     {kNewLineCell, {64, 64}},  {kArrowUp, {64, 64}},       {kCursorAndMask, {64, 64}},
      {kMoreCell, {64, 64}},
      {kQuestionMark, {64, 64}},   {kLabelSair, {50, 14}},    {kCursorOrMask, {64, 64}},  {kArrowDown, {64, 64}},
      {kRedX, {64, 64}},           {kPhonesRing, {64, 64}},   {kQuestionMarkLarge, {80, 80}},
      {kPhoneWall, {64, 64}},      {kLabelLigar, {50, 14}},   {kLabelDesligar, {50, 14}}, {kYes, {64, 64}},
      {kNo, {64, 64}},             {kTitleAccept, {159, 18}}, {kTitleWait, {261, 36}},    {kLabelSimbolos, {50, 14}},
      {kCancelCall, {80, 80}},
  };
  // Streams the id on failure so the failing picture can be told apart.
  for (const auto& [id, size] : sizes) EXPECT_EQ(Bitmap(id).size(), size) << id;
  for (int id : {kAlertNoConnection, kAlertEnded, kAlertNoCommunication, kAlertNoCall, kAlertRefused, kAlertAccepted,
                 kAlertAlreadyInCall, kAlertBusy}) {
    EXPECT_EQ(Bitmap(id).size(), QSize(308, 210)) << id;
  }
  EXPECT_EQ(Icon(kIconWindow).size(), QSize(32, 32));
  // An id with no bitmap yields a null QImage.
  EXPECT_TRUE(Bitmap(129).isNull());
}

TEST(ArtworkTest, AlertCardsAreFramedRedOrBlueForTheAcceptedCall) {
  // At x 3 the ended card's red channel is 220, while the accepted card has 220 in blue instead;
  // its inside is grey 205.
  EXPECT_EQ(Bitmap(kAlertEnded).pixelColor(3, 100).red(), 220);
  EXPECT_EQ(Bitmap(kAlertAccepted).pixelColor(3, 100).blue(), 220);
  EXPECT_EQ(Bitmap(kAlertAccepted).pixelColor(150, 150), QColor(205, 205, 205));
}

TEST(ArtworkTest, TheCursorMasksHoldTheBarExactly) {
  const QImage and_mask = Bitmap(kCursorAndMask), or_mask = Bitmap(kCursorOrMask);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      // The bar is columns 6 to 8 and rows 4 to 59, 3 x 56 pixels: blue in the AND mask and white
      // in the OR mask, with white and black respectively everywhere else.
      const bool bar = x >= 6 && x <= 8 && y >= 4 && y <= 59;
      // ASSERT stops at the first wrong pixel rather than reporting up to 4096 failures.
      ASSERT_EQ(and_mask.pixelColor(x, y), bar ? QColor(0, 0, 255) : QColor(Qt::white));
      ASSERT_EQ(or_mask.pixelColor(x, y), bar ? QColor(Qt::white) : QColor(Qt::black));
    }
  }
}

TEST(ArtworkTest, TheFixedTexts) {
  EXPECT_EQ(String(kStrConnectFailed), "Não foi possível ligar ao outro computador.\nTentar de novo?");
  EXPECT_EQ(String(kStrErrorSending), "Erro ao enviar pela rede");
  // An id with no string gives an empty QString.
  EXPECT_TRUE(String(102).isEmpty());
}

}  // namespace
}  // namespace brindoma::resources
