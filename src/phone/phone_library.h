// The symbol library as the phone's page sees it: each category with its
// pictures and their words, every picture known by a number. A phone names a
// picture only by that number, and only files listed here are ever read for
// it: nothing a phone sends reaches the file system as a path.
//
//   PhoneLibrary library;
//   library.Build(symbols);                 // the folders as they are now
//   QByteArray json = library.Catalogue();  // for the page
//   QByteArray png = library.PictureBytes(id);
#pragma once

#include <QByteArray>
#include <QString>
#include <list>
#include <map>
#include <vector>

#include "library/symbol_library.h"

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
  struct Category {
    QString name;
    int first = 0;  // its pictures' numbers: first to first + count - 1
    int count = 0;
  };

  void Build(SymbolLibrary& library);
  int size() const { return static_cast<int>(pictures_.size()); }
  const std::vector<Category>& categories() const { return categories_; }
  const Picture* At(int id) const { return id >= 0 && id < size() ? &pictures_[id] : nullptr; }
  // The number of the picture read from `absolute`; -1 for none.
  int IdOf(const QString& absolute) const;
  // {"categorias":[{"nome":"Comida","imagens":[{"p":0,"w":"arroz"},...]},...]}
  QByteArray Catalogue() const;
  // Picture `id` as PNG at kPictureSide; empty when there is none or it
  // can't be read.
  QByteArray PictureBytes(int id);

 private:
  std::vector<Category> categories_;
  std::vector<Picture> pictures_;
  std::map<QString, int> ids_;
  std::map<QString, QByteArray> encoded_;  // by file, the newest last in kept_
  std::list<QString> kept_;
};

}  // namespace brindoma
