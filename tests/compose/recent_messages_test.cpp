// recentes.txt through RecentMessages: what a line may name, how the list
// keeps the newest without repeats across a restart, and that a save never
// loses the file on a full disk, another copy's change, or a file it
// could not read.
#include "compose/recent_messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

namespace brindoma {
namespace {

const QString kLib = QStringLiteral("Directorio Simbolos/Comida/");

TEST(RecentLineTest, OnlyPicturesOfTheLibraryByARelativePath) {
  const struct {
    QByteArray line;
    bool taken;
  } cases[] = {
      {(kLib + "pão.bmp").toUtf8(), true},
      {(kLib + "1 eu.PNG\t" + kLib + "água.jpg").toUtf8(), true},
      {"Directorio Simbolos/Comida/\xe1gua.bmp", false},  // Latin-1, not UTF-8
      {"/etc/passwd", false},
      {"Directorio Simbolos/../../segredo.bmp", false},
      {"Directorio Simbolos/Comida/./eu.bmp", false},
      {"Directorio Simbolos//eu.bmp", false},
      {"Directorio Simbolos/Comida\\eu.bmp", false},
      {"Directorio Simbolos/Comida/eu\x01.bmp", false},
      {"Directorio Simbolos/Comida/notas.txt", false},
      {"Directorio Simbolos/eu.bmp", false},  // a category's icon, not a picture of it
      {"con_data.cfg", false},
      {(kLib + QString(300, u'a') + ".bmp").toUtf8(), false},
      {QByteArray(), false},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_EQ(RecentMessages::ParseLine(c.line, &why).has_value(), c.taken) << c.line.toStdString() << " " << why;
  }
  QStringList many;
  for (int i = 0; i <= RecentMessages::kMaxPictures; ++i) many << kLib + "eu.bmp";
  std::string why;
  EXPECT_FALSE(RecentMessages::ParseLine(many.join(u'\t').toUtf8(), &why));
}

class RecentMessagesTest : public ::testing::Test {
 protected:
  RecentMessages Make(int capacity) {
    RecentMessages recent(files, dir.path() + "/", {[this](const std::string& line) { traces.push_back(line); },
                                                    [this](const QString& why) { told << why; }});
    recent.set_capacity(capacity);
    recent.Load();
    return recent;
  }
  QByteArray File() const {
    QFile file(dir.path() + "/recentes.txt");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
  }
  void Write(const QByteArray& bytes) {
    QFile file(dir.path() + "/recentes.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }
  static RecentMessages::Message M(std::initializer_list<const char*> names) {
    RecentMessages::Message message;
    for (const char* name : names) message.push_back(kLib + QString::fromUtf8(name));
    return message;
  }

  QTemporaryDir dir;
  platform::FileSystem files{dir.path()};
  std::vector<std::string> traces;
  QStringList told;
};

TEST_F(RecentMessagesTest, NewestFirstWithoutRepeatsUpToTheCapacityAcrossARestart) {
  {
    RecentMessages recent = Make(3);
    for (const auto& m : {M({"eu.bmp", "quero.bmp"}), M({"pão.bmp"}), M({"água.bmp"}), M({"eu.bmp", "quero.bmp"}),
                          M({"sim.bmp"}), M({})}) {
      recent.Remember(m);
    }
    EXPECT_EQ(recent.messages(),
              (std::vector<RecentMessages::Message>{M({"sim.bmp"}), M({"eu.bmp", "quero.bmp"}), M({"água.bmp"})}));
  }
  EXPECT_EQ(RecentMessagesTest::Make(3).messages().size(), 3u);
  // A smaller capacity shows the newest; the file keeps the rest until the
  // next line is said.
  RecentMessages two = Make(2);
  EXPECT_EQ(two.messages(), (std::vector<RecentMessages::Message>{M({"sim.bmp"}), M({"eu.bmp", "quero.bmp"})}));
  // Off: nothing is kept and the file is left alone.
  const QByteArray before = File();
  RecentMessages off = Make(0);
  off.Remember(M({"não.bmp"}));
  EXPECT_TRUE(off.messages().empty());
  EXPECT_EQ(File(), before);
}

TEST_F(RecentMessagesTest, AnotherCopysLineIsKeptAndAFailedSaveLeavesTheFile) {
  RecentMessages recent = Make(5);
  recent.Remember(M({"eu.bmp"}));
  // Another copy sharing the folder said something meanwhile.
  Write((kLib + "outro.bmp\n" + kLib + "eu.bmp\n").toUtf8());
  recent.Remember(M({"pão.bmp"}));
  EXPECT_EQ(File(), (kLib + "pão.bmp\n" + kLib + "outro.bmp\n" + kLib + "eu.bmp\n").toUtf8());
  // A full disk: the file stays as it was, and the carer is told.
  files.SetWriteErrorForTest(ENOSPC);
  const QByteArray before = File();
  recent.Remember(M({"água.bmp"}));
  EXPECT_EQ(File(), before);
  ASSERT_EQ(told.size(), 1);
  EXPECT_TRUE(told[0].contains(QStringLiteral("não foram guardadas"))) << told[0].toStdString();
}

TEST_F(RecentMessagesTest, AFileThatCantBeReadIsKeptBesideTheNewOne) {
  QByteArray huge(RecentMessages::kMaxFileBytes + 1, 'x');
  Write(huge);
  RecentMessages recent = Make(5);
  EXPECT_TRUE(recent.messages().empty());
  recent.Remember(M({"eu.bmp"}));
  EXPECT_EQ(File(), (kLib + "eu.bmp\n").toUtf8());
  QFile kept(dir.path() + "/recentes.txt.bak");
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), huge);
}

TEST_F(RecentMessagesTest, AFileBrieflyUnreadableIsReadAgainAndNothingSaidMeanwhileIsLost) {
  {
    RecentMessages earlier = Make(5);
    earlier.Remember(M({"eu.bmp"}));
  }
  // Out of file descriptors at start and for two lines: nothing is written,
  // nothing is taken for "changed by another program", no .bak is made.
  files.SetOutOfDescriptorsForTest(true);
  RecentMessages recent = Make(5);
  recent.Remember(M({"pão.bmp"}));
  recent.Remember(M({"água.bmp"}));
  EXPECT_EQ(File(), (kLib + "eu.bmp\n").toUtf8());
  EXPECT_TRUE(told.isEmpty());
  // Descriptors again: the next line goes on top of all of them.
  files.SetOutOfDescriptorsForTest(false);
  recent.Remember(M({"sim.bmp"}));
  EXPECT_EQ(File(), (kLib + "sim.bmp\n" + kLib + "água.bmp\n" + kLib + "pão.bmp\n" + kLib + "eu.bmp\n").toUtf8());
  EXPECT_FALSE(QFile::exists(dir.path() + "/recentes.txt.bak"));
  // A file cut in the middle of a line: the whole lines stand.
  Write((kLib + "sim.bmp\n" + kLib + "ág").toUtf8());
  EXPECT_EQ(Make(5).messages(), (std::vector<RecentMessages::Message>{M({"sim.bmp"})}));
}

TEST_F(RecentMessagesTest, AHugeFileIsRefusedByItsSizeUnread) {
  // Sparse: 4 GB on the disk's books, nothing written. Neither read nor
  // hashed whole on the window's thread.
  QFile file(dir.path() + "/recentes.txt");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_TRUE(file.resize(qint64(4) << 30));
  file.close();
  RecentMessages recent = Make(5);
  EXPECT_TRUE(recent.messages().empty());
  EXPECT_TRUE(files.Stamp(dir.path() + "/recentes.txt").digest.isEmpty());
  recent.Remember(M({"eu.bmp"}));
  EXPECT_EQ(File(), (kLib + "eu.bmp\n").toUtf8());
  EXPECT_EQ(QFileInfo(dir.path() + "/recentes.txt.bak").size(), qint64(4) << 30);
}

}  // namespace
}  // namespace brindoma
