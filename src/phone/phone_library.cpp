#include "phone/phone_library.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include "speech/framed_item.h"

namespace brindoma {

void PhoneLibrary::Build(SymbolLibrary& library) {
  categories_.clear();
  pictures_.clear();
  ids_.clear();
  bool root_found = true;
  const auto listed = library.ListCategories(&root_found);
  if (!root_found) return;
  for (size_t i = 0; i < listed.size(); ++i) {
    const QString folder = library.FolderAt(static_cast<int>(i));
    QString path;
    Category category{listed[i].shown, size(), 0};
    for (const QString& file : library.ListCategoryFiles(folder.isEmpty() ? listed[i].name : folder, &path)) {
      ids_[file] = size();
      pictures_.push_back({file, SpokenPictureName(file)});
      ++category.count;
    }
    categories_.push_back(category);
  }
}

int PhoneLibrary::IdOf(const QString& absolute) const {
  auto it = ids_.find(absolute);
  return it == ids_.end() ? -1 : it->second;
}

QByteArray PhoneLibrary::Catalogue() const {
  QJsonArray categories;
  for (const Category& category : categories_) {
    QJsonArray pictures;
    for (int id = category.first; id < category.first + category.count; ++id) {
      pictures.append(QJsonObject{{"p", id}, {"w", pictures_[id].word}});
    }
    categories.append(QJsonObject{{"nome", category.name}, {"imagens", pictures}});
  }
  return QJsonDocument(QJsonObject{{"categorias", categories}}).toJson(QJsonDocument::Compact);
}

QByteArray PhoneLibrary::PictureBytes(int id) {
  const Picture* picture = At(id);
  if (!picture) return {};
  if (auto it = encoded_.find(picture->absolute); it != encoded_.end()) return it->second;
  if (!platform::FileSystem::Probe(picture->absolute)) return {};
  const QImage decoded = platform::FileSystem::Decode(picture->absolute, QSize(kPictureSide, kPictureSide));
  if (decoded.isNull()) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  decoded.save(&buffer, "PNG");
  encoded_[picture->absolute] = bytes;
  kept_.push_back(picture->absolute);
  if (static_cast<int>(kept_.size()) > kKeptPictures) {
    encoded_.erase(kept_.front());
    kept_.pop_front();
  }
  return bytes;
}

}  // namespace brindoma
