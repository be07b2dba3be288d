/*
 * Builds a table of grey-level fingerprints, each with the word spoken for it, from the library's
 * category pictures, and matches a received picture to the nearest entry. Build runs only once per
 * object and starts one platform decode per picture file. Each decode's callback fingerprints the
 * decoded image, appends it to known_ and removes its id from pending_. WordFor compares against
 * whatever known_ holds at that moment. The destructor cancels every decode still listed in
 * pending_.
 */
#include "library/picture_words.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace brindoma {

PictureWords::~PictureWords() {
  for (int id : pending_) platform_.CancelDecode(id);
}

PictureWords::Fingerprint PictureWords::Take(const QImage& picture) {
  // Aspect ratio is ignored, so any picture gives exactly kSide by kSide grey bytes.
  const QImage small = picture.scaled(kSide, kSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                           .convertToFormat(QImage::Format_Grayscale8);
  Fingerprint fingerprint{};
  for (int y = 0; y < kSide; ++y) {
    const uchar* row = small.constScanLine(y);
    // Copied row by row because a QImage scanline may be padded past its kSide bytes.
    std::copy(row, row + kSide, fingerprint.begin() + y * kSide);
  }
  return fingerprint;
}

void PictureWords::Build(SymbolLibrary& library) {
  if (started_) return;
  started_ = true;
  int listed = 0;
  // The folders the category list last read: no second walk, and no icon
  // decoded again, at a call's start.
  for (int i = 0; !library.FolderAt(i).isEmpty(); ++i) {
    QString folder;
    for (const QString& path : library.ListCategoryFiles(library.FolderAt(i), &folder)) {
      // The count runs across all categories, so reaching kMaxPictures ends the whole build, not
      // just this folder.
      if (++listed > kMaxPictures) return;
      const QString word = SpokenPictureName(path);
      const QString absolute = platform_.Files().AbsolutePath(path);
      // The id is known only once DecodePicture returns, and a decode may
      // come back before then: the slot tells which happened.
      struct Slot {
        int id = 0;
        bool done = false;
      };
      auto slot = std::make_shared<Slot>();
      const int id = platform_.DecodePicture(absolute, QSize(64, 64), [this, word, slot](const QImage& picture) {
        slot->done = true;
        pending_.erase(std::remove(pending_.begin(), pending_.end(), slot->id), pending_.end());
        if (!picture.isNull()) known_.push_back({Take(picture), word});
      });
      slot->id = id;
      // If the callback already ran inside DecodePicture, it tried to erase id 0 from pending_;
      // adding the real id now would leave it pending forever.
      if (!slot->done) pending_.push_back(id);
    }
  }
}

QString PictureWords::WordFor(const QImage& picture) const {
  if (picture.isNull() || known_.empty()) return {};
  const Fingerprint wanted = Take(picture);
  // The threshold is the starting best: 10 × 16 × 16 = 2560, so a match needs a total difference
  // under 2560.
  int best = kMaxMeanDifference * kSide * kSide;
  QString word;
  for (const Known& known : known_) {
    int difference = 0;
    // The scan of a candidate stops once it can no longer beat the best so far.
    for (int i = 0; i < kSide * kSide && difference < best; ++i) {
      difference += std::abs(int(known.fingerprint[i]) - int(wanted[i]));
    }
    // The comparison is strict, so on a tie the earlier entry in known_ keeps the word.
    if (difference < best) {
      best = difference;
      word = known.word;
    }
  }
  return word;
}

}  // namespace brindoma
