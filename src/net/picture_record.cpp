/*
 * Converts 64 x 64 pictures to and from 5-5-5 pixels, frames them with a count, and parses a
 * stream back into pixel blocks. RecordReader is a state machine over a growing buffer. Append
 * feeds bytes and drops at once those owed to a skipped record. Next is called repeatedly until it
 * returns nothing.
 */
#include "net/picture_record.h"

#include <QtEndian>
#include <algorithm>

namespace brindoma {

QByteArray PictureRecord::PixelsFromImage(const QImage& picture) {
  // Converted first so each scan line reads as 32-bit QRgb values, whatever the input format.
  const QImage image = picture.convertToFormat(QImage::Format_RGB32);
  QByteArray pixels(kPixelBytes, '\0');
  auto* out = reinterpret_cast<uchar*>(pixels.data());
  for (int y = 0; y < 64; ++y) {
    // Rows go bottom first: y = 0 lands at byte offset 63 * 128 = 8064.
    uchar* row = out + (63 - y) * 128;
    // Rows and columns beyond a smaller picture stay black; a larger picture is cut at 64 x 64.
    const QRgb* line = y < image.height() ? reinterpret_cast<const QRgb*>(image.constScanLine(y)) : nullptr;
    for (int x = 0; x < 64; ++x) {
      const QRgb rgb = line && x < image.width() ? line[x] : 0;
      // Each channel keeps its top five bits: pure red, 255, gives 31 << 10 = 0x7C00.
      const uint16_t value = static_cast<uint16_t>(((qRed(rgb) >> 3) << 10) | ((qGreen(rgb) >> 3) << 5) | (qBlue(rgb) >> 3));
      qToLittleEndian<uint16_t>(value, row + x * 2);
    }
  }
  return pixels;
}

QImage PictureRecord::ImageFromPixels(const QByteArray& pixels) {
  QImage image(64, 64, QImage::Format_RGB32);
  const auto* in = reinterpret_cast<const uchar*>(pixels.constData());
  const int available = std::min<int>(pixels.size(), kPixelBytes);
  // Five bits widened to eight, so white stays white.
  auto widen = [](int v) { return (v << 3) | (v >> 2); };
  for (int y = 0; y < 64; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < 64; ++x) {
      const int offset = (63 - y) * 128 + x * 2;
      // Both bytes of a pixel must be present; pixels a short buffer lacks read as black.
      const uint16_t v = offset + 1 < available ? qFromLittleEndian<uint16_t>(in + offset) : 0;
      line[x] = qRgb(widen((v >> 10) & 31), widen((v >> 5) & 31), widen(v & 31));
    }
  }
  return image;
}

QByteArray PictureRecord::Frame(const QByteArray& pixels) {
  QByteArray record(2, '\0');
  qToLittleEndian<uint16_t>(static_cast<uint16_t>(pixels.size()), record.data());
  record.append(pixels);
  return record;
}

void RecordReader::Append(const QByteArray& bytes) {
  if (state_ == State::kSkip) {
    // A huge count never grows the buffer; bytes past the skipped record belong to the next one.
    const uint64_t skip = std::min<uint64_t>(skip_left_, static_cast<uint64_t>(bytes.size()));
    skip_left_ -= skip;
    buffer_.append(bytes.constData() + skip, bytes.size() - static_cast<qsizetype>(skip));
    if (skip_left_ == 0) {
      state_ = State::kCount;
      ++skipped_records_;
    }
    return;
  }
  buffer_.append(bytes);
}

bool RecordReader::InsideRecord() const { return state_ != State::kCount || !buffer_.isEmpty(); }

std::optional<QByteArray> RecordReader::Next() {
  while (true) {
    switch (state_) {
      case State::kCount: {
        if (buffer_.size() < 2) return std::nullopt;
        const uint16_t count = qFromLittleEndian<uint16_t>(buffer_.constData());
        buffer_.remove(0, 2);
        // Only 8192 is a picture; any other count, 0 included, is skipped, and a count of 0 ends
        // its skip at once.
        if (count == 0xFFFF) {
          state_ = State::kLongCount;
        } else if (count == PictureRecord::kPixelBytes) {
          state_ = State::kPixels;
        } else {
          state_ = State::kSkip;
          skip_left_ = count;
        }
        break;
      }
      case State::kLongCount: {
        if (buffer_.size() < 4) return std::nullopt;
        const uint32_t count = qFromLittleEndian<uint32_t>(buffer_.constData());
        buffer_.remove(0, 4);
        if (count == PictureRecord::kPixelBytes) {
          state_ = State::kPixels;
        } else {
          state_ = State::kSkip;
          skip_left_ = count;
        }
        break;
      }
      case State::kPixels: {
        if (buffer_.size() < PictureRecord::kPixelBytes) return std::nullopt;
        QByteArray pixels = buffer_.left(PictureRecord::kPixelBytes);
        buffer_.remove(0, PictureRecord::kPixelBytes);
        state_ = State::kCount;
        return pixels;
      }
      case State::kSkip: {
        const uint64_t skip = std::min<uint64_t>(skip_left_, static_cast<uint64_t>(buffer_.size()));
        buffer_.remove(0, static_cast<qsizetype>(skip));
        skip_left_ -= skip;
        if (skip_left_ > 0) return std::nullopt;
        state_ = State::kCount;
        ++skipped_records_;
        break;
      }
    }
  }
}

}  // namespace brindoma
