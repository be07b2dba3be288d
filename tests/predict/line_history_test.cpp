// The history the suggestions learn from: kept across a restart, only for
// its owner, a damaged line left out, nothing lost to a full disk, bounded,
// and emptied when the carer asks.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "predict/line_history.h"

namespace brindoma {
namespace {

const QString kEu = QStringLiteral("Directorio Simbolos/Coisas/eu.bmp");
const QString kAgua = QStringLiteral("Directorio Simbolos/Coisas/água.bmp");

class LineHistoryTest : public ::testing::Test {
 protected:
  LineHistory Make() {
    LineHistory history(files, dir.path() + "/", {[this](const std::string& l) { traces.push_back(l); },
                                                  [this](const QString& why) { told.push_back(why); }});
    history.set_enabled(true);
    history.Load();
    return history;
  }
  QByteArray File() const {
    QFile file(dir.path() + "/historico.txt");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  void Write(const QByteArray& bytes) {
    QFile file(dir.path() + "/historico.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  QTemporaryDir dir;
  platform::FileSystem files{dir.path() + "/"};
  std::vector<std::string> traces;
  std::vector<QString> told;
};

TEST_F(LineHistoryTest, LinesSurviveARestartADamagedLineAndAFullDisk) {
  {
    LineHistory history = Make();
    history.Add({kEu, kAgua});
    history.Add({});  // nothing chosen: nothing kept
    history.Add({"../../etc/passwd"});  // never a path out of the library
  }
  struct stat st {};
  ASSERT_EQ(stat(QFile::encodeName(dir.path() + "/historico.txt").constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // A line damaged on disk is left out and traced; the rest stands.
  Write(File() + "\xff\xfe\n" + QStringList{kAgua}.join("").toUtf8() + "\n");
  LineHistory history = Make();
  ASSERT_EQ(history.lines().size(), 2u);
  EXPECT_EQ(history.lines()[0], (LineHistory::Line{kEu, kAgua}));
  EXPECT_EQ(traces.size(), 1u);
  // The disk is full: the carer is told, the file stays as it was, and the
  // line is written with the next one.
  const QByteArray before = File();
  files.SetWriteErrorForTest(ENOSPC);
  history.Add({kEu});
  EXPECT_EQ(File(), before);
  ASSERT_EQ(told.size(), 1u);
  files.SetWriteErrorForTest(std::nullopt);
  history.Add({kAgua});
  EXPECT_EQ(Make().lines().size(), 4u);
  // The carer's clear.
  EXPECT_TRUE(history.Clear().ok());
  EXPECT_TRUE(history.lines().empty());
  EXPECT_TRUE(File().isEmpty());
}

TEST_F(LineHistoryTest, OnlyTheNewestLinesAreKeptAndOffItNeverTouchesTheDisk) {
  QByteArray text;
  for (int i = 0; i < LineHistory::kMaxLines + 5; ++i) {
    text += "Directorio Simbolos/Coisas/" + QByteArray::number(i) + ".bmp\n";
  }
  Write(text);
  LineHistory history = Make();
  ASSERT_EQ(history.lines().size(), static_cast<size_t>(LineHistory::kMaxLines));
  EXPECT_EQ(history.lines().front().front(), "Directorio Simbolos/Coisas/5.bmp");
  QFile::remove(dir.path() + "/historico.txt");
  LineHistory off(files, dir.path() + "/", {[](const std::string&) {}, {}});
  off.Add({kEu});
  EXPECT_FALSE(QFile::exists(dir.path() + "/historico.txt"));
}

}  // namespace
}  // namespace brindoma
