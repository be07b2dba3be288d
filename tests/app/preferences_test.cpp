/*
 * Tests Preferences directly against a temporary directory. Load parses the preferences file into
 * PreferenceValues, keeps a list of problems and a Notice for lines or values it could not use,
 * and flags a file it cannot read at all. Save writes values back and keeps comments, unknown
 * lines and the carer's own bytes. Most tests write bytes through the fixture, load them, and
 * check the values. Some then save and load again, or check that Save refuses when the disk is
 * full or when the file changed since the last Load.
 */
#include "preferences/preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace brindoma {
namespace {

// Load returns a reference into prefs, so each later Load changes what every earlier returned
// reference shows.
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
  // Declared after dir so the temporary directory exists when the file system object is built from
  // its path.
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
  // Shows the reader's tolerances: CRLF line ends, section and value names in any case ([Scan],
  // Both), spaces around "=" and around list items, and a ";" comment after a value.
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

TEST_F(PreferencesTest, TheFasterScanIsChosenAndSavedAndEachPartStaysOptional) {
  const auto& v = Load("[scan]\nhome=Grid\nafter_choice=first\n[predict]\ncells=9\n[message]\nafter_speak=new_line\n");
  EXPECT_EQ(v.home, HomeView::kGrid);
  EXPECT_TRUE(v.new_line_after_speak);
  EXPECT_EQ(v.after_choice, AfterChoice::kFirstItem);
  // cells=9 is cut down to the most suggestions one row holds.
  EXPECT_EQ(v.suggestions, Preferences::kMaxSuggestions);  // one row at most
  PreferenceValues saved = v;
  ASSERT_TRUE(prefs.Save(files, dir.path() + "/", saved).ok());
  Preferences again;
  again.Load(files, dir.path() + "/");
  EXPECT_EQ(again.values(), saved);
  const auto& unknown = Load("[scan]\nhome=tiles\nafter_choice=last\n");
  EXPECT_EQ(unknown.home, HomeView::kList);
  EXPECT_EQ(unknown.after_choice, AfterChoice::kNextItem);
  // Zero because this file has no [predict] section and the value is the default again; the two
  // unknown names fall back to list and next, and each is noted.
  EXPECT_EQ(unknown.suggestions, 0);
  EXPECT_EQ(prefs.problems().size(), 2u);
}

TEST_F(PreferencesTest, HostileValuesAreClampedOrIgnoredAndNoted) {
  const auto& v = Load(
      "[scan]\nstep_ms=99999999999999999999\nfirst_step_ms=-5\n"
      "[switch]\nmouse=nose\ngamepad=perhaps\nignore_repeat_ms=abc\nhold_ms=-1\n"
      "garbage without equals\n=no key\n[unclosed\n");
  // A number too large to read keeps the default instead of being clamped, while -5 is clamped to
  // the 300 minimum. These six lines give six problems in all.
  EXPECT_EQ(v.step_ms, 1000);         // unreadable: kept
  EXPECT_EQ(v.first_step_ms, 300);    // clamped
  EXPECT_EQ(v.mouse, MouseSwitch::kRight);
  EXPECT_FALSE(v.gamepad);
  EXPECT_EQ(v.ignore_repeat_ms, 0);
  EXPECT_EQ(v.hold_ms, 0);
  EXPECT_EQ(prefs.problems().size(), 6u);
  // Values that are read but out of range are clamped to 300..10000 and not kept at the default.
  EXPECT_EQ(Load("[scan]\nstep_ms=100000\n").step_ms, 10000);
  EXPECT_EQ(Load("[scan]\nstep_ms=1\n").step_ms, 300);
  const auto& speech = Load("[speech]\nrate=5\nvolume=500\nscan=maybe\nring=true\n");
  // Speech values are clamped as well: rate 5 rises to 80 and volume 500 falls to 100, and each of
  // the three bad values is noted.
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

TEST_F(PreferencesTest, ALineThatCantBeReadIsLeftOutAndTheRestStands) {
  struct Case {
    const char* what;
    QByteArray file;
    int skipped_or_legacy;
    const char* notice;
  };
  const Case cases[] = {
      {"a Latin-1 comment", "; configura\xe7\xe3o da Ana\n[scan]\nstep_ms=2000\n[switch]\nkeys=Space\n", 1,
       "Windows-1252"},
      {"a Latin-1 value", "[scan]\nstep_ms=2000\n[switch]\nkeys=Space,\xe7\n", 1, "Windows-1252"},
      {"control bytes", QByteArray("[scan]\nstep_ms=2000\n\0\1\2\n[switch]\nkeys=Space\n", 44), 1, "ilegível"},
      {"a stray BOM-like pair", "[scan]\nstep_ms=2000\n\xff\xfe\n[switch]\nkeys=Space\n", 1, "Windows-1252"},
  };
  for (const Case& c : cases) {
    const PreferenceValues& v = Load(c.file);
    EXPECT_EQ(v.step_ms, 2000) << c.what;
    EXPECT_TRUE(v.keys.contains("Space")) << c.what;
    EXPECT_FALSE(prefs.unreadable()) << c.what;
    // Each file loses or reinterprets exactly one line, and everything else in it still takes
    // effect.
    EXPECT_EQ(prefs.problems().size(), size_t(c.skipped_or_legacy)) << c.what;
    EXPECT_TRUE(prefs.Notice().contains(QString::fromUtf8(c.notice))) << c.what;
  }
  Load("[scan]\nstep_ms=2000\n");
  // A file with nothing unusual leaves the Notice empty.
  EXPECT_TRUE(prefs.Notice().isEmpty());
}

TEST_F(PreferencesTest, SavingKeepsTheCarersOwnBytesAndOneLinePerKey) {
  Load("; configura\xe7\xe3o\n[scan]\nstep_ms=2000\nstep_ms=2500\n");
  EXPECT_EQ(prefs.values().step_ms, 2500);  // the last line wins when read
  PreferenceValues values = prefs.values();
  values.step_ms = 3000;
  ASSERT_TRUE(prefs.Save(files, dir.path() + "/", values).ok());
  const QByteArray saved = File();
  // The first step_ms line is rewritten in place and the duplicate is dropped; first_step_ms,
  // absent before, is added after it.
  EXPECT_TRUE(saved.startsWith("; configura\xe7\xe3o\n[scan]\nstep_ms=3000\nfirst_step_ms="));
  // Two matches because "first_step_ms=" also contains "step_ms=".
  EXPECT_EQ(saved.count("step_ms="), 2);  // step_ms and first_step_ms, once each
  Preferences again;
  again.Load(files, dir.path() + "/");
  EXPECT_EQ(again.values().step_ms, 3000);
}

// Any key Qt can name is a switch: those that look like the file's own
// signs (a comment, a list's comma, a quote) come back as they went.
TEST_F(PreferencesTest, EveryKeyNameRoundTrips) {
  const QStringList names = {"Space", "#", ";", ",", "\"", "=", "[", "F1", "Ç", " "};
  PreferenceValues values;
  values.keys = names;
  ASSERT_TRUE(prefs.Save(files, dir.path() + "/", values).ok());
  EXPECT_EQ(File().count("keys="), 1);
  // Names that look like comment, list or quote signs are quoted, with a quote inside doubled,
  // while "=", "[" and F1 stay bare.
  EXPECT_TRUE(File().contains("keys=Space,\"#\",\";\",\",\",\"\"\"\",=,[,F1,"));  // plain names stay plain
  Preferences again;
  again.Load(files, dir.path() + "/");
  EXPECT_EQ(again.values().keys, names);
  EXPECT_TRUE(again.problems().empty());
  // A list written by hand the older way still reads.
  EXPECT_EQ(Load("[switch]\nkeys=Space, Return ,F2 ; a comment\n").keys, (QStringList{"Space", "Return", "F2"}));
}

TEST_F(PreferencesTest, AFileThatCantBeReadIsKeptBeforeItIsReplaced) {
  // One byte over 1 MiB makes the file unreadable: every value stays at its default.
  const QByteArray huge(1024 * 1024 + 1, 'x');
  EXPECT_EQ(Load(huge), PreferenceValues{});
  EXPECT_TRUE(prefs.unreadable());
  EXPECT_FALSE(prefs.Notice().isEmpty());
  PreferenceValues values;
  values.step_ms = 1500;
  ASSERT_TRUE(prefs.Save(files, dir.path() + "/", values).ok());
  // Before Save replaces an unreadable file, it copies it aside byte for byte.
  QFile kept(dir.path() + "/brindoma.ini.bak");
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), huge);
  // A second unreadable file never replaces the first copy.
  Load(huge + "y");
  ASSERT_TRUE(prefs.Save(files, dir.path() + "/", values).ok());
  EXPECT_EQ(QFileInfo(dir.path() + "/brindoma.ini.bak").size(), huge.size());
  // The second unreadable file goes to a new name, so the first copy is never overwritten.
  EXPECT_EQ(QFileInfo(dir.path() + "/brindoma.ini.bak2").size(), huge.size() + 1);
  Preferences again;
  again.Load(files, dir.path() + "/");
  EXPECT_EQ(again.values().step_ms, 1500);
}

TEST_F(PreferencesTest, ASaveThatFailsOrWouldLoseAnotherChangeLeavesTheFileAsItWas) {
  const QByteArray original = "[scan]\nstep_ms=2000\n";
  PreferenceValues values;
  values.step_ms = 4000;
  // A full disk: told as such, the file whole, no temporary file left.
  Load(original);
  files.SetWriteErrorForTest(ENOSPC);
  const platform::WriteOutcome full = prefs.Save(files, dir.path() + "/", values);
  files.SetWriteErrorForTest(std::nullopt);
  EXPECT_EQ(full.problem, platform::WriteOutcome::Problem::kDiskFull);
  EXPECT_TRUE(full.Describe(QStringLiteral("as preferências não foram guardadas")).startsWith("O disco está cheio"));
  EXPECT_EQ(File(), original);
  // Only the preferences file remains, so the failed write left no temporary file behind.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"brindoma.ini"});
  EXPECT_EQ(prefs.values().step_ms, 2000);  // nothing saved, nothing put in force
  // Someone else wrote the file meanwhile, even at the same size.
  Write("[scan]\nstep_ms=2100\n");
  EXPECT_EQ(prefs.Save(files, dir.path() + "/", values).problem, platform::WriteOutcome::Problem::kChangedOnDisk);
  EXPECT_EQ(File(), "[scan]\nstep_ms=2100\n");
  // A file that appeared since a load that found none.
  QFile::remove(dir.path() + "/brindoma.ini");
  prefs.Load(files, dir.path() + "/");
  Write("[scan]\nstep_ms=2200\n");
  // A file that appears after a Load found none also counts as changed on disk.
  EXPECT_EQ(prefs.Save(files, dir.path() + "/", values).problem, platform::WriteOutcome::Problem::kChangedOnDisk);
  // Read again, it saves.
  prefs.Load(files, dir.path() + "/");
  EXPECT_TRUE(prefs.Save(files, dir.path() + "/", values).ok());
  // Save remembers its own write, so saving twice in a row is not taken as another program's
  // change.
  EXPECT_TRUE(prefs.Save(files, dir.path() + "/", values).ok());  // its own save is no one else's change
}

TEST_F(PreferencesTest, SavingKeepsWhatItDoesNotKnow) {
  Load("; set up by the therapist\n[scan]\nstep_ms=2500\ncolour=blue\n[other]\nx=1\n");
  PreferenceValues values = prefs.values();
  values.step_ms = 3000;
  values.keys = {"Space", "1"};
  ASSERT_TRUE(prefs.Save(files, dir.path() + "/", values).ok());
  // Known keys are rewritten where they stand, and unknown lines such as colour=blue and the whole
  // [other] section are kept. Missing keys are added at the end of their section, and missing
  // sections follow in a fixed order.
  EXPECT_EQ(File(),
            "; set up by the therapist\n[scan]\nstep_ms=3000\ncolour=blue\nfirst_step_ms=2500\nmethod=linear\nrest_after=0\n"
            "after_choice=next\nhome=list\n"
            "[other]\nx=1\n"
            "[switch]\nkeys=Space,1\nmouse=right\ngamepad=false\nignore_repeat_ms=0\nhold_ms=0\n"
            "[safety]\nconfirm_exit=false\n[view]\nframe=classic\ncell=64\npartner=false\nlabels=classic\n"
            "[speech]\nscan=false\nchosen=false\nring=false\narrival=false\nrate=175\nvolume=100\n"
            "[message]\nspeak_cell=false\nrecent=0\nafter_speak=keep\nconversation=false\n[predict]\ncells=0\n[phone]\nenabled=false\nport=31280\ncode=\n");
  Preferences again;
  again.Load(files, dir.path() + "/");
  EXPECT_EQ(again.values(), values);
}

}  // namespace
}  // namespace brindoma
