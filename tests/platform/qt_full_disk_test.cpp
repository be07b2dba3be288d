// Saving on a real file system that is full: a small tmpfs mounted in a
// private mount namespace of this test's own process. Both of the
// program's files keep their old content whole and the failure says why.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>

#include "preferences/preferences.h"
#include "profiles/profile_store.h"

namespace brindoma {
namespace {

class FullDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Mounts made here stay in this process's namespace and vanish with it.
    if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, "size=64k") != 0) {
      GTEST_SKIP() << "no private mount namespace here: " << std::strerror(errno);
    }
    root_ = dir_.path() + "/";
  }
  void TearDown() override {
    if (!root_.isEmpty()) umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
  }
  QByteArray Read(const QString& name) {
    QFile file(root_ + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
  }
  void Fill() {
    QFile filler(root_ + "filler");
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
  }

  QTemporaryDir dir_;
  QString root_;
};

TEST_F(FullDiskTest, BothFilesKeepTheirOldContentAndTheFailureSaysTheDiskIsFull) {
  platform::FileSystem files(root_);
  Preferences preferences;
  ProfileStore store(files, root_);
  const std::vector<QByteArray> two{ProfileStore::JoinProfileRecord("Ana", "10.0.0.2", "Null Image"),
                                    ProfileStore::JoinProfileRecord("Avó", "casa-avo", "Null Image")};
  PreferenceValues values;
  values.step_ms = 2000;
  ASSERT_TRUE(preferences.Save(files, root_, values).ok());
  ASSERT_TRUE(store.SaveProfiles(two).ok());
  const QByteArray ini = Read("brindoma.ini"), list = Read("con_data.cfg");
  preferences.Load(files, root_);
  Fill();

  values.step_ms = 3000;
  values.keys = QStringList(200, QStringLiteral("Space"));  // more than any block left
  const platform::WriteOutcome saved_ini = preferences.Save(files, root_, values);
  EXPECT_EQ(saved_ini.problem, platform::WriteOutcome::Problem::kDiskFull);
  std::vector<QByteArray> many(300, ProfileStore::JoinProfileRecord("Tia", "10.0.0.3", "Null Image"));
  const platform::WriteOutcome saved_list = store.SaveProfiles(many);
  EXPECT_EQ(saved_list.problem, platform::WriteOutcome::Problem::kDiskFull);
  EXPECT_EQ(saved_list.Describe(QStringLiteral("a lista não foi guardada")),
            QStringLiteral("O disco está cheio: a lista não foi guardada."));

  EXPECT_EQ(Read("brindoma.ini"), ini);
  EXPECT_EQ(Read("con_data.cfg"), list);
  EXPECT_EQ(QDir(root_).entryList(QDir::Files), (QStringList{"brindoma.ini", "con_data.cfg", "filler"}));
  EXPECT_EQ(store.LoadProfiles(), two);
  EXPECT_EQ(preferences.values().step_ms, 2000);

  // Room again: the same saves go through.
  ASSERT_TRUE(QFile::remove(root_ + "filler"));
  EXPECT_TRUE(preferences.Save(files, root_, values).ok());
  EXPECT_TRUE(store.SaveProfiles(many).ok());
  EXPECT_EQ(store.LoadProfiles().size(), 300u);
}

}  // namespace
}  // namespace brindoma
