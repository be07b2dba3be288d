// The symbol library as the phone's page sees it: each category with its
// pictures and their words, every picture known by a number derived from
// its path, so that a number a page holds means the same picture after the
// library is read again. A phone names a picture only by that number, and
// only files listed here are ever read for it: nothing a phone sends
// reaches the file system as a path.
//
// Building it walks the library and encoding a picture decodes a file: both
// are safe on any thread and run away from the window's.
//
//   PhoneLibrary library = PhoneLibrary::Build(working_directory);
//   QByteArray json = library.catalogue();  // for the page
//   QByteArray png = PhoneLibrary::Encode(library.At(id)->absolute);
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <list>
#include <map>
#include <vector>

namespace brindoma {

class PhoneLibrary {
 public:
  // The side the page gets pictures at: sharp on a phone's screen.
  static constexpr int kPictureSide = 128;
  static constexpr int kKeptPictures = 256;

  struct Picture {
    QString absolute;
    QString word;
  };
  // The library's folders and their times: another stamp means another
  // library (a folder added, removed or filled).
  using Stamp = std::vector<std::pair<QString, int64_t>>;

  // The library under `working_directory` as it is now. Safe on any thread.
  static PhoneLibrary Build(const QString& working_directory);
  static Stamp StampOf(const QString& working_directory);
  // The number of the picture at `relative` (a path below the working
  // directory): the same for the same path, always.
  static int64_t IdOf(const QString& relative);
  // The picture at `absolute` as PNG at kPictureSide, through the same
  // header bounds as the board's; empty when it can't be read. Safe on any
  // thread.
  static QByteArray Encode(const QString& absolute);

  // Read at least once (even an empty library has its folder's stamp).
  bool built() const { return !stamp_.empty(); }
  int size() const { return static_cast<int>(pictures_.size()); }
  const Stamp& stamp() const { return stamp_; }
  const Picture* At(int64_t id) const;
  // {"categorias":[{"nome":"Comida","imagens":[{"p":4711,"w":"arroz"},...]},...]}
  const QByteArray& catalogue() const { return catalogue_; }
  // PNGs already made, the newest kept.
  const QByteArray* Encoded(int64_t id) const;
  void Keep(int64_t id, const QByteArray& png);

 private:
  Stamp stamp_;
  std::map<int64_t, Picture> pictures_;
  QByteArray catalogue_;
  std::map<int64_t, QByteArray> encoded_;
  std::list<int64_t> kept_;  // oldest first
};

}  // namespace brindoma
