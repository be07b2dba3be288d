#include "library/symbol_library.h"

#include "resources/artwork.h"

namespace brindoma {

std::vector<SymbolLibrary::Category> SymbolLibrary::ListCategories(bool* root_found) {
  const bool entered = files_.SetWorkingDirectory(symbols_directory_);
  if (root_found) *root_found = entered;
  std::vector<Category> categories;
  for (const platform::DirEntry& entry : files_.List("*.*")) {
    if (!entry.is_directory) continue;
    QImage icon = files_.LoadPicture(symbols_directory_ + entry.name + ".bmp", QSize(64, 64));
    if (icon.isNull()) icon = resources::Bitmap(resources::kQuestionMark);
    categories.push_back({entry.name, icon, entry.undecodable});
  }
  files_.SetWorkingDirectory(start_directory_);
  return categories;
}

std::vector<QString> SymbolLibrary::ListCategoryFiles(const QString& name, QString* category_path, bool* readable) {
  const QString path = symbols_directory_ + name + "/";
  if (category_path) *category_path = path;
  const bool entered = files_.SetWorkingDirectory(path);
  if (readable) *readable = entered;
  if (!entered) return {};
  std::vector<QString> paths;
  for (const platform::DirEntry& entry : files_.List("*.bmp")) paths.push_back(path + entry.name);
  files_.SetWorkingDirectory(start_directory_);
  return paths;
}

QImage SymbolLibrary::LoadPicture(const QString& path) { return files_.LoadPicture(path, QSize(64, 64)); }

}  // namespace brindoma
