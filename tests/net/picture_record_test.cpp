/*
 * Checks the 64×64 picture record and the control datagram byte for byte. PixelsFromImage turns an
 * image into 8192 bytes: 16 bits per pixel, little-endian, red in bits 10–14, green in bits 5–9
 * and blue in bits 0–4. The bottom image row comes first. Frame puts a two-byte count before those
 * bytes. LongForm builds the other header the reader accepts. RecordReader takes the stream in
 * chunks of any size and hands back whole records through Next. It skips records of any other
 * count.
 */
#include "net/picture_record.h"

#include <QtEndian>
#include <gtest/gtest.h>

#include "net/control_datagram.h"

namespace brindoma {
namespace {

// Every channel stays between 0 and 252 for coordinates up to 63, so no value passes 255. Stepping
// x by one moves red by 4, so neighbouring pixels often share the same five-bit value.
QImage Gradient() {
  QImage image(64, 64, QImage::Format_RGB32);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) image.setPixel(x, y, qRgb(x * 4, y * 4, (x + y) * 2));
  return image;
}

// The long header is the marker 0xFFFF followed by a four-byte little-endian count. For example,
// 8192 pixel bytes give the header FF FF 00 20 00 00.
QByteArray LongForm(const QByteArray& pixels) {
  QByteArray record("\xFF\xFF", 2);
  QByteArray count(4, '\0');
  qToLittleEndian<quint32>(static_cast<quint32>(pixels.size()), count.data());
  return record + count + pixels;
}

TEST(PictureRecordTest, ARecordIsACountOf8192AndTheBottomRowFirst) {
  QImage picture(64, 64, QImage::Format_RGB32);
  picture.fill(Qt::white);
  picture.setPixel(0, 0, qRgb(255, 0, 0));     // top left: pure red
  picture.setPixel(63, 63, qRgb(0, 0, 255));   // bottom right: pure blue
  const QByteArray pixels = PictureRecord::PixelsFromImage(picture);
  ASSERT_EQ(pixels.size(), 8192);
  // Image row 0 is the last record row, so pixel (0,0) starts at 63 × 128 = 8064. Its bytes 00 7C
  // read as 0x7C00, which is full red.
  EXPECT_EQ(static_cast<uchar>(pixels[8064]), 0x00);
  EXPECT_EQ(static_cast<uchar>(pixels[8065]), 0x7C);
  // Pixel (63,63) sits in record row 0 at column 63, so it starts at 63 × 2 = 126. Its value
  // 0x001F is full blue.
  EXPECT_EQ(static_cast<uchar>(pixels[126]), 0x1F);  // row 0 of the record is the bottom row
  EXPECT_EQ(static_cast<uchar>(pixels[127]), 0x00);
  EXPECT_EQ(static_cast<uchar>(pixels[2]), 0xFF);    // white: 0x7FFF, bit 15 clear
  EXPECT_EQ(static_cast<uchar>(pixels[3]), 0x7F);
  const QByteArray record = PictureRecord::Frame(pixels);
  ASSERT_EQ(record.size(), 8194);
  // The count 8192 is 0x2000, stored low byte first.
  EXPECT_EQ(record.left(2), QByteArray("\x00\x20", 2));
}

TEST(PictureRecordTest, PicturesSurviveTheTripAtFiveBitsAColour) {
  const QImage original = Gradient();
  const QImage back = PictureRecord::ImageFromPixels(PictureRecord::PixelsFromImage(original));
  ASSERT_EQ(back.size(), QSize(64, 64));
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const QRgb a = original.pixel(x, y), b = back.pixel(x, y);
      // Only the top five bits of each channel travel, so only those are compared.
      ASSERT_EQ(qRed(a) >> 3, qRed(b) >> 3);
      ASSERT_EQ(qGreen(a) >> 3, qGreen(b) >> 3);
      ASSERT_EQ(qBlue(a) >> 3, qBlue(b) >> 3);
    }
  }
  // Once a picture has been rounded to five bits per channel, a second round trip leaves its
  // pixels unchanged.
  EXPECT_EQ(back.pixel(0, 0), PictureRecord::ImageFromPixels(PictureRecord::PixelsFromImage(back)).pixel(0, 0));
  // All bytes set gives 0xFFFF, with bit 15 set. It still reads as plain white, because the
  // five-bit maximum 31 expands to 255.
  const QImage white = PictureRecord::ImageFromPixels(QByteArray(8192, '\xFF'));
  EXPECT_EQ(white.pixelColor(5, 5), QColor(Qt::white));
}

TEST(PictureRecordTest, TheReaderGivesEveryRecordWhateverTheChunks) {
  const QByteArray a = PictureRecord::PixelsFromImage(Gradient());
  QByteArray b(8192, '\x11');
  QByteArray stream = PictureRecord::Frame(a) + LongForm(b) + PictureRecord::Frame(a);
  // The stream is 8194 + 8198 + 8194 = 24586 bytes. The chunks are one byte, smaller than a
  // header, exactly one short record, and larger than the whole stream.
  for (int chunk : {1, 7, 100, 8194, 30000}) {
    RecordReader reader;
    std::vector<QByteArray> got;
    for (int at = 0; at < stream.size(); at += chunk) {
      reader.Append(stream.mid(at, chunk));
      while (auto pixels = reader.Next()) got.push_back(*pixels);
      // Any chunk shorter than a full short record leaves the first record unfinished after the
      // first Append.
      if (at == 0 && chunk < 8194) {
        EXPECT_TRUE(reader.InsideRecord());
      }
    }
    EXPECT_FALSE(reader.InsideRecord());
    ASSERT_EQ(got.size(), 3u) << chunk;
    EXPECT_EQ(got[0], a);
    EXPECT_EQ(got[1], b);
    EXPECT_EQ(got[2], a);
  }
}

TEST(PictureRecordTest, RecordsOfAnyOtherCountAreSkippedAndTheStreamStaysInStep) {
  const QByteArray good = PictureRecord::PixelsFromImage(Gradient());
  QByteArray small("\x64\x00", 2);  // count 100
  small += QByteArray(100, 'x');
  QByteArray stream = small + LongForm(QByteArray(70000, 'y')) + PictureRecord::Frame(good);
  // The marker FF FF followed by a count of 0xFFFFFFFF.
  stream += QByteArray("\xFF\xFF\xFF\xFF\xFF\xFF", 6);  // a 4 GB claim: nothing is kept for it
  RecordReader reader;
  std::vector<QByteArray> got;
  for (int at = 0; at < stream.size(); at += 4096) {
    reader.Append(stream.mid(at, 4096));
    while (auto pixels = reader.Next()) got.push_back(*pixels);
  }
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], good);
  // These are the 100-byte record and the 70000-byte record. The 4 GB claim is still being read,
  // so it is not counted yet.
  EXPECT_EQ(reader.skipped_records(), 2u);
  reader.Append(QByteArray(1 << 20, 'z'));  // swallowed, not stored
  EXPECT_FALSE(reader.Next());
  EXPECT_TRUE(reader.InsideRecord());
}

TEST(ControlDatagramTest, TwentyBytesWithTheIdLittleEndian) {
  const QByteArray bytes = ControlDatagram{10}.Encode();
  EXPECT_EQ(bytes, QByteArray("\x0A\x00\x00\x00", 4) + QByteArray(16, '\0'));
  EXPECT_EQ(ControlDatagram::Decode(bytes)->msg_ID, 10);
  // Four bytes of 0xFF read back as -1, so the id is signed.
  EXPECT_EQ(ControlDatagram::Decode(QByteArray("\xFF\xFF\xFF\xFF", 4))->msg_ID, -1);
  // A buffer shorter than the four id bytes, or longer than the twenty encoded bytes, gives no
  // datagram.
  EXPECT_FALSE(ControlDatagram::Decode(QByteArray(3, '\1')));
  EXPECT_FALSE(ControlDatagram::Decode(QByteArray(21, '\1')));
}

}  // namespace
}  // namespace brindoma
