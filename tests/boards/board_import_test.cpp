// Boards from other AAC programs into the library: the corners of the Open
// Board Format mapped to categories and pictures, and every way an
// untrusted file is refused with nothing written.
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include "boards/board_export.h"
#include "boards/board_import.h"
#include "library/symbol_library.h"
#include "platform/zip_archive.h"

namespace brindoma {
namespace {

// Builds a square one-colour PNG in memory, used both as archive contents and as the bytes an
// imported picture must keep unchanged.
QByteArray Png(QColor colour, int side = 16) {
  QImage image(side, side, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Compact JSON, so the bytes written into a test archive are exactly the object's.
QByteArray Json(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

class BoardImportTest : public ::testing::Test {
 protected:
  // A category that already exists, so the library is never empty and a refused import must leave
  // it as it was.
  void SetUp() override { QDir().mkpath(dir.path() + "/Directorio Simbolos/Casa"); }
  QString Wd() const { return dir.path() + "/"; }
  // Every call writes to the same quadros.obz, so each archive replaces the previous one.
  QString Zip(const std::vector<std::pair<QString, QByteArray>>& files) {
    const QString path = dir.path() + "/quadros.obz";
    QString why;
    EXPECT_TRUE(platform::WriteZip(path, files, &why)) << why.toStdString();
    return path;
  }
  // Default limits unless a test passes tighter ones.
  std::optional<ImportSummary> Import(const QString& path, QString* why, const ImportLimits& limits = {}) {
    return ImportBoards(files, Wd(), path, why, limits);
  }
  // Every name under the library, sorted.
  QStringList Library() {
    QStringList names;
    // Hidden entries are listed too, so a leftover staging folder is caught. Each name is cut
    // after the working directory and the 20 characters of "Directorio Simbolos/", keeping the
    // path inside the library.
    QDirIterator it(Wd() + "Directorio Simbolos", QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) names << it.next().mid(Wd().size() + 20);
    names.sort();
    return names;
  }
  // Three boards: a root with a link, a nested board two levels deep.
  std::vector<std::pair<QString, QByteArray>> Family() {
    // The grid orders cells row by row and skips the null: 5, 1, then 2, 3, 4. So "adeus" comes
    // before "olá", and buttons 2 to 4 are a link, an action and a sound, none of which is a
    // picture.
    const QJsonObject root{
        {"id", "1"},
        {"name", "Início"},
        {"buttons", QJsonArray{QJsonObject{{"id", 1}, {"label", "olá"}, {"image_id", "a"}},
                               QJsonObject{{"id", 2}, {"label", "Comida"},
                                           {"load_board", QJsonObject{{"id", "2"}, {"path", "boards/comida.obf"}}}},
                               QJsonObject{{"id", 3}, {"label", "limpar"}, {"action", ":clear"}},
                               QJsonObject{{"id", 4}, {"label", "campainha"}, {"sound_id", "s"}},
                               QJsonObject{{"id", 5}, {"label", "adeus"}, {"vocalization", "até logo"}, {"image_id", 7}}}},
        {"images", QJsonArray{QJsonObject{{"id", "a"}, {"data", "data:image/png;base64," + QString::fromLatin1(Png(Qt::red).toBase64())}},
                              QJsonObject{{"id", 7}, {"url", "https://example.org/adeus.png"}}}},
        {"grid", QJsonObject{{"rows", 2}, {"columns", 3},
                             {"order", QJsonArray{QJsonArray{5, QJsonValue(), 1}, QJsonArray{2, 3, 4}}}}}};
    // The board's id is the number 2 while the root's link names the string "2"; the import must
    // match them. Image 99 is not in the list, so "água" has no image.
    const QJsonObject comida{
        {"id", 2},
        {"name", "Comida"},
        {"buttons", QJsonArray{QJsonObject{{"id", 10}, {"label", "pão"}, {"image_id", 1}},
                               QJsonObject{{"id", 11}, {"label", "água"}, {"image_id", 99}},
                               QJsonObject{{"id", 12}, {"label", "Fruta"}, {"load_board", QJsonObject{{"id", "3"}}}}}},
        {"images", QJsonArray{QJsonObject{{"id", 1}, {"path", "images/pao.png"}}}}};
    // Reached by id alone, with no path in the link, so the manifest's paths are what find it; as
    // a nested board it becomes "Comida › Fruta".
    const QJsonObject fruta{{"id", "3"}, {"name", "Fruta"}, {"buttons", QJsonArray{QJsonObject{{"id", "m"}, {"label", "maçã"}}}}};
    const QJsonObject manifest{{"format", "open-board-0.1"},
                               {"root", "boards/root.obf"},
                               {"paths", QJsonObject{{"boards", QJsonObject{{"1", "boards/root.obf"},
                                                                            {"2", "boards/comida.obf"},
                                                                            {"3", "boards/fruta.obf"}}}}}};
    // images/pao.png is 40 pixels, not the library's 64, so an untouched copy can be told apart
    // from a redrawn one.
    return {{"manifest.json", Json(manifest)},
            {"boards/root.obf", Json(root)},
            {"boards/comida.obf", Json(comida)},
            {"boards/fruta.obf", Json(fruta)},
            {"images/pao.png", Png(Qt::yellow, 40)}};
  }

  QTemporaryDir dir;
  // Writes go through this object, so a test can make them fail.
  platform::FileSystem files{dir.path()};
};

TEST_F(BoardImportTest, EachBoardBecomesACategoryInTheGridsOrderWithCardsForWhatHasNoImage) {
  QString why;
  // Five pictures: até logo, olá, pão, água and maçã. Three of them get a drawn card because they
  // have no usable image.
  const auto summary = Import(Zip(Family()), &why);
  ASSERT_TRUE(summary) << why.toStdString();
  EXPECT_EQ(summary->categories, (QStringList{"Início", "Comida", "Comida › Fruta"}));
  EXPECT_EQ(summary->pictures, 5);
  EXPECT_EQ(summary->cards, 3);  // adeus (a URL only), água (no such image), maçã (none)
  const QStringList library = Library();
  // "adeus" says "até logo": the file is named for what is said.
  for (const char* name : {"Início/01 até logo.bmp", "Início/02 olá.png", "Comida/01 pão.png", "Comida/02 água.bmp",
                           "Comida › Fruta/01 maçã.bmp", "Início.bmp", "Comida.bmp", "Comida › Fruta.bmp"}) {
    EXPECT_TRUE(library.contains(QString::fromUtf8(name))) << name << " in " << library.join(", ").toStdString();
  }
  // The pictures' own bytes, untouched; the card is the library's size.
  QFile pao(Wd() + "Directorio Simbolos/Comida/01 pão.png");
  ASSERT_TRUE(pao.open(QIODevice::ReadOnly));
  EXPECT_EQ(pao.readAll(), Png(Qt::yellow, 40));
  // A drawn card is the library's 64 by 64, unlike the 40-pixel pão it sits next to.
  EXPECT_EQ(QImage(Wd() + "Directorio Simbolos/Comida/02 água.bmp").size(), QSize(64, 64));
  const QString left_out = summary->left_out.join("\n");
  // What was left out names the clear action, the sound button and the image that is only on the
  // Internet.
  for (const char* why_left : {"limpar", "campainha", "Internet"}) EXPECT_TRUE(left_out.contains(why_left)) << why_left;
  // Imported again: new names, nothing overwritten, no staging folder left.
  const auto again = Import(Zip(Family()), &why);
  ASSERT_TRUE(again);
  // The name is taken, so the second copy gets a number instead of merging into the first.
  EXPECT_EQ(again->categories.front(), "Início (2)");
  for (const QString& name : Library()) EXPECT_FALSE(name.contains(".importacao")) << name.toStdString();
}

TEST_F(BoardImportTest, AnUntrustedFileIsRefusedWithTheReasonAndNothingWritten) {
  auto family = Family();
  // Each case adds one extra entry to a fresh, otherwise valid family, so that entry alone is the
  // reason for the refusal.
  auto with = [&](const QString& name, const QByteArray& bytes) {
    auto files = Family();
    files.push_back({name, bytes});
    return files;
  };
  QJsonArray many;
  for (int i = 0; i < 30; ++i) many.append(QJsonObject{{"id", i}, {"label", QString("p%1").arg(i)}});
  auto crowded = Family();
  // Entry 1 is boards/root.obf; its 30 buttons are above the limit of 20 set below.
  crowded[1].second = Json(QJsonObject{{"name", "Muitos"}, {"buttons", many}});
  auto huge = Family();
  // Padding that doesn't compress: the JSON's own size is what is refused.
  QByteArray noise(2 * 1024 * 1024, '\0');
  for (qsizetype i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 13);
  // About 2 MB of noise grows by a third as base64; the board stays valid JSON, so only its size
  // can refuse it.
  huge[1].second = "{\"name\":\"x\",\"buttons\":[],\"pad\":\"" + noise.toBase64() + "\"}";
  const struct {
    const char* what;
    std::vector<std::pair<QString, QByteArray>> files;
    const char* said;
  } kRefused[] = {
      {"zip-slip", with("../fora.png", Png(Qt::red)), "sai da pasta"},
      {"absolute path", with("/etc/fora.png", Png(Qt::red)), "sai da pasta"},
      {"zip bomb", with("images/zeros.png", QByteArray(8 * 1024 * 1024, '\0')), "bomba zip"},
      {"huge JSON", huge, "grande demais"},
      {"too many buttons", crowded, "botões a mais"},
  };
  // Taken once, so each refusal is checked against the library from before all of them.
  const QStringList before = Library();
  ImportLimits limits;
  limits.buttons = 20;
  // For each case the import fails, the reason contains the expected words, and the library
  // doesn't change.
  for (const auto& refused : kRefused) {
    QString why;
    EXPECT_FALSE(Import(Zip(refused.files), &why, limits)) << refused.what;
    EXPECT_TRUE(why.contains(refused.said)) << refused.what << ": " << why.toStdString();
    EXPECT_EQ(Library(), before) << refused.what;
  }
  // An entry that is a symbolic link (as a Unix zip tool stores one).
  {
    // `family` is used here, and not `with`, because this entry is added to the written archive
    // through libzip.
    const QString path = Zip(family);
    int error = 0;
    zip_t* archive = zip_open(path.toUtf8().constData(), 0, &error);
    ASSERT_TRUE(archive);
    static const char kTarget[] = "/etc/passwd";
    zip_source_t* source = zip_source_buffer(archive, kTarget, sizeof kTarget - 1, 0);
    const zip_int64_t index = zip_file_add(archive, "images/ligacao.png", source, 0);
    ASSERT_GE(index, 0);
    // The top 16 bits of the external attributes hold the Unix mode, and S_IFLNK marks the entry
    // as a link whose contents, /etc/passwd, are its target.
    zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
    ASSERT_EQ(zip_close(archive), 0);
    QString why;
    EXPECT_FALSE(Import(path, &why));
    EXPECT_TRUE(why.contains("sai da pasta")) << why.toStdString();
    EXPECT_EQ(Library(), before);
  }
  // A file cut short.
  QFile file(Zip(family));
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  // Halving the file cuts off the end of the archive, so the reason must be about the zip itself.
  file.resize(file.size() / 2);
  file.close();
  QString why;
  EXPECT_FALSE(Import(file.fileName(), &why));
  EXPECT_TRUE(why.contains("zip")) << why.toStdString();
  EXPECT_EQ(Library(), before);
}

TEST_F(BoardImportTest, AnImportThatFailsHalfwayLeavesTheLibraryAsItWas) {
  const QStringList before = Library();
  const QString path = Zip(Family());
  // Every write now fails as if the disk were full, partway through the import.
  files.SetWriteErrorForTest(ENOSPC);
  QString why;
  EXPECT_FALSE(Import(path, &why));
  EXPECT_TRUE(why.contains("disco")) << why.toStdString();
  EXPECT_EQ(Library(), before);
}

// The bundled library out and back in, into an empty working directory:
// the same categories, words and order, and the same pixels at 64 x 64.
TEST(BoardRoundTripTest, TheBundledLibraryComesBackAsItWent) {
  // `out` holds the exported archive, and `in` is an empty working directory to import into.
  QTemporaryDir out, in;
  platform::FileSystem bundled{QStringLiteral(BRINDOMA_DATA_DIR)};
  QString why;
  const auto exported = ExportBoards(bundled, bundled.WorkingDirectory(), out.path() + "/biblioteca.obz", &why);
  ASSERT_TRUE(exported) << why.toStdString();
  QDir().mkpath(in.path() + "/Directorio Simbolos");
  platform::FileSystem files{in.path()};
  const auto imported = ImportBoards(files, files.WorkingDirectory(), out.path() + "/biblioteca.obz", &why);
  ASSERT_TRUE(imported) << why.toStdString();
  EXPECT_EQ(imported->pictures, exported->pictures);
  // No cards are expected, because every exported picture carries its own image.
  EXPECT_EQ(imported->cards, 0);
  SymbolLibrary before(bundled, bundled.WorkingDirectory(), bundled.WorkingDirectory() + "Directorio Simbolos/");
  SymbolLibrary after(files, files.WorkingDirectory(), files.WorkingDirectory() + "Directorio Simbolos/");
  bool found = true;
  // The bundled library is listed by folder name and the imported one by shown name, because the
  // import names its folders by what was shown.
  const auto categories = before.ListCategories(&found);
  ASSERT_EQ(static_cast<int>(categories.size()), exported->categories);
  for (const auto& category : categories) {
    QString folder;
    std::vector<QString> words_before, words_after;
    std::vector<QImage> pictures_before;
    for (const QString& path : before.ListCategoryFiles(category.name, &folder)) {
      words_before.push_back(SpokenPictureName(path));
      pictures_before.push_back(bundled.LoadPicture(path, QSize(64, 64)));
    }
    const auto paths_after = after.ListCategoryFiles(category.shown, &folder);
    for (const QString& path : paths_after) words_after.push_back(SpokenPictureName(path));
    EXPECT_EQ(words_after, words_before) << category.shown.toStdString();
    // Goes only as far as the shorter list; a different count already fails the comparison of
    // words above.
    for (size_t i = 0; i < paths_after.size() && i < pictures_before.size(); ++i) {
      ASSERT_EQ(files.LoadPicture(paths_after[i], QSize(64, 64)), pictures_before[i]) << paths_after[i].toStdString();
    }
  }
}

}  // namespace
}  // namespace brindoma
