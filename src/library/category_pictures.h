// The pictures of the open category: which files count, and their decoded
// cells, kept from one category to the next (bounded) so that going back,
// or opening "Recentes" after choosing, shows them at once; a file changed
// since it was decoded is decoded again. A file counts only when its header says BMP, PNG or JPEG within the
// pixels its format may have; the rest are left out before the board is
// drawn, so no empty cell is ever framed or chosen. Pictures are decoded off
// the window's thread, the page on screen first, and kept in a bounded
// cache; each one is told as it becomes ready, to be drawn then.
//
//   CategoryPictures pictures(platform, {on_ready, on_left_out});
//   const auto opened = pictures.Open(paths);  // headers only: at once
//   pictures.Want(first, count);               // the page on screen
//   QImage cell = pictures.picture(k);         // null until decoded
#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <list>
#include <map>
#include <vector>

#include "platform/platform.h"

namespace brindoma {

class CategoryPictures {
 public:
  // A category holds at most this many pictures; the rest are not shown.
  static constexpr int kMaxPictures = 2000;
  // Decoded cells kept: several pages of the largest board.
  static constexpr int kCacheSize = 512;

  struct Hooks {
    std::function<void(int k)> ready;      // picture k is decoded
    std::function<void(int k)> left_out;   // picture k could not be decoded and is gone
  };
  struct Opened {
    int shown = 0;
    int refused = 0;      // not a BMP, PNG or JPEG within bounds
    int beyond_limit = 0; // past kMaxPictures
  };

  CategoryPictures(platform::Platform& platform, Hooks hooks) : platform_(platform), hooks_(std::move(hooks)) {}
  ~CategoryPictures() { Close(); }
  CategoryPictures(const CategoryPictures&) = delete;
  CategoryPictures& operator=(const CategoryPictures&) = delete;

  // Takes the category's picture files (paths as the file system names them).
  Opened Open(const std::vector<QString>& paths);
  // Stops the decodes in flight; the decoded cells are kept.
  void Close();

  int count() const { return static_cast<int>(paths_.size()); }
  // The file picture k was read from (its name is what is said).
  QString path(int k) const { return k >= 0 && k < count() ? paths_[k] : QString(); }
  // Picture k at 64 x 64; null while it is being decoded.
  QImage picture(int k) const;
  // Pictures first to first + count - 1 are on screen: decoded before any
  // other, and kept.
  void Want(int first, int count);
  // A file's cell at 64 x 64 if it is kept (whatever category showed it)
  // and the file is still what was decoded (`now`: its header as probed).
  QImage Cached(const QString& absolute, const platform::FileSystem::PictureHeader& now) const;
  // Decodes these files (absolute paths) into the kept cells in the
  // background, before any category shows them; opening one stops it, and
  // one the open category wants is told ready as its own are.
  void Prefetch(const std::vector<QString>& absolute_paths);

 private:
  // What a file was (size and time) when its picture was decoded.
  using FileSignature = std::pair<qint64, qint64>;
  void TakeDecoded(const QString& absolute, const QImage& picture);
  void Touch(const QString& absolute);
  // A decoded cell into the bounded cache, the oldest going first.
  void Keep(const QString& absolute, const QImage& picture, FileSignature signature);
  // A decoded cell no longer to be trusted.
  void Forget(const QString& absolute);

  platform::Platform& platform_;
  Hooks hooks_;
  std::vector<QString> paths_;      // as listed
  std::vector<QString> absolute_;   // as decoded, by the same index
  std::vector<FileSignature> signature_;  // by the same index, as opened
  struct Decoded {
    QImage picture;
    FileSignature signature;
  };
  std::map<QString, Decoded> cache_;
  std::map<QString, FileSignature> prefetching_;
  std::list<QString> recent_;       // the cache's keys, the newest last
  std::map<QString, int> decoding_; // absolute path -> decode id
};

}  // namespace brindoma
