// Every input the fuzzers kept (tests/fuzz/corpus/<target>/) goes through
// its target again in the ordinary test run.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "fuzz/fuzz_targets.h"

namespace brindoma::fuzz {
namespace {

// Feeds every file in the target's corpus folder to `run`, one call per file, and returns how many
// it fed; an empty or absent folder gives zero.
int Replay(const QString& target, void (*run)(const uint8_t*, size_t)) {
  QDir dir(QStringLiteral(BRINDOMA_CORPUS_DIR) + "/" + target);
  int count = 0;
  for (const QString& name : dir.entryList(QDir::Files)) {
    QFile file(dir.filePath(name));
    // A file that will not open is skipped and left out of the count.
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QByteArray bytes = file.readAll();
    run(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()));
    ++count;
  }
  return count;
}

// Each test fails when its folder gave no inputs, so replaying nothing cannot pass as success.
TEST(CorpusReplayTest, Datagrams) { EXPECT_GT(Replay("datagrams", Datagrams), 0); }
TEST(CorpusReplayTest, Records) { EXPECT_GT(Replay("records", Records), 0); }
TEST(CorpusReplayTest, Store) { EXPECT_GT(Replay("store", Store), 0); }
TEST(CorpusReplayTest, Pictures) { EXPECT_GT(Replay("pictures", Pictures), 0); }
TEST(CorpusReplayTest, Phone) { EXPECT_GT(Replay("phone", Phone), 0); }
TEST(CorpusReplayTest, Boards) { EXPECT_GT(Replay("boards", Boards), 0); }
TEST(CorpusReplayTest, Manifest) { EXPECT_GT(Replay("manifest", Manifest), 0); }

}  // namespace
}  // namespace brindoma::fuzz
