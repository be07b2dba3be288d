/*
 * Tests the profile store: its length-prefixed file format byte for byte, how it handles a
 * missing, empty, malformed, oversized or non-regular store file, its record join and split,
 * contact address checks, and saves that fail partway. Each fixture test gets a fresh temporary
 * directory. `files` and `store` are built on that directory. `File()` and `Write()` read and
 * write the store file directly, so tests can set up bad files or check the exact bytes on disk
 * after a save.
 */
#include "profiles/profile_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/windows1252.h"

namespace brindoma {
namespace {

// Each int is cast to char, so values from 0x80 to 0xFF can be written as plain hex in the
// expected byte tables.
QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray out;
  for (int v : values) out.append(static_cast<char>(v));
  return out;
}

class ProfileStoreTest : public ::testing::Test {
 protected:
  QByteArray File() {
    QFile file(dir.path() + "/con_data.cfg");
    file.open(QIODevice::ReadOnly);
    return file.readAll();
  }
  void Write(const QByteArray& bytes) {
    QFile file(dir.path() + "/con_data.cfg");
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
  }
  QTemporaryDir dir;
  // Members are built in declaration order, so `dir` must be declared before `files` and `store`,
  // which both take its path.
  platform::FileSystem files{dir.path()};
  ProfileStore store{files, dir.path() + "/"};
};

TEST_F(ProfileStoreTest, TheOneProfileExampleByteForByte) {
  const QByteArray record = ProfileStore::JoinProfileRecord("Sala", "10.0.0.2", ProfileStore::kNullImage);
  ASSERT_TRUE(store.SaveProfiles({record}).ok());
  // The whole file is compared, so any change to the count, the length prefix, the separators or
  // the encoding fails here.
  const QByteArray expected = Bytes({0x01, 0x00, 0x1C, 0x53, 0x61, 0x6C, 0x61, 0xA7, 0x26, 0xA7, 0x31, 0x30, 0x2E,
                                     0x30, 0x2E, 0x30, 0x2E, 0x32, 0x24, 0xA3, 0x24, 0x4E, 0x75, 0x6C, 0x6C, 0x20,
                                     0x49, 0x6D, 0x61, 0x67, 0x65});
  EXPECT_EQ(File(), expected);
  ProfileStore::Status status;
  const auto records = store.LoadProfiles(&status);
  EXPECT_EQ(status, ProfileStore::Status::kLoaded);
  ASSERT_EQ(records.size(), 1u);
  const ConnectionProfile profile = ProfileStore::SplitProfileRecord(records[0]);
  EXPECT_EQ(profile.name, "Sala");
  EXPECT_EQ(profile.address, "10.0.0.2");
  EXPECT_EQ(profile.picture, "Null Image");
}

TEST_F(ProfileStoreTest, MissingLoadsEmptyAndTheFirstSaveCreatesIt) {
  ProfileStore::Status status;
  EXPECT_TRUE(store.LoadProfiles(&status).empty());
  EXPECT_EQ(status, ProfileStore::Status::kMissing);
  ASSERT_TRUE(store.SaveProfiles({}).ok());
  // Saving an empty list writes only the two-byte record count, so the store is created even with
  // no profiles in it.
  EXPECT_EQ(File(), Bytes({0x00, 0x00}));
}

TEST_F(ProfileStoreTest, AnEmptyFileIsAnEmptyListThatCanBeSavedOver) {
  Write(QByteArray());
  ProfileStore::Status status;
  EXPECT_TRUE(store.LoadProfiles(&status).empty());
  EXPECT_EQ(status, ProfileStore::Status::kLoaded);
  ASSERT_TRUE(store.SaveProfiles({ProfileStore::JoinProfileRecord("Avó", "127.0.0.2", "Null Image")}).ok());
  EXPECT_EQ(store.LoadProfiles(&status).size(), 1u);
}

TEST_F(ProfileStoreTest, LengthPrefixesAndCountsInTheirThreeForms) {
  const auto prefix = [](int length) {
    // `mid(2, ...)` skips the two-byte record count and takes a prefix of 1, 3 or 7 bytes,
    // depending on the length. For example, a length of 254 takes the one-byte form, 255 takes
    // three bytes, and 65534 takes seven.
    return ProfileStore::Serialize({QByteArray(length, 'a')}).mid(2, length < 255 ? 1 : length < 65534 ? 3 : 7);
  };
  EXPECT_EQ(prefix(254), Bytes({0xFE}));
  EXPECT_EQ(prefix(255), Bytes({0xFF, 0xFF, 0x00}));
  EXPECT_EQ(prefix(65533), Bytes({0xFF, 0xFD, 0xFF}));
  EXPECT_EQ(prefix(65534), Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}));
  std::vector<QByteArray> many(65535, QByteArray("x"));
  const QByteArray file = ProfileStore::Serialize(many);
  // With 65535 records the count no longer fits its short form, so the first six bytes hold the
  // count in its long form.
  EXPECT_EQ(file.left(6), Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}));
  // These round trips sit on each side of each prefix size: 254/255, 65534/70000, and the
  // long-count list.
  for (const auto& records : {std::vector<QByteArray>{QByteArray(254, 'a'), QByteArray(255, 'b')},
                              std::vector<QByteArray>{QByteArray(65534, 'c'), QByteArray(70000, 'd')}, many}) {
    auto back = ProfileStore::Parse(ProfileStore::Serialize(records));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, records);
  }
}

TEST_F(ProfileStoreTest, ATailAfterTheCountedRecordsIsIgnored) {
  QByteArray file = ProfileStore::Serialize({"a\xA7&\xA7" "b$\xA3$c"});
  // Parse reads only as many records as the count says, so the bytes after them do not cause a
  // failure.
  file += "stale tail of a longer list";
  auto records = ProfileStore::Parse(file);
  ASSERT_TRUE(records);
  EXPECT_EQ(records->size(), 1u);
}

TEST_F(ProfileStoreTest, PortugueseLettersRoundTripByteForByte) {
  const QString name = QString::fromUtf8("Avó João Conceição €");
  const QByteArray record = ProfileStore::JoinProfileRecord(name, "sala-do-avô", "/home/ana/fotos/avó.bmp");
  EXPECT_EQ(record.left(3), QByteArray("Av\xF3", 3));
  EXPECT_TRUE(record.contains("\x80"));  // the euro sign
  ASSERT_TRUE(store.SaveProfiles({record}).ok());
  const auto loaded = store.LoadProfiles();
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0], record);
  EXPECT_EQ(ProfileStore::SplitProfileRecord(loaded[0]).name, name);
  // All 256 byte values must survive Decode followed by Encode, so any byte in a stored record
  // comes back unchanged.
  for (int b = 0; b < 256; ++b) {
    const QByteArray one(1, static_cast<char>(b));
    EXPECT_EQ(windows1252::Encode(windows1252::Decode(one)), one) << b;
  }
}

TEST_F(ProfileStoreTest, SplittingClampsInsteadOfFailing) {
  auto split = [](const QByteArray& record) { return ProfileStore::SplitProfileRecord(record); };
  // A name holding the separator is cut there.
  ConnectionProfile p = split(ProfileStore::JoinProfileRecord(QString::fromUtf8("a§&§b"), "addr", "pic"));
  EXPECT_EQ(p.name, "a");
  EXPECT_EQ(p.address, QString::fromUtf8("b§&§addr"));
  EXPECT_EQ(p.picture, "pic");
  // Neither separator: empty name and address; the picture is all but two characters.
  p = split("abcdef");
  EXPECT_EQ(p.name, "");
  EXPECT_EQ(p.address, "");
  EXPECT_EQ(p.picture, "cdef");
  // Separators in the wrong order.
  p = split("pic$\xA3$addr\xA7&\xA7name");
  EXPECT_EQ(p.name, windows1252::Decode("pic$\xA3$addr"));
  EXPECT_EQ(p.address, "");
  p = split("");
  EXPECT_TRUE(p.name.isEmpty() && p.address.isEmpty() && p.picture.isEmpty());
}

TEST_F(ProfileStoreTest, AStoreThatCannotBeReadIsReportedAndLeftAlone) {
  const QByteArray good = ProfileStore::Serialize({ProfileStore::JoinProfileRecord("Sala", "10.0.0.2", "x")});
  // There is one bad input per form of damage. Each is written, loaded and then compared again,
  // which shows that a failed load reports kUnreadable and never rewrites the file.
  for (const QByteArray& bad : {good.left(good.size() - 3), good.left(1), Bytes({0x05, 0x00, 0x01, 'a'}),
                                Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), Bytes({0x01, 0x00, 0xFF, 0xFE, 0xFF})}) {
    Write(bad);
    ProfileStore::Status status;
    EXPECT_TRUE(store.LoadProfiles(&status).empty());
    EXPECT_EQ(status, ProfileStore::Status::kUnreadable) << bad.toHex().toStdString();
    EXPECT_EQ(File(), bad);
  }
}

// Stores far beyond any carer's list are refused at once, unread, and never
// written over; so is a store that is not a regular file.
TEST_F(ProfileStoreTest, HostileStoresAreRefusedWithoutReadingThem) {
  ProfileStore::Status status;
  // 13 MiB of filler, refused on its size alone.
  QByteArray huge(13 * 1024 * 1024, 'x');
  Write(huge);
  EXPECT_TRUE(store.LoadProfiles(&status).empty());
  EXPECT_EQ(status, ProfileStore::Status::kTooLarge);
  // Ten million empty records: a count and a zero length each.
  QByteArray empties = Bytes({0xFF, 0xFF, 0x80, 0x96, 0x98, 0x00});
  empties.append(QByteArray(10'000'000, '\0'));
  Write(empties);
  EXPECT_TRUE(store.LoadProfiles(&status).empty());
  EXPECT_EQ(status, ProfileStore::Status::kTooLarge);
  // The file keeps its size, which shows the refused store was not overwritten.
  EXPECT_EQ(File().size(), empties.size());
  // Small, but more people than any list holds.
  std::vector<QByteArray> many(ProfileStore::kMaxProfiles + 1, ProfileStore::JoinProfileRecord("a", "b", "c"));
  Write(ProfileStore::Serialize(many));
  EXPECT_TRUE(store.LoadProfiles(&status).empty());
  EXPECT_EQ(status, ProfileStore::Status::kTooLarge);
  many.pop_back();
  Write(ProfileStore::Serialize(many));
  EXPECT_EQ(store.LoadProfiles(&status).size(), ProfileStore::kMaxProfiles);
  EXPECT_EQ(status, ProfileStore::Status::kLoaded);
  // A pipe by the store's name would block the program for good.
  QFile::remove(dir.path() + "/con_data.cfg");
  // mkfifo puts a named pipe at the store's path. Load must report kUnreadable instead of waiting
  // on it.
  ASSERT_EQ(mkfifo(QFile::encodeName(dir.path() + "/con_data.cfg").constData(), 0644), 0);
  EXPECT_TRUE(store.LoadProfiles(&status).empty());
  EXPECT_EQ(status, ProfileStore::Status::kUnreadable);
}

TEST(ContactAddressTest, IPv4AddressesAndHostNamesOnly) {
  for (const char* good : {"192.168.1.23", "10.0.0.2", "0.0.0.0", "255.255.255.255", "casa-avo", "casa-avo.local",
                           "pc1.lan.", "A1"}) {
    EXPECT_TRUE(IsContactAddress(good)) << good;
  }
  // Dotted quads need exactly four parts, each 0–255 with no leading zero. Host labels may not
  // start or end with a hyphen, and ports, schemes, spaces, underscores and non-ASCII letters are
  // all refused.
  for (const char* bad : {"", "256.1.1.1", "1.2.3", "1.2.3.4.5", "01.2.3.4", "1..2.3", "-casa", "casa-", "casa avo",
                          "casa_avo", "http://casa", "a..b", ".", "1.2.3.4:31222", "Avó"}) {
    EXPECT_FALSE(IsContactAddress(bad)) << bad;
  }
  // A single label of 64 characters is refused and 63 is accepted.
  EXPECT_FALSE(IsContactAddress(QString(64, 'a')));
  EXPECT_TRUE(IsContactAddress(QString(63, 'a')));
}

TEST_F(ProfileStoreTest, ASaveThatDiesAtAnyByteLeavesTheOldStoreWhole) {
  const std::vector<QByteArray> old_list{ProfileStore::JoinProfileRecord("Sala", "10.0.0.2", "Null Image")};
  ASSERT_TRUE(store.SaveProfiles(old_list).ok());
  const QByteArray old_file = File();
  const std::vector<QByteArray> new_list{ProfileStore::JoinProfileRecord("Quarto", "10.0.0.3", "Null Image"),
                                         ProfileStore::JoinProfileRecord("Cozinha", "10.0.0.4", "Null Image")};
  const qint64 size = ProfileStore::Serialize(new_list).size();
  // Every cut from 0 to size − 1 bytes makes the save fail partway. After each one, the file must
  // still hold the old list exactly.
  for (qint64 cut = 0; cut < size; ++cut) {
    files.SetWriteLimitForTest(cut);
    EXPECT_FALSE(store.SaveProfiles(new_list).ok());
    ASSERT_EQ(File(), old_file) << "cut at " << cut;
  }
  // `std::nullopt` lifts the write limit so the next save can complete.
  files.SetWriteLimitForTest(std::nullopt);
  ASSERT_TRUE(store.SaveProfiles(new_list).ok());
  EXPECT_EQ(store.LoadProfiles(), new_list);
  // After the failed saves, only the store file is left in the directory.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"con_data.cfg"});  // no leftovers
}

TEST_F(ProfileStoreTest, ThePathIsRebuiltFromTheStartDirectoryEveryTime) {
  ASSERT_TRUE(store.SaveProfiles({"a"}).ok());
  QDir(dir.path()).mkpath("elsewhere");
  // Moving the working directory must not change where the store is found: Path() still points
  // into the start directory.
  ASSERT_TRUE(files.SetWorkingDirectory(dir.path() + "/elsewhere"));
  EXPECT_EQ(store.LoadProfiles().size(), 1u);
  EXPECT_EQ(store.Path(), dir.path() + "/con_data.cfg");
}

}  // namespace
}  // namespace brindoma
