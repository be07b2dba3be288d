/*
 * Turns the symbol library on disk into the catalogue the phone page loads, plus the map from id
 * to file that later picture requests go through. Build stamps the library folders, walks the
 * categories with SymbolLibrary, gives each file an id hashed from its path below the working
 * directory, and writes the compact JSON catalogue as it goes. Comparing StampOf results tells a
 * caller whether a rebuild is due. Encode makes a PNG of a listed file, and Keep and Encoded hold
 * the latest encodings in a bounded cache.
 */
#include "phone/phone_library.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "library/symbol_library.h"
#include "platform/file_system.h"

namespace brindoma {

namespace {

constexpr const char* kLibraryFolder = "Directorio Simbolos/";

}  // namespace

int64_t PhoneLibrary::IdOf(const QString& relative) {
  // 48 bits: exact in a page's script, and two pictures of one library
  // sharing a number is as likely as not in a trillion libraries.
  const QByteArray digest = QCryptographicHash::hash(relative.toUtf8(), QCryptographicHash::Sha256);
  int64_t id = 0;
  // The first six bytes of the path's SHA-256, read big-endian, give a number below 2^48, which a
  // JSON double holds exactly.
  for (int i = 0; i < 6; ++i) id = (id << 8) | static_cast<quint8>(digest[i]);
  return id;
}

PhoneLibrary::Stamp PhoneLibrary::StampOf(const QString& working_directory) {
  Stamp stamp;
  // kLibraryFolder ends in a slash, so root + entry.name names each subfolder; working_directory
  // must end in a separator for the join to hold.
  const QString root = working_directory + kLibraryFolder;
  platform::FileSystem files(root);
  // The root comes first with its full path, then each subfolder by name alone; adding, removing
  // or touching a folder changes the stamp.
  stamp.emplace_back(root, files.Stamp(root).modified_ns);
  for (const platform::DirEntry& entry : files.List("*.*")) {
    if (entry.is_directory) stamp.emplace_back(entry.name, files.Stamp(root + entry.name).modified_ns);
  }
  return stamp;
}

PhoneLibrary PhoneLibrary::Build(const QString& working_directory) {
  PhoneLibrary built;
  built.stamp_ = StampOf(working_directory);
  // Its own view of the files: nothing here is shared with the window's thread.
  platform::FileSystem files(working_directory);
  SymbolLibrary library(files, working_directory, working_directory + kLibraryFolder);
  bool root_found = true;
  const auto listed = library.ListCategories(&root_found);
  QJsonArray categories;
  // Without the library's root folder, the catalogue is an empty category list and pictures_ stays
  // empty.
  if (root_found) {
    for (size_t i = 0; i < listed.size(); ++i) {
      const QString folder = library.FolderAt(static_cast<int>(i));
      QString path;
      QJsonArray pictures;
      // When FolderAt gives nothing, the category's own name is used as its folder.
      for (const QString& file : library.ListCategoryFiles(folder.isEmpty() ? listed[i].name : folder, &path)) {
        // The id comes from the path with the working directory cut off, so the ids don't depend
        // on where that directory lies.
        const int64_t id = IdOf(file.mid(working_directory.size()));
        // The same number twice: the first keeps it.
        if (!built.pictures_.emplace(id, Picture{file, SpokenPictureName(file)}).second) continue;
        pictures.append(QJsonObject{{"p", static_cast<double>(id)}, {"w", built.pictures_[id].word}});
      }
      // A category whose files all collide with earlier ids still appears, with an empty picture
      // list.
      categories.append(QJsonObject{{"nome", listed[i].shown}, {"imagens", pictures}});
    }
  }
  // built() looks only at stamp_, so an empty library still counts as read.
  built.catalogue_ = QJsonDocument(QJsonObject{{"categorias", categories}}).toJson(QJsonDocument::Compact);
  return built;
}

const PhoneLibrary::Picture* PhoneLibrary::At(int64_t id) const {
  auto it = pictures_.find(id);
  return it == pictures_.end() ? nullptr : &it->second;
}

QByteArray PhoneLibrary::Encode(const QString& absolute) {
  // A file that fails the probe or decodes to nothing gives empty bytes, which Keep refuses to
  // cache.
  if (!platform::FileSystem::Probe(absolute)) return {};
  const QImage decoded = platform::FileSystem::Decode(absolute, QSize(kPictureSide, kPictureSide));
  if (decoded.isNull()) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  decoded.save(&buffer, "PNG");
  return bytes;
}

const QByteArray* PhoneLibrary::Encoded(int64_t id) const {
  auto it = encoded_.find(id);
  return it == encoded_.end() ? nullptr : &it->second;
}

void PhoneLibrary::Keep(int64_t id, const QByteArray& png) {
  // An empty PNG, or an id already kept, changes nothing, so no id is queued twice.
  if (png.isEmpty() || !encoded_.emplace(id, png).second) return;
  kept_.push_back(id);
  // The cache holds at most kKeptPictures: keeping the 257th picture erases the oldest one.
  if (static_cast<int>(kept_.size()) > kKeptPictures) {
    encoded_.erase(kept_.front());
    kept_.pop_front();
  }
}

}  // namespace brindoma
