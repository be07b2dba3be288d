/*
 * Open probes only the header of each listed file and keeps the accepted ones in three vectors
 * sharing one index; Want and Prefetch then start decodes off the window's thread, and each decode
 * comes back through TakeDecoded. A decoded cell goes into a cache keyed by absolute path, bounded
 * by kCacheSize, whose eviction order is kept in recent_; a cell is reused only while the file's
 * size and modification time match what was decoded. Close cancels decodes in flight but leaves
 * the cache, so the next category can reuse its cells.
 */
#include "library/category_pictures.h"

#include <optional>

#include <algorithm>

namespace brindoma {

namespace {
const QSize kCell(64, 64);
}  // namespace

CategoryPictures::Opened CategoryPictures::Open(const std::vector<QString>& paths) {
  Close();
  Opened opened;
  platform::FileSystem& files = platform_.Files();
  for (const QString& path : paths) {
    // Refused files never enter paths_, so only accepted pictures count toward the limit; every
    // path after the 2000th accepted one is counted and skipped.
    if (count() == kMaxPictures) {
      ++opened.beyond_limit;
      continue;
    }
    const QString absolute = files.AbsolutePath(path);
    // Only the header is read here: a refused file costs a few bytes.
    const auto header = platform::FileSystem::Probe(absolute);
    if (!header) {
      platform_.Trace("imagem recusada: " + path.toStdString());
      ++opened.refused;
      // Dropping any kept cell stops Cached from answering for a file that can no longer be read.
      Forget(absolute);
      continue;
    }
    const FileSignature signature{header->file_bytes, header->modified_ms};
    // A kept cell whose file has since changed size or time is dropped, so Want decodes it again
    // instead of showing the old picture.
    if (auto it = cache_.find(absolute); it != cache_.end() && it->second.signature != signature) Forget(absolute);
    paths_.push_back(path);
    absolute_.push_back(absolute);
    signature_.push_back(signature);
  }
  opened.shown = count();
  return opened;
}

void CategoryPictures::Close() {
  // Prefetch decodes are cancelled with the rest, since prefetching_ is cleared here too; cache_
  // and recent_ stay.
  for (const auto& [absolute, id] : decoding_) platform_.CancelDecode(id);
  decoding_.clear();
  prefetching_.clear();
  paths_.clear();
  absolute_.clear();
  signature_.clear();
}

void CategoryPictures::Forget(const QString& absolute) {
  // recent_ is touched only when a cell was really erased, keeping it equal to cache_'s keys.
  if (cache_.erase(absolute)) recent_.remove(absolute);
}

QImage CategoryPictures::picture(int k) const {
  if (k < 0 || k >= count()) return {};
  auto it = cache_.find(absolute_[k]);
  return it == cache_.end() ? QImage() : it->second.picture;
}

void CategoryPictures::Want(int first, int count_wanted) {
  // The range is clamped to the listed pictures: with 30 listed, Want(24, 12) covers 24 to 29
  // only.
  const int last = std::min(count(), first + count_wanted);
  for (int k = std::max(0, first); k < last; ++k) {
    const QString& absolute = absolute_[k];
    if (cache_.count(absolute)) {
      // Cached cells on screen become the newest, so they are the last to be evicted.
      Touch(absolute);
      continue;
    }
    // At most one decode per file is in flight at a time.
    if (decoding_.count(absolute)) continue;
    decoding_[absolute] = platform_.DecodePicture(absolute, kCell, [this, absolute](const QImage& picture) {
      TakeDecoded(absolute, picture);
    });
  }
}

void CategoryPictures::Prefetch(const std::vector<QString>& absolute_paths) {
  for (const QString& absolute : absolute_paths) {
    if (cache_.count(absolute) || decoding_.count(absolute)) continue;
    const auto header = platform::FileSystem::Probe(absolute);
    if (!header) continue;
    // The signature is taken now, because a prefetched file may arrive while no open category
    // lists it.
    prefetching_[absolute] = {header->file_bytes, header->modified_ms};
    decoding_[absolute] = platform_.DecodePicture(absolute, kCell, [this, absolute](const QImage& picture) {
      TakeDecoded(absolute, picture);
    });
  }
}

void CategoryPictures::Keep(const QString& absolute, const QImage& picture, FileSignature signature) {
  cache_[absolute] = {picture.convertToFormat(QImage::Format_RGB32), signature};
  Touch(absolute);
  // Eviction takes the oldest key from the front until no more than 512 cells remain.
  while (static_cast<int>(recent_.size()) > kCacheSize) {
    cache_.erase(recent_.front());
    recent_.pop_front();
  }
}

QImage CategoryPictures::Cached(const QString& absolute, const platform::FileSystem::PictureHeader& now) const {
  auto it = cache_.find(absolute);
  if (it == cache_.end() || it->second.signature != FileSignature{now.file_bytes, now.modified_ms}) return {};
  return it->second.picture;
}

void CategoryPictures::Touch(const QString& absolute) {
  recent_.remove(absolute);
  recent_.push_back(absolute);
}

void CategoryPictures::TakeDecoded(const QString& absolute, const QImage& picture) {
  // Erased first, so a later Want for the same file may start a new decode.
  decoding_.erase(absolute);
  std::optional<FileSignature> prefetched;
  if (auto it = prefetching_.find(absolute); it != prefetching_.end()) {
    prefetched = it->second;
    prefetching_.erase(it);
  }
  auto at = std::find(absolute_.begin(), absolute_.end(), absolute);
  // A decode for a file the open category does not list is kept only if it was a prefetch that
  // produced a picture.
  if (at == absolute_.end()) {
    if (prefetched && !picture.isNull()) Keep(absolute, picture, *prefetched);
    return;
  }
  const int k = static_cast<int>(at - absolute_.begin());
  if (picture.isNull()) {
    // Its header promised a picture its data did not hold.
    platform_.Trace("imagem ilegivel: " + paths_[k].toStdString());
    // The three vectors lose index k together; every later picture moves down by one, which
    // left_out must account for.
    paths_.erase(paths_.begin() + k);
    absolute_.erase(at);
    signature_.erase(signature_.begin() + k);
    if (hooks_.left_out) hooks_.left_out(k);
    return;
  }
  Keep(absolute, picture, signature_[k]);
  if (hooks_.ready) hooks_.ready(k);
}

}  // namespace brindoma
