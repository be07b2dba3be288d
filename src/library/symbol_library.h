// The symbol library on disk: "Directorio Simbolos/" in the directory the
// program started in. Its subdirectories are the categories; each may have an
// icon file named after it with ".bmp" added, beside it (not inside it); the
// ".bmp" files inside a category are its pictures. Nothing deeper is read.
//
// Walks go through the platform's working directory, as the library was
// always read, and return to the start directory afterwards.
#pragma once

#include <QImage>
#include <QString>
#include <set>
#include <vector>

#include "platform/file_system.h"

namespace brindoma {

// A picture's file name as it is said: without its extension, and without
// the digits, underscores or dashes in front that only order the files.
QString SpokenPictureName(const QString& file_name);

class SymbolLibrary {
 public:
  struct Category {
    QString name;   // the folder's
    QString shown;  // as the list shows it: without a number put first only to order it
    QImage icon;  // 64 x 64; the question mark when the icon is missing
    bool undecodable = false;  // listed under a readable form of its name
  };

  SymbolLibrary(platform::FileSystem& files, QString start_directory, QString symbols_directory)
      : files_(files), start_directory_(std::move(start_directory)), symbols_directory_(std::move(symbols_directory)) {}

  // The categories in Portuguese name order. `root_found` tells whether the library
  // root could be entered; when it can't, the walk lists the directories of
  // the working directory instead, as it always has.
  // When the walk could not be made for a passing reason (too many open
  // files), the categories listed last are returned again and `passing`
  // says so: the list is never emptied by a moment's shortage.
  std::vector<Category> ListCategories(bool* root_found, bool* passing = nullptr);

  // The paths of a category's pictures (BMP, PNG, JPEG), in Portuguese name
  // order. `category_path` is
  // set to the category's directory, with its trailing "/". A category that
  // can't be entered has no pictures, and `readable` says so.
  std::vector<QString> ListCategoryFiles(const QString& name, QString* category_path, bool* readable = nullptr);
  static bool IsPictureName(const QString& name);
  // "1 Necessidades" -> "Necessidades", "02_mae" -> "mae": a number at the
  // start, followed by spaces, dashes, underscores or dots, only orders.
  static QString WithoutOrderNumber(const QString& name);
  // The folder of the `index`-th category last listed; empty past the end.
  QString FolderAt(int index) const;
  // True the first time a category is named here: what is told to the
  // carer about it is told once.
  bool FirstReportOf(const QString& category) { return reported_.insert(category).second; }

 private:
  platform::FileSystem& files_;
  QString start_directory_;
  QString symbols_directory_;
  std::set<QString> reported_;
  std::vector<QString> listed_;  // the folders last listed, in order
  std::vector<Category> last_good_;
};

}  // namespace brindoma
