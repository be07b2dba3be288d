// Helper of tools/kill_during_save.sh: saves two different lists of people
// to call in turn, for ever, until it is killed; or checks that the store
// holds exactly one of the two.
//
//   store_saver save DIR      (until killed)
//   store_saver check DIR     (exit 0: the old or the new list, whole)
#include <QCoreApplication>
#include <cstdio>

#include "platform/file_system.h"
#include "profiles/profile_store.h"

namespace {

std::vector<QByteArray> List(char which) {
  std::vector<QByteArray> records;
  for (int i = 0; i < 3000; ++i) {
    records.push_back(brindoma::ProfileStore::JoinProfileRecord(
        QString("%1 pessoa %2").arg(which).arg(i), QString("10.0.%1.%2").arg(i / 250).arg(i % 250), "Null Image"));
  }
  return records;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 3) return 2;
  const QString dir = QString::fromLocal8Bit(argv[2]) + "/";
  brindoma::platform::FileSystem files(dir);
  brindoma::ProfileStore store(files, dir);
  const auto a = List('A'), b = List('B');
  if (QByteArray(argv[1]) == "save") {
    for (bool first = true;; first = !first) store.SaveProfiles(first ? a : b);
  }
  brindoma::ProfileStore::Status status;
  const auto loaded = store.LoadProfiles(&status);
  const char* what = loaded == a ? "old" : loaded == b ? "new" : "neither";
  std::printf("%s\n", what);
  return loaded == a || loaded == b ? 0 : 1;
}
