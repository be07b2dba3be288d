// Zip files through libzip: the entries of one as its central directory
// states them (names, sizes, whether an entry is a link), and an entry's
// bytes read only up to a bound and checked against their CRC; and a new
// zip written from named byte arrays. Nothing is unpacked to disk here:
// callers decide what may be written, and where.
//
//   auto zip = ZipReader::Open("/tmp/quadros.obz", &why);
//   for (const auto& entry : zip->entries()) ...
//   auto manifest = zip->Read("manifest.json", 1 << 20);
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct zip;

namespace brindoma::platform {

class ZipReader {
 public:
  struct Entry {
    QString name;          // as stored, "/"-separated
    qint64 size = 0;       // unpacked, as the directory claims
    qint64 compressed = 0;
    bool link = false;     // a symbolic link, by its Unix attributes
    bool directory = false;
  };

  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  // Nothing (and why, in Portuguese) when the file isn't a zip that can be read.
  static std::unique_ptr<ZipReader> Open(const QString& path, QString* why);
  static std::unique_ptr<ZipReader> FromBytes(const QByteArray& bytes, QString* why);

  const std::vector<Entry>& entries() const { return entries_; }
  // Entry `name`'s bytes; nothing when there is none, it unpacks to more
  // than `max_bytes`, or its data is damaged.
  std::optional<QByteArray> Read(const QString& name, qint64 max_bytes) const;

 private:
  explicit ZipReader(zip* archive, QByteArray bytes);
  void ListEntries();

  zip* archive_;
  QByteArray bytes_;  // kept alive for an archive read from memory
  std::vector<Entry> entries_;
};

// Writes `files` (name, bytes) as a new zip at `path`, replacing it only
// once the whole zip is written. False (and why) when it can't.
bool WriteZip(const QString& path, const std::vector<std::pair<QString, QByteArray>>& files, QString* why);

}  // namespace brindoma::platform
