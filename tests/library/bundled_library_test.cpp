// The symbol library that comes with the program: enough words, needs
// first, one picture per word, every name in the current spelling, and the
// order a Portuguese reader expects.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <map>

#include "library/symbol_library.h"
#include "platform/file_system.h"

namespace brindoma {
namespace {

const QString kRoot = QStringLiteral(BRINDOMA_DATA_DIR "/Directorio Simbolos/");

class BundledLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override { categories_ = library_.ListCategories(nullptr); }
  platform::FileSystem files_{QStringLiteral(BRINDOMA_DATA_DIR "/")};
  SymbolLibrary library_{files_, QStringLiteral(BRINDOMA_DATA_DIR "/"), kRoot};
  std::vector<SymbolLibrary::Category> categories_;
};

TEST_F(BundledLibraryTest, SixteenCategoriesThreeHundredPicturesCoreWordsThenNeedsFirst) {
  ASSERT_GE(categories_.size(), 16u);
  EXPECT_EQ(categories_[0].shown, "Essenciais");
  EXPECT_EQ(categories_[1].shown, "Necessidades");
  int pictures = 0;
  for (const auto& category : categories_) {
    EXPECT_NE(category.icon.cacheKey(), 0);
    const auto paths = library_.ListCategoryFiles(category.name, nullptr);
    EXPECT_GE(paths.size(), 8u) << category.name.toStdString();
    pictures += static_cast<int>(paths.size());
  }
  EXPECT_GE(pictures, 300);
  QStringList needs;
  for (const QString& path : library_.ListCategoryFiles(categories_[1].name, nullptr)) {
    needs << SymbolLibrary::WithoutOrderNumber(QFileInfo(path).completeBaseName());
  }
  // Numbered so that the board starts with yes and no.
  EXPECT_EQ(needs.mid(0, 3), (QStringList{"sim", QStringLiteral("não"), "ajuda"}));
  for (const char* word : {"sim", "não", "ajuda", "dor", "casa de banho", "sede", "fome", "frio", "calor", "cansado",
                           "medicamento", "mais", "acabou", "parar", "eu", "tu"}) {
    EXPECT_TRUE(needs.contains(QString::fromUtf8(word))) << word;
  }
  // The words most sentences start with, wanting first.
  QStringList core;
  for (const QString& path : library_.ListCategoryFiles(categories_[0].name, nullptr)) {
    core << SymbolLibrary::WithoutOrderNumber(QFileInfo(path).completeBaseName());
  }
  EXPECT_GE(core.size(), 40);
  EXPECT_EQ(core.mid(0, 3), (QStringList{"quero", QStringLiteral("não quero"), "preciso"}));
  for (const char* word : {"ter", "fazer", "estar", "dar", "abrir", "fechar", "outra vez", "agora", "depois", "aqui",
                           "isto", "onde", "quem", "quando", "o quê", "porquê", "bom", "mau", "grande", "pequeno",
                           "ele", "ela"}) {
    EXPECT_TRUE(core.contains(QString::fromUtf8(word))) << word;
  }
}

TEST_F(BundledLibraryTest, NoTwoPicturesAlikeEvenWithoutTheirWords) {
  // Each 64 x 64 bitmap differs, and so does the symbol above its word: two
  // words never share one picture.
  std::map<QByteArray, QString> whole, symbol;
  for (const auto& category : categories_) {
    for (const QString& path : library_.ListCategoryFiles(category.name, nullptr)) {
      const QImage image(path);
      ASSERT_EQ(image.size(), QSize(64, 64)) << path.toStdString();
      const QImage top = image.copy(0, 0, 64, 47).convertToFormat(QImage::Format_RGB32);
      const QByteArray a = QCryptographicHash::hash(
          QByteArrayView(image.convertToFormat(QImage::Format_RGB32).constBits(), 64 * 64 * 4), QCryptographicHash::Sha1);
      const QByteArray b = QCryptographicHash::hash(QByteArrayView(top.constBits(), top.sizeInBytes()),
                                                    QCryptographicHash::Sha1);
      EXPECT_TRUE(whole.emplace(a, path).second) << path.toStdString() << " = " << whole[a].toStdString();
      EXPECT_TRUE(symbol.emplace(b, path).second) << path.toStdString() << " looks like " << symbol[b].toStdString();
      // A word is written below the symbol.
      int dark = 0;
      for (int y = 50; y < 63; ++y) {
        for (int x = 0; x < 64; ++x) dark += qGray(image.pixel(x, y)) < 100;
      }
      EXPECT_GT(dark, 8) << path.toStdString() << " has no word";
    }
  }
}

TEST_F(BundledLibraryTest, EveryNameInTheCurrentSpelling) {
  // Spellings the 1990 agreement changed, as they would appear in these words.
  const QStringList old = {"acç", "acção", "acções", "cç", "pç", "ecç", "ct", "pt", "óptimo", "injecç", "eléctric",
                           "direcç", "correcç", "colecç", "protecç", "efectu", "fractur", "baptism", "exact"};
  const QStringList allowed = {"contacto", "facto", "pacto"};  // kept in European Portuguese
  for (const auto& category : categories_) {
    QStringList names = {category.shown};
    for (const QString& path : library_.ListCategoryFiles(category.name, nullptr)) {
      names << QFileInfo(path).completeBaseName();
    }
    for (const QString& name : names) {
      if (allowed.contains(name, Qt::CaseInsensitive)) continue;
      for (const QString& form : old) EXPECT_FALSE(name.contains(form, Qt::CaseInsensitive)) << name.toStdString();
      EXPECT_EQ(name, name.trimmed());
    }
  }
}

TEST_F(BundledLibraryTest, CategoriesInPortugueseOrder) {
  QStringList shown;
  for (const auto& category : categories_) shown << category.shown;
  // After the core words and the needs, alphabetical as a reader expects:
  // "Ações" with the a's.
  EXPECT_EQ(shown[2], QStringLiteral("Ações"));
  EXPECT_EQ(shown.indexOf("Saúde") + 1, shown.indexOf("Sentimentos"));
}

TEST(OrderNumberTest, OnlyANumberPutFirstToOrderIsLeftOut) {
  EXPECT_EQ(SymbolLibrary::WithoutOrderNumber("1 Necessidades"), "Necessidades");
  EXPECT_EQ(SymbolLibrary::WithoutOrderNumber("02_mãe"), QStringLiteral("mãe"));
  EXPECT_EQ(SymbolLibrary::WithoutOrderNumber("10-. casa"), "casa");
  for (const char* kept : {"2024", "3D", "Casa 2", "1 ", "comida"}) {
    EXPECT_EQ(SymbolLibrary::WithoutOrderNumber(kept), kept);
  }
}

}  // namespace
}  // namespace brindoma
