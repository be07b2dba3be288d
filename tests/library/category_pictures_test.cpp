// A category of camera photos and hostile files: the board is framed at
// once, the scan keeps its pace while pictures are decoded, and every file
// that isn't a picture within bounds is left out and told once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QBuffer>
#include <algorithm>
#include <QFile>

#include "support/sim_program.h"

namespace brindoma {
namespace {

quint32 Crc32(const QByteArray& bytes) {
  quint32 crc = 0xffffffffu;
  for (const char c : bytes) {
    crc ^= static_cast<quint8>(c);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutBigEndian(QByteArray& bytes, int at, quint32 value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>(value >> (8 * (width - 1 - i)));
}

QByteArray Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

// A small PNG whose header declares `side` x `side` pixels, with a valid CRC.
QByteArray PngDeclaring(int side) {
  QByteArray png = Encoded(QImage(16, 16, QImage::Format_RGB32), "PNG");
  PutBigEndian(png, 16, side, 4);
  PutBigEndian(png, 20, side, 4);
  PutBigEndian(png, 29, Crc32(png.mid(12, 17)), 4);
  return png;
}

// A small JPEG whose frame header declares `side` x `side` pixels.
QByteArray JpegDeclaring(int side) {
  QByteArray jpeg = Encoded(QImage(16, 16, QImage::Format_RGB32), "JPEG");
  const int sof = jpeg.indexOf(QByteArray("\xff\xc0", 2));
  PutBigEndian(jpeg, sof + 5, side, 2);
  PutBigEndian(jpeg, sof + 7, side, 2);
  return jpeg;
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

TEST(CategoryPicturesTest, PhotosAndBombsNeverHoldUpTheScan) {
  platform::sim::SimWorld world;
  testing::SimProgram a(world, "10.0.0.1");
  a.AddCategory("fotos", 1);  // one symbol, sorted after the photos
  const QString folder = a.dir() + "Directorio Simbolos/fotos/";
  QImage photo(4000, 3000, QImage::Format_RGB32);
  photo.fill(QColor(30, 120, 30));
  ASSERT_TRUE(photo.save(folder + "foto00.png", "PNG"));
  for (int i = 1; i < 30; ++i) {
    const QString name = folder + QString("foto%1.png").arg(i, 2, 10, QChar('0'));
    ASSERT_EQ(link(QFile::encodeName(folder + "foto00.png").constData(), QFile::encodeName(name).constData()), 0);
  }
  Write(folder + "bomba.png", PngDeclaring(30000));
  Write(folder + "bomba.jpg", JpegDeclaring(32000));
  Write(folder + "desenho.png", QByteArray("\x1f\x8b\x08\x00", 4) + QByteArray(1000, 'z'));  // a compressed drawing
  QByteArray cut = Encoded(photo.scaled(64, 64), "PNG");
  Write(folder + "cortada.png", cut.left(cut.size() / 2));  // a sound header, no data
  a.Start();
  world.RunFor(1500);
  const int64_t opened = world.Now();
  a.OpenCategory(1);
  // Framed at once from the headers alone: 30 photos, the cut one, the symbol.
  BrindomaDlg& d = a.dlg();
  ASSERT_EQ(d.scanner().mode(), ScanMode::kBoard);
  EXPECT_EQ(world.Now(), opened);
  EXPECT_EQ(d.pictures().count(), 32);
  EXPECT_TRUE(a.main_window().caption().contains("3 imagem(ns) de \"fotos\""));
  // Each step of the scan comes on time while the page is decoded.
  int steps = 0;
  for (int i = 0; i < 6; ++i) {
    const int row = d.scanner().board_row(), cell = d.scanner().board_cell();
    world.RunFor(1000);
    steps += d.scanner().board_row() != row || d.scanner().board_cell() != cell;
  }
  EXPECT_EQ(steps, 6);
  // The cut picture is gone from the board: never framed, never chosen.
  EXPECT_EQ(d.pictures().count(), 31);
  for (int k = 0; k < d.board_pages().count(); ++k) EXPECT_FALSE(d.pictures().picture(k).isNull()) << k;
  EXPECT_TRUE(d.pictures().path(30).endsWith("/p000.bmp"));
  auto traced = [&](const std::string& start, const std::string& file) {
    const auto lines = a.traces();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.rfind(start, 0) == 0 && line.size() > file.size() && line.compare(line.size() - file.size(), file.size(), file) == 0;
    });
  };
  EXPECT_TRUE(traced("imagem ilegivel: ", "/cortada.png"));
  for (const char* bomb : {"/bomba.jpg", "/bomba.png", "/desenho.png"}) EXPECT_TRUE(traced("imagem recusada: ", bomb)) << bomb;
}

TEST(CategoryPicturesTest, ACategoryShowsAtMostTwoThousandPictures) {
  platform::sim::SimWorld world;
  testing::SimProgram a(world, "10.0.0.1");
  a.AddCategory("muitas", 1);
  const QString folder = a.dir() + "Directorio Simbolos/muitas/";
  for (int i = 0; i < CategoryPictures::kMaxPictures + 4; ++i) {
    const QString name = folder + QString("q%1.bmp").arg(i, 4, 10, QChar('0'));
    ASSERT_EQ(link(QFile::encodeName(folder + "p000.bmp").constData(), QFile::encodeName(name).constData()), 0);
  }
  a.Start();
  a.OpenCategory(1);
  EXPECT_EQ(a.dlg().pictures().count(), CategoryPictures::kMaxPictures);
  EXPECT_TRUE(a.main_window().caption().contains("mais de 2000 imagens: 5 ficam de fora"));
}

TEST(CategoryPicturesTest, OpeningAgainShowsThePageAtOnceButAChangedFileIsReadAgain) {
  platform::sim::SimWorld world;
  testing::SimProgram a(world, "10.0.0.1");
  a.AddCategory("c", 8);
  a.Start();
  a.OpenCategory(1);
  world.RunFor(100);
  ASSERT_TRUE(a.dlg().category().PageShown());
  a.platform().Do([&] { a.dlg().CloseCategory(); });
  // The carer replaces a picture by another of the same size.
  const QString changed = a.dir() + "Directorio Simbolos/c/p002.bmp";
  QImage black(64, 64, QImage::Format_RGB32);
  black.fill(Qt::black);
  ASSERT_TRUE(black.save(changed, "BMP"));
  QFile file(changed);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  file.setFileTime(file.fileTime(QFileDevice::FileModificationTime).addSecs(60), QFileDevice::FileModificationTime);
  file.close();
  a.OpenCategory(1);
  const BrindomaDlg& d = a.dlg();
  EXPECT_FALSE(d.pictures().picture(0).isNull());  // the others: at once
  EXPECT_TRUE(d.pictures().picture(2).isNull());   // the changed one: decoded again
  world.RunFor(100);
  EXPECT_EQ(d.pictures().picture(2).pixel(30, 30), QColor(Qt::black).rgb());
}

}  // namespace
}  // namespace brindoma
