// The scan's clock: a frame moves only on its step. Pictures arriving,
// cards and questions opening and closing, and presses meant for the window
// on top never move, shorten or speak the frame of the window beneath.
#include <QFile>
#include <gtest/gtest.h>

#include "support/screen_probe.h"
#include "support/two_copies.h"

namespace brindoma {
namespace {

using testing::SimProgram;

class ScanClockTest : public testing::TwoCopiesTest {
 protected:
  void WriteStores() override {
    TwoCopiesTest::WriteStores();
    QFile ini(a.dir() + "brindoma.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(ini_);
  }
  // Runs `ms` a millisecond at a time and returns how long each menu cell
  // stayed framed, whole stays only (the first and last are cut by the window).
  std::vector<int64_t> MenuStays(SimProgram& p, int64_t ms) {
    std::vector<int64_t> changes;
    int framed = p.dlg().scanner().menu_index();
    for (int64_t t = 0; t < ms; ++t) {
      world.RunFor(1);
      if (p.dlg().scanner().menu_index() != framed) {
        framed = p.dlg().scanner().menu_index();
        changes.push_back(world.Now());
      }
    }
    std::vector<int64_t> stays;
    for (size_t i = 1; i < changes.size(); ++i) stays.push_back(changes[i] - changes[i - 1]);
    return stays;
  }
  QByteArray ini_ = "[switch]\nkeys=Space\ngamepad=true\n";
  QImage Picture(QColor colour) {
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
  }
};

TEST_F(ScanClockTest, PicturesArrivingAtEveryPhaseOfTheStepNeverMoveTheMenuFrame) {
  Connect();
  world.RunFor(2000);
  // B sends a picture every 70 ms: over 14 steps every phase of A's step is hit.
  std::vector<int64_t> changes;
  int framed = a.dlg().scanner().menu_index();
  for (int i = 0; i < 200; ++i) {
    b.platform().Do([&] { b.dlg().call().SendPicture(Picture(i % 2 ? Qt::red : Qt::blue)); });
    for (int ms = 0; ms < 70; ++ms) {
      world.RunFor(1);
      if (a.dlg().scanner().menu_index() == framed) continue;
      framed = a.dlg().scanner().menu_index();
      changes.push_back(world.Now());
    }
  }
  std::vector<int64_t> stays;
  for (size_t i = 1; i < changes.size(); ++i) stays.push_back(changes[i] - changes[i - 1]);
  EXPECT_GT(a.dlg().receive_area().cursor(), 0);  // the pictures did arrive
  ASSERT_GE(stays.size(), 12u);
  for (int64_t stay : stays) EXPECT_EQ(stay, 1000);
}

TEST_F(ScanClockTest, AfterACardOrAQuestionClosesEveryItemStaysAWholeStep) {
  Menu(a, 2);  // "Desligar" with no call: a card for five seconds
  world.RunFor(10);
  ASSERT_EQ(Alert(a), 4);
  const int framed = a.dlg().scanner().menu_index();
  world.RunFor(5000);
  ASSERT_EQ(Alert(a), 0);
  EXPECT_EQ(a.dlg().scanner().menu_index(), framed);  // the card's closing moved nothing
  for (int64_t stay : MenuStays(a, 5500)) EXPECT_EQ(stay, 1000);
  // A question: B calls, A says "Não" through it.
  Call(b);
  world.RunFor(10);
  ASSERT_TRUE(a.Top<AcceptDialog>());
  const int under_question = a.dlg().scanner().menu_index();
  world.RunFor(1500);
  a.platform().RightClick(*a.top(), QPoint(10, 10));
  world.RunFor(1);
  EXPECT_FALSE(a.Top<AcceptDialog>());
  EXPECT_EQ(a.dlg().scanner().menu_index(), under_question);
  world.RunFor(998);
  EXPECT_EQ(a.dlg().scanner().menu_index(), under_question);  // a whole first step
  for (int64_t stay : MenuStays(a, 4500)) EXPECT_EQ(stay, 1000);
}

class SpokenScanClockTest : public ScanClockTest {
 protected:
  SpokenScanClockTest() { ini_ = "[speech]\nscan=true\n[switch]\nkeys=Space\ngamepad=true\n"; }
};

TEST_F(SpokenScanClockTest, APressOnAQuestionFromAnySourceChangesNothingBeneathIt) {
  struct Source {
    const char* name;
    std::function<void()> press;
  };
  const Source sources[] = {
      {"right button", [&] { a.platform().RightClick(*a.top(), QPoint(10, 10)); }},
      {"port", [&] { a.PressSwitch(); }},
      {"key", [&] { a.platform().PressKey(a.main_window(), "Space"); }},
      {"pad", [&] {
         a.platform().GamepadButton(305, true);
         a.platform().GamepadButton(305, false);
       }},
  };
  for (const Source& source : sources) {
    world.RunFor(6000);  // whatever card is up from before has gone
    Call(b);
    world.RunFor(10);
    ASSERT_TRUE(a.Top<AcceptDialog>()) << source.name;
    const int framed = a.dlg().scanner().menu_index();
    const size_t said = a.platform().speech().said().size();
    world.RunFor(1500);  // "Não" framed in the question
    source.press();
    world.RunFor(300);
    EXPECT_FALSE(a.Top<AcceptDialog>()) << source.name;
    EXPECT_EQ(a.dlg().scanner().menu_index(), framed) << source.name;
    EXPECT_EQ(a.dlg().call().state(), CallState::kIdle) << source.name;
    // Beneath the question the menu said nothing, and says nothing on its return.
    for (size_t i = said; i < a.platform().speech().said().size(); ++i) {
      const QString text = a.platform().speech().said()[i].text;
      EXPECT_TRUE(text == "Sim" || text == "Não") << source.name << ": " << text.toStdString();
    }
    EXPECT_FALSE(a.finished()) << source.name;
  }
}

TEST_F(ScanClockTest, WhileAQuestionIsOpenOnlyItsFrameShows) {
  Call(b);
  world.RunFor(10);
  ASSERT_TRUE(a.Top<AcceptDialog>());
  world.RunFor(100);
  EXPECT_EQ(testing::FramedMenuCell(a.main_window().Surface()), -1);
  world.RunFor(1500);
  a.platform().RightClick(*a.top(), QPoint(10, 10));
  world.RunFor(10);
  EXPECT_EQ(testing::FramedMenuCell(a.main_window().Surface()), a.dlg().scanner().menu_index() - 1);
}

class PacedScanClockTest : public ScanClockTest {
 protected:
  PacedScanClockTest() { ini_ = "[scan]\nstep_ms=2000\nfirst_step_ms=1000\n"; }
};

// A window that opens frames its first item after the carer's first step,
// then steps at the carer's pace.
TEST_F(PacedScanClockTest, AQuestionTakesTheCarersFirstStepThenTheirPace) {
  // The question, as B calls A.
  Call(b);
  world.RunFor(1);
  ASSERT_TRUE(a.Top<AcceptDialog>());
  AcceptDialog* question = a.Top<AcceptDialog>();
  world.RunFor(998);
  EXPECT_EQ(question->choice_is_yes, 1);  // nothing framed yet
  world.RunFor(2);
  EXPECT_EQ(question->choice_is_yes, 0);  // "Não" at the first step
  world.RunFor(1998);
  EXPECT_EQ(question->choice_is_yes, 0);
  world.RunFor(2);
  EXPECT_EQ(question->choice_is_yes, 1);  // "Sim" a whole step later
}

}  // namespace
}  // namespace brindoma
