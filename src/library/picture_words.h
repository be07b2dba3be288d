// Words for pictures that arrive as pixels only. The partner's copy sends
// each chosen picture as a 64 x 64 cell, with no word; where both copies
// have the same library, the picture is found among this library's own by a
// small fingerprint (16 x 16 grey levels), and its word is known, so that
// the partner's lines can be said aloud after the call.
//
// The library's pictures are decoded in the background, a few at a time;
// until that is done, and for a picture no library picture resembles,
// the word is empty.
//
//   PictureWords words(platform);
//   words.Build(library);                   // at a call's start
//   words.WordFor(received_picture);        // "água", or ""
#pragma once

#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "library/symbol_library.h"
#include "platform/platform.h"

namespace brindoma {

class PictureWords {
 public:
  static constexpr int kSide = 16;
  using Fingerprint = std::array<uint8_t, kSide * kSide>;
  // The most pictures looked at: a library far larger than any household's.
  static constexpr int kMaxPictures = 4096;
  // The mean difference, in grey levels, under which two pictures are one.
  static constexpr int kMaxMeanDifference = 10;

  explicit PictureWords(platform::Platform& platform) : platform_(platform) {}
  ~PictureWords();
  PictureWords(const PictureWords&) = delete;
  PictureWords& operator=(const PictureWords&) = delete;

  // Starts reading the pictures of the categories `library` last listed,
  // unless already read or begun.
  void Build(SymbolLibrary& library);
  // Whether every picture has been read.
  bool ready() const { return started_ && pending_.empty(); }
  QString WordFor(const QImage& picture) const;

  static Fingerprint Take(const QImage& picture);

 private:
  struct Known {
    Fingerprint fingerprint;
    QString word;
  };
  platform::Platform& platform_;
  bool started_ = false;
  std::vector<Known> known_;
  std::vector<int> pending_;  // decodes not yet back
};

}  // namespace brindoma
