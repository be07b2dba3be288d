// The carer's "Preferências": typed numbers checked, choices cycled, the
// user's own switch learned, and OK writing brindoma.ini and putting it in
// force at once; Cancelar changing nothing.
#include <QFile>
#include <cerrno>
#include <gtest/gtest.h>

#include "app/preferences_dialog.h"
#include "support/screen_probe.h"
#include "support/sim_program.h"

namespace brindoma {
namespace {

using testing::FramedMenuCell;

// Starts one simulated program and opens the preferences dialog before each test. The helpers run
// actions as events of that program and read back what it wrote to disk.
class PreferencesDialogTest : public ::testing::Test {
 protected:
  // Start runs before Open so the command reaches a running program; PreferencesOnDiskTest
  // overrides SetUp to do neither, so it can write the file before Start.
  void SetUp() override {
    a.Start();
    Open();
  }
  // Runs the command inside platform().Do so it is handled as an event of the simulated program;
  // tests call it again to reopen the dialog after OK has closed it.
  void Open() { a.platform().Do([&] { a.dlg().OnSystemCommand(kCommandPreferences); }); }
  // Null once the dialog has closed, which is how tests tell an accepted OK from a refused one.
  PreferencesDialog* Dialog() { return a.Top<PreferencesDialog>(); }
  void Do(const std::function<void()>& action) { a.platform().Do(action); }
  QByteArray Ini() {
    QFile file(a.dir() + "brindoma.ini");
    // An absent file and an empty one both come back as an empty array, so isEmpty() here means
    // nothing was written.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  platform::sim::SimWorld world;
  // Declared after world because members are built in declaration order and the program is
  // constructed from the world.
  testing::SimProgram a{world, "10.0.0.1"};
};

TEST_F(PreferencesDialogTest, OkWritesTheFileAndThePaceChangesAtOnce) {
  ASSERT_TRUE(Dialog());
  EXPECT_EQ(Dialog()->step_box()->Text(), "1000");  // today's values to start from
  EXPECT_EQ(Dialog()->mouse_button()->Text(), QStringLiteral("Rato: botão direito"));
  Do([&] {
    Dialog()->step_box()->SetText("2500");
    // The padded text is saved as first_step_ms=4000, so the box's text is trimmed before it is
    // read.
    Dialog()->first_step_box()->SetText(" 4000 ");
    Dialog()->keys_box()->SetText("Space, F7");
    // The mouse choice cycles from the starting right button to left and then to both, which is
    // why two clicks give mouse=both.
    Dialog()->mouse_button()->Click();  // left
    Dialog()->mouse_button()->Click();  // both
    Dialog()->confirm_exit_button()->Click();
    Dialog()->frame_button()->Click();
    Dialog()->method_button()->Click();
    Dialog()->speak_scan_button()->Click();
    Dialog()->ring_button()->Click();
    Dialog()->speech_rate_box()->SetText("200");
    Dialog()->rest_after_box()->SetText("3");
    Dialog()->recent_box()->SetText("20");
    Dialog()->speak_cell_button()->Click();
    Dialog()->ok_button()->Click();
  });
  EXPECT_FALSE(Dialog());
  const QByteArray ini = Ini();
  // The list includes values this test never touched, such as gamepad=false and volume=100, so OK
  // writes every preference and not only the changed ones.
  for (const char* line : {"step_ms=2500", "first_step_ms=4000", "keys=Space,F7", "mouse=both", "confirm_exit=true",
                           "gamepad=false", "hold_ms=0", "frame=high", "method=rows", "scan=true", "chosen=false",
                           "ring=true", "rate=200", "volume=100", "rest_after=3", "speak_cell=true", "recent=20"}) {
    EXPECT_TRUE(ini.contains(line)) << line << " in\n" << ini.constData();
  }
  EXPECT_EQ(a.dlg().preferences().step_ms, 2500);
  EXPECT_EQ(a.dlg().rest().passes_before_rest(), 3);
  EXPECT_EQ(a.dlg().recent().capacity(), 20);
  // OK applies the mouse choice at once: with both buttons as switches, the main window no longer
  // opens its menu on a left double click.
  EXPECT_FALSE(a.main_window().menu_on_left_double_click());
  EXPECT_TRUE(a.dlg().scan_frame().high());
  // Back on top, the framed item stays the first step's 4 s, then the menu
  // steps every 2.5 s (framed in yellow: the scanner tells where).
  const int framed = a.dlg().scanner().menu_index();
  // Worked timing from OK: the first step lasts 4000 ms, so the frame is unchanged at 3999 ms and
  // moves at 4000 ms. The next step lasts 2500 ms, so nothing changes at 2499 ms and the frame
  // moves at 2500 ms.
  world.RunFor(3999);
  EXPECT_EQ(a.dlg().scanner().menu_index(), framed);
  world.RunFor(1);
  const int next = a.dlg().scanner().menu_index();
  EXPECT_NE(next, framed);
  world.RunFor(2499);
  EXPECT_EQ(a.dlg().scanner().menu_index(), next);
  world.RunFor(1);
  EXPECT_NE(a.dlg().scanner().menu_index(), next);
}

TEST_F(PreferencesDialogTest, ANumberOutOfRangeIsSaidAndNothingIsWritten) {
  // Each value is refused for its own reason: 100 is below 300, "abc" and the empty text are not
  // numbers, and the last is above 10000 and beyond an int. That makes four message boxes with the
  // dialog still open.
  for (const char* typed : {"100", "abc", "", "99999999999"}) {
    Do([&] {
      Dialog()->step_box()->SetText(typed);
      Dialog()->ok_button()->Click();
    });
    ASSERT_TRUE(Dialog()) << typed;
  }
  ASSERT_EQ(a.platform().message_boxes().size(), 4u);
  EXPECT_TRUE(a.platform().message_boxes()[0].text.contains("300 a 10000")) << a.platform().message_boxes()[0].text.toStdString();
  EXPECT_TRUE(Ini().isEmpty());
  Do([&] { Dialog()->cancel_button()->Click(); });
  EXPECT_FALSE(Dialog());
  EXPECT_TRUE(Ini().isEmpty());
  // Cancel applies nothing, so the values in force still equal a default PreferenceValues, whose
  // step is the 1000 shown when the dialog opened.
  EXPECT_EQ(a.dlg().preferences(), PreferenceValues{});
}

TEST_F(PreferencesDialogTest, ACellSizeTheScreenCantShowIsRefusedWithTheReason) {
  // 1024 x 768: 96 and 128 pixels leave no room for both message areas.
  for (int clicks : {1, 2}) {
    Do([&] {
      // The cell size cycles 64, 96, 128 and back to 64, so one click gives 64 + 32 = 96 and two
      // clicks give 128, both too large for this screen.
      for (int i = 0; i < clicks; ++i) Dialog()->cell_button()->Click();
      Dialog()->ok_button()->Click();
    });
    ASSERT_TRUE(Dialog());
    const QString said = a.platform().message_boxes().back().text;
    EXPECT_TRUE(said.contains(QString("Imagens de %1 píxeis não cabem neste ecrã (1024×768)").arg(64 + 32 * clicks)))
        << said.toStdString();
    EXPECT_TRUE(said.contains("Cabem imagens de 64 píxeis")) << said.toStdString();
    EXPECT_TRUE(Ini().isEmpty());
    // Clicks round to 64 again: after one click two more are needed, after two clicks one more, so
    // the next pass starts from 64.
    for (int i = clicks; i < 3; ++i) Do([&] { Dialog()->cell_button()->Click(); });  // back to 64
  }
}

TEST_F(PreferencesDialogTest, TheFirstStepFollowsThePaceUnlessSetApartAndThePhonesPageIsTurnedOn) {
  Do([&] {
    Dialog()->step_box()->SetText("1500");
    // The phone page starts off, so one click turns it on.
    Dialog()->phone_button()->Click();
    Dialog()->phone_port_box()->SetText("31290");
    Dialog()->ok_button()->Click();
  });
  ASSERT_FALSE(Dialog());
  EXPECT_EQ(a.dlg().preferences().first_step_ms, 1500);
  // A first step never set apart follows the pace (1500 here) and is left out of the file, so it
  // keeps following later pace changes.
  EXPECT_FALSE(Ini().contains("first_step_ms")) << Ini().constData();
  EXPECT_TRUE(a.dlg().preferences().phone_enabled);
  EXPECT_EQ(a.dlg().preferences().phone_port, 31290);
  // Set apart, it stays apart when the pace changes again.
  Open();
  Do([&] {
    // Typing a first step sets it apart from the pace.
    Dialog()->first_step_box()->SetText("3000");
    Dialog()->ok_button()->Click();
  });
  Open();
  Do([&] {
    Dialog()->step_box()->SetText("800");
    Dialog()->phone_port_box()->SetText("80");
    Dialog()->ok_button()->Click();
  });
  // The refused port keeps the dialog open with 800 still typed, so the OK below saves it.
  ASSERT_TRUE(Dialog());  // a port below 1024 is refused
  EXPECT_TRUE(a.platform().message_boxes().back().text.contains("1024 a 65535"));
  Do([&] {
    Dialog()->phone_port_box()->SetText("31290");
    Dialog()->ok_button()->Click();
  });
  EXPECT_EQ(a.dlg().preferences().step_ms, 800);
  // The first step set apart at 3000 stays there although the pace changed to 800.
  EXPECT_EQ(a.dlg().preferences().first_step_ms, 3000);
}

TEST_F(PreferencesDialogTest, TheUsersOwnSwitchIsLearned) {
  // A key, whatever it is (Return too: many switch interfaces send it).
  Do([&] { Dialog()->learn_button()->Click(); });
  EXPECT_TRUE(Dialog()->learning());
  EXPECT_TRUE(a.top()->capturing_input());
  a.platform().PressKey(*a.top(), "Return");
  EXPECT_FALSE(Dialog()->learning());
  EXPECT_FALSE(a.top()->capturing_input());
  // The learned key replaces the whole key list rather than joining it.
  EXPECT_EQ(Dialog()->keys_box()->Text(), "Return");
  EXPECT_EQ(Dialog()->learn_status()->Text(), QStringLiteral("Aprendido: tecla Return"));
  // A left click: the left button joins the right one.
  Do([&] { Dialog()->learn_button()->Click(); });
  a.platform().Click(*a.top(), QPoint(5, 5), platform::MouseButton::kLeft);
  // A learned mouse button is added to the one already chosen, so right plus left reads as both
  // buttons.
  EXPECT_EQ(Dialog()->mouse_button()->Text(), QStringLiteral("Rato: os dois botões"));
  // A pad's button, though pads were off: they are watched while learning.
  Do([&] { Dialog()->learn_button()->Click(); });
  EXPECT_TRUE(a.platform().watching_gamepads());
  a.platform().GamepadButton(304, true);
  EXPECT_EQ(Dialog()->gamepad_button()->Text(), QStringLiteral("Comando de jogos: sim"));
  // Watching pads during learning is temporary: it stops once the button is learned, and only OK
  // with the pad switched on starts it for good.
  EXPECT_FALSE(a.platform().watching_gamepads());  // until OK says so
  // Escape while learning learns nothing and leaves the dialog open.
  Do([&] { Dialog()->learn_button()->Click(); });
  a.platform().PressKey(*a.top(), "Esc");
  ASSERT_TRUE(Dialog());
  // Escape cancels learning, so the key learned earlier is left as it was.
  EXPECT_EQ(Dialog()->keys_box()->Text(), "Return");
  Do([&] { Dialog()->ok_button()->Click(); });
  EXPECT_TRUE(Ini().contains("keys=Return"));
  EXPECT_TRUE(Ini().contains("gamepad=true"));
  EXPECT_TRUE(a.platform().watching_gamepads());
  // The learned key is the switch now: it chooses what is framed.
  while (FramedMenuCell(a.main_window().Surface()) != 3) world.RunFor(100);
  a.platform().PressKey(a.main_window(), "Return");
  EXPECT_EQ(a.dlg().scanner().mode(), ScanMode::kCategoryList);
}

TEST_F(PreferencesDialogTest, UnknownLinesOfTheFileAreKept) {
  // Cancel closes this program's dialog so the test can write the file in its directory without
  // the dialog saving over it.
  Do([&] { Dialog()->cancel_button()->Click(); });
  QFile file(a.dir() + "brindoma.ini");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("; written by the carer's setup script\n[speech]\nscan=true\n");
  file.close();
  // Read at start-up only: a fresh program reads it.
  testing::SimProgram b{world, "10.0.0.2"};
  QFile::copy(a.dir() + "brindoma.ini", b.dir() + "brindoma.ini");
  b.Start();
  b.platform().Do([&] { b.dlg().OnSystemCommand(kCommandPreferences); });
  b.platform().Do([&] { b.Top<PreferencesDialog>()->ok_button()->Click(); });
  QFile saved(b.dir() + "brindoma.ini");
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QByteArray text = saved.readAll();
  // Saving keeps the hand-written comment and section first, byte for byte, and adds the known
  // keys it did not find, such as step_ms=1000.
  EXPECT_TRUE(text.startsWith("; written by the carer's setup script\n[speech]\nscan=true\n")) << text.constData();
  EXPECT_TRUE(text.contains("step_ms=1000"));
}


class PreferencesOnDiskTest : public PreferencesDialogTest {
 protected:
  // Empty so each test writes the file before starting the program and opening the dialog.
  void SetUp() override {}
  void WriteIni(const QByteArray& bytes) {
    QFile file(a.dir() + "brindoma.ini");
    // Truncate lets a test write the file again over a longer earlier version.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }
};

TEST_F(PreferencesOnDiskTest, ALatin1CommentLeavesEveryPreferenceInForceAndTheCarerIsToldOnce) {
  WriteIni("; configura\xe7\xe3o da Ana\n[scan]\nstep_ms=2000\n[switch]\nkeys=Space\n");
  a.Start();
  EXPECT_EQ(a.dlg().preferences().step_ms, 2000);
  EXPECT_EQ(a.dlg().preferences().keys, QStringList{"Space"});
  // The line that cannot be read as UTF-8 is only reported in the main window's caption; no
  // message box interrupts the user, and the other preferences stay in force.
  EXPECT_EQ(a.main_window().caption(), QStringLiteral("Tamsorel — brindoma.ini: 1 linha(s) lida(s) como Windows-1252"));
  EXPECT_TRUE(a.platform().message_boxes().empty());
  // Saved from Preferências: the carer's comment stays as it was written.
  Open();
  Do([&] {
    Dialog()->step_box()->SetText("2500");
    Dialog()->ok_button()->Click();
  });
  EXPECT_FALSE(Dialog());
  // Saving rewrites step_ms in place and leaves the comment's bytes as they were, and the caption
  // returns to its plain title.
  EXPECT_TRUE(Ini().startsWith("; configura\xe7\xe3o da Ana\n[scan]\nstep_ms=2500\n"));
  EXPECT_EQ(a.main_window().caption(), "Tamsorel");
}

TEST_F(PreferencesOnDiskTest, AFullDiskOrAnotherProgramsChangeKeepsTheFileAndTheDialog) {
  WriteIni("[scan]\nstep_ms=2000\n");
  a.Start();
  Open();
  // The simulated disk fails every write with ENOSPC until it is reset below.
  a.platform().Files().SetWriteErrorForTest(ENOSPC);
  Do([&] {
    Dialog()->step_box()->SetText("2500");
    Dialog()->ok_button()->Click();
  });
  ASSERT_TRUE(Dialog());
  EXPECT_EQ(Dialog()->step_box()->Text(), "2500");
  EXPECT_EQ(a.platform().message_boxes().back().text, "O disco está cheio: as preferências não foram guardadas.");
  // The failed save leaves the file and the values in force unchanged, and the dialog keeps the
  // typed 2500 so the carer can try again.
  EXPECT_EQ(Ini(), "[scan]\nstep_ms=2000\n");
  EXPECT_EQ(a.dlg().preferences().step_ms, 2000);
  a.platform().Files().SetWriteErrorForTest(std::nullopt);
  // Meanwhile a setup script writes the file: the carer is asked, and
  // chooses to put the script's values in force.
  WriteIni("[scan]\nstep_ms=3000\n");
  // Sets Yes as the answer to the next message box, the question asked when OK finds the file
  // changed on disk.
  a.platform().ScriptMessageBox(platform::MessageBoxResult::kYes);
  Do([&] { Dialog()->ok_button()->Click(); });
  EXPECT_FALSE(Dialog());
  EXPECT_TRUE(a.platform().message_boxes().back().text.contains("alterado por outro programa"));
  // Answering Yes keeps the script's file instead of saving over it, and its 3000 is put in force.
  EXPECT_EQ(Ini(), "[scan]\nstep_ms=3000\n");
  EXPECT_EQ(a.dlg().preferences().step_ms, 3000);
}

}  // namespace
}  // namespace brindoma

namespace brindoma {
namespace {

TEST(PreferencesHistoryTest, TheCarerClearsTheSuggestionsHistoryWithTwoClicks) {
  platform::sim::SimWorld world;
  testing::SimProgram a{world, "10.0.0.1"};
  a.AddCategory("Coisas", 2);
  // The preferences file turns on four suggestion cells, and the history file holds one line that
  // points into the Coisas category added above.
  for (const auto& [name, bytes] : {std::pair<const char*, QByteArray>{"brindoma.ini", "[predict]\ncells=4\n"},
                                    {"historico.txt", "Directorio Simbolos/Coisas/p000.bmp\n"}}) {
    QFile file(a.dir() + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  a.Start();
  ASSERT_EQ(a.dlg().history().lines().size(), 1u);
  a.platform().Do([&] { a.dlg().OnSystemCommand(kCommandPreferences); });
  auto* dialog = a.Top<PreferencesDialog>();
  ASSERT_TRUE(dialog);
  a.platform().Do([&] { dialog->clear_history_button()->Click(); });
  // The first click only asks for confirmation, so the history still holds its one line.
  EXPECT_EQ(a.dlg().history().lines().size(), 1u);  // asked first
  a.platform().Do([&] { dialog->clear_history_button()->Click(); });
  EXPECT_TRUE(a.dlg().history().lines().empty());
  EXPECT_EQ(dialog->clear_history_button()->Text(), QStringLiteral("Histórico apagado"));
  QFile file(a.dir() + "historico.txt");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Clearing also empties the history file on disk, not only the list in memory.
  EXPECT_TRUE(file.readAll().isEmpty());
}

}  // namespace
}  // namespace brindoma
