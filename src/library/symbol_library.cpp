/*
 * Reads the symbol library through the platform's working directory. ListCategories walks the
 * root's subdirectories, loads each one's icon and sorts them. It records the folder names that
 * FolderAt serves and keeps the last good list. ListCategoryFiles lists one category's picture
 * files in sorted order. The name helpers strip order numbers and extensions for display and
 * speech.
 */
#include "library/symbol_library.h"

#include <algorithm>
#include <cstring>

#include "library/portuguese_order.h"
#include "resources/artwork.h"

namespace brindoma {

std::vector<SymbolLibrary::Category> SymbolLibrary::ListCategories(bool* root_found, bool* passing) {
  const bool entered = files_.SetWorkingDirectory(symbols_directory_);
  if (root_found) *root_found = entered;
  if (passing) *passing = false;
  std::vector<Category> categories;
  bool shortage = false;
  const auto entries = files_.List("*.*", &shortage);
  // On a shortage, listed_ is left as it was, so FolderAt still reflects the previous successful
  // walk.
  if (shortage) {
    files_.SetWorkingDirectory(start_directory_);
    if (passing) *passing = true;
    if (root_found) *root_found = true;
    return last_good_;
  }
  for (const platform::DirEntry& entry : entries) {
    if (!entry.is_directory) continue;
    QImage icon = files_.LoadPicture(symbols_directory_ + entry.name + ".bmp", QSize(64, 64));
    if (icon.isNull()) icon = resources::Bitmap(resources::kQuestionMark);
    categories.push_back({entry.name, WithoutOrderNumber(entry.name), icon, entry.undecodable});
  }
  const PortugueseOrder order;
  std::stable_sort(categories.begin(), categories.end(),
                   [&](const Category& a, const Category& b) { return order(a.name, b.name); });
  listed_.clear();
  for (const Category& category : categories) listed_.push_back(category.name);
  files_.SetWorkingDirectory(start_directory_);
  // Only a walk of the real root is saved, so a listing of the working directory never becomes the
  // list returned on a shortage.
  if (entered) last_good_ = categories;
  return categories;
}

QString SpokenPictureName(const QString& file_name) {
  QString name = file_name.section(u'/', -1);
  const qsizetype dot = name.lastIndexOf(u'.');
  // A name that starts with its only dot, such as ".bmp", is kept whole rather than emptied.
  if (dot > 0) name.truncate(dot);
  name = SymbolLibrary::WithoutOrderNumber(name);
  qsizetype i = 0;
  while (i < name.size() && (name[i] == u'_' || name[i] == u'-' || name[i] == u' ')) ++i;
  // Underscores in a file name stand for spaces.
  const QString spoken = name.mid(i).replace(u'_', u' ').trimmed();
  // When nothing is left to say, such as for "__.png", the whole file_name given is returned.
  return spoken.isEmpty() ? file_name : spoken;
}

QString SymbolLibrary::WithoutOrderNumber(const QString& name) {
  qsizetype i = 0;
  while (i < name.size() && name[i].isDigit()) ++i;
  if (i == 0) return name;
  const qsizetype digits = i;
  while (i < name.size() && (name[i] == u' ' || name[i] == u'-' || name[i] == u'_' || name[i] == u'.')) ++i;
  // "2024" or "3D" are names, not an order.
  if (i == digits || i == name.size()) return name;
  return name.mid(i);
}

QString SymbolLibrary::FolderAt(int index) const {
  return index >= 0 && index < static_cast<int>(listed_.size()) ? listed_[index] : QString();
}

bool SymbolLibrary::IsPictureName(const QString& name) {
  // The symbols' own bitmaps, and the carers' photos and drawings.
  for (const char* suffix : {".bmp", ".png", ".jpg", ".jpeg"}) {
    // The length check keeps a bare ".png" from counting as a picture.
    if (name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive) && name.size() > int(strlen(suffix))) return true;
  }
  return false;
}

std::vector<QString> SymbolLibrary::ListCategoryFiles(const QString& name, QString* category_path, bool* readable) {
  const QString path = symbols_directory_ + name + "/";
  if (category_path) *category_path = path;
  const bool entered = files_.SetWorkingDirectory(path);
  if (readable) *readable = entered;
  if (!entered) return {};
  std::vector<QString> names;
  for (const platform::DirEntry& entry : files_.List("*.*")) {
    if (!entry.is_directory && IsPictureName(entry.name)) names.push_back(entry.name);
  }
  // The start directory is restored before sorting, and only after a successful entry into the
  // category.
  files_.SetWorkingDirectory(start_directory_);
  std::stable_sort(names.begin(), names.end(), PortugueseOrder());
  std::vector<QString> paths;
  for (const QString& name : names) paths.push_back(path + name);
  return paths;
}

}  // namespace brindoma
