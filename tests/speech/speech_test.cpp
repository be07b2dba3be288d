// Speech and sounds ([speech] in brindoma.ini), on virtual time: what is
// said as the frame moves, when, what is cut off, and how the scan waits
// for a long name; the chosen picture's name; the ring and the arrival
// sound; silence with every choice off; and a voice that can't speak.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "dialogs/choice_dialog.h"
#include "profiles/profile_select.h"
#include "library/symbol_library.h"
#include "support/two_copies.h"

namespace brindoma {
namespace {

using platform::sim::SimSpeech;

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

void AddPictures(testing::SimProgram& p, const QString& category, const QStringList& files) {
  const QString root = p.dir() + "Directorio Simbolos/";
  QDir().mkpath(root + category);
  QImage image(64, 64, QImage::Format_RGB32);
  image.fill(Qt::white);
  image.save(root + category + ".bmp", "BMP");
  for (const QString& file : files) image.save(root + category + "/" + file, "BMP");
}

// The words said from `from` on, in order.
std::vector<std::string> Words(const SimSpeech& speech, size_t from = 0, size_t count = 100) {
  std::vector<std::string> words;
  for (size_t i = from; i < speech.said().size() && words.size() < count; ++i) {
    words.push_back(speech.said()[i].text.toStdString());
  }
  return words;
}
using Said = std::vector<std::string>;

class SpeechTest : public testing::TwoCopiesTest {
 protected:
  void WriteStores() override {
    TwoCopiesTest::WriteStores();
    AddPictures(a, "1 Necessidades", {"01 sim.bmp", "02_água.bmp", "03-casa de banho.bmp"});
    AddPictures(a, "Animais", {"gato.bmp"});
    AddPictures(b, "Animais", {"gato.bmp"});
    WriteFile(a.dir() + "brindoma.ini", a_ini);
    WriteFile(b.dir() + "brindoma.ini", b_ini);
  }
  SimSpeech& SpeechOf(testing::SimProgram& p) { return p.platform().speech(); }
  // Runs until the menu frames `cell`, then presses.
  void PressOnMenu(int cell) { Menu(a, cell); }

  QByteArray a_ini = "[speech]\nscan=true\n";
  QByteArray b_ini = "";
};

class ChosenSpeechTest : public SpeechTest {
 protected:
  ChosenSpeechTest() { a_ini = "[speech]\nscan=true\nchosen=true\n"; }
};

class PartnerSoundsTest : public SpeechTest {
 protected:
  PartnerSoundsTest() {
    a_ini = "";
    b_ini = "[speech]\nscan=true\nring=true\narrival=true\n";
  }
};

class SilentSpeechTest : public SpeechTest {
 protected:
  SilentSpeechTest() {
    a_ini = "";
    b_ini = "[speech]\nscan=false\nchosen=false\nring=false\narrival=false\n";
  }
};

TEST_F(SpeechTest, EveryItemIsSaidAsTheFrameReachesItOverMenuListAndBoard) {
  SimSpeech& speech = SpeechOf(a);
  const int64_t start = world.Now();
  world.RunFor(3500);
  // The menu, a name a step, "Símbolos" with its accent.
  ASSERT_EQ(Words(speech), (Said{"Sair", "Ligar", "Desligar", "Símbolos"}));
  for (int i = 1; i < 4; ++i) EXPECT_EQ(speech.said()[i].at_ms - speech.said()[i - 1].at_ms, 1000);
  EXPECT_GE(speech.said()[0].at_ms, start);
  EXPECT_TRUE(a.Traced("fala: Símbolos"));
  a.RightClick();  // into the list
  world.RunFor(4100);  // a first step with nothing framed, then a row a step
  EXPECT_EQ(Words(speech, 4), (Said{"Voltar ao Menu", "Necessidades", "Animais"}))
      << ::testing::PrintToString(speech.Transcript());
  // Into "Necessidades", and one pass of its board: the fixed cells, and
  // the pictures by name, without their extension or order numbers.
  for (int i = 0; i < 20 && a.dlg().category_list()->Selection() != 1; ++i) world.RunFor(100);
  const size_t board = speech.said().size();
  a.RightClick();
  world.RunFor(10000);
  EXPECT_EQ(Words(speech, board, 7), (Said{"Voltar", "Nova linha", "Apagar", "sim", "água", "casa de banho", "Voltar"}));
  // Nothing the scan reached was cut off: each name ended before the next.
  for (size_t i = board; i < speech.said().size(); ++i) EXPECT_FALSE(speech.said()[i].cut_off);
}

TEST_F(SpeechTest, ALongNameHoldsTheStepAndTheScanThenGoesOnOnTime) {
  SimSpeech& speech = SpeechOf(a);
  world.RunFor(500);
  speech.set_ms_per_character(400);  // "Ligar": 2000 ms, twice the step
  const int64_t sair = speech.said()[0].at_ms;
  world.RunFor(4000);
  ASSERT_GE(speech.said().size(), 3u);
  // "Sair" was said at 70 ms a letter; "Ligar" came a step later and took
  // 2 s: "Desligar" waited for it to end, not a moment longer.
  const auto& ligar = speech.said()[1];
  EXPECT_EQ(ligar.at_ms, sair + 1000);
  EXPECT_EQ(ligar.end_ms, ligar.at_ms + 2000);
  EXPECT_FALSE(ligar.cut_off);
  EXPECT_EQ(speech.said()[2].text, "Desligar");
  EXPECT_EQ(speech.said()[2].at_ms, ligar.end_ms);
  // The frame moved with the name, never ahead of it.
  speech.set_ms_per_character(70);
  const int64_t desligar_end = speech.said()[2].end_ms;
  world.RunUntil(desligar_end + 1);
  EXPECT_EQ(a.dlg().scanner().menu_index() - 1, 3);  // "Símbolos", said at once
  EXPECT_EQ(speech.said()[3].at_ms, desligar_end);
  // Then the pace is the step again, counted from there.
  world.RunFor(1500);
  ASSERT_GE(speech.said().size(), 5u);
  EXPECT_EQ(speech.said()[4].at_ms, desligar_end + 1000);
}

TEST_F(SpeechTest, AVoiceThatNeverEndsHoldsTheScanFiveSecondsAtMost) {
  SimSpeech& speech = SpeechOf(a);
  world.RunFor(500);
  speech.set_ms_per_character(60'000);  // "Ligar": five minutes
  world.RunFor(1000);
  ASSERT_EQ(speech.said().back().text, "Ligar");
  const int64_t ligar = speech.said().back().at_ms;
  world.RunFor(6000);
  ASSERT_GE(speech.said().size(), 3u);
  const auto& desligar = speech.said()[2];
  EXPECT_EQ(desligar.text, "Desligar");
  EXPECT_GE(desligar.at_ms, ligar + Announcer::kLongestHoldMs);
  EXPECT_LE(desligar.at_ms, ligar + Announcer::kLongestHoldMs + 1000);  // at the first step after the bound
  EXPECT_TRUE(speech.said()[1].cut_off);
}

TEST_F(SpeechTest, TheCallSelectionSaysEachPersonAndWaitsForALongName) {
  SimSpeech& speech = SpeechOf(a);
  PressOnMenu(1);  // "Ligar"
  ASSERT_TRUE(a.Top<ProfileSelect>());
  const size_t from = speech.said().size();
  world.RunFor(3500);
  ASSERT_GE(speech.said().size(), from + 3);
  const auto& cancel = speech.said()[from];
  EXPECT_EQ(cancel.text, QStringLiteral("Cancelar Ligação"));  // 16 letters: 1120 ms, longer than the step
  EXPECT_EQ(speech.said()[from + 1].text, "B");
  EXPECT_EQ(speech.said()[from + 1].at_ms, cancel.end_ms);  // framed as soon as the name ended
  EXPECT_EQ(speech.said()[from + 2].at_ms, cancel.end_ms + 1000);
  EXPECT_EQ(a.Top<ProfileSelect>()->list()->Selection(), 0);
}

TEST_F(ChosenSpeechTest, APressCutsOffTheNameAndTheChosenPictureIsSaid) {
  SimSpeech& speech = SpeechOf(a);
  PressOnMenu(3);  // the list
  for (int i = 0; i < 30 && a.dlg().category_list()->Selection() != 1; ++i) world.RunFor(100);
  // "Necessidades" is being said when the press opens it: the board's
  // first name, "Voltar", cuts it off at once.
  ASSERT_TRUE(speech.speaking());
  a.RightClick();
  const auto& cut = speech.said()[speech.said().size() - 2];
  EXPECT_EQ(cut.text, QStringLiteral("Necessidades")) << ::testing::PrintToString(speech.Transcript());
  EXPECT_TRUE(cut.cut_off);
  EXPECT_EQ(cut.end_ms, world.Now());
  EXPECT_EQ(speech.said().back().text, QStringLiteral("Voltar"));
  // Choosing "água" says it as it goes into the message.
  a.platform().Do([&] {
    a.dlg().scanner().FrameBoardCell(4);
    a.dlg().ApplyBoardCell();
  });
  EXPECT_EQ(speech.said().back().text, QStringLiteral("água"));
  EXPECT_EQ(speech.said().back().at_ms, world.Now());
  EXPECT_TRUE(a.Traced("fala: água"));
  EXPECT_EQ(a.dlg().compose_area().cursor(), 1);
}

class ChosenByRowsSpeechTest : public SpeechTest {
 protected:
  ChosenByRowsSpeechTest() { a_ini = "[speech]\nscan=true\nchosen=true\n[scan]\nmethod=rows\n"; }
};

// The chosen picture's name is heard whole: the row framed after the choice
// waits for it, and so does the scan's next step.
TEST_F(ChosenByRowsSpeechTest, AChosenNameIsSaidWholeBeforeTheNextFramedName) {
  SimSpeech& speech = SpeechOf(a);
  PressOnMenu(3);
  for (int i = 0; i < 30 && a.dlg().category_list()->Selection() != 1; ++i) world.RunFor(100);
  a.RightClick();  // "Necessidades"
  // Row 2 holds "sim" and "água": into it, then choose "água".
  for (int i = 0; i < 60 && a.dlg().scanner().board_row() != 1; ++i) world.RunFor(100);
  a.RightClick();
  for (int i = 0; i < 60 && a.dlg().scanner().board_cell() != 4; ++i) world.RunFor(100);
  speech.set_ms_per_character(500);  // "água": 2 s, twice the step
  const size_t chosen = speech.said().size();
  a.RightClick();
  world.RunFor(4000);
  ASSERT_GT(speech.said().size(), chosen + 1) << ::testing::PrintToString(speech.Transcript());
  const auto& name = speech.said()[chosen];
  EXPECT_EQ(name.text, QStringLiteral("água"));
  EXPECT_FALSE(name.cut_off);
  EXPECT_EQ(speech.said()[chosen + 1].text, QStringLiteral("Linha 1")) << ::testing::PrintToString(speech.Transcript());
  EXPECT_EQ(speech.said()[chosen + 1].at_ms, name.end_ms);
}

TEST_F(PartnerSoundsTest, SimAndNaoAndTheRingWhileTheCallWaits) {
  SimSpeech& speech = SpeechOf(b);
  Call(a);
  world.RunFor(10);
  ASSERT_TRUE(b.Top<AcceptDialog>());
  EXPECT_TRUE(speech.ringing());
  EXPECT_EQ(speech.sounds().back().kind, SimSpeech::Sound::kRingStarted);
  const size_t before = speech.said().size();
  world.RunFor(2100);
  EXPECT_EQ(Words(speech, before, 2), (Said{"Não", "Sim"}));  // the question frames "Não" first
  b.platform().RightClick(*b.top(), QPoint(10, 10));
  world.RunFor(10);
  ASSERT_EQ(b.dlg().call().state(), CallState::kConnectedAsCallee);
  EXPECT_FALSE(speech.ringing());
  EXPECT_EQ(speech.sounds().back().kind, SimSpeech::Sound::kRingStopped);
  // One arrival sound a picture; a new line or a delete makes none.
  world.RunFor(5000);
  a.OpenCategory(2);
  world.RunFor(100);
  auto apply = [&](int cell) {
    a.platform().Do([&] {
      a.dlg().scanner().FrameBoardCell(cell);
      a.dlg().ApplyBoardCell();
    });
    world.RunFor(300);
  };
  apply(3);
  apply(1);
  apply(3);
  apply(2);
  int arrivals = 0;
  for (const auto& sound : speech.sounds()) arrivals += sound.kind == SimSpeech::Sound::kArrival;
  EXPECT_EQ(arrivals, 2);
}

TEST_F(SilentSpeechTest, WithEveryChoiceOffNothingIsSaidOrPlayed) {
  Connect();
  a.OpenCategory(2);
  world.RunFor(3000);
  a.platform().Do([&] {
    a.dlg().scanner().FrameBoardCell(3);
    a.dlg().ApplyBoardCell();
  });
  world.RunFor(3000);
  for (testing::SimProgram* p : {&a, &b}) {
    EXPECT_TRUE(SpeechOf(*p).said().empty());
    EXPECT_TRUE(SpeechOf(*p).sounds().empty());
    for (const std::string& line : p->traces()) EXPECT_EQ(line.rfind("fala:", 0), std::string::npos) << line;
  }
}

TEST_F(SpeechTest, AVoiceThatCantSpeakIsToldOnceAndTheScanGoesOn) {
  SimSpeech& speech = SpeechOf(a);
  speech.set_dead(true);
  const int framed = a.dlg().scanner().menu_index();
  world.RunFor(5000);
  // Five steps in five seconds, as without speech.
  EXPECT_EQ(a.dlg().scanner().menu_index(), (framed + 5 - 1) % 4 + 1);
  EXPECT_TRUE(a.main_window().caption().contains(QStringLiteral("sem som")));
  int told = 0;
  for (const std::string& line : a.traces()) told += line.rfind("fala: sem som", 0) == 0;
  EXPECT_EQ(told, 1);  // the same reason, five times: traced once
  EXPECT_TRUE(a.platform().message_boxes().empty());  // no box stops the scan
}

TEST(SpokenPictureNameTest, OrderNumbersAndExtensionsAreNotSaid) {
  EXPECT_EQ(SpokenPictureName("01 sim.bmp"), "sim");
  EXPECT_EQ(SpokenPictureName("02_água.BMP"), "água");
  EXPECT_EQ(SpokenPictureName("03-casa de banho.png"), "casa de banho");
  EXPECT_EQ(SpokenPictureName("Directorio Simbolos/Casa/10 lavar_os_dentes.jpg"), "lavar os dentes");
  EXPECT_EQ(SpokenPictureName("2024.bmp"), "2024");  // a name, not an order
  EXPECT_EQ(SpokenPictureName("_.bmp"), "_.bmp");
}

}  // namespace
}  // namespace brindoma
