// A picture on the stream: a count (2 bytes, little-endian, 0x2000) and
// the 8192 bytes of a 64 x 64 picture, bottom row first, each pixel a
// 16-bit little-endian 5-5-5 value (blue in bits 0-4, green 5-9, red 10-14).
//
// Readers also take the long count form (0xFFFF, then a 32-bit count).
// A record whose count is not 8192 is skipped whole, without keeping its
// bytes, so the stream stays in step whatever a peer sends.
#pragma once

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <optional>

namespace brindoma {

struct PictureRecord {
  static constexpr int kPixelBytes = 8192;
  static constexpr int kSize = 2 + kPixelBytes;

  static QByteArray PixelsFromImage(const QImage& picture);
  static QImage ImageFromPixels(const QByteArray& pixels);
  static QByteArray Frame(const QByteArray& pixels);
};

// Takes stream bytes as they arrive and gives every complete record.
class RecordReader {
 public:
  void Append(const QByteArray& bytes);
  // The next complete picture, if one has arrived.
  std::optional<QByteArray> Next();
  // True while part of a record has arrived and the rest has not.
  bool InsideRecord() const;
  uint64_t skipped_records() const { return skipped_records_; }

 private:
  enum class State { kCount, kLongCount, kPixels, kSkip };
  QByteArray buffer_;
  State state_ = State::kCount;
  uint64_t skip_left_ = 0;
  uint64_t skipped_records_ = 0;
};

}  // namespace brindoma
