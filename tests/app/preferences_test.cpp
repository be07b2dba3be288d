#include "app/preferences.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace brindoma {
namespace {

class PreferencesTest : public ::testing::Test {
 protected:
  void Write(const QByteArray& bytes) {
    QFile file(dir.path() + "/brindoma.ini");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }
  QByteArray File() {
    QFile file(dir.path() + "/brindoma.ini");
    file.open(QIODevice::ReadOnly);
    return file.readAll();
  }
  const PreferenceValues& Load(const QByteArray& bytes) {
    Write(bytes);
    prefs.Load(files, dir.path() + "/");
    return prefs.values();
  }
  QTemporaryDir dir;
  platform::FileSystem files{dir.path()};
  Preferences prefs;
};

TEST_F(PreferencesTest, NoFileIsEveryDefault) {
  prefs.Load(files, dir.path() + "/");
  EXPECT_EQ(prefs.values(), PreferenceValues{});
  EXPECT_TRUE(prefs.problems().empty());
  EXPECT_FALSE(prefs.unreadable());
}

TEST_F(PreferencesTest, EveryKeyAsACarerWouldWriteIt) {
  const auto& v = Load(
      "; Brindoma\r\n"
      "[Scan]\r\n"
      "step_ms = 2500\r\n"
      "first_step_ms=4000   ; a longer first look\r\n"
      "[switch]\n"
      "keys=Space, Return ,F7\n"
      "mouse=Both\n"
      "gamepad=true\n"
      "ignore_repeat_ms=150\n"
      "hold_ms=80\n"
      "[safety]\n"
      "confirm_exit=true\n");
  EXPECT_EQ(v.step_ms, 2500);
  EXPECT_EQ(v.first_step_ms, 4000);
  EXPECT_EQ(v.keys, (QStringList{"Space", "Return", "F7"}));
  EXPECT_EQ(v.mouse, MouseSwitch::kBoth);
  EXPECT_TRUE(v.gamepad);
  EXPECT_EQ(v.ignore_repeat_ms, 150);
  EXPECT_EQ(v.hold_ms, 80);
  EXPECT_TRUE(v.confirm_exit);
  EXPECT_TRUE(prefs.problems().empty());
  // Unless given, the first step is an ordinary one.
  EXPECT_EQ(Load("[scan]\nstep_ms=2500\n").first_step_ms, 2500);
}

TEST_F(PreferencesTest, HostileValuesAreClampedOrIgnoredAndNoted) {
  const auto& v = Load(
      "[scan]\nstep_ms=99999999999999999999\nfirst_step_ms=-5\n"
      "[switch]\nmouse=nose\ngamepad=perhaps\nignore_repeat_ms=abc\nhold_ms=-1\n"
      "garbage without equals\n=no key\n[unclosed\n");
  EXPECT_EQ(v.step_ms, 1000);         // unreadable: kept
  EXPECT_EQ(v.first_step_ms, 300);    // clamped
  EXPECT_EQ(v.mouse, MouseSwitch::kRight);
  EXPECT_FALSE(v.gamepad);
  EXPECT_EQ(v.ignore_repeat_ms, 0);
  EXPECT_EQ(v.hold_ms, 0);
  EXPECT_EQ(prefs.problems().size(), 6u);
  EXPECT_EQ(Load("[scan]\nstep_ms=100000\n").step_ms, 10000);
  EXPECT_EQ(Load("[scan]\nstep_ms=1\n").step_ms, 300);
  const auto& speech = Load("[speech]\nrate=5\nvolume=500\nscan=maybe\nring=true\n");
  EXPECT_EQ(speech.speech_rate, 80);
  EXPECT_EQ(speech.speech_volume, 100);
  EXPECT_FALSE(speech.speak_scan);
  EXPECT_TRUE(speech.ring);
  EXPECT_EQ(prefs.problems().size(), 3u);
  // Only the three cell sizes the layout is drawn for.
  EXPECT_EQ(Load("[view]\ncell=128\n").cell, 128);
  for (const char* cell : {"100", "0", "-64", "1280", "big"}) {
    EXPECT_EQ(Load(QByteArray("[view]\ncell=") + cell + "\n").cell, 64) << cell;
    EXPECT_EQ(prefs.problems().size(), 1u) << cell;
  }
}

TEST_F(PreferencesTest, AFileThatCantBeReadGivesEveryDefault) {
  for (const QByteArray& bad : {QByteArray(1024 * 1024 + 1, 'x'), QByteArray("[scan]\nstep_ms=2000\n\0\1\2", 23),
                                QByteArray("[scan]\nstep_ms=2000\n\xff\xfe")}) {
    EXPECT_EQ(Load(bad), PreferenceValues{});
    EXPECT_TRUE(prefs.unreadable());
    EXPECT_EQ(prefs.problems().size(), 1u);
  }
}

TEST_F(PreferencesTest, SavingKeepsWhatItDoesNotKnow) {
  Load("; set up by the therapist\n[scan]\nstep_ms=2500\ncolour=blue\n[other]\nx=1\n");
  PreferenceValues values = prefs.values();
  values.step_ms = 3000;
  values.keys = {"Space", "1"};
  ASSERT_TRUE(prefs.Save(files, dir.path() + "/", values));
  EXPECT_EQ(File(),
            "; set up by the therapist\n[scan]\nstep_ms=3000\ncolour=blue\nfirst_step_ms=2500\nmethod=linear\n[other]\nx=1\n"
            "[switch]\nkeys=Space,1\nmouse=right\ngamepad=false\nignore_repeat_ms=0\nhold_ms=0\n"
            "[safety]\nconfirm_exit=false\n[view]\nframe=classic\ncell=64\n"
            "[speech]\nscan=false\nchosen=false\nring=false\narrival=false\nrate=175\nvolume=100\n");
  Preferences again;
  again.Load(files, dir.path() + "/");
  EXPECT_EQ(again.values(), values);
}

}  // namespace
}  // namespace brindoma
